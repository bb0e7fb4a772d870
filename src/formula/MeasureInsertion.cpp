/*
 * Implements the measure commands: MeasureInsertText picks the text for a kind, InsertMeasure
 * renames the figure, splices that text into the current row's formula and recalculates, and
 * MeasureHints builds the button hints from the selected figure. InsertMeasure must run the rename
 * before building the text, because the inserted names come from the figure's name.
 */
#include "formula/MeasureInsertion.h"

#include "formula/FigureMeasures.h"

namespace korvan {

// Each enumerator has its case; the empty string after the switch is reached only for a value
// outside the enum.
QString MeasureInsertText(MeasureKind kind, const stFigure& figure, const EditorState& state) {
  switch (kind) {
    case MeasureKind::AreaFormula: return AreaFormulaText(figure, state);
    case MeasureKind::AreaName: return AreaName(figure.Name, state);
    case MeasureKind::PerimeterFormula: return PerimeterFormulaText(figure, state);
    case MeasureKind::PerimeterName: return PerimeterName(figure.Name, state);
    case MeasureKind::LengthName: return LengthName(figure.Name, state);
    case MeasureKind::HeightName: return HeightName(figure.Name, state);
  }
  return QString();
}

bool InsertMeasure(MeasureKind kind, stFigure& figure, const QString& typedName, int position, FormulaGrid& rows,
                   FormulaTableState& table, const NamingScope& scope) {
  // A refused rename returns before any insertion or recalculation here.
  if (!RenameFigure(figure, typedName.trimmed(), rows, scope)) return false;
  const int row = table.CurrentRow;
  // With no current row in range the accepted rename still counts as success, with nothing
  // inserted.
  if (row < 0 || row >= rows.size()) return true;
  // The text is built after the rename, so the names use the new figure name.
  InsertIntoFormula(rows, row, MeasureInsertText(kind, figure, scope.State), position);
  RecalculateRow(rows, row, true, scope.Figures, scope.State, table);
  return true;
}

MeasureButtonHints MeasureHints(const stFigure* selected) {
  MeasureButtonHints out;
  const QString area = QStringLiteral("Добавить в формулу площадь");
  const QString perimeter = QStringLiteral("Добавить в формулу периметр");
  out.hints = {area, area, perimeter, perimeter, QStringLiteral("Добавить в формулу длину"),
               QStringLiteral("Добавить в формулу высоту")};
  if (!selected || selected->Name.trimmed().isEmpty()) return out;
  // For a figure named "Пол" the first hint becomes: Добавить в формулу площадь "Пол" в виде
  // формулы.
  const QString quoted = QStringLiteral(" \"") + selected->Name.trimmed() + QLatin1Char('"');
  const QString asFormula = QStringLiteral(" в виде формулы"), asValue = QStringLiteral(" в виде значения");
  out.hints[0] += quoted + asFormula;
  out.hints[1] += quoted + asValue;
  out.hints[2] += quoted + asFormula;
  out.hints[3] += quoted + asValue;
  out.hints[4] += quoted;
  out.hints[5] += quoted;
  out.enabled = true;
  return out;
}

}  // namespace korvan
