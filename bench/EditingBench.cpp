// The history and one drag step on a 1,000-figure scene holding ten 1,000 x 1,000 pictures.
//
// BM_PushUndo: one snapshot as PushUndo takes it (the figure list copied, pictures shared until one
// side writes), with the undo list at its full depth of 64. BM_DocumentEdit: one edit through the
// scheme document (snapshot, change, notice). BM_DeepSnapshot: the same snapshot with
// every picture's pixels copied, as a snapshot without sharing would cost. BM_HeldSnapshots: the
// heap that 128 snapshots (both lists full) hold, against 128 deep snapshots (one measured, times
// 128: holding 128 real deep copies would need about 5 GB). BM_DragStep: one mouse step of a drag
// of a figure with three bound children: DragFigure (with FollowBindings) and the full repaint.

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

#include "document/SchemeDocument.h"
#include "editing/FigureEditing.h"
#include "editing/History.h"
#include "render/FigureGeometry.h"
#include "render/ScenePainter.h"
#include "QtBenchMain.h"

namespace {

using korvan::FigureKind;
using korvan::stFigure;
using korvan::stScena;

constexpr int kFigures = 1000;
constexpr int kPictures = 10;
constexpr int kDepth = 64;

using Pick = std::function<int(int, int)>;

// Figure i of a generated plan: its kind from the mix, 20-150 x 20-100 pixels from (x0, y0), half
// with dimension lines, a ninth with a text, curves of 20 points.
stFigure PlanFigure(int i, FigureKind kind, int x0, int y0, const Pick& pick) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(kind);
  f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
  f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
  f.X0 = x0;
  f.Y0 = y0;
  f.X1 = f.X0 + pick(20, 150);
  f.Y1 = f.Y0 + pick(20, 100);
  f.Font.Name = QStringLiteral("Arial");
  f.ShowStrelki = i % 2 == 0;
  if (f.Is(FigureKind::Text) || i % 9 == 0) f.Text = QStringLiteral("Стена северная %1").arg(i);
  if (f.Is(FigureKind::Curve))
    for (int k = 0; k < 20; ++k) f.Points.emplace_back(f.X0 + k * 5, f.Y0 + pick(0, 100));
  return f;
}

constexpr FigureKind kPlanKinds[] = {FigureKind::Rectangle, FigureKind::Ellipse,  FigureKind::Line,
                                     FigureKind::Triangle,  FigureKind::Text,     FigureKind::Romb,
                                     FigureKind::Strelka,   FigureKind::RoundRect, FigureKind::Curve};

stScena MakeScene() {
  std::mt19937 rng(7);
  const Pick pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  stScena scene;
  for (int i = 0; i < kFigures; ++i) {
    const bool picture = i % (kFigures / kPictures) == 5;
    const int x0 = pick(10, 1100);
    const int y0 = pick(10, 900);
    stFigure f = PlanFigure(i, picture ? FigureKind::Picture : kPlanKinds[i % 9], x0, y0, pick);
    if (picture) {
      f.Picture = QImage(1000, 1000, QImage::Format_RGB32);
      f.Picture.fill(qRgb(i % 256, 90, 200));
    }
    scene.Figures.push_back(std::move(f));
  }
  return scene;
}

const stScena& Scene() {
  static const stScena scene = MakeScene();
  return scene;
}

const korvan::FormulaGrid kRows = {{"Формула_1", "Фигура_1_Площадь*2", "1.0"}, {"Формула_2", "3+4", "7.0"}};

void BM_PushUndo(benchmark::State& state) {
  stScena scene = Scene();
  korvan::SnapshotList undo;
  bool modified = false;
  for (int i = 0; i < kDepth; ++i) korvan::PushUndoSnapshot(scene, kRows, undo, kDepth, modified);
  for (auto _ : state) {
    korvan::PushUndoSnapshot(scene, kRows, undo, kDepth, modified);
    benchmark::DoNotOptimize(&undo.front());
  }
}
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMicrosecond);

// The same step as the document takes it for an edit: the snapshot, the change (one figure moved)
// and the change notice to one observer, with the undo list at its full depth.
void BM_DocumentEdit(benchmark::State& state) {
  korvan::SchemeDocument doc;
  doc.State().UndoDepth = kDepth;
  doc.Change(korvan::SchemeChange::None, [](stScena& scene, korvan::FormulaGrid& rows) {
    scene = Scene();
    rows = kRows;
  });
  int notices = 0;
  QObject::connect(&doc, &korvan::SchemeDocument::Changed, [&notices](korvan::SchemeChanges) { ++notices; });
  const auto move = [](stScena& scene, korvan::FormulaGrid&) {
    scene.Figures[0].X0 ^= 1;
    return true;
  };
  for (int i = 0; i < kDepth; ++i) doc.Edit(korvan::SchemeChange::Figures, move);
  for (auto _ : state) {
    doc.Edit(korvan::SchemeChange::Figures, move);
    benchmark::DoNotOptimize(&doc.UndoList().front());
  }
  benchmark::DoNotOptimize(notices);
}
BENCHMARK(BM_DocumentEdit)->Unit(benchmark::kMicrosecond);

stScena DeepCopy(const stScena& scene) {
  stScena copy = scene;
  for (stFigure& f : copy.Figures)
    if (!f.Picture.isNull()) f.Picture.bits();  // detaches: the pixels are copied
  return copy;
}

void BM_DeepSnapshot(benchmark::State& state) {
  const stScena& scene = Scene();
  for (auto _ : state) {
    stScena copy = DeepCopy(scene);
    benchmark::DoNotOptimize(copy.Figures.data());
  }
}
BENCHMARK(BM_DeepSnapshot)->Unit(benchmark::kMillisecond);

std::size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

void BM_HeldSnapshots(benchmark::State& state) {
  double shared = 0, deep = 0;
  for (auto _ : state) {
    stScena scene = Scene();
    korvan::SnapshotList undo, redo;
    bool modified = false;
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kDepth; ++i) korvan::PushUndoSnapshot(scene, kRows, undo, kDepth, modified);
    for (int i = 0; i < kDepth; ++i) korvan::PushSnapshot(redo, scene, kDepth);
    shared = static_cast<double>(HeapInUse() - before);

    const std::size_t beforeDeep = HeapInUse();
    stScena one = DeepCopy(scene);
    deep = static_cast<double>(HeapInUse() - beforeDeep) * 2 * kDepth;
    benchmark::DoNotOptimize(one.Figures.data());
  }
  state.counters["held_MB"] = shared / 1e6;
  state.counters["deep_MB"] = deep / 1e6;
  state.counters["deep_per_held"] = deep / shared;
}
BENCHMARK(BM_HeldSnapshots)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DragStep(benchmark::State& state) {
  stScena scene = Scene();
  korvan::EditorState editor;
  QImage bitmap(editor.ImageWidth, editor.ImageHeight, QImage::Format_RGB32);
  korvan::ScenePainter painter;
  // The dragged figure with three children bound to it, and it selected and painted once.
  const int dragged = 500;
  for (int child : {501, 502, 503}) korvan::BindFigure(scene.Figures, dragged, child);
  korvan::PaintOptions options;
  painter.RedrawScene(bitmap, scene, editor, options);
  const stFigure& f = scene.Figures[dragged];
  const int px = (f.X0 + f.X1) / 2, py = (f.Y0 + f.Y1) / 2;
  korvan::DragState drag;
  if (!korvan::BeginDrag(f, px, py, drag)) state.SkipWithError("the press misses the figure");
  options.MousePressed = true;
  options.DragExisting = true;
  int step = 0;
  for (auto _ : state) {
    ++step;
    korvan::DragFigure(scene.Figures, dragged, px + step % 40, py + step % 30, drag);
    painter.RedrawScene(bitmap, scene, editor, options);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// The drag step as the window takes it now, by scheme size: N figures of 20-150 pixels (half with
// dimension lines, a ninth with texts, curves of 20 points) over the largest image, 3000 x 2000, so
// the figures crowd closer as N grows; the dragged figure in the middle of the list with three
// children bound to it. One step: DragFigure within its binding group and the repaint of what the
// group covered and covers (RedrawChanged). BM_DragStepWhole/N: the same step with the full repaint.
// BM_DragStepSameNeighbourhood/N: the first 1,000 figures in the top-left 1280 x 1024 (as in
// BM_DragStep), the dragged one and its children among them, the other N - 1,000 in the right part
// of the sheet (x from 1400): the scheme grows, the dragged figure's surroundings do not.
// The editor on the largest sheet, 3000 x 2000, over which the scaled scenes are spread.
korvan::EditorState LargestSheet() {
  korvan::EditorState editor;
  editor.ImageWidth = 3000;
  editor.ImageHeight = 2000;
  return editor;
}

stScena ScaledScene(int count, bool sameNeighbourhood) {
  std::mt19937 rng(17);
  const Pick pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  stScena scene;
  scene.Figures.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const bool near = sameNeighbourhood && i < 1000;
    const int x0 = near ? pick(10, 1100) : pick(sameNeighbourhood ? 1400 : 10, 2850);
    const int y0 = near ? pick(10, 900) : pick(10, 1880);
    scene.Figures.push_back(PlanFigure(i, kPlanKinds[i % 9], x0, y0, pick));
  }
  return scene;
}

// The history of a long scheme: N figures (the crowded sheet's), the undo list filled to its depth
// of 64 by steps that each move one figure somewhere in the list, then one more such step timed
// (BM_HistoryStepAtScale: the snapshot, as the document takes it before the change) and one undo
// and its redo (undo_ms, redo_ms, each with the figures put back). held_MB: the heap the 64
// snapshots hold (the first, with nothing to share, a whole copy); per_step_KB: what each later
// one adds. copy_ms and copy_MB: one plain copy of the figure
// list, what a snapshot cost in time and heap when it copied the list.
void BM_HistoryStepAtScale(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  stScena scene = ScaledScene(count, false);
  korvan::SnapshotList undo, redo;
  bool modified = false;
  std::mt19937 rng(3);
  const auto moveOne = [&] { scene.Figures[std::uniform_int_distribution<std::size_t>(0, scene.Figures.size() - 1)(rng)].X0 += 1; };
  const std::size_t before = HeapInUse();
  std::size_t afterFirst = 0;
  for (int i = 0; i < kDepth; ++i) {
    korvan::PushUndoSnapshot(scene, kRows, undo, kDepth, modified);
    if (i == 0) afterFirst = HeapInUse();
    moveOne();
  }
  const double held = static_cast<double>(HeapInUse() - before);
  const double perStep = static_cast<double>(HeapInUse() - afterFirst) / (kDepth - 1);
  double undoMs = 0, redoMs = 0;
  int rounds = 0;
  for (auto _ : state) {
    korvan::PushUndoSnapshot(scene, kRows, undo, kDepth, modified);
    state.PauseTiming();
    moveOne();
    const auto t0 = std::chrono::steady_clock::now();
    korvan::UndoScene(scene, kRows, undo, redo, kDepth);
    const auto t1 = std::chrono::steady_clock::now();
    korvan::RedoScene(scene, kRows, undo, redo, kDepth, modified);
    const auto t2 = std::chrono::steady_clock::now();
    undoMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    redoMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++rounds;
    state.ResumeTiming();
  }
  const std::size_t beforeCopy = HeapInUse();
  const auto c0 = std::chrono::steady_clock::now();
  const std::vector<stFigure> copy = scene.Figures;
  const auto c1 = std::chrono::steady_clock::now();
  state.counters["copy_MB"] = static_cast<double>(HeapInUse() - beforeCopy) / 1e6;
  state.counters["copy_ms"] = std::chrono::duration<double, std::milli>(c1 - c0).count();
  benchmark::DoNotOptimize(copy.data());
  state.counters["held_MB"] = held / 1e6;
  state.counters["per_step_KB"] = perStep / 1e3;
  state.counters["undo_ms"] = undoMs / rounds;
  state.counters["redo_ms"] = redoMs / rounds;
}
BENCHMARK(BM_HistoryStepAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What layers kept between drag steps could save on the crowded sheet (BM_DragStepAtScale's scene
// and group): the figures after the dragged group painted once over black and once over white
// show, per pixel of the group's areas (its boxes with room for dimension lines), whether they
// fix it whatever lies below (both the same), leave it alone (black and white back) or blend it,
// through smoothed text. Counters: the three shares of the areas' pixels, the share of 16-pixel
// tiles holding a blended pixel, the figures after the group meeting the areas. The time is that
// of the two paints and means nothing.
void BM_CoverAboveDragged(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  stScena scene = ScaledScene(count, false);
  const int dragged = count / 2, last = dragged + 3;
  std::vector<QRect> areas;
  for (int i = dragged; i <= last; ++i) {
    const stFigure& f = scene.Figures[static_cast<std::size_t>(i)];
    areas.push_back(QRect(QPoint(std::min(f.X0, f.X1), std::min(f.Y0, f.Y1)),
                          QPoint(std::max(f.X0, f.X1), std::max(f.Y0, f.Y1)))
                        .adjusted(-25, -25, 45, 45));
  }
  stScena above;
  above.Figures.assign(scene.Figures.begin() + last + 1, scene.Figures.end());
  int meeting = 0;
  for (const stFigure& f : above.Figures) {
    const QRect box(QPoint(std::min(f.X0, f.X1), std::min(f.Y0, f.Y1)), QPoint(std::max(f.X0, f.X1), std::max(f.Y0, f.Y1)));
    meeting += std::any_of(areas.begin(), areas.end(), [&](const QRect& a) { return box.adjusted(-45, -45, 45, 45).intersects(a); });
  }
  korvan::EditorState editor = LargestSheet();
  editor.GridEnabled = false;
  QImage black(editor.ImageWidth, editor.ImageHeight, QImage::Format_RGB32), white(black.size(), black.format());
  const korvan::PaintOptions options;
  for (auto _ : state) {
    for (auto [image, background] : {std::pair{&black, 0x000000}, std::pair{&white, 0xFFFFFF}}) {
      above.BackgroundColor = background;
      korvan::ScenePainter().RedrawScene(*image, above, editor, options);
    }
  }
  double fixed = 0, untouched = 0, blended = 0, pixels = 0, tiles = 0, blendedTiles = 0;
  constexpr int kTile = 16;
  for (const QRect& area : areas) {
    const QRect a = area.intersected(black.rect());
    for (int ty = a.top(); ty <= a.bottom(); ty += kTile)
      for (int tx = a.left(); tx <= a.right(); tx += kTile) {
        bool blends = false;
        for (int y = ty; y <= std::min(ty + kTile - 1, a.bottom()); ++y)
          for (int x = tx; x <= std::min(tx + kTile - 1, a.right()); ++x) {
            const QRgb b = black.pixel(x, y) & 0xFFFFFF, w = white.pixel(x, y) & 0xFFFFFF;
            ++pixels;
            if (b == w) {
              ++fixed;
            } else if (b == 0 && w == 0xFFFFFF) {
              ++untouched;
            } else {
              ++blended;
              blends = true;
            }
          }
        ++tiles;
        blendedTiles += blends;
      }
  }
  state.counters["fixed"] = fixed / pixels;
  state.counters["untouched"] = untouched / pixels;
  state.counters["blended"] = blended / pixels;
  state.counters["blended_tiles"] = blendedTiles / tiles;
  state.counters["above_meeting"] = meeting;
}
BENCHMARK(BM_CoverAboveDragged)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// With a scale other than 1 the step is seen through a zoomed canvas of 1366 x 768 centred on the
// dragged figure (RedrawViewChanged, or RedrawView whole), as the window paints what it shows.
void DragStepAtScale(benchmark::State& state, bool whole, bool sameNeighbourhood = false, double scale = 1) {
  const int count = static_cast<int>(state.range(0));
  stScena scene = ScaledScene(count, sameNeighbourhood);
  korvan::EditorState editor = LargestSheet();
  QImage bitmap(editor.ImageWidth, editor.ImageHeight, QImage::Format_RGB32);
  korvan::ScenePainter painter;
  const int dragged = sameNeighbourhood ? 500 : count / 2;
  for (int child : {dragged + 1, dragged + 2, dragged + 3}) korvan::BindFigure(scene.Figures, dragged, child);
  korvan::PaintOptions options;
  options.MousePressed = true;
  options.DragExisting = true;
  const stFigure& f = scene.Figures[static_cast<std::size_t>(dragged)];
  const int px = (f.X0 + f.X1) / 2, py = (f.Y0 + f.Y1) / 2;
  const QSize sceneSize = bitmap.size();
  QImage viewImage(scale == 1 ? QSize() : QSize(1366, 768), QImage::Format_RGB32);
  QImage& target = scale == 1 ? bitmap : viewImage;
  korvan::SceneView view;
  if (scale != 1)
    view = {scale, QPointF(std::max(0.0, px - target.width() / scale / 2), std::max(0.0, py - target.height() / scale / 2))};
  painter.RedrawView(target, view, sceneSize, scene, editor, options);
  korvan::DragState drag;
  if (!korvan::BeginDrag(f, px, py, drag)) state.SkipWithError("the press misses the figure");
  drag.Group = korvan::BindingGroup(scene.Figures, dragged);
  drag.GroupOf = dragged;
  int step = 0;
  for (auto _ : state) {
    ++step;
    korvan::DragFigure(scene.Figures, dragged, px + step % 40, py + step % 30, drag);
    if (whole)
      painter.RedrawView(target, view, sceneSize, scene, editor, options);
    else
      painter.RedrawViewChanged(target, view, sceneSize, scene, editor, options, drag.Group);
    benchmark::DoNotOptimize(target.constBits());
  }
}

// One scroll step of a canvas zoomed to 150 % (a view of 1366 x 768 target pixels over the
// SameNeighbourhood scene, moved 40 pixels right or back): BM_ScrollStepZoomed/N paints it from
// the figures that reach the view (RedrawViewChanged over an unchanged scene),
// BM_ScrollStepZoomedWhole/N walks every figure (RedrawView), as every scroll was painted before.
void ScrollStep(benchmark::State& state, bool whole) {
  const int count = static_cast<int>(state.range(0));
  stScena scene = ScaledScene(count, true);
  korvan::EditorState editor = LargestSheet();
  const QSize sceneSize(editor.ImageWidth, editor.ImageHeight);
  QImage target(1366, 768, QImage::Format_RGB32);
  korvan::ScenePainter painter;
  const korvan::PaintOptions options;
  korvan::SceneView view{1.5, QPointF(100, 100)};
  painter.RedrawView(target, view, sceneSize, scene, editor, options);
  const std::vector<int> nothing;
  int step = 0;
  for (auto _ : state) {
    view.Origin.setX(100 + (++step % 2) * 40 / 1.5);
    if (whole)
      painter.RedrawView(target, view, sceneSize, scene, editor, options);
    else
      painter.RedrawViewChanged(target, view, sceneSize, scene, editor, options, nothing);
    benchmark::DoNotOptimize(target.constBits());
  }
}
void BM_ScrollStepZoomed(benchmark::State& state) { ScrollStep(state, false); }
void BM_ScrollStepZoomedWhole(benchmark::State& state) { ScrollStep(state, true); }
BENCHMARK(BM_ScrollStepZoomed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStepZoomedWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first repaint of a freshly read scheme (a new painter, nothing cached): of the whole 3000 x
// 2000 image, and of the part a window of 1366 x 768 shows first (the walk still records every
// figure's extent and writes back what hit-testing reads).
void FirstPaint(benchmark::State& state, QRect clip) {
  const stScena source = ScaledScene(static_cast<int>(state.range(0)), false);
  korvan::EditorState editor = LargestSheet();
  QImage bitmap(editor.ImageWidth, editor.ImageHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    stScena scene = source;
    korvan::ScenePainter painter;
    state.ResumeTiming();
    painter.RedrawScene(bitmap, scene, editor, {}, clip);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}
void BM_FirstPaintWhole(benchmark::State& state) { FirstPaint(state, QRect()); }
void BM_FirstPaintVisible(benchmark::State& state) { FirstPaint(state, QRect(0, 0, 1100, 560)); }
BENCHMARK(BM_FirstPaintWhole)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintVisible)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DragStepAtScale(benchmark::State& state) { DragStepAtScale(state, false); }
void BM_DragStepWhole(benchmark::State& state) { DragStepAtScale(state, true); }
void BM_DragStepSameNeighbourhood(benchmark::State& state) { DragStepAtScale(state, false, true); }
BENCHMARK(BM_DragStepSameNeighbourhood)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A figure deleted and drawn again, as the painter takes it when told the places: the figure at
// place 500 of the SameNeighbourhood scene removed and repainted by area, then appended at the end
// and repainted by area (one iteration is both). BM_RemoveAppendWhole/N repaints both whole.
void RemoveAppend(benchmark::State& state, bool whole) {
  const int count = static_cast<int>(state.range(0));
  stScena scene = ScaledScene(count, true);
  korvan::EditorState editor = LargestSheet();
  QImage bitmap(editor.ImageWidth, editor.ImageHeight, QImage::Format_RGB32);
  korvan::ScenePainter painter;
  const korvan::PaintOptions options;
  painter.RedrawScene(bitmap, scene, editor, options);
  korvan::ListReshape removal, appending;
  removal.Removed = {500};
  appending.Appended = 1;
  for (auto _ : state) {
    stFigure f = std::move(scene.Figures[500]);
    scene.Figures.erase(scene.Figures.begin() + 500);
    if (whole)
      painter.RedrawScene(bitmap, scene, editor, options);
    else
      painter.RedrawChanged(bitmap, scene, editor, options, {}, nullptr, &removal);
    scene.Figures.push_back(std::move(f));
    if (whole)
      painter.RedrawScene(bitmap, scene, editor, options);
    else
      painter.RedrawChanged(bitmap, scene, editor, options, {}, nullptr, &appending);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}
void BM_RemoveAppend(benchmark::State& state) { RemoveAppend(state, false); }
void BM_RemoveAppendWhole(benchmark::State& state) { RemoveAppend(state, true); }
BENCHMARK(BM_RemoveAppend)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAppendWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same drags on a canvas zoomed to 150 % and to 50 %: the view's areas, or the whole view.
void BM_DragStepZoomedIn(benchmark::State& state) { DragStepAtScale(state, false, true, 1.5); }
void BM_DragStepZoomedInWhole(benchmark::State& state) { DragStepAtScale(state, true, true, 1.5); }
void BM_DragStepZoomedOut(benchmark::State& state) { DragStepAtScale(state, false, true, 0.5); }
void BM_DragStepZoomedOutWhole(benchmark::State& state) { DragStepAtScale(state, true, true, 0.5); }
void BM_DragStepZoomedInAtScale(benchmark::State& state) { DragStepAtScale(state, false, false, 1.5); }
BENCHMARK(BM_DragStepZoomedIn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepZoomedInWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepZoomedOut)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepZoomedOutWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepZoomedInAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return korvan::RunQtBenchmarks<QGuiApplication>(argc, argv); }
