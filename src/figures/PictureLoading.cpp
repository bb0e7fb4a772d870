#include "figures/PictureLoading.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <climits>

#include "support/AtomicFile.h"
#include "support/RegularFile.h"

namespace korvan {
namespace {

QString NotLoaded(const QString& path) {
  return QStringLiteral("Не удалось загрузить картинку из файла\n%1\n").arg(QDir::toNativeSeparators(path));
}

// Qt's BMP reader fills whatever a truncated file lacks instead of failing, so the pixel data the
// headers promise are checked against the bytes present.
bool BmpDataComplete(const QByteArray& bytes) {
  constexpr int kFileHeader = 14;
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
  if (height < 0) height = -height;
  qint64 expected = 0;
  constexpr quint32 kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;
  if (compression == kRgb || compression == kBitfields || compression == kAlphaBitfields) {
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    expected = rowBytes * height;
  } else {
    // Run-length data have no fixed size; the header's own count is all there is to hold to.
    expected = sizeImage;
  }
  return static_cast<qint64>(offBits) + expected <= bytes.size();
}

// The size a BMP header claims, read here because Qt's reader turns down a header that claims
// more than it will allocate as if the file were damaged, and the user should learn the size.
QSize BmpHeaderSize(const QByteArray& head) {
  if (head.size() < 26 || !head.startsWith("BM")) return {};
  const auto* p = reinterpret_cast<const uchar*>(head.constData());
  const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
  if (infoSize == 12) return QSize(qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20));
  const qint64 width = qFromLittleEndian<qint32>(p + 18);
  const qint64 height = qFromLittleEndian<qint32>(p + 22);
  if (width <= 0 || height == 0 || width > INT_MAX || height == INT_MIN) return {};
  return QSize(static_cast<int>(width), static_cast<int>(height < 0 ? -height : height));
}

}  // namespace

PictureFileKind PictureKindOfPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("bmp")) return PictureFileKind::Bmp;
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return PictureFileKind::Jpeg;
  return PictureFileKind::Unsupported;
}

PictureLoad LoadPictureFile(const QString& path) {
  PictureLoad result;
  const PictureFileKind kind = PictureKindOfPath(path);
  if (kind == PictureFileKind::Unsupported) {
    result.error = NotLoaded(path) + QStringLiteral("Загружаются только рисунки BMP и JPEG (*.bmp, *.jpg, *.jpeg).");
    return result;
  }
  QFile file;
  QString reason;
  switch (OpenRegularFile(path, file, &reason)) {
    case ReadOpen::Missing:
      result.error = NotLoaded(path) + QStringLiteral("Файл не найден.");
      return result;
    case ReadOpen::Refused:
      result.error = NotLoaded(path) + reason + QLatin1Char('.');
      return result;
    case ReadOpen::Opened:
      break;
  }
  const QByteArray format = kind == PictureFileKind::Bmp ? QByteArrayLiteral("bmp") : QByteArrayLiteral("jpeg");
  const QString damaged = NotLoaded(path) + (kind == PictureFileKind::Bmp
                                                 ? QStringLiteral("Файл повреждён или не является рисунком BMP.")
                                                 : QStringLiteral("Файл повреждён или не является рисунком JPEG."));

  // The size comes from the header alone, before anything is decoded.
  {
    QImageReader header(&file, format);
    header.setAutoDetectImageFormat(false);
    QSize size = kind == PictureFileKind::Bmp ? BmpHeaderSize(file.peek(26)) : QSize();
    if (!size.isValid()) size = header.size();
    if (!size.isValid() || size.isEmpty()) {
      result.error = damaged;
      return result;
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        static_cast<qint64>(size.width()) * size.height() > kMaxPicturePixels) {
      result.error = NotLoaded(path) +
                     QStringLiteral("Картинка слишком велика: %1 × %2 точек. Допускается не более %3 точек по "
                                    "стороне и не более 16 мегапикселей (например, 4096 × 4096). Уменьшите "
                                    "рисунок и загрузите его снова.")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(kMaxPictureSide);
      return result;
    }
  }

  file.seek(0);
  const QByteArray bytes = file.readAll();
  if (kind == PictureFileKind::Bmp && !BmpDataComplete(bytes)) {
    result.error = damaged;
    return result;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull()) {
    result.error = damaged;
    return result;
  }
  // The scheme stores pictures as opaque bitmaps; converting now keeps the figure's picture
  // exactly what a saved and reloaded scheme gives back.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  result.image = std::move(image);
  return result;
}

bool SavePictureBmp(const QImage& image, const QString& path, QString& error) {
  QString reason;
  if (WriteFileAtomically(path, [&](QIODevice& file) { return image.save(&file, "BMP"); }, &reason)) return true;
  error = QStringLiteral("Не удалось сохранить картинку в файл\n%1\n%2").arg(QDir::toNativeSeparators(path), reason);
  return false;
}

bool SetOriginalPictureSize(stFigure& figure) {
  if (figure.Picture.isNull()) return false;
  const std::int32_t x1 = figure.X0 + figure.Picture.width();
  const std::int32_t y1 = figure.Y0 + figure.Picture.height();
  if (x1 == figure.X1 && y1 == figure.Y1) return false;
  figure.X1 = x1;
  figure.Y1 = y1;
  return true;
}

}  // namespace korvan
