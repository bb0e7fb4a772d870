/*
 * Loads BMP and JPEG files into opaque RGB32 images, writes images out as BMP, and sizes a picture
 * figure to its image. LoadPictureFile checks in a fixed order: the extension, then opening the
 * file, then the size from the header. Only when that size is allowed does it read the whole file
 * and decode it from memory. Each failure returns the same leading message naming the path,
 * followed by its reason.
 */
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
  // The path is shown with the platform's separators.
  return QStringLiteral("Не удалось загрузить картинку из файла\n%1\n").arg(QDir::toNativeSeparators(path));
}

}  // namespace

PictureFileKind PictureKindOfPath(const QString& path) {
  // Only the extension decides, case-insensitively: "photo.JPG" is a JPEG, a file with no
  // extension is unsupported.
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
    // The format is fixed by the extension rather than guessed from the content.
    header.setAutoDetectImageFormat(false);
    header.setAutoTransform(true);
    // peek reads the first bytes without moving the file position; when they give no valid size,
    // the reader's own header reading is used instead.
    QSize size = kind == PictureFileKind::Bmp ? BmpHeaderSize(file.peek(26)) : QSize();
    if (!size.isValid()) size = header.size();
    // The stored size is that of the unturned image; the user knows the picture upright.
    if (header.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    if (!size.isValid() || size.isEmpty()) {
      result.error = damaged;
      return result;
    }
    // Rejecting here keeps an oversized picture from being decoded at all.
    if (!PictureSizeAllowed(size)) {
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

  // The header reader may have read past the start, so the whole file is read again from offset 0.
  file.seek(0);
  const QByteArray bytes = file.readAll();
  // A BMP must also pass BmpDataComplete on its full bytes before it is decoded.
  if (kind == PictureFileKind::Bmp && !BmpDataComplete(bytes)) {
    result.error = damaged;
    return result;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  // A phone camera stores its photos as the sensor saw them and says in EXIF how to turn them.
  reader.setAutoTransform(true);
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
  // The write goes through WriteFileAtomically; on failure the error adds its reason under the
  // path.
  if (WriteFileAtomically(path, [&](QIODevice& file) { return image.save(&file, "BMP"); }, &reason)) return true;
  error = QStringLiteral("Не удалось сохранить картинку в файл\n%1\n%2").arg(QDir::toNativeSeparators(path), reason);
  return false;
}

bool SetOriginalPictureSize(stFigure& figure) {
  if (figure.Picture.isNull()) return false;
  const std::int32_t x1 = figure.X0 + figure.Picture.width();
  const std::int32_t y1 = figure.Y0 + figure.Picture.height();
  // True only when a corner moved; with X0 = 10 and a picture 200 pixels wide, X1 becomes 210.
  if (x1 == figure.X1 && y1 == figure.Y1) return false;
  figure.X1 = x1;
  figure.Y1 = y1;
  return true;
}

}  // namespace korvan
