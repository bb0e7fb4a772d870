#pragma once
// Picture files for the picture tests: real BMP and JPEG images, damaged ones, and headers that
// claim a huge image without carrying it.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

namespace korvan::test {

// Left half red, right half blue, with a gradient in the green channel so that every pixel counts.
inline QImage TwoColourPicture(int width = 300, int height = 200) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, x < width / 2 ? qRgb(230, y % 40, 10) : qRgb(10, y % 40, 230));
  return image;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A BMP file header and info header of a 24-bit width x height image, without any pixel data.
inline QByteArray BmpHeaderOnly(qint32 width, qint32 height) {
  QByteArray h(54, '\0');
  auto* p = reinterpret_cast<uchar*>(h.data());
  p[0] = 'B';
  p[1] = 'M';
  const quint32 rowBytes = (static_cast<quint32>(width) * 24 + 31) / 32 * 4;
  qToLittleEndian<quint32>(54 + rowBytes * static_cast<quint32>(height), p + 2);
  qToLittleEndian<quint32>(54, p + 10);
  qToLittleEndian<quint32>(40, p + 14);
  qToLittleEndian<qint32>(width, p + 18);
  qToLittleEndian<qint32>(height, p + 22);
  qToLittleEndian<quint16>(1, p + 26);
  qToLittleEndian<quint16>(24, p + 28);
  return h;
}

// A real small JPEG whose frame header is rewritten to claim width x height.
inline QByteArray JpegClaiming(quint16 width, quint16 height) {
  QByteArray bytes = Encoded(TwoColourPicture(16, 16), "JPEG");
  for (int i = 0; i + 8 < bytes.size(); ++i) {
    const auto marker = static_cast<uchar>(bytes[i + 1]);
    if (static_cast<uchar>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      auto* p = reinterpret_cast<uchar*>(bytes.data()) + i + 5;
      qToBigEndian<quint16>(height, p);
      qToBigEndian<quint16>(width, p + 2);
      break;
    }
  }
  return bytes;
}

// jpeg with an APP1 Exif segment right after its SOI marker whose only tag is Orientation.
inline QByteArray WithExifOrientation(QByteArray jpeg, quint16 orientation) {
  QByteArray exif("\xFF\xE1", 2);
  QByteArray body("Exif\0\0", 6);
  body.append("MM\0\x2A\0\0\0\x08", 8);        // big-endian TIFF header, first IFD at 8
  body.append("\0\x01", 2);                    // one entry
  body.append("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, one value
  body.append(static_cast<char>(orientation >> 8)).append(static_cast<char>(orientation & 0xFF)).append("\0\0", 2);
  body.append("\0\0\0\0", 4);  // no next IFD
  const quint16 length = static_cast<quint16>(body.size() + 2);
  exif.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(body);
  return jpeg.insert(2, exif);
}

}  // namespace korvan::test
