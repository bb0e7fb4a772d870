#pragma once
// The formula grid: a string grid whose cell editor is always shown on the current cell, whose
// every keystroke reaches the window at once, and which paints a name cell red while its name is
// not acceptable. The window owns the rules; the grid only reports what happens to it.

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

namespace korvan {

class FormulaStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  // What the window is told. Rows and columns are the grid's (row 0 is the first formula row).
  struct Handlers {
    std::function<void(int row, int column)> getEditText;  // an editor opens on the cell
    std::function<void(int row, int column, const QString& text)> setEditText;  // every keystroke
    std::function<void()> enterKey;                         // Enter in the grid or its editor
    std::function<void(int row, int column)> selectCell;    // a cell becomes current
    std::function<bool(int row)> nameAcceptable;            // painting asks; must never prompt
    // Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A in the editor; true when taken.
    std::function<bool(const QKeyCombination& key)> editorKey;
    // The editor of a cell is closing with its caret at position (InsertPosition).
    std::function<void(int row, int column, int position)> editorClosing;
  };

  explicit FormulaStringGrid(QWidget* parent = nullptr);

  Handlers handlers;

  // The in-place editor of the current cell while it is shown, else null.
  QLineEdit* InplaceEditor() const { return editor_.data(); }
  bool EditorShown() const { return editor_ != nullptr; }
  void ShowEditor();
  void HideEditor();
  // Where text goes into the editor: the caret (selection start, from 0), or -1 (at the end)
  // without an editor or while its whole text is selected, as when it has just opened.
  int InsertPosition() const;
  // The editor's caret (selection start, from 0) and selection length; 0 without an editor.
  int SelStart() const;
  int SelLength() const;
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void SelectAllText();

  // Column 1 takes the width the other columns leave in width, less 25 for the frame and scroll bar.
  void FitFormulaColumn(int width);

  // The text of a cell, "" for a cell never written; and writing it only when it differs.
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class FormulaGridDelegate;
  QPointer<QLineEdit> editor_;
  QPersistentModelIndex editorCell_;
  bool inSelect_ = false;
  bool hiding_ = false;  // the focus the closing editor hands back must not reopen it
};

class FormulaGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit FormulaGridDelegate(FormulaStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  FormulaStringGrid* grid_;
};

}  // namespace korvan
