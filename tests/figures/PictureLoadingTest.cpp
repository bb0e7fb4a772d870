// Picture files into figures: BMP and JPEG by extension, damaged and huge files refused with a
// message, BMP writing, and the picture's own size.

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/QtPrinters.h"
#include "figures/PictureFiles.h"
#include "figures/PictureLoading.h"

namespace korvan {
namespace {

using test::Encoded;
using test::TwoColourPicture;
using test::WriteBytes;

// Writes each test's files into a temporary directory that is removed with the fixture.
class PictureLoadingTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    // This is EXPECT rather than ASSERT, so the path is returned even when writing failed, and the
    // load that follows then reports its own error.
    EXPECT_TRUE(WriteBytes(path, bytes)) << name.toStdString();
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(PictureLoadingTest, TheExtensionChoosesTheDecoderInAnyCase) {
  // The kind comes from the extension alone, compared without regard to case. A path such as
  // "/a/bmp", with no dot, is Unsupported.
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/b.bmp")), PictureFileKind::Bmp);
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/b.BMP")), PictureFileKind::Bmp);
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/b.Jpg")), PictureFileKind::Jpeg);
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/b.jpeg")), PictureFileKind::Jpeg);
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/b.png")), PictureFileKind::Unsupported);
  EXPECT_EQ(PictureKindOfPath(QStringLiteral("/a/bmp")), PictureFileKind::Unsupported);
}

TEST_F(PictureLoadingTest, ABmpLoadsPixelForPixel) {
  const QImage original = TwoColourPicture();
  // The file name is Cyrillic with an upper-case extension. BMP is lossless, so the loaded image
  // must equal the original exactly, in RGB32.
  const PictureLoad loaded = LoadPictureFile(Write(QStringLiteral("Картинка.BMP"), Encoded(original, "BMP")));
  ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
  EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
  EXPECT_EQ(loaded.image, original);
}

TEST_F(PictureLoadingTest, AJpegLoadsAtItsSizeAsAnOpaqueBitmap) {
  const PictureLoad loaded = LoadPictureFile(Write(QStringLiteral("photo.jpeg"), Encoded(TwoColourPicture(), "JPEG")));
  ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
  EXPECT_EQ(loaded.image.size(), QSize(300, 200));
  EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
  // JPEG is lossy, so only rough colours are checked: red on the left half and blue on the right.
  EXPECT_GT(qRed(loaded.image.pixel(20, 100)), 200);
  EXPECT_GT(qBlue(loaded.image.pixel(280, 100)), 200);
  // A grey JPEG becomes the same kind of bitmap.
  QImage grey(8, 6, QImage::Format_Grayscale8);
  grey.fill(128);
  // An 8-bit grey JPEG is also converted to an RGB32 bitmap.
  const PictureLoad g = LoadPictureFile(Write(QStringLiteral("grey.jpg"), Encoded(grey, "JPEG")));
  ASSERT_TRUE(g.Ok());
  EXPECT_EQ(g.image.format(), QImage::Format_RGB32);
}

TEST_F(PictureLoadingTest, APhotoIsTurnedUprightAsItsExifOrientationSays) {
  // 64 x 32 in four blocks of one colour each, aligned to the JPEG's blocks so that corners stay
  // pure.
  QImage sensor(64, 32, QImage::Format_RGB32);
  const QRgb red = qRgb(240, 0, 0), green = qRgb(0, 240, 0), blue = qRgb(0, 0, 240), white = qRgb(255, 255, 255);
  // Each quarter is one colour: red top left, green top right, blue bottom left, white bottom
  // right.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) sensor.setPixel(x, y, y < 16 ? (x < 32 ? red : green) : (x < 32 ? blue : white));
  const QByteArray plain = Encoded(sensor, "JPEG");
  // The Exif segment is inserted right after these two SOI bytes, so the test stops if they are
  // not where expected.
  ASSERT_EQ(plain.left(2), QByteArray("\xFF\xD8", 2));

  enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
  const struct {
    quint16 orientation;
    QSize size;
    Corner red, green;  // where the sensor's top-left and top-right blocks appear
  } cases[] = {
      {1, {64, 32}, TopLeft, TopRight},
      {3, {64, 32}, BottomRight, BottomLeft},  // turned half round
      {6, {32, 64}, TopRight, BottomRight},    // a quarter clockwise
      {8, {32, 64}, BottomLeft, TopLeft},      // a quarter anticlockwise
  };
  // JPEG shifts colours slightly, so each channel may differ from the pure colour by up to 39.
  auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
  };
  for (const auto& c : cases) {
    const QString name = QStringLiteral("photo%1.jpg").arg(c.orientation);
    // Each case adds an Exif orientation to the same JPEG. For example, 6 turns the 64 × 32 sensor
    // into 32 × 64, with the red block at the top right and the green one at the bottom right.
    const PictureLoad loaded = LoadPictureFile(Write(name, test::WithExifOrientation(plain, c.orientation)));
    ASSERT_TRUE(loaded.Ok()) << c.orientation << loaded.error.toStdString();
    ASSERT_EQ(loaded.image.size(), c.size) << c.orientation;
    EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
    const int w = c.size.width(), h = c.size.height();
    // The four corners are sampled 2 pixels in from each edge, indexed by the Corner values.
    const QPoint corners[] = {{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}};
    const QRgb atRed = loaded.image.pixel(corners[c.red]);
    const QRgb atGreen = loaded.image.pixel(corners[c.green]);
    EXPECT_TRUE(near(atRed, red)) << c.orientation << " " << std::hex << atRed;
    EXPECT_TRUE(near(atGreen, green)) << c.orientation << " " << std::hex << atGreen;
  }

  // A photo too large is told in the size the user knows it by, upright.
  const PictureLoad huge =
      LoadPictureFile(Write(QStringLiteral("huge.jpg"), test::WithExifOrientation(test::JpegClaiming(4097, 4096), 6)));
  // The file claims 4097 × 4096 with orientation 6, and the message gives 4096 × 4097, the size
  // after turning.
  EXPECT_FALSE(huge.Ok());
  EXPECT_TRUE(huge.error.contains(QStringLiteral("4096 × 4097"))) << huge.error.toStdString();
}

// Every failure returns a null image and a message that starts with a fixed line, holds the path
// in native separators and names the reason.
TEST_F(PictureLoadingTest, FilesThatDoNotDecodeAreRefusedWithAMessage) {
  const QByteArray bmp = Encoded(TwoColourPicture(), "BMP");
  const QByteArray jpeg = Encoded(TwoColourPicture(), "JPEG");
  const struct {
    const char* name;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"text.bmp", "это не картинка, а текст\n", "не является рисунком BMP"},
      {"empty.bmp", "", "не является рисунком BMP"},
      {"half.bmp", bmp.left(bmp.size() / 2), "не является рисунком BMP"},
      {"one-byte-short.bmp", bmp.left(bmp.size() - 1), "не является рисунком BMP"},
      {"header-only.bmp", bmp.left(30), "не является рисунком BMP"},
      {"jpeg-inside.bmp", jpeg, "не является рисунком BMP"},
      {"bmp-inside.jpg", bmp, "не является рисунком JPEG"},
      {"text.jpeg", "GIF89a not a jpeg at all", "не является рисунком JPEG"},
      {"empty.jpg", "", "не является рисунком JPEG"},
      {"picture.png", Encoded(TwoColourPicture(), "PNG"), "только рисунки BMP и JPEG"},
  };
  // The extension decides the decoder even when the content is another valid format. A JPEG named
  // .bmp fails as BMP, a BMP named .jpg fails as JPEG, and a PNG is refused for its extension
  // alone.
  for (const auto& c : cases) {
    const QString path = Write(QString::fromUtf8(c.name), c.bytes);
    const PictureLoad loaded = LoadPictureFile(path);
    EXPECT_FALSE(loaded.Ok()) << c.name;
    EXPECT_TRUE(loaded.image.isNull()) << c.name;
    EXPECT_TRUE(loaded.error.startsWith(QStringLiteral("Не удалось загрузить картинку из файла\n"))) << c.name;
    EXPECT_TRUE(loaded.error.contains(QDir::toNativeSeparators(path))) << c.name;
    EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.says))) << c.name << ": " << loaded.error.toStdString();
  }
  // A path with no file behind it gets its own message.
  const PictureLoad missing = LoadPictureFile(dir_.filePath(QStringLiteral("нет такого.bmp")));
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.error.contains(QStringLiteral("Файл не найден"))) << missing.error.toStdString();
}

// The header-only files carry no pixels, so they can be refused only on the size they claim. A
// side of 10001 is refused even with a height of 1. 4096 × 4097 is refused although each side is
// within kMaxPictureSide, while 4096 × 4096 loads in the next test.
TEST_F(PictureLoadingTest, HugeImagesAreRefusedBeforeTheyAreDecoded) {
  // Headers claiming 20,000 x 20,000 pixels (1.6 GB decoded) in files of a few bytes.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* size;
  } cases[] = {
      {"huge.bmp", test::BmpHeaderOnly(20000, 20000), "20000 × 20000"},
      {"huge.jpg", test::JpegClaiming(20000, 20000), "20000 × 20000"},
      {"long.bmp", test::BmpHeaderOnly(kMaxPictureSide + 1, 1), "10001 × 1"},
      {"just-over.jpg", test::JpegClaiming(4096, 4097), "4096 × 4097"},
  };
  for (const auto& c : cases) {
    const PictureLoad loaded = LoadPictureFile(Write(QString::fromUtf8(c.name), c.bytes));
    EXPECT_FALSE(loaded.Ok()) << c.name;
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("слишком велика"))) << c.name << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.size))) << c.name << loaded.error.toStdString();
  }
}

// The counterpart of just-over.jpg: one row fewer is accepted and decoded at full size.
TEST_F(PictureLoadingTest, TheLargestAllowedPictureLoads) {
  QImage big(4096, 4096, QImage::Format_RGB32);
  big.fill(qRgb(0, 128, 0));
  const PictureLoad loaded = LoadPictureFile(Write(QStringLiteral("big.jpg"), Encoded(big, "JPEG")));
  ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
  EXPECT_EQ(loaded.image.size(), QSize(4096, 4096));
}

TEST_F(PictureLoadingTest, SavingWritesABmpWhateverTheExtension) {
  const QImage picture = TwoColourPicture(31, 17);
  QString error;
  const QString path = dir_.filePath(QStringLiteral("saved.png"));
  // The .png extension does not change the format: the bytes written start with the BMP signature.
  ASSERT_TRUE(SavePictureBmp(picture, path, error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("BM"));
  QImage back;
  ASSERT_TRUE(back.loadFromData(bytes, "BMP"));
  // Read back and brought to RGB32, the file equals the picture pixel for pixel.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);

  const QString nowhere = dir_.filePath(QStringLiteral("нет папки/saved.bmp"));
  // Saving into a directory that does not exist fails with a message and leaves no file behind.
  EXPECT_FALSE(SavePictureBmp(picture, nowhere, error));
  EXPECT_TRUE(error.contains(QStringLiteral("Не удалось сохранить картинку"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(nowhere));
}

// X1 and Y1 become X0 and Y0 plus the picture's 300 × 200, whatever the direction of the box.
// Backwards from (110, 60) gives (410, 260), not a box grown leftwards.
TEST(OriginalPictureSize, TheFigureGrowsRightAndDownFromItsFirstCorner) {
  const struct {
    int x0, y0, x1, y1;
    int wantX1, wantY1;
  } cases[] = {
      {10, 10, 110, 60, 310, 210},   // drawn down and right
      {110, 60, 10, 10, 410, 260},   // drawn backwards: still from (X0, Y0) on
      {200, 10, 100, 300, 500, 210}, // mixed directions
  };
  for (const auto& c : cases) {
    stFigure f;
    f.Vid = static_cast<std::uint8_t>(FigureKind::Picture);
    f.X0 = c.x0;
    f.Y0 = c.y0;
    f.X1 = c.x1;
    f.Y1 = c.y1;
    f.Picture = QImage(300, 200, QImage::Format_RGB32);
    ASSERT_TRUE(SetOriginalPictureSize(f));
    EXPECT_EQ(f.X0, c.x0);
    EXPECT_EQ(f.Y0, c.y0);
    EXPECT_EQ(f.X1, c.wantX1);
    EXPECT_EQ(f.Y1, c.wantY1);
    // Once the figure has the size there is nothing more to change.
    EXPECT_FALSE(SetOriginalPictureSize(f));
  }
}

TEST(OriginalPictureSize, AnEmptyPictureLeavesTheFigureAlone) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(FigureKind::Picture);
  f.X0 = 10;
  f.Y0 = 10;
  f.X1 = 110;
  f.Y1 = 60;
  // Without a picture there is no size to take, so the call returns false and the box stays as it
  // was.
  EXPECT_FALSE(SetOriginalPictureSize(f));
  EXPECT_EQ(f.X1, 110);
  EXPECT_EQ(f.Y1, 60);
}

}  // namespace
}  // namespace korvan
