#pragma once
// The random scheme of named figures and formula rows the formula benchmarks share: every row sums
// five figure measures and (but for the first) uses two other rows, so the table has the
// dependencies of real work.

#include <QString>

#include <random>

#include "model/Scene.h"

namespace korvan::bench {

// Every row uses earlier rows only (a table with a cycle would have its rows refused, not
// computed), so a keystroke in the first row reaches most of the table. With lonelyFirst no row
// but the last uses the first row, so a keystroke there has one dependent.
inline void MakeFormulaScheme(stScena& scene, FormulaGrid& rows, const QString& prefix, int figures, int rowCount,
                              bool lonelyFirst = false) {
  std::mt19937 rng(2024);
  const FigureKind kinds[] = {FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::Triangle, FigureKind::Romb,
                              FigureKind::RoundRect, FigureKind::Line};
  scene.ImageWidth = 1280;
  scene.ImageHeight = 1024;
  for (int i = 1; i <= figures; ++i) {
    stFigure f;
    f.Name = prefix + QStringLiteral("Стена_%1").arg(i);
    f.Guid = QStringLiteral("%1-G%2").arg(prefix).arg(i);
    f.Vid = static_cast<std::uint8_t>(kinds[i % 6]);
    f.X0 = 10 + (i * 37) % 1100;
    f.Y0 = 10 + (i * 53) % 900;
    f.X1 = f.X0 + 60;
    f.Y1 = f.Y0 + 40;
    f.Width = 0.5 + (i % 37) * 0.25;
    f.Height = 2.5 + (i % 11) * 0.1;
    scene.Figures.push_back(f);
  }
  const char* suffixes[] = {"_Площадь", "_Периметр", "_Длина", "_Высота"};
  std::uniform_int_distribution<int> figure(1, figures), suffix(0, 3),
      row(lonelyFirst ? 2 : 1, lonelyFirst ? rowCount - 1 : rowCount);
  for (int r = 1; r <= rowCount; ++r) {
    QString text;
    for (int k = 0; k < 5; ++k) {
      text += prefix + QStringLiteral("Стена_%1").arg(figure(rng)) + QString::fromUtf8(suffixes[suffix(rng)]);
      text += k % 2 ? QStringLiteral("*2+") : QStringLiteral("+");
    }
    int a = row(rng), b = row(rng);
    if (lonelyFirst && r > 1) {  // only earlier rows, so no cycle can take the first row in
      if (r < 4) {
        text += QStringLiteral("0");
        rows.append(QStringList{prefix + QStringLiteral("Формула_%1").arg(r), text, QString()});
        continue;
      }
      a = std::uniform_int_distribution<int>(2, r - 1)(rng);
      b = std::uniform_int_distribution<int>(2, r - 1)(rng);
    } else if (!lonelyFirst) {
      if (r == 1) {
        text += QStringLiteral("0");
        rows.append(QStringList{prefix + QStringLiteral("Формула_1"), text, QString()});
        continue;
      }
      a = std::uniform_int_distribution<int>(1, r - 1)(rng);
      b = std::uniform_int_distribution<int>(1, r - 1)(rng);
    }
    text += QStringLiteral("%1Формула_%2*0.5+(%1Формула_%3)/3").arg(prefix).arg(a).arg(b);
    if (lonelyFirst && r == rowCount) text += QStringLiteral("+%1Формула_1").arg(prefix);
    rows.append(QStringList{prefix + QStringLiteral("Формула_%1").arg(r), text, QString()});
  }
}

}  // namespace korvan::bench
