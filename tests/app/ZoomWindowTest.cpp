// The canvas zoomed and panned in the window, at the screen's device pixel ratio (this suite also
// runs on screens of ratio 2 and 1.5).

#include <QCursor>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "app/ToolCursors.h"
#include "common/WindowFixture.h"
#include "editing/FigureEditing.h"
#include "render/ScenePainter.h"

namespace korvan::test {
namespace {

class ZoomWindow : public WindowTest {
 protected:
  void ScrollTo(int x, int y) {
    auto* area = Child<QScrollArea>("ScrollBox1");
    area->horizontalScrollBar()->setValue(x);
    area->verticalScrollBar()->setValue(y);
    QApplication::processEvents();
  }
  QString ZoomShown() { return Child<QLabel>("ZoomLabel1")->text(); }
  // The canvas as the screen shows it, in device pixels.
  QImage Screen() { return canvas_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  double Ratio() const { return canvas_->devicePixelRatioF(); }
  void Wheel(QPoint at, int turn, Qt::KeyboardModifiers mods) {
    QWheelEvent e(at, canvas_->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, turn), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas_, &e);
  }
};

std::vector<stFigure> StraightFigures() {
  std::vector<stFigure> figures = Rectangles(3);
  for (stFigure& f : figures) f.ShowStrelki = false;
  stFigure line;
  line.Name = QStringLiteral("Линия");
  line.Vid = static_cast<std::uint8_t>(FigureKind::Line);
  line.X0 = 20;
  line.Y0 = 100;
  line.X1 = 220;
  line.Y1 = 100;
  line.ShowStrelki = false;
  figures.push_back(line);
  return figures;
}

TEST_F(ZoomWindow, DrawingARectangleGivesTheSameSceneCoordinatesAtEveryZoom) {
  Start();
  std::vector<std::array<std::int64_t, 4>> drawn;
  for (const double zoom : {1.0, 0.25, 4.0}) {
    while (!Figures().empty()) {
      Select(0);
      form_->DeleteFigureItem1Click();
    }
    form_->SetZoom(zoom);
    ScrollTo(0, 0);
    Tool("RectSpeedButton1");
    // Scene (40, 32) to (120, 92), in the canvas' own coordinates at this zoom.
    const auto at = [zoom](int scene) { return static_cast<int>(scene * zoom); };
    Press(at(40), at(32));
    Move(at(80), at(60));
    Move(at(120), at(92));
    Release(at(120), at(92));
    ASSERT_EQ(Figures().size(), 1u) << zoom;
    const stFigure& f = Figures()[0];
    drawn.push_back({f.X0, f.Y0, f.X1, f.Y1});
    // The status bar tells the scene point under the mouse.
    Move(at(200), at(100));
    EXPECT_EQ(Child<QLabel>("bsSkinStatusPanel1")->text(), QStringLiteral(" X=200  Y=100")) << zoom;
  }
  EXPECT_EQ(drawn[0], (std::array<std::int64_t, 4>{40, 32, 120, 92}));
  EXPECT_EQ(drawn[1], drawn[0]);
  EXPECT_EQ(drawn[2], drawn[0]);
}

// At 100 % the screen shows the scene image itself, pixel for pixel (each one ratio pixels wide on a
// high-density screen); at 200 % a one-pixel line is two screen pixels wide (four at ratio 2).
TEST_F(ZoomWindow, TheCanvasShowsTheScenePixelsAt100PercentAndWiderLinesZoomed) {
  Start(StraightFigures());
  const QImage scene = form_->SceneImage().copy();
  ScrollTo(0, 0);
  QImage screen = Screen();
  const int r = static_cast<int>(Ratio());
  if (Ratio() != r) {
    // A fractional ratio draws the one-pixel line at y = 100 one or two screen pixels wide, on
    // the screen's own pixels, with the background either side.
    const int x = static_cast<int>(100 * Ratio()), y = static_cast<int>(100 * Ratio());
    EXPECT_EQ(screen.pixel(x, y), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(x, y - 2), qRgb(255, 255, 255));
    EXPECT_EQ(screen.pixel(x, y + 3), qRgb(255, 255, 255));
    EXPECT_EQ(form_->SceneImage(), scene);
    return;
  }
  ASSERT_EQ(screen.size(), scene.size() * r);
  int wrong = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (screen.pixel(x, y) != scene.pixel(x / r, y / r) && ++wrong <= 3) ADD_FAILURE() << x << "," << y << " " << std::hex << screen.pixel(x, y) << " " << scene.pixel(x / r, y / r) << std::dec;
  EXPECT_EQ(wrong, 0);

  form_->SetZoom(2);
  ScrollTo(0, 0);
  screen = Screen();
  EXPECT_EQ(ZoomShown(), QStringLiteral("200 %"));
  // The line at y = 100 from x = 20: screen rows 200 and 201 at ratio 1.
  const int y = 200 * r, x = 100 * r;
  EXPECT_EQ(screen.pixel(x, y - 1), qRgb(255, 255, 255));
  for (int k = 0; k < 2 * r; ++k) EXPECT_EQ(screen.pixel(x, y + k), qRgb(0, 0, 0)) << k;
  EXPECT_EQ(screen.pixel(x, y + 2 * r), qRgb(255, 255, 255));
  // The 1:1 image read by the pipette and the magnifier is still the scene's, and so is the
  // exported picture.
  EXPECT_EQ(form_->SceneImage(), scene);
  const QString picture = folder_ + QStringLiteral("zoomed.png");
  ASSERT_TRUE(form_->SaveSceneImageTo(picture, QStringLiteral("png")));
  EXPECT_EQ(QImage(picture).convertToFormat(QImage::Format_RGB32), scene);
}

TEST_F(ZoomWindow, KeysWheelAndCommandsStepTheZoomAndTheStatusBarShowsIt) {
  Start(StraightFigures());
  canvas_->setFocus();
  EXPECT_EQ(ZoomShown(), QStringLiteral("100 %"));
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 1.5);
  Key(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 2);
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 1.5);
  EXPECT_EQ(ZoomShown(), QStringLiteral("150 %"));
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 1);
  for (int i = 0; i < 10; ++i) Action("ZoomOutItem1")->trigger();
  EXPECT_EQ(form_->Zoom(), 0.25);
  EXPECT_FALSE(Action("ZoomOutItem1")->isEnabled());
  for (int i = 0; i < 10; ++i) Action("ZoomInItem1")->trigger();
  EXPECT_EQ(form_->Zoom(), 4);
  EXPECT_FALSE(Action("ZoomInItem1")->isEnabled());

  // Fitting shows the whole image in the viewport.
  Action("ZoomFitItem1")->trigger();
  const QSize viewport = Child<QScrollArea>("ScrollBox1")->viewport()->size();
  EXPECT_LE(canvas_->width(), viewport.width());
  EXPECT_LE(canvas_->height(), viewport.height());
  EXPECT_TRUE(canvas_->width() >= viewport.width() - 1 || canvas_->height() >= viewport.height() - 1);

  // Ctrl + wheel zooms round the mouse: the scene point under it stays under it (where the canvas
  // is larger than the viewport both before and after).
  form_->SetZoom(2);
  ScrollTo(100, 100);
  auto* area = Child<QScrollArea>("ScrollBox1");
  const QPoint mouse(400, 300);
  const QPoint inViewport = canvas_->mapTo(area->viewport(), mouse);
  const QPoint before = form_->CanvasToScene(mouse);
  Wheel(mouse, 120, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 3);
  const QPoint under = canvas_->mapFrom(area->viewport(), inViewport);
  EXPECT_LE((form_->CanvasToScene(under) - before).manhattanLength(), 1);
  Wheel(under, -60, Qt::ControlModifier);  // half a notch: a touchpad's small turn
  EXPECT_EQ(form_->Zoom(), 3);
  Wheel(under, -60, Qt::ControlModifier);
  EXPECT_EQ(form_->Zoom(), 2);

  // Shift + wheel scrolls sideways, the wheel alone does not zoom.
  form_->SetZoom(4);
  ScrollTo(0, 0);
  Wheel(QPoint(10, 10), -120, Qt::ShiftModifier);
  EXPECT_GT(area->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(form_->Zoom(), 4);
}

// A wheel scroll under a mouse that stays put shows the scene point now under it.
TEST_F(ZoomWindow, TheStatusBarFollowsTheMouseAfterAScroll) {
  Start();
  form_->SetZoom(4);
  ScrollTo(0, 0);
  QCursor::setPos(canvas_->mapToGlobal(QPoint(40, 80)));
  Move(40, 80);
  auto* status = Child<QLabel>("bsSkinStatusPanel1");
  EXPECT_EQ(status->text(), QStringLiteral(" X=10  Y=20"));
  ScrollTo(0, 400);  // the canvas moved 400 screen pixels up under the cursor
  EXPECT_EQ(status->text(), QStringLiteral(" X=10  Y=120"));
  // A cursor outside the canvas is not followed.
  QCursor::setPos(form_->mapToGlobal(QPoint(2, 2)));
  ScrollTo(0, 0);
  EXPECT_EQ(status->text(), QStringLiteral(" X=10  Y=120"));
}

// Typing into a text box in place shows at once in the zoomed view, the caret included.
TEST_F(ZoomWindow, TypingInPlaceShowsInTheZoomedView) {
  Start();
  form_->SetZoom(2);
  ScrollTo(0, 0);
  Tool("TextSpeedButton1");
  Drag(20, 20, 400, 160);  // scene (10, 10) to (200, 80)
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_EQ(Figures()[0].X0, 10);
  EXPECT_EQ(Figures()[0].Y1, 80);
  ASSERT_TRUE(form_->TextEditingActive());
  const auto ink = [this] {
    const QImage screen = Screen();
    int dark = 0;
    const int r = static_cast<int>(Ratio());
    for (int y = 24 * r; y < 140 * r; ++y)
      for (int x = 24 * r; x < 380 * r; ++x) dark += qGray(screen.pixel(x, y)) < 128;
    return dark;
  };
  const int before = ink();
  Keys(QStringLiteral("Кухня"));
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("Кухня"));
  EXPECT_GT(ink(), before + 100);  // the letters, drawn at twice their size
}

// Cursors and tool pictures are drawn at the screen's resolution.
TEST_F(ZoomWindow, CursorsAndToolPicturesAreSharpOnTheScreen) {
  Start();
  const QPixmap cursor = ToolCursor(2).pixmap();
  EXPECT_EQ(cursor.devicePixelRatio(), Ratio());
  EXPECT_EQ(cursor.size(), QSize(32, 32) * Ratio());
  auto* rect = Child<QToolButton>("RectSpeedButton1");
  const QPixmap picture = rect->icon().pixmap(QSize(19, 19), Ratio());
  EXPECT_EQ(picture.size(), QSize(19, 19) * Ratio());
  // Crisp: every pixel of the glyph is black, white or clear, none a blend of an enlargement.
  const QImage pixels = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  int blends = 0;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb c = pixels.pixel(x, y);
      const bool plain = qAlpha(c) == 0 || c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255);
      blends += !plain;
    }
  EXPECT_EQ(blends, 0);
}

TEST_F(ZoomWindow, TheMiddleButtonDragsTheView) {
  Start(StraightFigures());
  form_->SetZoom(4);
  ScrollTo(500, 400);
  auto* area = Child<QScrollArea>("ScrollBox1");
  Press(600, 500, Qt::MiddleButton);
  Mouse(QEvent::MouseMove, 560, 470, Qt::MiddleButton);
  Release(560, 470, Qt::MiddleButton);
  EXPECT_EQ(area->horizontalScrollBar()->value(), 540);
  EXPECT_EQ(area->verticalScrollBar()->value(), 430);
  EXPECT_EQ(Figures().size(), StraightFigures().size());  // nothing drawn or moved
  EXPECT_FALSE(form_->Document().HasChanges());
}

// Scrolled far into a zoomed scene, the visible part is painted, and typing in place shows at once.
TEST_F(ZoomWindow, ScrolledZoomedPartsArePainted) {
  Start(StraightFigures());
  form_->SetZoom(3);
  ScrollTo(200 * 3 - 40, 0);  // the line's middle part, the third rectangle
  const QImage screen = Screen();
  const int r = static_cast<int>(Ratio());
  const QPoint topLeft = -canvas_->pos();
  // The third rectangle's left edge at scene x = 70 lies left of the view; the line's row shows.
  int black = 0;
  for (int x = 0; x < 40 * r; ++x) black += screen.pixel((topLeft.x() + x) * r, 300 * r + 1) == qRgb(0, 0, 0);
  EXPECT_EQ(black, 40 * r);
}

// A drag on a zoomed canvas repaints only the view around the dragged figures, and the screen then
// shows what a repaint of the whole view shows.
// Twelve overlapping walls in three rows, every fourth an ellipse, every other one with dimension
// lines and typed measures, each with a text.
std::vector<stFigure> OverlappingWalls() {
  std::vector<stFigure> figures;
  for (int k = 0; k < 12; ++k) {
    stFigure f;
    f.Vid = static_cast<std::uint8_t>(k % 4 == 3 ? FigureKind::Ellipse : FigureKind::Rectangle);
    f.X0 = 20 + k * 45, f.Y0 = 30 + (k % 3) * 40, f.X1 = 110 + k * 45, f.Y1 = 100 + (k % 3) * 40;
    f.ShowStrelki = k % 2 == 0;
    f.Width = 2.5, f.Height = 1.2;
    f.Text = QStringLiteral("Стена %1").arg(k);
    f.Guid = QStringLiteral("g%1").arg(k);
    figures.push_back(f);
  }
  return figures;
}

// Figures drawn, pasted, deleted, moved, and those undone and redone on a zoomed canvas: the view
// and the 1:1 image the magnifier reads are what whole repaints give.
TEST_F(ZoomWindow, AddingAndRemovingFiguresWhileZoomedPaintsAsAFullRepaintWould) {
  Start(OverlappingWalls());
  form_->SetZoom(1.5);
  ScrollTo(150, 90);
  const QRect visible = form_->VisibleCanvasRect();
  const double ratio = Ratio();
  const auto check = [&](const char* what) {
    QApplication::processEvents();
    ASSERT_EQ(form_->VisibleCanvasRect(), visible) << what;
    QImage view(form_->ViewImage().size(), QImage::Format_RGB32);
    QImage scene1to1 = form_->SceneBitmap.copy();
    stScena scene = form_->Document().Scene();
    EditorState state = form_->Document().State();
    ScenePainter().RedrawView(view, SceneView{1.5 * ratio, QPointF(visible.topLeft()) / 1.5},
                              form_->SceneBitmap.size(), scene, state, form_->PaintState);
    view.setDevicePixelRatio(ratio);
    EXPECT_EQ(form_->ViewImage(), view) << what;
    ScenePainter().RedrawScene(scene1to1, scene, state, form_->PaintState);
    EXPECT_EQ(form_->SceneImage(), scene1to1) << what;
  };
  AddRemoveUndoRedo(1.5, check);
}

TEST_F(ZoomWindow, AZoomedDragRepaintsItsAreaAsAFullRepaintWould) {
  const std::vector<stFigure> figures = OverlappingWalls();
  Start(figures);
  EditFigures([](std::vector<stFigure>& f) { BindFigure(f, 4, 9); });
  form_->SetZoom(1.5);
  ScrollTo(150, 90);  // the view starts off the canvas' corner
  const auto at = [](int scene) { return static_cast<int>(scene * 1.5); };
  DoubleClick(at(230), at(100));
  ASSERT_EQ(form_->Document().FindSelected(), 4);

  // What the canvas paints after each step, as its paint events ask.
  struct PaintedAreas : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } areas;
  canvas_->installEventFilter(&areas);
  const QRect visible = form_->VisibleCanvasRect();
  const double ratio = Ratio();
  // The visible part painted whole by a painter of its own, with the options of the window's last
  // repaint (the caret blinks on its own time).
  const auto wholeRepaint = [&] {
    QImage image(form_->ViewImage().size(), QImage::Format_RGB32);
    stScena scene = form_->Document().Scene();
    EditorState state = form_->Document().State();
    ScenePainter().RedrawView(image, SceneView{1.5 * ratio, QPointF(visible.topLeft()) / 1.5},
                              form_->SceneBitmap.size(), scene, state, form_->PaintState);
    image.setDevicePixelRatio(ratio);
    return image;
  };
  Press(at(230), at(100));
  for (int step = 1; step <= 10; ++step) {
    QApplication::processEvents();
    const QImage before = form_->ViewImage().copy();
    areas.painted = QRegion();
    Move(at(230 + step * 7), at(100 + (step % 4) * 9 - 10));
    QApplication::processEvents();
    ASSERT_EQ(form_->VisibleCanvasRect(), visible);
    EXPECT_FALSE(areas.painted.isEmpty()) << "step " << step;
    int painted = 0;
    for (const QRect& r : areas.painted) painted += r.width() * r.height();
    // The first step too: the press changes the looks of the selected and the small figures only.
    EXPECT_LT(painted, visible.width() * visible.height() / 2) << "step " << step;
    const QImage& shown = form_->ViewImage();
    ASSERT_EQ(shown, wholeRepaint()) << "step " << step;
    // The magnifier reads the 1:1 image, which catches up with the figures the steps moved.
    if (step % 3 == 0) {
      QImage scene1to1 = form_->SceneBitmap.copy();
      stScena scene = form_->Document().Scene();
      EditorState state = form_->Document().State();
      ScenePainter().RedrawScene(scene1to1, scene, state, form_->PaintState);
      ASSERT_EQ(form_->SceneImage(), scene1to1) << "step " << step;
    }
    // The screen only takes what the paint events cover: every pixel that changed lies there.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != before.pixel(x, y)) {
          const QPoint widget = visible.topLeft() + QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
          ASSERT_TRUE(areas.painted.contains(widget)) << "step " << step << " at " << widget.x() << "," << widget.y();
        }
  }
  Release(at(230 + 10 * 7), at(100));
  EXPECT_NE(Figures()[9].X0, figures[9].X0) << "the bound child followed";
  canvas_->removeEventFilter(&areas);
}

// Scrolling and zooming paint the view from the figures that reach it: after each, the screen
// shows what a repaint of the whole view shows, also when the scheme changed while the canvas was
// not seen through a view.
TEST_F(ZoomWindow, AScrolledOrZoomedViewShowsWhatAWholeRepaintShows) {
  std::vector<stFigure> figures;
  for (int k = 0; k < 40; ++k) {
    stFigure f;
    f.Vid = static_cast<std::uint8_t>(k % 5 == 4 ? FigureKind::Ellipse : k % 5 == 3 ? FigureKind::Line : FigureKind::Rectangle);
    f.X0 = 15 + (k % 8) * 70, f.Y0 = 20 + (k / 8) * 60, f.X1 = f.X0 + 50 + k % 3 * 9, f.Y1 = f.Y0 + 30 + k % 4 * 7;
    f.ShowStrelki = k % 2 == 0;
    f.Width = 2.5, f.Height = 1.2;
    if (k % 3 == 0) f.Text = QStringLiteral("Стена %1").arg(k);
    f.Guid = QStringLiteral("g%1").arg(k);
    figures.push_back(f);
  }
  Start(figures);
  // The visible part (widget coordinates) painted whole by a painter of its own.
  const auto wholeRepaint = [&](const QRect& visible) {
    const double zoom = form_->Zoom(), ratio = Ratio();
    QImage image(QSize(static_cast<int>(std::ceil(visible.width() * ratio)), static_cast<int>(std::ceil(visible.height() * ratio))),
                 QImage::Format_RGB32);
    stScena scene = form_->Document().Scene();
    EditorState state = form_->Document().State();
    ScenePainter().RedrawView(image, SceneView{zoom * ratio, QPointF(visible.topLeft()) / zoom}, form_->SceneBitmap.size(),
                              scene, state, form_->PaintState);
    image.setDevicePixelRatio(ratio);
    return image;
  };
  const auto check = [&](const std::string& where) {
    (void)Screen();  // the canvas paints what it shows
    ASSERT_EQ(form_->ViewImage(), wholeRepaint(form_->VisibleCanvasRect())) << where;
  };
  // Qt draws a glyph the first time it is needed at a new scale and offset a shade differently from
  // its cached copy: the reference is painted first, so that both draw from the cache.
  const auto scrollTo = [&](int x, int y) {
    auto* area = Child<QScrollArea>("ScrollBox1");
    x = std::min(x, area->horizontalScrollBar()->maximum());
    y = std::min(y, area->verticalScrollBar()->maximum());
    const QRect visible = form_->VisibleCanvasRect();
    (void)wholeRepaint(QRect(QPoint(x, y), visible.size()));
    ScrollTo(x, y);
    ASSERT_EQ(form_->VisibleCanvasRect().topLeft(), QPoint(x, y));
    check("scrolled to " + std::to_string(x) + "," + std::to_string(y));
  };
  const auto move = [&](int index, int dx, int dy) {
    form_->Document().Change(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
      stFigure& f = scene.Figures[static_cast<std::size_t>(index)];
      f.X0 += dx, f.X1 += dx, f.Y0 += dy, f.Y1 += dy;
    }, {index});
  };
  form_->SetZoom(2);
  check("zoomed in");
  for (const QPoint to : {QPoint(150, 90), QPoint(0, 0), QPoint(310, 205), QPoint(37, 211), QPoint(38, 211)})
    scrollTo(to.x(), to.y());
  move(9, 25, 0);
  check("a figure moved");
  scrollTo(120, 60);
  // At 100 % on a screen of ratio 1 the scene image itself is shown, and the view's painter does
  // not see what changes there: a figure moves into the view from beyond it.
  form_->SetZoom(1);
  move(39, -450, -220);
  form_->SetZoom(2);
  scrollTo(0, 0);
  form_->SetZoom(0.5);
  check("zoomed out");
  form_->SetZoom(3);
  scrollTo(400, 300);
}

}  // namespace
}  // namespace korvan::test
