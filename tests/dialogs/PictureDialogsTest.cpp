// The picture viewer and the camera dialog offscreen, the camera replaced by a source the test
// feeds frame by frame.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/CameraFrameSource.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "dialogs/PhotoDialog.h"
#include "dialogs/ViewPictureDialog.h"

namespace korvan {
namespace {

// Drives the picture viewer and the camera dialog offscreen with a scripted prompter that answers
// queued file names and records every prompt it was asked to show. The camera dialog gets a
// FedFrameSource, which writes into a Log the fixture owns. A test sets log_.frame, then either
// waits for the dialog's 50 ms timer or calls Timer1Timer to run one tick at once. The connect,
// disconnect and grab counts in the Log then show whether the dialog started, froze, resumed and
// stopped the camera in the expected order. Filled makes solid RGB32 images, so pixel checks can
// compare exact colours.
QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// ---- the viewer ----

class ViewerTest : public ::testing::Test {
 protected:
  // Declared before scope_, so scope_ is destroyed first and never points at a prompter that is
  // already gone.
  test::ScriptedPrompter prompter_;
  ScopedPrompter scope_{&prompter_};
};

TEST_F(ViewerTest, TheClientAreaTakesThePicturesOwnSize) {
  // The null image expects a 0x0 viewer and a disabled save action; the 1x500 case expects a very
  // narrow picture to keep exactly its own width.
  const struct {
    QImage picture;
    QSize size;
  } cases[] = {{QImage(), QSize(0, 0)}, {Filled(300, 200, qRgb(1, 2, 3)), QSize(300, 200)},
               {Filled(1, 500, qRgb(9, 9, 9)), QSize(1, 500)}};
  for (const auto& c : cases) {
    // A fresh viewer for each case, so one picture's size cannot carry over into the next case.
    TViewPictiureDialog1 viewer;
    viewer.SetPicture(c.picture);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Просмотр картинки"));
    EXPECT_EQ(viewer.size(), c.size);
    auto* image = viewer.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(QPoint(0, 0), c.size));
    auto* save = viewer.findChild<QAction*>(QStringLiteral("SavePictureItem1"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Сохранить как..."));
    // Save as is enabled only when a picture is present.
    EXPECT_EQ(save->isEnabled(), !c.picture.isNull());
  }
}

TEST_F(ViewerTest, APictureLargerThanTheScreenScrollsInAViewerOfTheScreensSize) {
  TViewPictiureDialog1 viewer;
  const QSize screen = viewer.screen()->availableGeometry().size();
  // 400x300 beyond the available screen area, so the viewer must cap itself at the screen's size
  // while the label keeps the picture's full size.
  const QSize big = screen + QSize(400, 300);
  viewer.SetPicture(Filled(big.width(), big.height(), qRgb(5, 6, 7)));
  EXPECT_EQ(viewer.size(), screen);
  auto* image = viewer.findChild<QLabel*>(QStringLiteral("Image1"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), big);  // shown at its own size, not squeezed
}

TEST_F(ViewerTest, AClickOnThePictureOrEscCloses) {
  // Pass 0 closes by clicking the picture and pass 1 closes with Esc.
  for (int way = 0; way < 2; ++way) {
    TViewPictiureDialog1 viewer;
    viewer.SetPicture(Filled(120, 80, qRgb(200, 0, 0)));
    viewer.show();
    // Waits until the window is exposed, so the click and key events reach a mapped window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    if (way == 0)
      QTest::mouseClick(viewer.findChild<QLabel*>(QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(60, 40));
    else
      QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible()) << way;
  }
}

TEST_F(ViewerTest, SaveAsWritesABmpAndACancelWritesNothing) {
  QTemporaryDir dir;
  TViewPictiureDialog1 viewer;
  QImage picture = Filled(40, 30, qRgb(10, 20, 30));
  // One corner pixel differs from the fill, so the round trip would catch flipped or shifted rows.
  picture.setPixel(39, 29, qRgb(250, 1, 2));
  viewer.SetPicture(picture);

  // An empty name is the cancel answer, and the folder must stay empty afterwards.
  prompter_.QueueFileName(QString());
  viewer.SavePictureItem1Click();
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  // The .jpg extension is on purpose: loading the file as "BMP" below shows that the extension
  // does not choose the format.
  const QString path = dir.filePath(QStringLiteral("картинка.jpg"));
  prompter_.QueueFileName(path);
  viewer.findChild<QAction*>(QStringLiteral("SavePictureItem1"))->trigger();
  // shown.back() is the last prompt recorded; for a save prompt its text holds the file filter
  // that was offered.
  const test::ScriptedPrompter::Shown& asked = prompter_.shown.back();
  EXPECT_EQ(asked.kind, test::ScriptedPrompter::Shown::SaveFile);
  EXPECT_EQ(asked.text, QStringLiteral("Bitmaps (*.bmp)"));
  QImage back;
  ASSERT_TRUE(back.load(path, "BMP")) << "written as BMP whatever the extension";
  // Converted first, because the loaded BMP may come back in a different pixel format.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);

  // A folder that does not exist is told, not passed over.
  prompter_.QueueFileName(dir.filePath(QStringLiteral("нет/x.bmp")));
  // The path lies under a subfolder that does not exist, and the test expects a Warning prompt
  // rather than silence.
  viewer.SavePictureItem1Click();
  EXPECT_EQ(prompter_.shown.back().kind, test::ScriptedPrompter::Shown::Warning);
}

// ---- the camera dialog ----

// Counts connects and disconnects and hands out whatever frame the test set last.
class FedFrameSource : public FrameSource {
 public:
  // Owned by the fixture and only referenced by the source, so its counts can still be read after
  // the dialog has closed.
  struct Log {
    int connects = 0, disconnects = 0, grabs = 0;
    bool connected = false;
    QString refuse;  // Connect fails with this reason when set
    QString fail;    // the next grab reports this failure
    QImage frame;
  };
  explicit FedFrameSource(Log& log) : log_(log) {}
  bool Connect(QString& error) override {
    ++log_.connects;
    if (!log_.refuse.isEmpty()) {
      error = log_.refuse;
      return false;
    }
    log_.connected = true;
    return true;
  }
  void Disconnect() override {
    // Counts only a real disconnect, so a second Disconnect after freezing or closing does not
    // raise the count; the tests expect exactly one.
    if (log_.connected) ++log_.disconnects;
    log_.connected = false;
  }
  bool IsConnected() const override { return log_.connected; }
  QImage GrabFrame(QString& error) override {
    ++log_.grabs;
    // std::exchange hands the failure to one grab only and clears it, so the next grab succeeds
    // unless the test sets fail again.
    error = std::exchange(log_.fail, QString());
    // Every grab returns the same frame, which is a null QImage until the test sets one.
    return log_.frame;
  }

 private:
  // A reference into the fixture's log_, so the source must never outlive that fixture.
  Log& log_;
};

class PhotoDialogTest : public ::testing::Test {
 protected:
  void Open() {
    // The new source writes into the fixture's log_, which is how the tests watch connects and
    // grabs.
    dialog_ = std::make_unique<TPhotoDialog1>(std::make_unique<FedFrameSource>(log_));
    dialog_->show();
    // A failed ASSERT here returns only from Open, not from the test, so the caller goes on
    // running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    // The camera is started once the dialog has painted.
    QTRY_VERIFY_WITH_TIMEOUT(log_.connects > 0, 2000);
  }
  // Returns nullptr when no button has that object name.
  QPushButton* Button(const char* name) { return dialog_->findChild<QPushButton*>(QString::fromLatin1(name)); }
  QLabel* Image() { return dialog_->findChild<QLabel*>(QStringLiteral("Image1")); }

  // Declared before dialog_, so the dialog and its source are destroyed before the log they write
  // to.
  FedFrameSource::Log log_;
  test::ScriptedPrompter prompter_;
  ScopedPrompter scope_{&prompter_};
  std::unique_ptr<TPhotoDialog1> dialog_;
};

TEST_F(PhotoDialogTest, FramesArriveEvery50msWhileLive) {
  Open();
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Web-камера"));
  // No frame has arrived yet, so the label still shows the waiting text.
  EXPECT_EQ(Image()->text(), QStringLiteral("Инициализация камеры. Ждите..."));
  EXPECT_EQ(Button("PhotoSpeedButton1")->text(), QStringLiteral("   Сфотографировать"));
  EXPECT_EQ(Button("OkButton1")->text(), QStringLiteral("Добавить в схему"));
  EXPECT_EQ(Button("CancelButton1")->text(), QStringLiteral("Отменить"));
  EXPECT_TRUE(dialog_->Timer1->isActive());
  EXPECT_EQ(dialog_->Timer1->interval(), 50);
  EXPECT_FALSE(dialog_->HasFrame());
  EXPECT_FALSE(Button("OkButton1")->isEnabled());

  log_.frame = Filled(320, 240, qRgb(200, 10, 10));
  // Baseline grab count, so EXPECT_GT below shows that the running timer grabbed the frame, not
  // Open.
  const int grabs = log_.grabs;
  // Waits for the real 50 ms timer instead of calling Timer1Timer.
  QTRY_VERIFY_WITH_TIMEOUT(dialog_->HasFrame(), 2000);
  EXPECT_GT(log_.grabs, grabs);
  // The frame is stretched onto the whole image.
  EXPECT_EQ(dialog_->Picture().size(), QSize(640, 487));
  // Both the first and the last pixel are checked, so the 320x240 frame must cover the full
  // 640x487 picture.
  EXPECT_EQ(dialog_->Picture().pixel(0, 0), qRgb(200, 10, 10));
  EXPECT_EQ(dialog_->Picture().pixel(639, 486), qRgb(200, 10, 10));
  EXPECT_TRUE(Button("OkButton1")->isEnabled());
  EXPECT_FALSE(Image()->pixmap().isNull());
}

TEST_F(PhotoDialogTest, TheButtonFreezesAndResumesThePicture) {
  Open();
  log_.frame = Filled(64, 48, qRgb(200, 10, 10));
  // A direct tick gives a frame at once, without waiting for the timer.
  dialog_->Timer1Timer();
  ASSERT_TRUE(dialog_->HasFrame());

  QTest::mouseClick(Button("PhotoSpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(Button("PhotoSpeedButton1")->text(), QStringLiteral("   Продолжить съемку"));
  EXPECT_FALSE(dialog_->Live());
  EXPECT_FALSE(log_.connected);
  // Freezing disconnects the source and stops the timer.
  EXPECT_EQ(log_.disconnects, 1);
  EXPECT_FALSE(dialog_->Timer1->isActive());

  // New frames do not reach a frozen picture.
  log_.frame = Filled(64, 48, qRgb(10, 10, 200));
  // 150 ms is three timer intervals, and the direct tick after it shows that even a forced tick
  // leaves the frozen picture in place.
  QTest::qWait(150);
  dialog_->Timer1Timer();
  EXPECT_EQ(dialog_->Picture().pixel(320, 240), qRgb(200, 10, 10));
  EXPECT_TRUE(Button("OkButton1")->isEnabled()) << "the frozen frame can be added";

  QTest::mouseClick(Button("PhotoSpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(Button("PhotoSpeedButton1")->text(), QStringLiteral("   Сфотографировать"));
  EXPECT_TRUE(dialog_->Live());
  EXPECT_TRUE(log_.connected);
  // Two connects: one from Open and one from resuming.
  EXPECT_EQ(log_.connects, 2);
  EXPECT_TRUE(dialog_->Timer1->isActive());
  EXPECT_EQ(dialog_->Picture().pixel(320, 240), qRgb(10, 10, 200)) << "a frame is grabbed on reconnecting";
}

TEST_F(PhotoDialogTest, EscAndCancelCloseAndDisconnect) {
  for (int way = 0; way < 2; ++way) {
    // The log is reset on each pass, so the counts start at zero and Open waits for a fresh
    // connect.
    log_ = {};
    Open();
    log_.frame = Filled(8, 8, qRgb(1, 1, 1));
    dialog_->Timer1Timer();
    if (way == 0)
      QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(Button("CancelButton1"), Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible()) << way;
    EXPECT_EQ(dialog_->result(), QDialog::Rejected) << way;
    EXPECT_FALSE(log_.connected) << way;
    // Exactly one, because FedFrameSource counts a disconnect only while it is connected.
    EXPECT_EQ(log_.disconnects, 1) << way;
    EXPECT_FALSE(dialog_->Timer1->isActive()) << way;
  }
}

TEST_F(PhotoDialogTest, AddingHandsOverTheShownFrameAndDisconnects) {
  Open();
  QImage frame = Filled(64, 48, qRgb(0, 120, 0));
  log_.frame = frame;
  dialog_->Timer1Timer();
  QTest::mouseClick(Button("OkButton1"), Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(log_.connected);
  // Picture still gives the stretched frame after the dialog has been accepted and closed.
  EXPECT_EQ(dialog_->Picture().pixel(100, 100), qRgb(0, 120, 0));
}

TEST_F(PhotoDialogTest, WithoutACameraTheDialogSaysSoAndAddsNothing) {
  // Set before Open, so the very first Connect fails with this reason.
  log_.refuse = QStringLiteral("Web-камера не найдена.");
  Open();
  ASSERT_FALSE(prompter_.shown.isEmpty());
  EXPECT_EQ(prompter_.shown.back().kind, test::ScriptedPrompter::Shown::Warning);
  EXPECT_EQ(prompter_.shown.back().caption, QStringLiteral("Web-камера"));
  EXPECT_EQ(prompter_.shown.back().text,
            QStringLiteral("Ошибка при подключении к Web-камере!\nWeb-камера не найдена."));
  EXPECT_FALSE(dialog_->Timer1->isActive());
  EXPECT_EQ(Image()->text(), QStringLiteral("Web-камера не подключена."));
  EXPECT_FALSE(Button("OkButton1")->isEnabled());
  // Even a forced click adds no empty frame.
  Button("OkButton1")->click();
  // The forced click is refused, and the dialog stays open with no frame.
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->HasFrame());
  // A single warning shows the timer does not try to connect again on each tick.
  EXPECT_EQ(prompter_.shown.size(), 1) << "told once, not on every tick";
}

TEST_F(PhotoDialogTest, ACameraThatFailsWhileLiveIsToldOnceAndStopped) {
  Open();
  // Used up by the next grab, which is the direct tick below.
  log_.fail = QStringLiteral("Устройство отключено.");
  dialog_->Timer1Timer();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Ошибка при работе с Web-камерой!\nУстройство отключено."));
  EXPECT_FALSE(log_.connected);
  EXPECT_FALSE(dialog_->Timer1->isActive());
  EXPECT_FALSE(Button("OkButton1")->isEnabled());
  // 120 ms is more than two timer intervals, and no further warning appears because the timer has
  // stopped.
  QTest::qWait(120);
  EXPECT_EQ(prompter_.shown.size(), 1);
}

TEST_F(PhotoDialogTest, TheClipboardIsLeftAlone) {
  // User text is placed on the clipboard beforehand; neither the frames nor Add may replace it.
  QGuiApplication::clipboard()->setText(QStringLiteral("слова пользователя"));
  Open();
  log_.frame = Filled(32, 24, qRgb(5, 6, 7));
  QTRY_VERIFY_WITH_TIMEOUT(dialog_->HasFrame(), 2000);
  QTest::qWait(120);
  QTest::mouseClick(Button("OkButton1"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("слова пользователя"));
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST(CameraFrameSource, WithoutADeviceConnectFailsWithAReason) {
  // Skipped when a real device exists, because Connect could then succeed.
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  CameraFrameSource source;
  QString error;
  EXPECT_FALSE(source.Connect(error));
  EXPECT_FALSE(source.IsConnected());
  EXPECT_TRUE(error.contains(QStringLiteral("не найдена"))) << error.toStdString();
  QString none;
  // Grabbing from an unconnected source gives a null image and leaves the error empty.
  EXPECT_TRUE(source.GrabFrame(none).isNull());
  EXPECT_TRUE(none.isEmpty());
  // Disconnect is called on a source that never connected; the test passes only if that call
  // returns normally.
  source.Disconnect();
}

}  // namespace
}  // namespace korvan
