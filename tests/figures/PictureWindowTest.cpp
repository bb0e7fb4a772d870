// Pictures and camera snapshots in the real main window offscreen: the two tools, the "Картинка"
// menu of the canvas, bad files, the picture's own size, the viewer on Ctrl + double click and
// the picture kept by the scheme file.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "figures/PictureFiles.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using test::Encoded;
using test::TwoColourPicture;

// Builds a bare figure of the given kind. The Guid's last group is x0 * 1000 + y0 padded to 12
// digits, so (10, 10) gives 000000010010, and figures at different corners in one test get
// different Guids.
stFigure PictureFigure(int x0, int y0, int x1, int y1, FigureKind kind = FigureKind::Picture) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(kind);
  f.Guid = QStringLiteral("00000000-0000-4000-8000-%1").arg(x0 * 1000 + y0, 12, 10, QLatin1Char('0'));
  f.Name = QStringLiteral("Рисунок_%1").arg(x0);
  f.X0 = x0;
  f.Y0 = y0;
  f.X1 = x1;
  f.Y1 = y1;
  return f;
}

class PictureWindowTest : public test::WindowTest {
 protected:
  // Writes a file into the test's own temporary directory, whose path is then queued on the
  // prompter as the chosen file.
  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = files_.filePath(name);
    EXPECT_TRUE(test::WriteBytes(path, bytes));
    return path;
  }

  // Reads the window's drawn scene, so the checks see what was actually painted.
  QRgb ScenePixel(int x, int y) const { return form_->SceneImage().pixel(x, y); }
  // Counts only warnings among everything the scripted prompter showed; open-file dialogs are
  // recorded there too.
  int Warnings() const {
    int n = 0;
    for (const auto& s : prompter_.shown) n += s.kind == test::ScriptedPrompter::Shown::Warning;
    return n;
  }

  QTemporaryDir files_;
};

TEST_F(PictureWindowTest, ThePictureToolTakesAFileInOneUndoStep) {
  Start();
  const QImage original = TwoColourPicture();
  // The queued file name answers the open dialog that the picture tool shows after the drag.
  prompter_.QueueFileName(File(QStringLiteral("plan.bmp"), Encoded(original, "BMP")));
  Tool("PictureSpeedButton1");
  DragThroughMiddle(10, 10, 110, 60);

  ASSERT_EQ(Figures().size(), 1u);
  const stFigure& f = Figures()[0];
  EXPECT_TRUE(f.Is(FigureKind::Picture));
  EXPECT_EQ(f.Picture, original);
  ASSERT_FALSE(prompter_.shown.isEmpty());
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::OpenFile);
  // The dialog filter offers BMP and JPEG only.
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Рисунок (*.bmp *.jpg *.jpeg)"));
  // Creating the figure and loading its file together make one undo step, and the new figure is
  // selected.
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_EQ(form_->FindSelected(), 0);

  // Drawn squeezed into 100 x 50: red on the left, blue on the right, nothing beyond.
  EXPECT_GT(qRed(ScenePixel(30, 35)), 200);
  EXPECT_GT(qBlue(ScenePixel(90, 35)), 200);
  EXPECT_LT(qBlue(ScenePixel(30, 35)), 40);
  // Both points lie outside the figure and must show the same background.
  EXPECT_EQ(ScenePixel(200, 150), ScenePixel(600, 400));

  // One undo removes the figure and its picture together.
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures().empty());
}

TEST_F(PictureWindowTest, ANewPictureWithoutAFileIsDiscarded) {
  Start();
  const struct {
    const char* what;
    QString path;
  } cases[] = {
      {"cancelled", QString()},
      {"not an image", File(QStringLiteral("notes.bmp"), "просто текст")},
      {"too large", File(QStringLiteral("huge.jpg"), test::JpegClaiming(20000, 20000))},
  };
  // Each case drags a new picture box; whether the dialog is cancelled or the file is bad, no
  // figure and no undo step remain.
  for (const auto& c : cases) {
    prompter_.QueueFileName(c.path);
    Tool("PictureSpeedButton1");
    DragThroughMiddle(10, 10, 110, 60);
    EXPECT_TRUE(Figures().empty()) << c.what;
    EXPECT_TRUE(form_->Document().UndoList().empty()) << c.what;
  }
  // Only the unreadable file and the too-large file warn; cancelling the dialog shows no warning.
  EXPECT_EQ(Warnings(), 2);
}

TEST_F(PictureWindowTest, TheSnapshotToolTakesTheCameraFrame) {
  Start();
  QImage frame(640, 487, QImage::Format_RGB32);
  frame.fill(qRgb(12, 34, 56));
  prompter_.QueuePhoto(frame);
  Tool("PhotoSpeedButton1");
  DragThroughMiddle(20, 20, 180, 140);
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_TRUE(Figures()[0].Is(FigureKind::Photo));
  EXPECT_EQ(Figures()[0].Picture, frame);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);

  // Cancelling the camera dialog leaves no figure and no step.
  prompter_.QueuePhoto(std::nullopt);
  // The snapshot tool is still active after the first figure, so this drag opens the camera dialog
  // again, and photoDialogs counts it.
  DragThroughMiddle(300, 300, 400, 400);
  EXPECT_EQ(Figures().size(), 1u);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_EQ(prompter_.photoDialogs, 2);
}

TEST_F(PictureWindowTest, ThePictureMenuIsEnabledForPicturesAndSnapshotsOnly) {
  stFigure rect = PictureFigure(300, 300, 350, 350, FigureKind::Rectangle);
  Start({PictureFigure(10, 10, 110, 60), PictureFigure(200, 10, 250, 60, FigureKind::Photo), rect});
  QAction* menu = nullptr;
  // The submenu is found by its caption among the canvas popup's actions.
  for (QAction* a : form_->PopupMenu1->actions())
    if (a->text() == QStringLiteral("Картинка")) menu = a;
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->menu(), nullptr);
  QStringList captions;
  // Separators are recorded as "-" so that the caption list reflects the menu's layout.
  for (QAction* a : menu->menu()->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Загрузить из файла..."), QStringLiteral("Снимок с Web-камеры..."),
                                   QStringLiteral("-"), QStringLiteral("Просмотр картинки..."),
                                   QStringLiteral("Установить оригинальный размер картинки")}));
  Select(0);
  EXPECT_TRUE(menu->isEnabled());
  Select(1);
  EXPECT_TRUE(menu->isEnabled());
  Select(2);
  EXPECT_FALSE(menu->isEnabled());
  form_->DeselectAll();
  // With nothing selected, the menu is disabled as well.
  form_->UpdateCommandStates();
  EXPECT_FALSE(menu->isEnabled());
}

TEST_F(PictureWindowTest, CancellingTheOpenDialogChangesNothing) {
  stFigure pic = PictureFigure(10, 10, 110, 60);
  pic.Picture = TwoColourPicture(30, 20);
  Start({pic});
  Select(0);
  const QImage before = Figures()[0].Picture;
  prompter_.QueueFileName(QString());
  Action("LoadPicturesItem1")->trigger();
  EXPECT_EQ(Figures()[0].Picture, before);
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_EQ(Warnings(), 0);
  // Cancelling must not mark the document as modified.
  EXPECT_FALSE(form_->Document().State().Modified);
}

// Each bad file keeps the old picture, takes no undo step and shows a warning. The warning's
// caption is the document title and its text names the reason.
TEST_F(PictureWindowTest, BadFilesKeepTheOldPictureAndTakeNoUndoStep) {
  stFigure pic = PictureFigure(10, 10, 110, 60);
  pic.Picture = TwoColourPicture(30, 20);
  Start({pic});
  Select(0);
  const QImage before = Figures()[0].Picture;
  const QByteArray bmp = Encoded(TwoColourPicture(), "BMP");
  const struct {
    const char* name;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"fake.jpg", "this is no jpeg", "не является рисунком JPEG"},
      {"truncated.bmp", bmp.left(bmp.size() * 2 / 3), "не является рисунком BMP"},
      {"readme.bmp", "текстовый файл", "не является рисунком BMP"},
      {"huge.bmp", test::BmpHeaderOnly(20000, 20000), "слишком велика"},
      {"picture.gif", "GIF89a", "только рисунки BMP и JPEG"},
  };
  for (const auto& c : cases) {
    prompter_.QueueFileName(File(QString::fromUtf8(c.name), c.bytes));
    Action("LoadPicturesItem1")->trigger();
    EXPECT_EQ(Figures()[0].Picture, before) << c.name;
    EXPECT_TRUE(form_->Document().UndoList().empty()) << c.name;
    ASSERT_EQ(prompter_.shown.back().kind, test::ScriptedPrompter::Shown::Warning) << c.name;
    EXPECT_EQ(prompter_.shown.back().caption, form_->Document().State().Title);
    EXPECT_TRUE(prompter_.shown.back().text.contains(QString::fromUtf8(c.says)))
        << c.name << ": " << prompter_.shown.back().text.toStdString();
  }
  // There is one warning per case, five in all.
  EXPECT_EQ(Warnings(), static_cast<int>(std::size(cases)));
}

TEST_F(PictureWindowTest, ALoadedPictureIsOneUndoStep) {
  stFigure pic = PictureFigure(10, 10, 110, 60);
  pic.Picture = TwoColourPicture(30, 20);
  Start({pic});
  Select(0);
  const QImage before = Figures()[0].Picture;
  prompter_.QueueFileName(File(QStringLiteral("photo.JPG"), Encoded(TwoColourPicture(), "JPEG")));
  Action("LoadPicturesItem1")->trigger();
  EXPECT_EQ(Figures()[0].Picture.size(), QSize(300, 200));
  // The figure keeps its rectangle; the picture is squeezed into it.
  EXPECT_EQ(Figures()[0].X1, 110);
  EXPECT_EQ(Figures()[0].Y1, 60);
  // Loading into an existing figure is one step, and undoing it restores the old 30 × 20 picture.
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  form_->UndoSpeedButton1Click();
  EXPECT_EQ(Figures()[0].Picture, before);
}

// Each case starts a fresh window with one picture figure, loads the 300 × 200 JPEG into it and
// then sets the figure to the picture's own size.
TEST_F(PictureWindowTest, TheOriginalSizeGrowsFromTheFirstCornerEitherWay) {
  const QString path = File(QStringLiteral("plan.jpg"), Encoded(TwoColourPicture(), "JPEG"));
  const struct {
    int x0, y0, x1, y1, wantX1, wantY1;
  } cases[] = {{10, 10, 110, 60, 310, 210}, {110, 60, 10, 10, 410, 260}};
  for (const auto& c : cases) {
    Start({PictureFigure(c.x0, c.y0, c.x1, c.y1)});
    Select(0);
    prompter_.QueueFileName(path);
    Action("LoadPicturesItem1")->trigger();
    ASSERT_EQ(Figures()[0].Picture.size(), QSize(300, 200));
    // The steps taken so far are counted so that the size change can be checked as exactly one
    // more.
    const std::size_t steps = form_->Document().UndoList().size();
    Action("SetOrignialSizeItem1")->trigger();
    EXPECT_EQ(Figures()[0].X0, c.x0);
    EXPECT_EQ(Figures()[0].Y0, c.y0);
    EXPECT_EQ(Figures()[0].X1, c.wantX1);
    EXPECT_EQ(Figures()[0].Y1, c.wantY1);
    EXPECT_EQ(form_->Document().UndoList().size(), steps + 1);
    // Drawn at its own size now: the blue half reaches the far corner.
    EXPECT_GT(qBlue(ScenePixel(c.wantX1 - 5, c.wantY1 - 5)), 200);
    // In the backwards case the pixel near (405, 255) is blue and the one near (115, 65) is red,
    // so the picture is drawn from X0, Y0 there too.
    EXPECT_GT(qRed(ScenePixel(c.x0 + 5, c.y0 + 5)), 200);
    // Again: nothing to change, no step.
    Action("SetOrignialSizeItem1")->trigger();
    EXPECT_EQ(form_->Document().UndoList().size(), steps + 1);
    form_->UndoSpeedButton1Click();
    // Undoing the size step brings back the old second corner.
    EXPECT_EQ(Figures()[0].X1, c.x1);
    EXPECT_EQ(Figures()[0].Y1, c.y1);
  }
}

TEST_F(PictureWindowTest, TheOriginalSizeOfAnEmptyPictureKeepsTheFigure) {
  Start({PictureFigure(10, 10, 110, 60)});
  Select(0);
  // With no picture loaded, the action changes nothing and takes no step.
  Action("SetOrignialSizeItem1")->trigger();
  EXPECT_EQ(Figures()[0].X1, 110);
  EXPECT_EQ(Figures()[0].Y1, 60);
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

TEST_F(PictureWindowTest, CtrlDoubleClickOpensTheViewerOfAPicture) {
  stFigure pic = PictureFigure(10, 10, 110, 60);
  pic.Picture = TwoColourPicture(30, 20);
  Start({pic, PictureFigure(200, 200, 300, 300, FigureKind::Rectangle), PictureFigure(400, 10, 500, 60)});
  Tool("NoneSpeedButton1");
  // With the selection tool active, only a Ctrl double click on a picture opens the viewer.
  // Without Ctrl, or on the rectangle, nothing is viewed.
  DoubleClick(50, 30, Qt::NoModifier);
  EXPECT_TRUE(prompter_.viewed.isEmpty());
  DoubleClick(250, 250, Qt::ControlModifier);
  EXPECT_TRUE(prompter_.viewed.isEmpty());
  DoubleClick(50, 30, Qt::ControlModifier);
  ASSERT_EQ(prompter_.viewed.size(), 1);
  EXPECT_EQ(prompter_.viewed[0], pic.Picture);
  // The clicked picture is also selected and keeps its position.
  EXPECT_EQ(form_->FindSelected(), 0);
  EXPECT_EQ(Figures()[0].X0, 10);

  // The menu item shows the selected picture; an empty one is shown empty.
  Select(2);
  // Figure 2 has no picture, so the viewer gets a null image.
  Action("ViewPictiureItem1")->trigger();
  ASSERT_EQ(prompter_.viewed.size(), 2);
  EXPECT_TRUE(prompter_.viewed[1].isNull());
}

TEST_F(PictureWindowTest, TheSnapshotMenuReplacesThePictureInOneStep) {
  stFigure pic = PictureFigure(10, 10, 110, 60);
  pic.Picture = TwoColourPicture(30, 20);
  Start({pic});
  Select(0);
  prompter_.QueuePhoto(std::nullopt);
  // A cancelled snapshot keeps the picture and takes no step; a taken one then replaces it in one
  // step.
  Action("PhotoWebItem1")->trigger();
  EXPECT_EQ(Figures()[0].Picture, pic.Picture);
  EXPECT_TRUE(form_->Document().UndoList().empty());

  QImage frame(640, 487, QImage::Format_RGB32);
  frame.fill(qRgb(1, 2, 3));
  prompter_.QueuePhoto(frame);
  Action("PhotoWebItem1")->trigger();
  EXPECT_EQ(Figures()[0].Picture, frame);
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
}

// One picture is loaded from a JPEG and one snapshot is taken, then the scheme is saved and opened
// again. The JPEG's decoded pixels must come back unchanged, along with the snapshot's marked
// corner pixel.
TEST_F(PictureWindowTest, ALoadedPictureSurvivesSaveAndLoadPixelForPixel) {
  Start({PictureFigure(10, 10, 110, 60), PictureFigure(200, 10, 300, 60, FigureKind::Photo)});
  Select(0);
  prompter_.QueueFileName(File(QStringLiteral("photo.jpg"), Encoded(TwoColourPicture(), "JPEG")));
  Action("LoadPicturesItem1")->trigger();
  Select(1);
  QImage frame = TwoColourPicture(640, 487);
  frame.setPixel(639, 486, qRgb(1, 2, 3));
  prompter_.QueuePhoto(frame);
  Action("PhotoWebItem1")->trigger();
  const QImage picture = Figures()[0].Picture;
  const QImage photo = Figures()[1].Picture;
  ASSERT_FALSE(picture.isNull());

  form_->SaveShemaItem1Click();
  form_->OpenCurrentScheme();
  ASSERT_EQ(Figures().size(), 2u);
  ASSERT_EQ(Figures()[0].Picture.size(), picture.size());
  // The pictures are compared pixel by pixel so that the first differing point is reported, and
  // the ASSERT stops there.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      ASSERT_EQ(Figures()[0].Picture.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(Figures()[1].Picture, photo);
  EXPECT_EQ(Figures()[1].Picture.pixel(639, 486), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace korvan
