#pragma once
// Small scenes for the editing tests.

#include <QString>

#include "model/Figure.h"
#include "model/Scene.h"
#include "render/FigureGeometry.h"

namespace korvan::test {

inline stFigure Fig(FigureKind kind, int x0, int y0, int x1, int y1, const QString& guid = QString()) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(kind);
  f.X0 = x0;
  f.Y0 = y0;
  f.X1 = x1;
  f.Y1 = y1;
  f.Guid = guid.isEmpty() ? QStringLiteral("G-%1-%2-%3-%4").arg(x0).arg(y0).arg(x1).arg(y1) : guid;
  return f;
}

inline stFigure Rect(int x0, int y0, int x1, int y1, const QString& guid = QString()) {
  return Fig(FigureKind::Rectangle, x0, y0, x1, y1, guid);
}

// The marks as the painter leaves them on a selected figure.
inline stFigure Marked(stFigure f) {
  f.Selected = true;
  f.MarkRects = MarkRectsOf(f, 6);
  return f;
}

}  // namespace korvan::test
