/*
 * Implements an editable string grid whose line-edit cell editor is created by
 * FormulaGridDelegate, which records the editor and its cell in the grid's editor_ and
 * editorCell_. The grid reports edits, Enter, cell changes and closing editors to the window
 * through its handlers, and keeps the editor open by reopening it whenever the grid gains focus.
 * closeEditor reports the caret's place before editor_ is cleared, so the window can insert text
 * where the user left off. The delegate also paints name cells red while the window's
 * nameAcceptable rejects them. Clipboard keys are captured ahead of window shortcuts and handed to
 * editorKey.
 */
#include "app/formula/FormulaGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "dialogs/SchemeTextValidator.h"

namespace korvan {

// The delegate is parented to the grid and so lives as long as it does.
FormulaStringGrid::FormulaStringGrid(QWidget* parent) : QTableWidget(0, 3, parent) {
  setItemDelegate(new FormulaGridDelegate(this));
  // Every way of reaching a cell opens its editor, as when the editor is always shown.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->setVisible(false);
  // Rows are 18 pixels high by default; the minimum of 1 allows smaller heights.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(18);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
}

// No-op while an editor is open or when there is no current cell. edit() goes through the
// delegate's createEditor, which sets editor_.
void FormulaStringGrid::ShowEditor() {
  if (editor_) return;
  const QModelIndex index = currentIndex();
  if (index.isValid()) edit(index);
}

// The pointer is copied because closeEditor clears editor_. The text is committed first, so typing
// reaches the model through setModelData. hiding_ spans the close so that the focus handed back to
// the grid does not reopen the editor.
void FormulaStringGrid::HideEditor() {
  if (!editor_) return;
  QWidget* editor = editor_;
  hiding_ = true;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  hiding_ = false;
}

// The window is told while editor_ still points at the closing editor, so InsertPosition can read
// its caret. Other editors go straight to the base class.
void FormulaStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor == editor_) {
    if (editorCell_.isValid() && handlers.editorClosing)
      handlers.editorClosing(editorCell_.row(), editorCell_.column(), InsertPosition());
    editor_ = nullptr;
  }
  QTableWidget::closeEditor(editor, hint);
}

// For example, text "a+b" fully selected gives -1, and a caret after "a+" gives 2. An empty text
// never counts as fully selected and gives the caret, 0.
int FormulaStringGrid::InsertPosition() const {
  if (!editor_) return -1;
  const QString text = editor_->text();
  if (!text.isEmpty() && editor_->selectedText() == text) return -1;
  return SelStart();
}

// With a selection this is where the selection starts, otherwise the caret.
int FormulaStringGrid::SelStart() const {
  if (!editor_) return 0;
  return editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition();
}

int FormulaStringGrid::SelLength() const { return editor_ ? editor_->selectedText().size() : 0; }

void FormulaStringGrid::CopyToClipboard() {
  if (editor_) editor_->copy();
}
void FormulaStringGrid::CutToClipboard() {
  if (editor_) editor_->cut();
}
void FormulaStringGrid::PasteFromClipboard() {
  if (editor_) editor_->paste();
}
void FormulaStringGrid::SelectAllText() {
  if (editor_) editor_->selectAll();
}

// Example: width 900, with columns 0 and 2 at 103 and 74, gives column 1 900 − 177 − 25 = 698.
// Hidden columns take no width, and the result is never below 1.
void FormulaStringGrid::FitFormulaColumn(int width) {
  int others = 0;
  for (int c = 0; c < columnCount(); ++c)
    if (c != 1 && !isColumnHidden(c)) others += columnWidth(c);
  setColumnWidth(1, std::max(1, width - others - 25));
}

QString FormulaStringGrid::CellText(int row, int column) const {
  const QTableWidgetItem* it = item(row, column);
  return it ? it->text() : QString();
}

// No item is created for empty text, so a never-written cell stays without one. An equal text is
// not written again, which spares a model change that would reach an open editor through
// setEditorData.
void FormulaStringGrid::SetCellText(int row, int column, const QString& text) {
  QTableWidgetItem* it = item(row, column);
  if (!it) {
    if (text.isEmpty()) return;
    setItem(row, column, new QTableWidgetItem(text));
    return;
  }
  if (it->text() != text) it->setText(text);
}

// inSelect_ blocks re-entry when the handler itself changes the current cell.
void FormulaStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The window hears of the new cell before its editor opens on it.
  if (current.isValid() && handlers.selectCell && !inSelect_) {
    inSelect_ = true;
    handlers.selectCell(current.row(), current.column());
    inSelect_ = false;
  }
  QTableWidget::currentChanged(current, previous);
}

namespace {
// Ctrl must be the only modifier, so Ctrl+Shift+C does not match.
bool ClipboardKey(const QKeyEvent* key) {
  return key->modifiers() == Qt::ControlModifier &&
         (key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_V || key->key() == Qt::Key_A);
}
}  // namespace

bool FormulaStringGrid::event(QEvent* event) {
  // While the grid has the focus its clipboard keys are the formula commands, not the window's
  // figure commands on the same keys.
  if (event->type() == QEvent::ShortcutOverride && ClipboardKey(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key to the grid as a key press instead of firing
    // a shortcut.
    event->accept();
    return true;
  }
  return QTableWidget::event(event);
}

// Enter goes only to the handler when one is set. A clipboard key reaches the base class only when
// editorKey declines it.
void FormulaStringGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && handlers.enterKey) {
    handlers.enterKey();
    return;
  }
  if (ClipboardKey(event) && handlers.editorKey && handlers.editorKey(event->keyCombination())) return;
  QTableWidget::keyPressEvent(event);
}

void FormulaStringGrid::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  // The editor stays on the current cell whenever the grid is used.
  if (!editor_ && !hiding_ && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
    ShowEditor();
}

// On a resize of the parent, column 1 is refitted to the parent's width. The event is passed on,
// not consumed.
bool FormulaStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) FitFormulaColumn(parentWidget()->width());
  return QTableWidget::eventFilter(watched, event);
}

// The persistent index keeps row and column right after rows are inserted or removed above, and
// becomes invalid if the cell's row goes. textEdited fires for user edits only, not for setText,
// so model updates are not echoed back to the window.
QWidget* FormulaGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  SchemeTextValidator::Guard(editor);
  editor->setFrame(false);
  // The grid's menu is the one for its cells.
  editor->setContextMenuPolicy(Qt::NoContextMenu);
  const QPersistentModelIndex cell(index);
  FormulaStringGrid* grid = grid_;
  connect(editor, &QLineEdit::textEdited, grid, [grid, cell](const QString& text) {
    if (cell.isValid() && grid->handlers.setEditText) grid->handlers.setEditText(cell.row(), cell.column(), text);
  });
  grid_->editor_ = editor;
  grid_->editorCell_ = cell;
  return editor;
}

// The first call after creation is marked with a dynamic property: the text is set, then
// getEditText tells the window that the editor opened.
void FormulaGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* edit = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (!edit->property("korvanOpened").toBool()) {
    edit->setProperty("korvanOpened", true);
    edit->setText(text);
    if (grid_->handlers.getEditText) grid_->handlers.getEditText(index.row(), index.column());
    return;
  }
  // The cell changed from elsewhere while its editor was open (a recalculation, an insertion).
  if (edit->text() != text) edit->setText(text);
}

void FormulaGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text();
  // Writes only on a difference, so committing an unchanged editor causes no model change.
  if (index.data(Qt::EditRole).toString() != text) model->setData(index, text, Qt::EditRole);
}

void FormulaGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // Only name cells are marked, and only when a nameAcceptable handler is set and returns false.
  // Otherwise the standard painting stands.
  if (index.column() != 0 || !grid_->handlers.nameAcceptable || grid_->handlers.nameAcceptable(index.row())) return;
  painter->save();
  painter->setPen(QColor(255, 0, 0));
  painter->setBrush(QColor(255, 0, 0));
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->setPen(QColor(255, 255, 255));
  painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

// Qt installs the delegate as the editor's event filter. Taking Enter here keeps the default
// handling from committing and closing the editor. Ctrl keys that editorKey declines fall through
// to the default handling.
bool FormulaGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && grid_->handlers.enterKey) {
      grid_->handlers.enterKey();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && grid_->handlers.editorKey &&
        grid_->handlers.editorKey(key->keyCombination()))
      return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace korvan
