// The scene image written to files and prepared for the clipboard.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "render/ImageExport.h"
#include "render/RenderTestUtil.h"

namespace korvan {
namespace {

using test::Fig;
using test::Paint;

// Shared fixture for the export tests: a filled ellipse in the box 10..120 x 10..70 on a 1280 x
// 1024 scene, marked selected so the painted image also carries its selection marks.
QImage SampleImage() {
  stFigure f = Fig(FigureKind::Ellipse, 10, 10, 120, 70, 1);
  f.Selected = true;
  return Paint({f}, 1280, 1024).image;
}

// Each row gives a path and the format expected from its extension: case is ignored ("b.BMP",
// "d.Png"), only the last suffix counts ("f.bmp.txt" gives none), a dot in a folder name is not a
// suffix, "jpg" and "JPEG" both mean JPEG, and a bare name, an empty path or an unknown suffix
// give nullopt.
TEST(RenderExport, FormatsByExtension) {
  struct Row {
    const char* path;
    std::optional<ImageFileFormat> format;
  };
  const Row rows[] = {
      {"a.bmp", ImageFileFormat::Bmp}, {"dir.x/b.BMP", ImageFileFormat::Bmp}, {"c.png", ImageFileFormat::Png},
      {"d.Png", ImageFileFormat::Png}, {"e.jpg", ImageFileFormat::Jpeg},           {"bmp", std::nullopt},
      {"f.bmp.txt", std::nullopt},     {"", std::nullopt},               {"g.JPEG", ImageFileFormat::Jpeg},
      {"h.gif", std::nullopt},
  };
  // Streaming the path after the check names the failing row in the report.
  for (const Row& r : rows) EXPECT_EQ(ImageFormatForPath(QString::fromUtf8(r.path)), r.format) << r.path;
}

TEST(RenderExport, WrittenFilesReadBackPixelForPixel) {
  const QImage image = SampleImage();
  QTemporaryDir dir;
  struct Row {
    const char* name;
    ImageFileFormat format;
    const char* readerFormat;
  };
  // The third row writes PNG under a .bmp name and expects the reader to report png, so the format
  // argument decides what is written, not the extension.
  for (const Row r : {Row{"scene.bmp", ImageFileFormat::Bmp, "bmp"}, Row{"scene.png", ImageFileFormat::Png, "png"},
                      Row{"really-png.bmp", ImageFileFormat::Png, "png"}}) {
    const QString path = dir.filePath(QString::fromUtf8(r.name));
    // The sentinel shows that a successful save leaves the error string as it was.
    QString error = QStringLiteral("untouched");
    ASSERT_TRUE(SaveSceneImage(image, path, r.format, &error)) << error.toStdString();
    EXPECT_EQ(error, QStringLiteral("untouched"));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray(r.readerFormat)) << r.name;
    // The read-back image is converted to RGB32 before the comparison, so BMP and PNG must restore
    // every pixel exactly.
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.size(), QSize(1280, 1024)) << r.name;
    EXPECT_EQ(back, image) << r.name;
  }
}

TEST(RenderExport, FailureIsReportedAndLeavesOldFilesAlone) {
  const QImage image = SampleImage();
  QTemporaryDir dir;
  QString error;
  // The parent folders of this path do not exist, so the write has to fail.
  const QString nowhere = dir.filePath(QStringLiteral("no/such/dir/scene.bmp"));
  EXPECT_FALSE(SaveSceneImage(image, nowhere, ImageFileFormat::Bmp, &error));
  // The error text must name the path that could not be written.
  EXPECT_TRUE(error.contains(nowhere)) << error.toStdString();
  // A failed save leaves no partial file behind.
  EXPECT_FALSE(QFile::exists(nowhere));
  // The error pointer may be omitted; the failure is then reported only by the return value.
  EXPECT_FALSE(SaveSceneImage(image, nowhere, ImageFileFormat::Png));  // no error text asked for

  // A folder standing where the file should go.
  const QString folder = dir.filePath(QStringLiteral("taken.png"));
  // A directory at the target path makes opening it as a file fail.
  ASSERT_TRUE(QDir().mkdir(folder));
  error.clear();
  EXPECT_FALSE(SaveSceneImage(image, folder, ImageFileFormat::Png, &error));
  EXPECT_FALSE(error.isEmpty());
  // The folder is still a folder after the failed save.
  EXPECT_TRUE(QFileInfo(folder).isDir());

  // Nothing to write.
  const QString empty = dir.filePath(QStringLiteral("empty.bmp"));
  // An existing file with the known contents "old", so the check below can see whether the save
  // touched it.
  QFile old(empty);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // A null QImage is refused, and the file must still read "old", so a refused save may not
  // truncate the target.
  EXPECT_FALSE(SaveSceneImage(QImage(), empty, ImageFileFormat::Bmp, &error));
  QFile check(empty);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("old"));
}

TEST(RenderExport, ClipboardImageIsAFullSizeCopy) {
  QImage image = SampleImage();
  // A deep copy taken before the call, used as the reference for both comparisons.
  const QImage before = image.copy();
  const QImage clip = ClipboardImage(image);
  EXPECT_EQ(clip.size(), QSize(1280, 1024));
  EXPECT_EQ(clip.format(), QImage::Format_RGB32);
  EXPECT_EQ(clip, before);
  // Painting the scene again later does not reach the clipboard's picture.
  image.fill(Qt::black);
  // Filling the source black after the call leaves the clipboard image unchanged, so later
  // repaints cannot reach what was put on the clipboard.
  EXPECT_EQ(clip, before);
  // (60, 40) lies in the middle of the filled ellipse; black there would mean the fill had reached
  // the clipboard image.
  EXPECT_NE(clip.pixel(60, 40), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace korvan

namespace korvan {
namespace {

TEST(RenderExport, JpegIsWrittenForItsExtension) {
  const QImage image = SampleImage();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("scene.jpg"));
  // The save is called without an error pointer; only the return value is checked.
  ASSERT_TRUE(SaveSceneImage(image, path, ImageFileFormat::Jpeg));
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  // JPEG is lossy, so only the size and two sample pixels are compared rather than every pixel.
  const QImage back = reader.read();
  EXPECT_EQ(back.size(), image.size());
  // Lossy, but the outline is still dark on white.
  EXPECT_LT(qGray(back.pixel(10, 40)), 100);
  // (3, 3) lies outside the ellipse's box, on the white background.
  EXPECT_GT(qGray(back.pixel(3, 3)), 200);
}

// What leaves the program shows no selection marks and no caret, and touches nothing of the scene.
TEST(RenderExport, TheExportedPictureHasNoMarksNorCaret) {
  stFigure text = Fig(FigureKind::Text, 20, 20, 150, 60, 1);
  text.Text = QStringLiteral("Проём");
  stFigure box = Fig(FigureKind::Rectangle, 60, 80, 180, 140);
  const test::Painted plain = Paint({text, box}, 200, 160);
  text.Selected = true;
  box.Selected = true;
  PaintOptions caret;
  caret.CaretShown = true;
  // The marked painting differs from the plain one only by the selection flags and a caret shown
  // at position 2 of the text, set through the options and the state callback.
  const test::Painted marked = Paint({text, box}, 200, 160, test::kWhite, caret, [](EditorState& s) { s.CaretPos = 2; });
  // If marks and caret left the picture unchanged, the equality below would prove nothing.
  ASSERT_NE(marked.image, plain.image);

  ScenePainter painter;
  // A fresh painter exports from the marked scene and state.
  const QImage exported = ExportSceneImage(painter, marked.scene, marked.state);
  // The export must equal the plain painting pixel for pixel.
  EXPECT_EQ(exported, plain.image);
  // Exporting leaves the selection flags set in the scene.
  EXPECT_TRUE(marked.scene.Figures[0].Selected && marked.scene.Figures[1].Selected);
}

}  // namespace
}  // namespace korvan
