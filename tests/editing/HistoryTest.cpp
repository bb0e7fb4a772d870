// Undo and redo over scene snapshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editing/EditingFixtures.h"
#include "editing/History.h"

namespace korvan {
namespace {

using test::Rect;

constexpr int kDepth = 64;

struct Editor {
  stScena scene;
  FormulaGrid grid;  // the formula table as it stands
  SnapshotList undo, redo;
  bool modified = false;

  void Push() { PushUndoSnapshot(scene, grid, undo, kDepth, modified); }
  bool Undo() {
    if (!UndoScene(scene, grid, undo, redo, kDepth)) return false;
    grid = scene.FormulaRows;
    return true;
  }
  bool Redo() {
    if (!RedoScene(scene, grid, undo, redo, kDepth, modified)) return false;
    grid = scene.FormulaRows;
    return true;
  }
  void Draw(const QString& guid) {
    Push();
    scene.Figures.push_back(Rect(0, 0, 10, 10, guid));
  }
  QStringList Guids() const {
    QStringList g;
    for (const stFigure& f : scene.Figures) g << f.Guid;
    return g;
  }
};

TEST(History, UndoOfADrawingEmptiesTheCanvasAndEnablesRedo) {
  Editor e;
  e.Draw("A");
  EXPECT_TRUE(e.modified);
  ASSERT_TRUE(e.Undo());
  EXPECT_TRUE(e.scene.Figures.empty());
  EXPECT_TRUE(e.undo.empty());
  EXPECT_EQ(e.redo.size(), 1u);
  EXPECT_FALSE(e.Undo());
}

TEST(History, ANewChangeAfterUndoLeavesRedoAlone) {
  Editor e;
  e.Draw("A");
  ASSERT_TRUE(e.Undo());
  e.Draw("B");
  EXPECT_EQ(e.redo.size(), 1u);
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(e.Guids(), QStringList{"A"});
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Guids(), QStringList{"B"});
}

TEST(History, SeventyChangesKeepTheSixtyFourNewest) {
  Editor e;
  for (int i = 0; i < 70; ++i) e.Draw(QString::number(i));
  EXPECT_EQ(e.undo.size(), 64u);
  int undone = 0;
  while (e.Undo()) ++undone;
  EXPECT_EQ(undone, 64);
  EXPECT_EQ(e.scene.Figures.size(), 6u);
  EXPECT_EQ(e.redo.size(), 64u);
}

TEST(History, RedoMarksTheSchemeModifiedUndoDoesNot) {
  Editor e;
  e.Draw("A");
  e.modified = false;
  ASSERT_TRUE(e.Undo());
  EXPECT_FALSE(e.modified);
  ASSERT_TRUE(e.Redo());
  EXPECT_TRUE(e.modified);
  EXPECT_FALSE(e.Redo());
}

TEST(History, SnapshotsRestoreSelectionFormulaRowsColourAndSize) {
  Editor e;
  e.scene.Figures.push_back(Rect(0, 0, 10, 10, "A"));
  e.scene.Figures[0].Selected = true;
  e.scene.BackgroundColor = 0x123456;
  e.scene.ImageWidth = 800;
  e.scene.ImageHeight = 600;
  e.grid = {{"Формула_1", "2*3", "6.0"}, {"Формула_2", "Формула_1+1", "7.0"}};
  e.Push();
  e.scene.Figures[0].Selected = false;
  e.scene.BackgroundColor = 0xFFFFFF;
  e.scene.ImageWidth = 1280;
  e.grid = {{"Другая", "", ""}};
  ASSERT_TRUE(e.Undo());
  EXPECT_TRUE(e.scene.Figures[0].Selected);
  EXPECT_EQ(e.scene.BackgroundColor, 0x123456u);
  EXPECT_EQ(e.scene.ImageWidth, 800);
  EXPECT_EQ(e.scene.ImageHeight, 600);
  EXPECT_EQ(e.grid, (FormulaGrid{{"Формула_1", "2*3", "6.0"}, {"Формула_2", "Формула_1+1", "7.0"}}));
  // The state undone from went to redo with its rows.
  EXPECT_EQ(e.redo.front().FormulaRows, (FormulaGrid{{"Другая", "", ""}}));
}

TEST(History, DropNewestRemovesOnlyTheNewest) {
  SnapshotList list;
  EXPECT_FALSE(DropNewestSnapshot(list));
  stScena a, b;
  a.ImageWidth = 1;
  b.ImageWidth = 2;
  PushSnapshot(list, a, kDepth);
  PushSnapshot(list, b, kDepth);
  EXPECT_TRUE(DropNewestSnapshot(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().ImageWidth, 1);
}

TEST(History, PicturesOfSnapshotsBehaveAsDeepCopies) {
  Editor e;
  stFigure pic = Rect(0, 0, 10, 10, "P");
  pic.Vid = static_cast<std::uint8_t>(FigureKind::Picture);
  pic.Picture = QImage(8, 8, QImage::Format_RGB32);
  pic.Picture.fill(Qt::white);
  e.scene.Figures.push_back(pic);
  e.Push();
  // Shared until one side writes: the snapshot costs no pixel copy.
  EXPECT_EQ(e.undo.front().Figures[0].Picture.constBits(), e.scene.Figures[0].Picture.constBits());

  e.scene.Figures[0].Picture.setPixel(0, 0, qRgb(255, 0, 0));
  EXPECT_EQ(e.undo.front().Figures[0].Picture.pixel(0, 0), qRgb(255, 255, 255));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.scene.Figures[0].Picture.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(e.redo.front().Figures[0].Picture.pixel(0, 0), qRgb(255, 0, 0));
  // The scene put back is the scene's own: writing to it reaches no snapshot.
  e.scene.Figures[0].Picture.setPixel(1, 1, qRgb(0, 0, 255));
  EXPECT_EQ(e.redo.front().Figures[0].Picture.pixel(1, 1), qRgb(255, 255, 255));
}

// Snapshots of a long list share the runs of figures a step did not change, yet each one, and the
// scene put back from it, is what was recorded.
TEST(History, SnapshotsShareWhatAStepLeftAlone) {
  Editor e;
  const int count = static_cast<int>(SharedFigures::kRun) * 3 + 5;
  for (int k = 0; k < count; ++k) e.scene.Figures.push_back(Rect(k, 0, k + 10, 10, QString::number(k)));
  const std::vector<stFigure> first = e.scene.Figures;
  e.Push();
  e.scene.Figures[SharedFigures::kRun + 1].X0 = -1;  // in the second run
  e.Push();
  e.scene.Figures.pop_back();
  const std::vector<stFigure> last = e.scene.Figures;

  const SharedFigures &older = e.undo[1].Figures, &newer = e.undo[0].Figures;
  ASSERT_EQ(older.size(), first.size());
  EXPECT_EQ(&older[0], &newer[0]) << "the first run is shared";
  EXPECT_EQ(&older[SharedFigures::kRun * 2], &newer[SharedFigures::kRun * 2]) << "so is the third";
  EXPECT_NE(&older[SharedFigures::kRun], &newer[SharedFigures::kRun]) << "the changed one is not";
  EXPECT_EQ(newer[SharedFigures::kRun + 1].X0, -1);
  EXPECT_EQ(older[SharedFigures::kRun + 1].X0, static_cast<int>(SharedFigures::kRun) + 1);

  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.scene.Figures, first);
  e.scene.Figures[0].X0 = 99;  // reaches neither snapshot
  ASSERT_TRUE(e.Redo());
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(e.scene.Figures, last);
  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.scene.Figures[0].X0, 99) << "the redo recorded the change made after the undo";
  EXPECT_EQ(e.scene.Figures.size(), first.size());
}

// A snapshot put back over any list gives the list recorded, whatever was inserted, removed or
// changed in between, and whatever it shares with the snapshot it was taken after.
TEST(History, ASnapshotPutBackOverAnyListIsTheListRecorded) {
  std::mt19937 rng(11);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int next = 0;
  const auto figure = [&] { return Rect(pick(0, 50), 0, 60, 10, QString::number(next++)); };
  std::vector<stFigure> list;
  for (int k = 0; k < 300; ++k) list.push_back(figure());
  SharedFigures previous(list);
  for (int round = 0; round < 200; ++round) {
    const std::vector<stFigure> recorded = list;
    const SharedFigures snapshot(list, &previous);
    // A few random changes: some figures inserted, removed or changed anywhere.
    for (int k = pick(1, 4); k > 0; --k) {
      const std::size_t at = static_cast<std::size_t>(pick(0, static_cast<int>(list.size())));
      switch (pick(0, 3)) {
        case 0: list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), figure()); break;
        case 1:
          if (at < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          if (at < list.size()) list[at].X0 = pick(0, 50);
          break;
        default:
          for (int n = pick(1, 200); n > 0; --n) list.push_back(figure());
      }
    }
    std::vector<stFigure> changed = list;
    snapshot.AssignTo(changed);
    ASSERT_EQ(changed, recorded) << "round " << round;
    ASSERT_EQ(snapshot.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(snapshot[i], recorded[i]);
    if (list.size() > 2000) list.resize(100);
    previous = snapshot;
  }
}

// Undo and redo over random steps on a list longer than a run, bulk ones among them (every figure
// changed, figures put back near the start): each state comes back exactly, however the
// snapshots shared their runs and whatever a restore moved out of them.
TEST(History, UndoAndRedoPutBackEveryStateOverRandomSteps) {
  std::mt19937 rng(5);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int next = 0;
  Editor e;
  for (int k = 0; k < 400; ++k) e.scene.Figures.push_back(Rect(k, 0, k + 10, 10, QString::number(next++)));
  std::vector<std::vector<stFigure>> states{e.scene.Figures};  // states[k]: after k steps
  std::size_t at = 0;                                            // the state shown
  for (int round = 0; round < 300; ++round) {
    const int action = pick(0, 9);
    if (action < 2 && at > 0) {
      ASSERT_TRUE(e.Undo());
      --at;
    } else if (action < 4 && at + 1 < states.size()) {
      ASSERT_TRUE(e.Redo());
      ++at;
    } else {
      e.Push();
      std::vector<stFigure>& f = e.scene.Figures;
      const std::size_t place = static_cast<std::size_t>(pick(0, static_cast<int>(f.size()) - 1));
      switch (pick(0, 4)) {
        case 0: f.insert(f.begin() + static_cast<std::ptrdiff_t>(place), Rect(1, 1, 5, 5, QString::number(next++))); break;
        case 1: f.erase(f.begin() + static_cast<std::ptrdiff_t>(place)); break;
        case 2:
          for (stFigure& g : f) g.Selected = !g.Selected;
          break;
        default: f[place].X1 += 3;
      }
      states.resize(++at);
      states.push_back(f);
      e.redo.clear();  // as a new step leaves nothing to redo
    }
    ASSERT_EQ(e.scene.Figures, states[at]) << "round " << round;
  }
}

// What a restore changed, as a view is told it: lists written as letters, one figure each, the
// letter its Guid; a lower-case letter is the same figure moved.
TEST(History, FigureListChangeNamesWhatARestoreChanged) {
  const auto list = [](const char* letters) {
    std::vector<stFigure> figures;
    for (const char* c = letters; *c != 0; ++c) {
      const QChar letter = QChar::fromLatin1(*c);
      stFigure f = Rect(10, 10, 40, 30, letter.toUpper());
      if (letter.isLower()) f.X0 += 5;
      figures.push_back(f);
    }
    return figures;
  };
  struct Case {
    const char *before, *after;
    std::size_t limit;
    bool named;
    std::vector<int> removed;
    int appended;
    std::vector<int> inserted;
    std::vector<int> touched;
  };
  const Case cases[] = {
      {"ABCD", "ABCD", 8, true, {}, 0, {}, {}},
      {"ABCD", "AbCD", 8, true, {}, 0, {}, {1}},          // a move undone
      {"ABCD", "ABC", 8, true, {3}, 0, {}, {}},           // a drawing undone
      {"ABC", "ABCD", 8, true, {}, 1, {}, {}},            // and redone
      {"ABCD", "ABD", 8, true, {2}, 0, {}, {}},           // a deletion redone
      {"ABCD", "aBd", 8, true, {2}, 0, {}, {0, 2}},       // with the figures it unbound
      {"ABD", "ABCD", 8, true, {}, 0, {2}, {}},           // a deletion undone: C put back
      {"BCD", "ABCD", 8, true, {}, 0, {0}, {}},           // the first figure put back
      {"AD", "ABCbD", 8, true, {}, 0, {1, 2, 3}, {}},     // cells of a table put back (Guids repeat)
      {"ABCD", "BDCE", 8, true, {0, 3}, 1, {1}, {}},      // D moved before C: taken out and put back
      {"", "AB", 8, true, {}, 2, {}, {}},
      {"AB", "", 8, true, {0, 1}, 0, {}, {}},
      {"ABCD", "abcd", 3, false, {}, 0, {}, {}},          // every figure selected: more than the limit
      {"BCD", "ABCD", 0, false, {}, 0, {}, {}},
      {"ABCD", "AbcD", 2, true, {}, 0, {}, {1, 2}},       // just within it
  };
  for (const Case& c : cases) {
    const std::vector<stFigure> before = list(c.before), after = list(c.after);
    ListReshape reshape{{99}, 99, {99}};
    std::vector<int> touched{99};
    const bool named = FigureListChange(SharedFigures(before), after, c.limit, reshape, touched);
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    ASSERT_EQ(named, c.named);
    if (!named) {
      EXPECT_EQ(reshape.Removed, std::vector<int>{99}) << "nothing said";
      continue;
    }
    EXPECT_EQ(reshape.Removed, c.removed);
    EXPECT_EQ(reshape.Appended, c.appended);
    EXPECT_EQ(reshape.Inserted, c.inserted);
    EXPECT_EQ(touched, c.touched);
    // Whatever it says must be true: the kept figures of before go to their places after the
    // reshape, the other places are new, and every kept figure not named is unchanged.
    std::vector<int> placeAfter, newPlaces;
    ASSERT_TRUE(ReshapePlaces(reshape, before.size(), placeAfter, newPlaces));
    ASSERT_EQ(before.size() - reshape.Removed.size() + newPlaces.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      const int j = placeAfter[i];
      if (j < 0) continue;
      EXPECT_EQ(before[i].Guid, after[static_cast<std::size_t>(j)].Guid);
      if (std::find(touched.begin(), touched.end(), j) == touched.end()) {
        EXPECT_EQ(before[i], after[static_cast<std::size_t>(j)]) << j;
      }
    }
  }
}

}  // namespace
}  // namespace korvan
