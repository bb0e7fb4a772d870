#pragma once
// Pictures of picture and snapshot figures: reading BMP and JPEG files with their size checked
// before decoding, writing BMP files, and the figure's own pixel size.

#include <QImage>
#include <QString>

#include "model/Figure.h"
#include "model/FigurePicture.h"

namespace korvan {

enum class PictureFileKind { Bmp, Jpeg, Unsupported };

// The decoder a file gets, by its extension in any letter case.
PictureFileKind PictureKindOfPath(const QString& path);

struct PictureLoad {
  QImage image;   // opaque 32-bit, set on success
  QString error;  // a Russian message for the user, set on failure
  bool Ok() const { return error.isEmpty(); }
};

// Reads a BMP or JPEG file, turned upright as its EXIF orientation says. Fails with a message, never with a partial
// picture, when the extension is another one, the file cannot be read, its image is too large, or its data do not
// decode as the format its extension names (a truncated BMP included).
PictureLoad LoadPictureFile(const QString& path);

// Writes image as a BMP file whatever the extension of path, atomically; false with a message.
bool SavePictureBmp(const QImage& image, const QString& path, QString& error);

// The figure extends right and down from (X0, Y0) by its picture's own size. False when that
// changes nothing, also for an empty picture, which would shrink the figure to a point.
bool SetOriginalPictureSize(stFigure& figure);

}  // namespace korvan
