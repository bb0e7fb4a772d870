#pragma once
// Colours are Windows colour values 0x00BBGGRR, kept as such in files. Every conversion to and from
// Qt's colours goes through here, so the channel order is written once.

#include <QColor>
#include <QRgb>

#include <cstdint>

namespace korvan {

using ColorRef = std::uint32_t;

// The top byte of a ColorRef carries no alpha: the results are always opaque.
constexpr QRgb ToQRgb(ColorRef c) {
  return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline QColor ToQColor(ColorRef c) { return QColor::fromRgb(ToQRgb(c)); }

// The alpha of the source is dropped.
constexpr ColorRef FromQRgb(QRgb p) {
  return static_cast<ColorRef>(qRed(p)) | static_cast<ColorRef>(qGreen(p)) << 8 | static_cast<ColorRef>(qBlue(p)) << 16;
}

inline ColorRef FromQColor(const QColor& c) { return FromQRgb(c.rgb()); }

}  // namespace korvan
