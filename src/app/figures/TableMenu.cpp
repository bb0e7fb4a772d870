// The table commands of the main window: creation after the table tool's release, and the
// "Таблица" submenu of the canvas context menu. Each is one undo step over the core commands.

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "app/KorvanForm.h"
#include "figures/TableCommands.h"
#include "formula/NamingRules.h"
#include "support/NamedObjects.h"
#include "support/Prompter.h"

namespace korvan {

// Builds the "Таблица" submenu from the window's actions found by name with Act: four insertions,
// the three deletions, then properties. Its entry starts hidden, and UpdateTableCommandStates
// shows it. With a null popup the submenu is built but placed in no menu.
void TKorvanForm1::BuildTableMenu(QMenu* popup) {
  TableMenu1 = new QMenu(QStringLiteral("Таблица"), this);
  TableMenu1->setObjectName(QStringLiteral("TableMenu1"));
  TableMenu1->addActions({Act("AddTableColumnLeftItem1"), Act("AddTableColumnRightItem1"), Act("AddTableRowTopItem1"), Act("AddTableRowBottomItem1")});
  TableMenu1->addSeparator();
  TableMenu1->addActions({Act("DeleteTableColumnItem1"), Act("DeleteTableRowItem1"), Act("DeleteTableItem1")});
  TableMenu1->addSeparator();
  TableMenu1->addAction(Act("TablePropertiesItem1"));
  // The submenu's own action stands for it in the popup, so hiding this one action hides the whole
  // entry.
  TableItem1 = TableMenu1->menuAction();
  TableItem1->setObjectName(QStringLiteral("TableItem1"));
  TableItem1->setVisible(false);
  if (popup) popup->addAction(TableItem1);
}

// Does nothing until BuildTableMenu has run. The entry is visible only while a figure is selected
// and that figure is a table.
void TKorvanForm1::UpdateTableCommandStates() {
  if (!TableItem1) return;
  const int s = FindSelected();
  TableItem1->setVisible(s >= 0 && doc_.Figures()[static_cast<std::size_t>(s)].Is(FigureKind::Table));
}

// The name source handed to the core table commands: they ask for count names at once and get them
// unique against the formula rows under the document's naming rules.
QStringList TKorvanForm1::NewFigureNamesFor(int count) {
  return UniqueFigureNames(doc_.Rows(), doc_.Naming(), count);
}

// Fails on an index outside the figures, or when the settings prompt is cancelled. The prompt is
// seeded from the document's default column and row counts and from the drawn figure's brush, pen
// and font. The pen width is clamped into the table border range, so a width above
// kMaxTableBorderWidth is offered as kMaxTableBorderWidth.
bool TKorvanForm1::CreateTableCells(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= doc_.Figures().size()) return false;
  const stFigure& f = doc_.Figures()[static_cast<std::size_t>(index)];
  TableSettings settings;
  settings.ColumnCount = doc_.State().DefaultTableColumns;
  settings.RowCount = doc_.State().DefaultTableRows;
  settings.CellBackgroundColor = f.BrushColor;
  settings.CellBorderColor = f.PenColor;
  settings.CellBorderWidth = std::clamp(f.PenWidth, kMinTableBorderWidth, kMaxTableBorderWidth);
  settings.CellFont = f.Font;
  if (!CurrentPrompter().EditTableSettings(settings, true)) return false;
  // Part of the step the table tool's press took.
  bool created = false;
  // created carries the core command's result out of the change lambda. Settings and the name
  // source are passed in as they stand.
  doc_.Change(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
    created = korvan::CreateTableCells(scene.Figures, index, settings,
                                       [this](int count) { return NewFigureNamesFor(count); });
  });
  return created;
}

// Returns false, touching nothing, unless the selected figure is a table. Otherwise the command
// gets the figures and the selected index, and its result is returned. Selection is among the
// reported changes because deleting cells or the table can change what is selected.
bool TKorvanForm1::RunTableCommand(const std::function<bool(std::vector<stFigure>&, int)>& command) {
  const int s = FindSelected();
  if (s < 0 || !doc_.Figures()[static_cast<std::size_t>(s)].Is(FigureKind::Table)) return false;
  return doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection,
                   [&](stScena& scene, FormulaGrid&) { return command(scene.Figures, s); });
}

// Checks only that something is selected; RunTableCommand checks afterwards that it is a table.
// The dialog's caption is the document title.
bool TKorvanForm1::AskTableQuestion(const QString& text) {
  if (FindSelected() < 0) return false;
  return CurrentPrompter().Confirm(doc_.State().Title, text);
}

// Each insertion passes NewFigureNamesFor so that the new cells get names no other figure or
// formula uses.
void TKorvanForm1::AddTableColumnLeftItem1Click() {
  RunTableCommand([this](auto& figures, int s) {
    return InsertTableColumn(figures, s, TableSide::Before, [this](int n) { return NewFigureNamesFor(n); });
  });
}

void TKorvanForm1::AddTableColumnRightItem1Click() {
  RunTableCommand([this](auto& figures, int s) {
    return InsertTableColumn(figures, s, TableSide::After, [this](int n) { return NewFigureNamesFor(n); });
  });
}

void TKorvanForm1::AddTableRowTopItem1Click() {
  RunTableCommand([this](auto& figures, int s) {
    return InsertTableRow(figures, s, TableSide::Before, [this](int n) { return NewFigureNamesFor(n); });
  });
}

void TKorvanForm1::AddTableRowBottomItem1Click() {
  RunTableCommand([this](auto& figures, int s) {
    return InsertTableRow(figures, s, TableSide::After, [this](int n) { return NewFigureNamesFor(n); });
  });
}

void TKorvanForm1::DeleteTableColumnItem1Click() {
  // A refused confirmation returns before any step is taken, so the document stays as it was.
  if (!AskTableQuestion(QStringLiteral("Удалить столбец?"))) return;
  RunTableCommand([](auto& figures, int s) { return DeleteTableColumn(figures, s); });
}

void TKorvanForm1::DeleteTableRowItem1Click() {
  if (!AskTableQuestion(QStringLiteral("Удалить строку?"))) return;
  RunTableCommand([](auto& figures, int s) { return DeleteTableRow(figures, s); });
}

void TKorvanForm1::DeleteTableItem1Click() {
  if (!AskTableQuestion(QStringLiteral("Удалить таблицу?"))) return;
  RunTableCommand([](auto& figures, int s) { return DeleteTable(figures, s); });
}

// The dialog starts from the table's current column and row counts and from the selected cell's
// look. The pen width is clamped as at creation.
void TKorvanForm1::TablePropertiesItem1Click() {
  const int s = FindSelected();
  if (s < 0 || !doc_.Figures()[static_cast<std::size_t>(s)].Is(FigureKind::Table)) return;
  const stFigure& cell = doc_.Figures()[static_cast<std::size_t>(s)];
  const TableCounts counts = CountTable(doc_.Figures(), s);
  // Aggregate order: columns, rows, background, border colour, border width, font.
  TableSettings settings{counts.Columns, counts.Rows, cell.BrushColor, cell.PenColor,
                         std::clamp(cell.PenWidth, kMinTableBorderWidth, kMaxTableBorderWidth), cell.Font};
  if (!CurrentPrompter().EditTableSettings(settings, false)) return;
  // The selection is looked up again because the command may change it. The properties panel is
  // refreshed only when the command reports a change.
  if (RunTableCommand([&](auto& figures, int i) { return ApplyTableProperties(figures, i, settings); }))
    ShowFigureProperties(FindSelected());
}

}  // namespace korvan
