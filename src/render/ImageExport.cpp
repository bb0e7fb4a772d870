#include "render/ImageExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include "render/ScenePainter.h"
#include "support/AtomicFile.h"

namespace korvan {

std::optional<ImageFileFormat> ImageFormatForPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("bmp")) return ImageFileFormat::Bmp;
  if (ext == QLatin1String("png")) return ImageFileFormat::Png;
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return ImageFileFormat::Jpeg;
  return std::nullopt;
}

bool SaveSceneImage(const QImage& bitmap, const QString& path, ImageFileFormat format, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("Не удалось сохранить рисунок в файл %1: %2").arg(path, why);
    return false;
  };
  if (bitmap.isNull()) return fail(QStringLiteral("рисунок пуст"));
  // Encoded in memory first, so that a file that cannot be written is told once, in the editor's
  // words: the image libraries print their own English complaints about a failed write.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == ImageFileFormat::Png    ? QByteArrayLiteral("png")
                               : format == ImageFileFormat::Jpeg ? QByteArrayLiteral("jpg")
                                                                 : QByteArrayLiteral("bmp"));
  // Thin lines and small labels smear at the usual JPEG quality.
  if (format == ImageFileFormat::Jpeg) writer.setQuality(95);
  if (!writer.write(bitmap.convertToFormat(QImage::Format_RGB32)))
    return fail(QStringLiteral("рисунок не удалось закодировать"));
  QString reason;
  const bool written = WriteFileAtomically(
      path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, &reason);
  return written || fail(reason);
}

QImage ExportSceneImage(ScenePainter& painter, const stScena& scene, const EditorState& state) {
  stScena clean = scene;
  for (stFigure& f : clean.Figures) f.Selected = false;
  EditorState cleanState = state;
  QImage image;
  if (!ResizeSceneBitmap(image, cleanState)) return QImage();
  painter.RedrawScene(image, clean, cleanState, PaintOptions{});
  return image;
}

QImage ClipboardImage(const QImage& bitmap) {
  QImage copy = bitmap.convertToFormat(QImage::Format_RGB32);
  copy.detach();
  return copy;
}

}  // namespace korvan
