#pragma once
// Painting a whole scene into the off-screen image: background, grid, every figure in list order
// with its text, dimension lines and selection marks. No widget is involved; the window shows the
// image, the magnifier copies from it, export saves it.
//
// Contract for the window:
//  - The scene image is a QImage::Format_RGB32 of ImageWidth x ImageHeight; ResizeSceneBitmap keeps
//    it so. Keep one ScenePainter for the life of the window: it keeps resolved fonts, shaped
//    strings, line breaks and measure labels across redraws, so a repaint of an unchanged scene
//    shapes no text; a pen or brush is built only when a figure's colours or styles differ from
//    the last ones drawn. One thread only.
//  - Antialiasing is off for shapes; text is drawn as the platform's fonts render it (smoothed).
//  - Every change of the scene, every paint event and every caret tick calls RedrawScene. It
//    repaints the entire image and writes back into the scene what hit-testing and text editing
//    read afterwards: MarkRects of every selected figure, TextLines of every figure that carries a
//    text (rectangle, text box, table cell), state.MarkColor, state.BackgroundColor (taken from the
//    scene while it has figures) and state.CaretLine / CaretColumn (from state.CaretPos, by the
//    layout of a selected figure).
//  - The grid follows state.GridEnabled, GridStep and GridColor; dimension lines follow
//    state.StrelkiVidColor and StrelkiColor and each figure's own switch.
//  - Measures, the figure list and the window surface stay with the window: RedrawScene returns
//    which selected figure the measure panel shows, FigureNames gives the list.
//  - After an edit that names the figures it changed (and the places of those it removed and how
//    many it appended), RedrawChanged repaints only the pixels those figures covered before and
//    cover now, visiting only the figures that reach them (found through a SceneIndex of paint
//    extents kept by every repaint). Its pixels and write-backs are those of RedrawScene; when it
//    cannot be sure of that it repaints everything itself.

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <optional>

#include "model/EditorState.h"
#include "model/Scene.h"
#include "render/Canvas.h"
#include "render/FigureGeometry.h"
#include "render/SceneIndex.h"

namespace korvan {

// Mouse and caret state of the window that changes what is painted.
struct PaintOptions {
  // A left press on the canvas is in progress. While it is, figures narrower or lower than 20
  // pixels show no dimension lines.
  bool MousePressed = false;
  // That press grabbed an existing figure (move or resize) rather than starting a new one. A
  // selected curve gets no marks while MousePressed is set and DragExisting is not (it is being
  // drawn).
  bool DragExisting = false;
  // The caret blink phase is "on": in-place editing is active (its timer runs, the canvas' focus
  // edit has the focus) and the blink shows the caret. It is then drawn in every selected figure
  // with a text layout.
  bool CaretShown = false;
};

struct PaintResult {
  // The last selected figure in list order, or -1: the one whose measures the panel shows.
  int LastSelected = -1;
};

class ScenePainter {
 public:
  // The full repaint into bitmap (see the contract above). A null bitmap is left alone; the scene
  // is still walked so that the result is right.
  // With a clip rectangle only its pixels are repainted (everything else in the image is left as
  // it is) while the scene is still walked whole, so what is written back is the same. For the
  // caret blink, which changes nothing outside the edited figure.
  PaintResult RedrawScene(QImage& bitmap, stScena& scene, EditorState& state, const PaintOptions& options,
                          const QRect& clip = QRect());

  // The repaint after an edit that changed only the figures at the positions touched (their
  // geometry, looks, texts, selection), the list keeping its length and order, the state and the
  // options as at the last repaint into this bitmap, and nothing drawn into it since but by this
  // painter. The caret's blink and position may have changed too: the selected figures it shows
  // in are then repainted with the touched ones. Anything else — a first repaint, another bitmap
  // or size, a changed setting or option, a changed figure count — gets the full repaint. The
  // part of the image repainted is written to repainted when given (the whole image for a full
  // repaint, empty when nothing needed it). With a reshape the edit also removed and appended
  // figures as it says (touched then names places in the list after it; the appended figures need
  // not be named): the removed figures' old pixels are repainted and the appended ones measured.
  PaintResult RedrawChanged(QImage& bitmap, stScena& scene, EditorState& state, const PaintOptions& options,
                            const std::vector<int>& touched, QRect* repainted = nullptr,
                            const ListReshape* reshape = nullptr);

  // The same seen through view into target, as RedrawView paints it: the last repaint must have
  // been a whole RedrawView (or RedrawViewChanged) of this view and scene size into this target.
  // The repainted part is in target pixels. Each area is painted onto a scratch image of the
  // target's size without a clip, so the rasteriser meets every edge as the whole repaint does.
  // When only the view or the target changed since (a scroll, a zoom, a resize) over a scene this
  // painter walked, the whole target is painted with just the figures reaching it, found through
  // the index, rather than by a walk over every figure.
  PaintResult RedrawViewChanged(QImage& target, const SceneView& view, QSize sceneSize, stScena& scene,
                                EditorState& state, const PaintOptions& options, const std::vector<int>& touched,
                                QRect* repainted = nullptr, const ListReshape* reshape = nullptr);

  // The same repaint seen through view into target, which shows part of a scene image of
  // sceneSize: the scene is walked whole and written back exactly as RedrawScene does; target
  // pixels beyond the scene image get the background. With a clip (target pixels) only those are
  // repainted. The identity view over a target of sceneSize is RedrawScene.
  PaintResult RedrawView(QImage& target, const SceneView& view, QSize sceneSize, stScena& scene, EditorState& state,
                         const PaintOptions& options, const QRect& clip = QRect());

  // The scene as vectors onto painter (a PDF, an SVG, a printer): its image area of sceneSize, the
  // background and every figure, mapped by view after the painter's own transform. Nothing is
  // clipped beyond the painter's own clip. Writes the scene back as RedrawScene does.
  PaintResult PaintOnto(QPainter& painter, const SceneView& view, QSize sceneSize, stScena& scene, EditorState& state,
                        const PaintOptions& options);

  // One figure drawn onto the image as the full repaint would draw it (body, text, dimension lines,
  // marks when selected), over what is already there. For the in-place editor after deleting a
  // character.
  void DrawFigure(QImage& bitmap, stFigure& figure, const stScena& scene, EditorState& state,
                  const PaintOptions& options);

  // The figure's text alone laid out and drawn onto the image, its TextLines rewritten, the caret
  // line and column derived from state.CaretPos when it is not 0, and the caret drawn when
  // options.CaretShown and the figure is selected. For the in-place editor after each key.
  void LayoutAndDrawText(QImage& bitmap, stFigure& figure, const stScena& scene, EditorState& state,
                         const PaintOptions& options);

 private:
  // Everything besides the figures that the last repaint's pixels depend on.
  struct Basis {
    ColorRef sceneBackground = 0, background = 0, gridColor = 0, strelkiColor = 0;
    bool gridEnabled = false;
    std::int32_t gridStep = 0, strelkiVidColor = 0, markSize = 0, roundRectRadius = 0, caretPos = 0;
    bool mousePressed = false, dragExisting = false, caretShown = false;
    friend bool operator==(const Basis&, const Basis&) = default;
  };
  static Basis BasisOf(const stScena& scene, const EditorState& state, const PaintOptions& options);
  // The figure count, the view and the image match the last whole repaint, which left every pixel
  // of target as a full repaint would (of the figures as they were then).
  bool SameImage(const QImage& target, const SceneView& view, QSize sceneSize, const stScena& scene) const;
  // That, and the basis is as it was.
  bool Unchanged(const QImage& target, const SceneView& view, QSize sceneSize, const stScena& scene,
                 const EditorState& state, const PaintOptions& options) const;
  // The areas (scene pixels) mapped to target pixels, merged where they meet and each repainted;
  // their union in target pixels (empty when none needed it); nothing when there was no memory
  // for the scratch image.
  std::optional<QRect> RepaintAreas(QImage& target, const SceneView& view, QSize sceneSize, std::vector<QRect> areas,
                                    stScena& scene, EditorState& state, const PaintOptions& options);
  // From now on target holds what a whole repaint of view gives.
  void KeepImage(const QImage& target, const SceneView& view, QSize sceneSize);
  // The figures meeting area painted into it, then what the full repaint writes back for the
  // selected figures it did not paint: their marks, the caret's line and column, the mark colour.
  void RepaintArea(QImage& bitmap, const QRect& area, stScena& scene, EditorState& state,
                   const PaintOptions& options);
  // The figures whose extents meet reach (scene pixels) drawn on canvas in list order, after a clear.
  void PaintFiguresMeeting(Canvas& canvas, const QRect& reach, stScena& scene, EditorState& state,
                           const PaintOptions& options);
  // The figures meeting area (pixels of image, seen through view) painted into image with no clip,
  // as the whole repaint paints them there.
  void PaintViewArea(QImage& image, const SceneView& view, QSize sceneSize, const QRect& area, stScena& scene,
                     EditorState& state, const PaintOptions& options);
  // The same through a view: area (target pixels) painted onto scratch_ and copied into target.
  // False when there is no memory for the scratch image.
  bool RepaintViewArea(QImage& target, const SceneView& view, QSize sceneSize, const QRect& area,
                       stScena& scene, EditorState& state, const PaintOptions& options);
  void WriteBackSelected(stScena& scene, EditorState& state, const PaintOptions& options) const;
  // The index and the selected list follow reshape, the removed figures' extents added to areas,
  // the places of the new figures put in newPlaces; false (nothing changed) when reshape does not
  // lead from the indexed list to the scene's.
  bool FollowReshape(const ListReshape& reshape, const stScena& scene, std::vector<QRect>& areas,
                     std::vector<int>& newPlaces);
  // After this no image holds what the figures paint as far as this painter knows (something else
  // drew into the one it filled).
  void ForgetImage() { image_ = nullptr; }

  PaintCache cache_;
  SceneIndex index_;
  std::vector<int> selected_;  // the selected figures at the last repaint, in list order
  Basis basis_;
  bool indexed_ = false;        // index_ and selected_ describe the figures of the last repaint
  QSize indexSceneSize_;        // the scene image size index_ was laid over
  const void* image_ = nullptr;  // the image the last whole repaint filled
  QSize imageSize_;
  SceneView imageView_;  // how that repaint saw the scene
  QSize imageSceneSize_;
  QImage scratch_;  // areas painted through a view
  std::vector<int> found_;  // scratch for index queries
  QImage measureImage_{1, 1, QImage::Format_RGB32};
};

// The figure names in list order, for the figure list of the property panel.
QStringList FigureNames(const stScena& scene);

// Sets bitmap to state.ImageWidth x state.ImageHeight in Format_RGB32 (contents undefined until the
// next redraw). Sizes are kept within 1 .. MaxImageWidth / MaxImageHeight: a size below one pixel
// becomes one pixel, so the image is never null and every later copy from it stays valid. False
// only when memory for the image cannot be had; bitmap is then a 1 x 1 image.
bool ResizeSceneBitmap(QImage& bitmap, const EditorState& state);

// Background of the image: the scene's colour while it has figures (copied into
// state.BackgroundColor), state.BackgroundColor while it is empty. Over the whole size, or only
// over area when given.
void ClearSceneBitmap(QPainter& painter, QSize size, const stScena& scene, EditorState& state,
                      const QRect& area = QRect());

// One-pixel lines every GridStep pixels from 0, vertical over the whole height first, then
// horizontal, in GridColor; nothing when GridStep is below 1. With a visible part (scene pixels)
// only the lines crossing it are drawn, each at least lineWidth scene pixels wide.
void DrawGrid(QPainter& painter, int width, int height, const EditorState& state, const QRect& visible = QRect(),
              double lineWidth = 1);

// The magnifier: the source rectangle of MagnifierSourceRect for the mouse at (x, y) stretched over
// target (the magnifier's whole client area). Parts of the source outside the image show nothing.
void DrawMagnifier(QPainter& painter, const QRect& target, const QImage& bitmap, int x, int y);

}  // namespace korvan
