// The formula table panel: the grid's events, the table operations over the document's rows, the
// measure commands, the grid's menu and the buttons above the grid. The rules are the formula
// core's; the grid shows the rows on each notice of the document.

#include "app/formula/FormulaTablePanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/formula/FormulaGrid.h"
#include "formula/FigureMeasures.h"
#include "formula/FormulaTable.h"
#include "formula/MeasureInsertion.h"
#include "formula/NamingRules.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

QAction* NamedAction(QObject* owner, const char* name, const QString& caption) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QMenu* NamedMenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* m = parent->addMenu(caption);
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  return m;
}

QToolButton* FormulaButton(const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

const QString kAreaCaption = QStringLiteral("Добавить в формулу площадь");
const QString kPerimeterCaption = QStringLiteral("Добавить в формулу периметр");
const QString kWidthCaption = QStringLiteral("Добавить в формулу длину");
const QString kHeightCaption = QStringLiteral("Добавить в формулу высоту");

// The grid takes the focus; while its editor is open the editor keeps it, so that the editor and
// its caret stay.
void FocusGrid(FormulaStringGrid* grid) {
  if (QLineEdit* editor = grid->InplaceEditor())
    editor->setFocus();
  else
    grid->setFocus();
}

}  // namespace

FormulaTablePanel::FormulaTablePanel(SchemeDocument& doc, Hooks hooks, QAction* sendValue, QAction* sendFormula,
                                     QWidget* parent)
    : QWidget(parent), doc_(doc), hooks_(std::move(hooks)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  // The menu of the grid.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("FormulaSGPopupMenu1"));
  FormulaSGPopupMenu1 = menu;
  AddFormulaItem1 = NamedAction(menu, "AddFormulaItem1", QStringLiteral("Добавить формулу"));
  DeleteFormulaItem1 = NamedAction(menu, "DeleteFormulaItem1", QStringLiteral("Удалить формулу"));
  CopyFormulaItem1 = NamedAction(menu, "CopyFormulaItem1", QStringLiteral("Копировать"));
  CutFormulaItem1 = NamedAction(menu, "CutFormulaItem1", QStringLiteral("Вырезать"));
  PasteFormulaItem1 = NamedAction(menu, "PasteFormulaItem1", QStringLiteral("Вставить"));
  SelectFormulaItem1 = NamedAction(menu, "SelectFormulaItem1", QStringLiteral("Выделить все"));
  // The clipboard keys act while the grid's editor has the focus (FormulaGrid routes them); here
  // they are only shown.
  const std::pair<QAction*, QKeySequence> clipboardKeys[] = {{CopyFormulaItem1, QKeySequence(QStringLiteral("Ctrl+C"))},
                                                             {CutFormulaItem1, QKeySequence(QStringLiteral("Ctrl+X"))},
                                                             {PasteFormulaItem1, QKeySequence(QStringLiteral("Ctrl+V"))},
                                                             {SelectFormulaItem1, QKeySequence(QStringLiteral("Ctrl+A"))}};
  for (const auto& [action, key] : clipboardKeys) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  connect(AddFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::AddFormulaItem1Click);
  connect(DeleteFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::DeleteFormulaItem1Click);
  connect(CopyFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::CopyFormulaItem1Click);
  connect(CutFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::CutFormulaItem1Click);
  connect(PasteFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::PasteFormulaItem1Click);
  connect(SelectFormulaItem1, &QAction::triggered, this, &FormulaTablePanel::SelectFormulaItem1Click);
  menu->addActions({AddFormulaItem1, DeleteFormulaItem1});
  menu->addSeparator();
  menu->addActions({CopyFormulaItem1, CutFormulaItem1, PasteFormulaItem1, SelectFormulaItem1});
  menu->addSeparator();
  AddFormulaInFormulaItem1 = NamedMenu(menu, "AddFormulaInFormulaItem1", QStringLiteral("Добавить в формулу формулу"));
  menu->addSeparator();
  AddInFormulaZnaktem1 = NamedMenu(menu, "AddInFormulaZnaktem1", QStringLiteral("Добавить в формулу знак"));
  // "^" inserts its sign like the others: a power is as much an operator of formulas.
  for (const QString& sign : {QStringLiteral("+"), QStringLiteral("- "), QStringLiteral("*"), QStringLiteral("/"),
                              QStringLiteral("^"), QStringLiteral("("), QStringLiteral(")")}) {
    QAction* a = AddInFormulaZnaktem1->addAction(sign);
    connect(a, &QAction::triggered, this, [this, a] { AddInFormulaPlusItem1Click(a); });
  }
  menu->addSeparator();

  // The measure commands: items of the menu, window-wide keys for F3, Ctrl+F3, F5 and F6, and the
  // keys F4 and Ctrl+F4 only while the grid has the focus.
  AddInFormulaAreaItem1 = NamedMenu(menu, "AddInFormulaAreaItem1", kAreaCaption);
  AddInFormulaPerimetrItem1 = NamedMenu(menu, "AddInFormulaPerimetrItem1", kPerimeterCaption);
  struct MeasureCommand {
    const char* item;
    const char* action;  // the window-wide key's action, null for the grid-only keys
    const char* key;
    QString caption;
    void (FormulaTablePanel::*handler)();
  };
  const MeasureCommand commands[] = {
      {"AddInFormulaAreaFormulaItem1", "AddInFormulaAreaFormulaAction1", "F3", QStringLiteral("В виде формулы"),
       &FormulaTablePanel::AddInFormulaAreaFormulaItem1Click},
      {"AddInFormulaAreaValueItem1", "AddInFormulaAreaValueAction1", "Ctrl+F3", QStringLiteral("В виде значения"),
       &FormulaTablePanel::AddInFormulaAreaValueItem1Click},
      {"AddInFormulaPerimetrFormulaItem1", nullptr, "F4", QStringLiteral("В виде формулы"),
       &FormulaTablePanel::AddInFormulaPerimetrFormulaItem1Click},
      {"AddInFormulaPerimetrValueItem1", nullptr, "Ctrl+F4", QStringLiteral("В виде значения"),
       &FormulaTablePanel::AddInFormulaPerimetrValueItem1Click},
      {"AddInFormulaWidthItem1", "AddInFormulaWidthAction1", "F5", kWidthCaption,
       &FormulaTablePanel::AddInFormulaWidthItem1Click},
      {"AddInFormulaHeightItem1", "AddInFormulaHeightAction1", "F6", kHeightCaption,
       &FormulaTablePanel::AddInFormulaHeightItem1Click}};
  QMenu* parents[] = {AddInFormulaAreaItem1, AddInFormulaAreaItem1, AddInFormulaPerimetrItem1,
                      AddInFormulaPerimetrItem1, menu, menu};
  std::vector<QAction*> items;
  for (int i = 0; i < 6; ++i) {
    const MeasureCommand& c = commands[i];
    QAction* item = NamedAction(parents[i], c.item, c.caption);
    item->setShortcut(QKeySequence(QString::fromLatin1(c.key)));
    connect(item, &QAction::triggered, this, c.handler);
    parents[i]->addAction(item);
    items.push_back(item);
    if (c.action) {
      // Shown in the menu only; the window's action takes the key wherever the focus is.
      item->setShortcutContext(Qt::WidgetShortcut);
      QAction* action = NamedAction(this, c.action, c.caption);
      action->setShortcut(QKeySequence(QString::fromLatin1(c.key)));
      action->setShortcutContext(Qt::WindowShortcut);
      connect(action, &QAction::triggered, this, c.handler);
      addAction(action);
    } else {
      item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
  }
  AddInFormulaWidthItem1 = items[4];
  AddInFormulaHeightItem1 = items[5];
  SmetaSeparator1 = menu->addSeparator();
  // The commands that send to the estimate program are the measure panel's.
  AddValueInSmetatem1 = sendValue;
  AddFormulaInSmetaItem1 = sendFormula;
  menu->addActions({AddValueInSmetatem1, AddFormulaInSmetaItem1});
  SmetaSeparator1->setVisible(false);
  AddValueInSmetatem1->setVisible(false);
  AddFormulaInSmetaItem1->setVisible(false);

  // The buttons above the grid.
  Panel2 = new QWidget;
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(2);
  QToolButton* add = FormulaButton("AddFormulaSpeedButton1", QStringLiteral("+"), QStringLiteral("Добавить формулу"));
  QToolButton* del = FormulaButton("DeleteFormulaSpeedButton1", QStringLiteral("−"), QStringLiteral("Удалить формулу"));
  connect(add, &QToolButton::clicked, this, &FormulaTablePanel::AddFormulaItem1Click);
  connect(del, &QToolButton::clicked, this, &FormulaTablePanel::DeleteFormulaItem1Click);
  buttons->addWidget(add);
  buttons->addWidget(del);
  buttons->addSpacing(8);
  // Their hints follow the selected figure (UpdateCommandStates).
  const std::pair<const char*, QString> measureButtons[] = {
      {"AddInFormulaAreaFormulaSpeedButton1", QStringLiteral("S=ƒ")},
      {"AddInFormulaAreaValueSpeedButton1", QStringLiteral("S")},
      {"AddInFormulaPerimetrFormulaSpeedButton1", QStringLiteral("P=ƒ")},
      {"AddInFormulaPerimetrValueSpeedButton1", QStringLiteral("P")},
      {"AddInFormulaWidthSpeedButton1", QStringLiteral("L")},
      {"AddInFormulaHeightSpeedButton1", QStringLiteral("H")}};
  const QString baseHints[] = {kAreaCaption, kAreaCaption, kPerimeterCaption, kPerimeterCaption, kWidthCaption,
                               kHeightCaption};
  for (int i = 0; i < 6; ++i) {
    QToolButton* b = FormulaButton(measureButtons[i].first, measureButtons[i].second, baseHints[i]);
    b->setEnabled(false);
    connect(b, &QToolButton::clicked, this, commands[i].handler);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  column->addWidget(Panel2);

  // The grid.
  Grid = new FormulaStringGrid;
  Grid->setObjectName(QStringLiteral("FormulaStringGrid1"));
  Grid->setHorizontalHeaderLabels(
      {QStringLiteral("Имя формулы"), QStringLiteral("Формула"), QStringLiteral("Значение")});
  Grid->setColumnWidth(0, 103);
  Grid->setColumnWidth(1, 671);
  Grid->setColumnWidth(2, 74);
  Grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #E6F0E6; }"));
  for (QAction* item : {items[2], items[3]}) Grid->addAction(item);
  FormulaStringGrid::Handlers& h = Grid->handlers;
  h.getEditText = [this](int row, int column) { FormulaStringGrid1GetEditText(row, column); };
  h.setEditText = [this](int row, int column, const QString& text) { FormulaStringGrid1SetEditText(row, column, text); };
  h.enterKey = [this] { FormulaStringGrid1KeyDown(Qt::Key_Return); };
  h.selectCell = [this](int row, int column) { FormulaStringGrid1SelectCell(row, column); };
  h.nameAcceptable = [this](int row) { return FormulaNameAcceptable(row); };
  h.editorClosing = [this](int row, int column, int position) {
    if (column == 1) leftCaret_ = LeftCaret{row, position};
  };
  h.editorKey = [this](const QKeyCombination& key) {
    switch (key.key()) {
      case Qt::Key_C: CopyFormulaItem1Click(); return true;
      case Qt::Key_X: CutFormulaItem1Click(); return true;
      case Qt::Key_V: PasteFormulaItem1Click(); return true;
      case Qt::Key_A: SelectFormulaItem1Click(); return true;
      default: return false;
    }
  };
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    FormulaSGPopupMenu1Popup();
    FormulaSGPopupMenu1->popup(Grid->viewport()->mapToGlobal(pos));
  });
  // Silent once the window is being destroyed (the window also drops its application-wide
  // connections then): its widgets outlive the formula region.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (detached_ || !Grid) return;
    FormulaStringGrid* grid = Grid;
    const auto inGrid = [grid](QWidget* w) { return w && (w == grid || grid->isAncestorOf(w)); };
    // Only a move to another control of this window leaves the grid: a message box or a menu
    // taking the focus for a while does not.
    if (inGrid(old) && now && !inGrid(now) && now->window() == window()) FormulaStringGrid1Exit();
  });
  column->addWidget(Grid, 1);

  FormulaPanel1 = new QLabel(kFormulaStatusPrefix);
  FormulaPanel1->setObjectName(QStringLiteral("FormulaPanel1"));
  FormulaPanel1->setFrameShape(QFrame::StyledPanel);
  column->addWidget(FormulaPanel1);
  // The formula column takes the width the panel leaves it.
  installEventFilter(Grid);

  connect(&doc_, &SchemeDocument::Changed, this, [this](SchemeChanges what) {
    if (!(what & SchemeChange::Rows)) return;
    ApplyFormulaRows(doc_.Rows());
    FormulaPanel1->setText(doc_.Table().Status);
  });
}

// The document may be gone already (it is a member of the window, whose widgets go after it); its
// connections to the panel went with it.
FormulaTablePanel::~FormulaTablePanel() {
  detached_ = true;
  disconnect(qApp, nullptr, this, nullptr);
}

void FormulaTablePanel::Detach() {
  detached_ = true;
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(&doc_, nullptr, this, nullptr);
}

void FormulaTablePanel::ApplyFormulaRows(const FormulaGrid& rows) {
  FormulaStringGrid* grid = Grid;
  ++Quiet;
  if (grid->rowCount() != rows.size()) {
    grid->setRowCount(static_cast<int>(rows.size()));
    shownRows_.clear();
  }
  // The current row is always written: its cells are the ones the user types into.
  const int current = grid->currentRow();
  const size_t count = static_cast<size_t>(rows.size());
  shownRows_.resize(count);
  for (size_t r = 0; r < count; ++r) {
    const QStringList& row = rows[static_cast<qsizetype>(r)];
    // A row not yet written holds an empty list, so an empty row is always written. An equal row
    // with other data is taken too, so that the next comparison is of pointers again.
    const bool same = row == shownRows_[r] && !row.isEmpty();
    if (!same || static_cast<int>(r) == current)
      for (int c = 0; c < 3; ++c) grid->SetCellText(static_cast<int>(r), c, row.value(c));
    if (row.constData() != shownRows_[r].constData()) shownRows_[r] = row;
  }
  if (grid->currentRow() < 0 && !rows.isEmpty()) grid->setCurrentCell(0, 0);
  --Quiet;
  doc_.Table().CurrentRow = grid->currentRow();
}

// ---- Grid events ----

void FormulaTablePanel::FormulaStringGrid1GetEditText(int row, int column) {
  // A name refused on leaving its cell keeps the name it replaces until it is accepted.
  const bool refusedHere = TypedNamePending() && doc_.Table().OldNameFormula.Row == row;
  if (column == 0 && !refusedHere) doc_.Table().OldNameFormula = stOldNameFormula{RowCell(doc_.Rows(), row, 0), row};
  hooks_.statesChanged();
}

void FormulaTablePanel::FormulaStringGrid1SetEditText(int row, int column, const QString& text) {
  SchemeDocument::Batch batch(doc_);
  if (cellStepPending_) TakeCellStep();
  // A formula text typed changes only the rows depending on it; a name may change any row.
  if (column == 1 && row >= 0 && row < doc_.Rows().size()) {
    doc_.Table().CurrentRow = Grid->currentRow();
    doc_.SetFormulaText(row, text);
    doc_.MarkModified();
    return;
  }
  doc_.Change(SchemeChange::Rows, [&](stScena&, FormulaGrid& rows) {
    if (row >= 0 && row < rows.size() && column >= 0 && column < 3) RowCells(rows, row)[column] = text;
  });
  doc_.MarkModified();
  RecalculateAll(false);
}

void FormulaTablePanel::FormulaStringGrid1KeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  FormulaStringGrid* grid = Grid;
  if (!grid->EditorShown()) {
    grid->ShowEditor();
  } else {
    const int row = grid->currentRow();
    if (AcceptTypedName() && ValidateFormulaName(row, true)) {
      RecalculateRow(row, true);
      grid->HideEditor();
    }
  }
  grid->viewport()->update();
}

void FormulaTablePanel::FormulaStringGrid1Exit() {
  if (InExit) return;
  InExit = true;
  const int row = Grid->currentRow();
  if (AcceptTypedName() && ValidateFormulaName(row, true)) RecalculateRow(row, false);
  InExit = false;
}

bool FormulaTablePanel::TypedNamePending() const {
  const stOldNameFormula& old = doc_.Table().OldNameFormula;
  return old.Row >= 0 && old.Row < doc_.Rows().size() && RowCell(doc_.Rows(), old.Row, 0) != old.Name;
}

bool FormulaTablePanel::AcceptTypedName() {
  if (!TypedNamePending()) return true;
  if (!ValidateFormulaName(doc_.Table().OldNameFormula.Row, true)) return false;
  // The formulas that used the old name stood for nothing while it was typed.
  RecalculateAll(false);
  return true;
}

void FormulaTablePanel::FormulaStringGrid1SelectCell(int row, int column) {
  if (Quiet > 0) return;
  // Leaving a name cell accepts the name typed there. Once the click that left it is done, so
  // that a refusal's message does not open in the middle of it; a refused name gets its cell back.
  if (TypedNamePending() && (row != doc_.Table().OldNameFormula.Row || column != 0)) {
    const stOldNameFormula left = doc_.Table().OldNameFormula;
    QTimer::singleShot(0, this, [this, left] {
      if (detached_) return;
      // The name cell opened meanwhile has a record of its own, kept unless this one goes back.
      const stOldNameFormula opened = doc_.Table().OldNameFormula;
      doc_.Table().OldNameFormula = left;
      if (AcceptTypedName()) {
        if (opened.Row != left.Row) doc_.Table().OldNameFormula = opened;
        return;
      }
      Grid->setCurrentCell(left.Row, 0);
      FocusGrid(Grid);
      Grid->ShowEditor();
    });
  }
  const FormulaGrid& rows = doc_.Rows();
  const bool allNamed =
      std::all_of(rows.begin(), rows.end(), [](const QStringList& r) { return !r.value(0).trimmed().isEmpty(); });
  // The step of editing the cell waits for the first change of its text: selecting alone changes
  // nothing, so it must not make closing ask.
  cellStepPending_ = allNamed;
  doc_.Table().CurrentRow = row;
  UpdateFormulaStatus(row);
}

bool FormulaTablePanel::FormulaNameAcceptable(int row) {
  return CheckFormulaName(doc_.Rows(), row, false, doc_.Naming(true));
}

// ---- Table operations ----

void FormulaTablePanel::RecalculateAll(bool showMessages) {
  doc_.Table().CurrentRow = Grid->currentRow();
  doc_.RecalculateAll(showMessages);
}

void FormulaTablePanel::RecalculateRow(int row, bool showMessages) {
  if (row < 0 || row >= doc_.Rows().size()) return;
  doc_.Table().CurrentRow = Grid->currentRow();
  FormulaValue v;
  doc_.Change(SchemeChange::Rows, [&](stScena& scene, FormulaGrid& rows) {
    v = korvan::RecalculateRow(rows, row, showMessages, scene.Figures, doc_.State(), doc_.Table());
  });
  if (showMessages && v.Failure != FormulaFailure::None && v.Failure != FormulaFailure::Unknown)
    FocusGrid(Grid);
}

void FormulaTablePanel::UpdateFormulaStatus(int row) {
  korvan::UpdateFormulaStatus(doc_.Rows(), row, doc_.Figures(), doc_.State(), doc_.Table());
  FormulaPanel1->setText(doc_.Table().Status);
}

bool FormulaTablePanel::ValidateFormulaName(int row, bool showMessages) {
  if (row < 0 || row >= doc_.Rows().size()) return false;
  // A refused name leaves the rows as they were, whatever the check did to its copy.
  FormulaGrid rows = doc_.Rows();
  const bool ok =
      korvan::ValidateFormulaName(rows, row, showMessages, doc_.Naming(true), doc_.Table().OldNameFormula);
  if (ok) doc_.Change(SchemeChange::Rows, [&](stScena&, FormulaGrid& docRows) { docRows = std::move(rows); });
  return ok;
}

void FormulaTablePanel::InsertIntoFormula(const QString& text, int position) {
  FormulaStringGrid* grid = Grid;
  const int row = grid->currentRow();
  if (row < 0) return;
  const int before = static_cast<int>(RowCell(doc_.Rows(), row, 1).size());
  doc_.Change(SchemeChange::Rows,
              [&](stScena&, FormulaGrid& rows) { korvan::InsertIntoFormula(rows, row, text, position); });
  // The caret goes after the inserted text when the formula cell is being edited.
  if (QLineEdit* editor = grid->InplaceEditor(); editor && grid->currentColumn() == 1)
    editor->setCursorPosition(position > 0 && position <= before ? position - 1 + static_cast<int>(text.size())
                                                                 : static_cast<int>(editor->text().size()));
}

// The value cell of the current row computed again after an insertion into its formula.
void FormulaTablePanel::EvaluateCurrentRow(bool showMessages) {
  const int row = Grid->currentRow();
  if (row < 0) return;
  // The row and every row that uses it, in the order of their uses; only this row's failure is told.
  RecalculateRow(row, showMessages);
  FormulaPanel1->setText(doc_.Table().Status);
  Grid->ShowEditor();
  hooks_.statesChanged();
}

// ---- Measure commands ----

void FormulaTablePanel::RunMeasureCommand(int kind) {
  FormulaStringGrid* grid = Grid;
  if (grid->rowCount() == 0) return;
  const int row = std::max(grid->currentRow(), 0);
  // The caret of the formula cell's editor, or where the user left it when it closed (a click on
  // the canvas to pick the figure takes the focus); without either, the measure goes at the end.
  int at = grid->currentRow() == row && grid->currentColumn() == 1 ? grid->InsertPosition() : -1;
  if (!grid->EditorShown() && leftCaret_.row == row) at = leftCaret_.position;
  FocusGrid(grid);
  if (grid->currentRow() != row || grid->currentColumn() != 1) grid->setCurrentCell(row, 1);
  grid->ShowEditor();
  const int length = static_cast<int>(RowCell(doc_.Rows(), row, 1).size());
  InsertMeasure(kind, at < 0 ? 0 : std::min(at, length) + 1);
}

void FormulaTablePanel::InsertMeasure(int kind, int position) {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  TakeCellStep();
  // The name typed in the measure panel is accepted first; without the panel, the figure's own.
  const auto* nameEdit = window()->findChild<QLineEdit*>(QStringLiteral("NameFiguraEdit1"));
  const QString typed = nameEdit ? nameEdit->text() : doc_.Figures()[static_cast<std::size_t>(s)].Name;
  doc_.Table().CurrentRow = Grid->currentRow();
  const QString oldName = doc_.Figures()[static_cast<std::size_t>(s)].Name;
  const int row = doc_.Table().CurrentRow;
  const int before = static_cast<int>(RowCell(doc_.Rows(), row, 1).size());

  // Part of the step taken above: the figure may take the typed name, the formula the measure.
  // The rows change only when the measure goes in; a name the figure took stays either way.
  int inserted = 0;
  {
    SchemeDocument::Batch batch(doc_);
    bool ok = false;
    doc_.Change(SchemeChange::None, [&](stScena& scene, FormulaGrid& docRows) {
      FormulaGrid rows = docRows;
      ok = korvan::InsertMeasure(static_cast<MeasureKind>(kind), scene.Figures[static_cast<std::size_t>(s)], typed,
                                 position, rows, doc_.Table(), doc_.Naming(true));
      if (!ok) return;
      inserted = static_cast<int>(RowCell(rows, row, 1).size()) - before;
      docRows = std::move(rows);
    });
    const bool renamed = doc_.Figures()[static_cast<std::size_t>(s)].Name != oldName;
    if (renamed) doc_.Notify(SchemeChange::Figures);
    if (!ok) {
      if (!renamed) doc_.DropStep(true);
      return;
    }
    doc_.Notify(SchemeChange::Rows);
  }
  FormulaStringGrid* grid = Grid;
  FocusGrid(grid);
  grid->ShowEditor();
  if (QLineEdit* editor = grid->InplaceEditor(); editor && grid->currentColumn() == 1)
    editor->setCursorPosition(position > 0 && position <= before ? position - 1 + inserted
                                                                 : static_cast<int>(editor->text().size()));
  hooks_.statesChanged();
}

void FormulaTablePanel::AddInFormulaAreaFormulaItem1Click() { RunMeasureCommand(1); }
void FormulaTablePanel::AddInFormulaAreaValueItem1Click() { RunMeasureCommand(2); }
void FormulaTablePanel::AddInFormulaPerimetrFormulaItem1Click() { RunMeasureCommand(3); }
void FormulaTablePanel::AddInFormulaPerimetrValueItem1Click() { RunMeasureCommand(4); }
void FormulaTablePanel::AddInFormulaWidthItem1Click() { RunMeasureCommand(5); }
void FormulaTablePanel::AddInFormulaHeightItem1Click() { RunMeasureCommand(6); }

// ---- The grid's menu ----

void FormulaTablePanel::AddFormulaItem1Click() {
  doc_.Edit(SchemeChange::Rows, [&](stScena&, FormulaGrid& rows) {
    rows.append(QStringList{UniqueFormulaName(rows, doc_.Naming(true)), QString(), QString()});
    return true;
  });
  FormulaStringGrid* grid = Grid;
  grid->setCurrentCell(static_cast<int>(doc_.Rows().size()) - 1, std::max(grid->currentColumn(), 0));
  FocusGrid(grid);
  hooks_.statesChanged();
}

void FormulaTablePanel::DeleteFormulaItem1Click() {
  if (!CurrentPrompter().Confirm(doc_.State().Title, QStringLiteral("Удалить формулу?"))) return;
  FormulaStringGrid* grid = Grid;
  grid->HideEditor();
  const int row = grid->currentRow();
  if (row < 0 || row >= doc_.Rows().size()) return;
  TakeCellStep();
  if (doc_.Rows().size() < 2)
    doc_.ResetRows();
  else
    doc_.Change(SchemeChange::Rows, [row](stScena&, FormulaGrid& rows) { rows.removeAt(row); });
}

void FormulaTablePanel::CopyFormulaItem1Click() { Grid->CopyToClipboard(); }

void FormulaTablePanel::CutFormulaItem1Click() {
  if (Grid->SelLength() <= 0) return;
  TakeCellStep();
  Grid->CutToClipboard();
}

void FormulaTablePanel::PasteFormulaItem1Click() {
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  if (!clip || !clip->hasText()) return;
  TakeCellStep();
  Grid->PasteFromClipboard();
}

void FormulaTablePanel::TakeCellStep() {
  cellStepPending_ = false;
  doc_.TakeStep();
}

void FormulaTablePanel::SelectFormulaItem1Click() { Grid->SelectAllText(); }

void FormulaTablePanel::AddInFormulaPlusItem1Click(QAction* item) {
  const QString text = item->text().trimmed();
  const int position = Grid->SelStart() + 1;
  TakeCellStep();
  InsertIntoFormula(text, position);
  EvaluateCurrentRow(false);
}

void FormulaTablePanel::SubMenu1Click(QAction* item) {
  const int position = Grid->SelStart() + 1;
  const auto& list = UtilsMenuItems;
  const auto it =
      std::find_if(list.begin(), list.end(), [item](const stUtilsMenuItem& u) { return u.Item->text() == item->text(); });
  if (it == list.end()) return;
  TakeCellStep();
  InsertIntoFormula(it->Name, position);
  EvaluateCurrentRow(true);
}

void FormulaTablePanel::FormulaSGPopupMenu1Popup() {
  FormulaStringGrid* grid = Grid;
  const int s = doc_.FindSelected();
  const QString name = s >= 0 ? doc_.Figures()[static_cast<std::size_t>(s)].Name.trimmed() : QString();
  const bool named = !name.isEmpty();
  const QString quoted = named ? QStringLiteral(" \"") + name + QLatin1Char('"') : QString();
  AddInFormulaAreaItem1->menuAction()->setEnabled(named);
  AddInFormulaPerimetrItem1->menuAction()->setEnabled(named);
  AddInFormulaWidthItem1->setEnabled(named);
  AddInFormulaHeightItem1->setEnabled(named);
  AddInFormulaAreaItem1->setTitle(kAreaCaption + quoted);
  AddInFormulaPerimetrItem1->setTitle(kPerimeterCaption + quoted);
  AddInFormulaWidthItem1->setText(kWidthCaption + quoted);
  AddInFormulaHeightItem1->setText(kHeightCaption + quoted);

  AddFormulaInFormulaItem1->menuAction()->setEnabled(grid->rowCount() != 1);
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  PasteFormulaItem1->setEnabled(clip && clip->hasText());
  const bool selection = grid->SelLength() > 0;
  CopyFormulaItem1->setEnabled(selection);
  CutFormulaItem1->setEnabled(selection);

  const bool linked = doc_.Link().Linked();
  const int row = grid->currentRow();
  const bool showValue = linked && !RowCell(doc_.Rows(), row, 2).trimmed().isEmpty();
  const bool showFormula = linked && !RowCell(doc_.Rows(), row, 1).trimmed().isEmpty();
  AddValueInSmetatem1->setVisible(showValue);
  AddFormulaInSmetaItem1->setVisible(showFormula);
  const bool chosen = hooks_.schemeChosen();
  AddValueInSmetatem1->setEnabled(linked && chosen);
  AddFormulaInSmetaItem1->setEnabled(linked && chosen);
  SmetaSeparator1->setVisible(showValue || showFormula);

  // The names of the other rows, rebuilt at every opening.
  for (const stUtilsMenuItem& u : UtilsMenuItems) delete u.Item;
  UtilsMenuItems.clear();
  for (int r = 0; r < doc_.Rows().size(); ++r) {
    if (r == row) continue;
    const QString rowName = RowCell(doc_.Rows(), r, 0);
    auto* a = new QAction(rowName, AddFormulaInFormulaItem1);
    connect(a, &QAction::triggered, this, [this, a] { SubMenu1Click(a); });
    AddFormulaInFormulaItem1->addAction(a);
    UtilsMenuItems.push_back(stUtilsMenuItem{a, rowName});
  }
}

}  // namespace korvan
