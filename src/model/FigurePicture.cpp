/*
 * Moves a picture figure's image between the scheme's "Bitmap" value and a QImage. Writing saves
 * the image as BMP bytes. Reading parses the BMP header itself, holds the claimed size to the
 * picture limits and checks that the promised pixel data are present, all before Qt's decoder
 * runs. A decoded image is kept as RGB32 unless it is already RGB32 or ARGB32.
 */
#include "model/FigurePicture.h"

#include <QBuffer>
#include <QtEndian>

#include <climits>

namespace korvan {
namespace {
const QString kBitmapKey = QStringLiteral("Bitmap");
}

bool PictureSizeAllowed(QSize size) {
  // A 10000 × 10000 claim passes both side checks but, at 100 million pixels, fails the
  // 16,777,216-pixel limit.
  return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide &&
         static_cast<qint64>(size.width()) * size.height() <= kMaxPicturePixels;
}

bool BmpDataComplete(const QByteArray& bytes) {
  constexpr int kFileHeader = 14;
  // Thirty bytes cover the file header and every field that a 12-byte core header is read from.
  if (bytes.size() < kFileHeader + 16) return false;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const quint32 offBits = qFromLittleEndian<quint32>(p + 10);
  const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
  qint64 width = 0, height = 0;
  int bitCount = 0;
  quint32 compression = 0, sizeImage = 0;
  if (infoSize == 12) {  // OS/2 core header
    width = qFromLittleEndian<quint16>(p + 18);
    height = qFromLittleEndian<quint16>(p + 20);
    bitCount = qFromLittleEndian<quint16>(p + 24);
  } else {
    if (bytes.size() < kFileHeader + 40) return false;
    width = qFromLittleEndian<qint32>(p + 18);
    height = qFromLittleEndian<qint32>(p + 22);
    bitCount = qFromLittleEndian<quint16>(p + 28);
    compression = qFromLittleEndian<quint32>(p + 30);
    sizeImage = qFromLittleEndian<quint32>(p + 34);
  }
  // A negative height marks a top-down bitmap; only its magnitude counts toward the data size.
  if (height < 0) height = -height;
  qint64 expected = 0;
  constexpr quint32 kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;
  if (compression == kRgb || compression == kBitfields || compression == kAlphaBitfields) {
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, rounded up to 256,
    // so each row takes 32 bytes, and a height of 5 expects 160 bytes.
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    expected = rowBytes * height;
  } else {
    // Run-length data have no fixed size; the header's own count is all there is to hold to.
    expected = sizeImage;
  }
  // offBits is where the pixel data start, so the data must end within the bytes present.
  return static_cast<qint64>(offBits) + expected <= bytes.size();
}

QSize BmpHeaderSize(const QByteArray& head) {
  // Twenty-six bytes are the least that holds the width and height of the longer header.
  if (head.size() < 26 || !head.startsWith("BM")) return {};
  const auto* p = reinterpret_cast<const uchar*>(head.constData());
  const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
  if (infoSize == 12) return QSize(qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20));
  const qint64 width = qFromLittleEndian<qint32>(p + 18);
  const qint64 height = qFromLittleEndian<qint32>(p + 22);
  // INT_MIN is refused because its negation does not fit an int.
  if (width <= 0 || height == 0 || width > INT_MAX || height == INT_MIN) return {};
  return QSize(static_cast<int>(width), static_cast<int>(height < 0 ? -height : height));
}

void WriteFigurePicture(IniDocument& doc, const QString& section, const stFigure& figure) {
  QByteArray bytes;
  if (!figure.Picture.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save stores an empty value, the same as for a figure without a picture.
    if (!figure.Picture.save(&buffer, "BMP")) bytes.clear();
  }
  doc.SetBinaryValue(section, kBitmapKey, bytes);
}

bool ReadFigurePicture(const IniDocument& doc, const QString& section, stFigure& figure) {
  QByteArray bytes;
  doc.BinaryValue(section, kBitmapKey, bytes);
  if (bytes.isEmpty()) return true;
  // A header may claim any size: the claim is held to the limits before the decoder allocates.
  const QSize size = BmpHeaderSize(bytes);
  // Bytes with no BMP header skip these checks; Qt then fails to load them and the picture is left
  // null while the read still succeeds.
  if (size.isValid() && (!PictureSizeAllowed(size) || !BmpDataComplete(bytes))) return false;
  QImage image;
  if (image.loadFromData(bytes, "BMP") && image.format() != QImage::Format_RGB32 &&
      image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  figure.Picture = image;
  return true;
}

}  // namespace korvan
