// The sample schemes a new user opens first: each reads as the editor opens it, and what its
// drawing says agrees with its figures and its formulas.

#include <QDir>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>

#include "document/SchemeDocument.h"

namespace korvan {
namespace {

QString Sample(const char* name) { return QStringLiteral(KORVAN_SAMPLES_DIR "/") + QString::fromUtf8(name); }

QRect Box(const stFigure& f) { return QRect(QPoint(f.X0, f.Y0), QPoint(f.X1, f.Y1)).normalized(); }

const stFigure* Named(const std::vector<stFigure>& figures, const QString& name) {
  const auto it = std::find_if(figures.begin(), figures.end(), [&](const stFigure& f) { return f.Name == name; });
  return it == figures.end() ? nullptr : &*it;
}

TEST(Samples, EverySampleOpensWithEveryFormulaComputed) {
  const QStringList names = QDir(QStringLiteral(KORVAN_SAMPLES_DIR)).entryList({QStringLiteral("*.kvn")}, QDir::Files);
  ASSERT_GE(names.size(), 3);
  for (const QString& name : names) {
    SchemeDocument doc;
    ASSERT_TRUE(doc.Load(QStringLiteral(KORVAN_SAMPLES_DIR "/") + name)) << name.toStdString();
    EXPECT_FALSE(doc.Figures().empty()) << name.toStdString();
    for (const QStringList& row : doc.Rows())
      EXPECT_FALSE(row.value(2).isEmpty()) << name.toStdString() << ": " << row.value(0).toStdString();
  }
}

TEST(Samples, TheRoomsNoteAboutTheDoorPointsAtTheDoor) {
  SchemeDocument doc;
  ASSERT_TRUE(doc.Load(Sample("Комната.kvn")));
  const std::vector<stFigure>& figures = doc.Figures();
  const stFigure* door = Named(figures, QStringLiteral("Дверь"));
  ASSERT_NE(door, nullptr);
  const auto note = std::find_if(figures.begin(), figures.end(), [](const stFigure& f) {
    return f.Is(FigureKind::Text) && f.Text.contains(QStringLiteral("двери"));
  });
  ASSERT_NE(note, figures.end());
  // The arrow that leaves the note: it starts beside the note's text and its head (the second
  // point) lies on the door.
  const QRect near = Box(*note).adjusted(-20, -20, 20, 20);
  const auto arrow = std::find_if(figures.begin(), figures.end(), [&](const stFigure& f) {
    return f.Is(FigureKind::Strelka) && near.contains(f.X0, f.Y0);
  });
  ASSERT_NE(arrow, figures.end());
  EXPECT_TRUE(Box(*door).contains(arrow->X1, arrow->Y1))
      << "head at " << arrow->X1 << "," << arrow->Y1 << ", door at " << door->X0 << "," << door->Y0 << " - " << door->X1
      << "," << door->Y1;
  EXPECT_FALSE(Box(*door).contains(arrow->X0, arrow->Y0));  // the tail stays by the note
}

TEST(Samples, TheRoofsTableShowsTheAreasItsFormulasCompute) {
  SchemeDocument doc;
  ASSERT_TRUE(doc.Load(Sample("Кровля.kvn")));
  const std::vector<stFigure>& figures = doc.Figures();
  // The table's cells by row and column; every row below the header names a formula row of the
  // same place and shows its value.
  QMap<QPair<int, int>, QString> cells;
  for (const stFigure& f : figures)
    if (f.Is(FigureKind::Table)) cells.insert({f.TableRow, f.TableColumn}, f.Text);
  ASSERT_EQ(cells.value({0, 1}), QStringLiteral("Площадь, кв.м"));
  const FormulaGrid& rows = doc.Rows();
  int checked = 0;
  for (int r = 1; cells.contains({r, 0}); ++r) {
    ASSERT_LE(r, rows.size());
    const QString value = rows[r - 1].value(2);
    ASSERT_FALSE(value.isEmpty()) << rows[r - 1].value(0).toStdString();
    EXPECT_EQ(cells.value({r, 1}), value) << cells.value({r, 0}).toStdString();
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

}  // namespace
}  // namespace korvan
