#pragma once
// Small figures for tests that need named, measured figures in a scheme.

#include <QString>

#include "model/Figure.h"

namespace korvan::test {

// A 40 x 40 rectangle at (x, 10) named name, with the typed length width and height height.
inline stFigure NamedRect(const QString& name, double width, double height, int x) {
  stFigure f;
  f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(x, 12, 10, QLatin1Char('0'));
  f.Name = name;
  f.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
  f.X0 = x;
  f.Y0 = 10;
  f.X1 = x + 40;
  f.Y1 = 50;
  f.Width = width;
  f.Height = height;
  return f;
}

}  // namespace korvan::test
