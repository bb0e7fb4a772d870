#pragma once
// The "Bitmap" value of a picture figure: the picture as a BMP file image in hexadecimal.

#include <QByteArray>
#include <QSize>
#include <QString>

#include "model/Figure.h"
#include "support/IniDocument.h"

namespace korvan {

// The largest picture a figure takes, whether loaded from a file or stored in a scheme. Every undo
// snapshot and the scheme file (as hexadecimal BMP text) carry the picture, so a camera photo of up
// to 16 megapixels is accepted and anything larger is refused before it is decoded.
inline constexpr int kMaxPictureSide = 10000;
inline constexpr qint64 kMaxPicturePixels = 4096LL * 4096LL;
bool PictureSizeAllowed(QSize size);

// The size a BMP header claims (invalid when the bytes are no BMP header), read here because Qt's
// reader turns down a header that claims more than it will allocate as if the file were damaged.
QSize BmpHeaderSize(const QByteArray& head);
// Qt's BMP reader fills whatever truncated data lack instead of failing: the pixel data the
// headers promise are checked against the bytes present.
bool BmpDataComplete(const QByteArray& bytes);

// Stores the picture as BMP file bytes; a figure without a picture stores an empty value.
void WriteFigurePicture(IniDocument& doc, const QString& section, const stFigure& figure);
// Loads the picture when the value holds bytes; bytes that are no BMP image leave the picture
// empty rather than failing the scheme. A picture larger than a file's picture may be, or whose
// data fall short of its header, is not decoded at all: false then (the picture stays empty).
bool ReadFigurePicture(const IniDocument& doc, const QString& section, stFigure& figure);

}  // namespace korvan
