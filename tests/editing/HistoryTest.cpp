// Undo and redo over scene snapshots.

#include <gtest/gtest.h>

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
  e.undo.front().Figures[0].Picture.setPixel(1, 1, qRgb(0, 0, 255));
  EXPECT_EQ(e.scene.Figures[0].Picture.pixel(1, 1), qRgb(255, 255, 255));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.scene.Figures[0].Picture.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(e.redo.front().Figures[0].Picture.pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace korvan
