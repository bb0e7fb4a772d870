// What the window tells the user about where they are — its title, the status bar, the hints —
// and what it remembers between runs.

#include <QClipboard>
#include <QDir>
#include <QSplitter>
#include <QStatusBar>

#include "common/WindowFixture.h"

namespace korvan::test {
namespace {

class WindowState : public WindowTest {};

TEST_F(WindowState, TheTitleNamesTheSchemeAndMarksUnsavedChanges) {
  Start(Rectangles(2));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("[*]Схема — Korvan"));
  EXPECT_FALSE(form_->isWindowModified());
  Select(0);
  Action("DeleteFigureAction1")->trigger();
  EXPECT_TRUE(form_->isWindowModified());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form_->isWindowModified());
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Схема сохранена"));

  // A scheme opened from another folder is named with its file and folder.
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath(QStringLiteral("Чужая.kvn"));
  WriteSchemeFile(outside, Rectangles(1));
  ASSERT_TRUE(form_->SwitchScheme(outside));
  EXPECT_EQ(form_->windowTitle(),
            QStringLiteral("[*]Чужая.kvn (") + QDir::toNativeSeparators(elsewhere.path()) + QStringLiteral(") — Korvan"));
}

TEST_F(WindowState, TheStatusBarSaysWhatJustHappened) {
  Start(Rectangles(2));
  Select(1);
  Action("CopyFigureAction1")->trigger();
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Скопировано"));
  form_->statusBar()->clearMessage();
  form_->CopyToClipboardItem1Click();
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Скопировано"));
  const QString picture = folder_ + QStringLiteral("рисунок.png");
  ASSERT_TRUE(form_->SaveSceneImageTo(picture, QStringLiteral("bmp")));
  EXPECT_EQ(form_->statusBar()->currentMessage(),
            QStringLiteral("Рисунок сохранён в ") + QDir::toNativeSeparators(picture));
}

TEST_F(WindowState, EveryCommandWithAKeyNamesItInItsHint) {
  Start();
  int withKeys = 0;
  for (QAction* a : form_->findChildren<QAction*>()) {
    if (a->objectName().isEmpty() || a->shortcut().isEmpty()) continue;
    ++withKeys;
    EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText))) << a->objectName().toStdString();
    EXPECT_EQ(a->statusTip(), a->toolTip()) << a->objectName().toStdString();
  }
  EXPECT_GT(withKeys, 0);
  EXPECT_EQ(Action("SaveShemaItem1")->toolTip(), QStringLiteral("Сохранить (Ctrl+S)"));
}

TEST_F(WindowState, SizePlaceSplitterAndTheLastSchemeAreRememberedPerUser) {
  WriteScheme(QStringLiteral("Б.kvn"), Rectangles(1));
  Start(Rectangles(2));
  ASSERT_EQ(QFileInfo(form_->Document().State().ShemaFile).completeBaseName(), QStringLiteral("Б"));
  ASSERT_TRUE(form_->SwitchScheme(folder_ + QStringLiteral("Схема.kvn")));
  form_->resize(1300, 820);
  auto* splitter = Child<QSplitter>("CanvasSplitter1");
  splitter->setSizes({400, 300});
  QApplication::processEvents();
  const QList<int> sizes = splitter->sizes();
  const QSize size = form_->size();
  ASSERT_TRUE(form_->close());
  form_.reset();

  Open();
  EXPECT_EQ(form_->size(), size);
  EXPECT_EQ(Child<QSplitter>("CanvasSplitter1")->sizes(), sizes);
  EXPECT_EQ(form_->Document().State().ShemaFile, folder_ + QStringLiteral("Схема.kvn"));
  EXPECT_EQ(Figures().size(), 2u);
}

}  // namespace
}  // namespace korvan::test
