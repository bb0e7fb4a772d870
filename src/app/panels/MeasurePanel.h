#pragma once
// The measure row: the selected figure's name, length and height typed in, its area and perimeter
// shown; the context menu of the length and height edits; and the two commands that send a formula
// or a value to the estimate program. It owns its widgets and changes the open scheme through the
// document.

#include <QWidget>

#include <functional>

#include "document/SchemeDocument.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace korvan {

class MeasurePanel : public QWidget {
  Q_OBJECT

 public:
  // What the panel asks of the window around it.
  struct Hooks {
    std::function<void()> typed;       // a key of the length or height edit was released
    std::function<int()> currentRow;   // the formula grid's current row
    std::function<bool()> save;        // the open scheme saved; false when that failed
    std::function<void()> sent;        // the estimate program has its answer
    std::function<bool()> acceptTyped; // names still being typed accepted; false when one was refused
  };

  MeasurePanel(SchemeDocument& doc, Hooks hooks, QWidget* parent = nullptr);
  ~MeasurePanel() override;
  // The window is going: the edits still get focus events while the widgets are torn down, and
  // those must reach nothing.
  void Detach();

  // The panel shows figure's length, height, name, area and perimeter; without one it is empty.
  void ShowFigureMeasures(const stFigure& figure);
  void ClearFigureMeasures();
  // Area and perimeter of figure, each after a blank.
  void ShowAreaAndPerimeter(const stFigure& figure);
  // The edits and their captions are usable while a figure is selected; the panel is emptied
  // when none is.
  void SetFigureSelected(bool selected);
  // A key released in the length or height edit is being handled: repaints leave the edits as typed.
  bool Typing() const { return typing_; }

  // The handlers of the edits, the edits' menu and the send commands.
  void WFigureEdit1Change();
  void HFigureEdit1Change();
  void WFigureEdit1Enter();
  void WFigureEdit1KeyUp();
  void NameFiguraEdit1KeyDown(int key);
  void EditPopupMenu1Popup();
  void TextUndoItem1Click();
  void TextCopyItem1Click();
  void TextPasteItem1Click();
  void TextCutItem1Click();
  void TextDeleteItem1Click();
  void TextSelectAllItem1Click();
  void SendToSmeta(int column);
  // A figure name typed into the name edit and not yet accepted is given to the figure it was
  // typed for, as Enter gives it; false when it was refused (the reason has been shown).
  bool CommitTypedName();

  // The send commands, for the formula grid's menu to carry.
  QAction* AddFormulaInSmetaItem1 = nullptr;
  QAction* AddValueInSmetatem1 = nullptr;
  QMenu* EditPopupMenu1 = nullptr;

 private:
  // The focused edit of the panel, the one EditPopupMenu1's items act on.
  QLineEdit* ActiveMeasureEdit() const;
  // A measure typed into the selected figure, part of the step taken when its edit was entered.
  void SetMeasure(bool width, const QString& text);
  // Figure index renamed to text (trimmed) in one undo step, the edit red when refused.
  bool RenameFigureTo(int index, const QString& text);

  SchemeDocument& doc_;
  Hooks hooks_;
  bool typing_ = false;
  bool nameTyped_ = false;       // the name edit holds text the user typed, not yet accepted
  QString nameFigureGuid_;       // the figure whose name the name edit shows
  bool measureStepPending_ = false;  // the length or height edit was entered; no step for it yet
  // Watches the three edits' keys and focus.
  QObject* editHook_ = nullptr;
  QLabel* WFigureLabel1 = nullptr;
  QLineEdit* WFigureEdit1 = nullptr;
  QLabel* HFigureLabel1 = nullptr;
  QLineEdit* HFigureEdit1 = nullptr;
  QLabel* NameFiguraLabel = nullptr;
  QLineEdit* NameFiguraEdit1 = nullptr;
  QLabel* AreaLabel1 = nullptr;
  QLabel* AreaFigurePanel1 = nullptr;
  QLabel* PerimetrLabel1 = nullptr;
  QLabel* PerimetrFigurePanel1 = nullptr;
  QToolButton* AddFormulaInSmetaSpeedButton1 = nullptr;
  QToolButton* AddValueInSmetaSpeedButton1 = nullptr;
  QAction* TextUndoItem1 = nullptr;
  QAction* TextCopyItem1 = nullptr;
  QAction* TextPasteItem1 = nullptr;
  QAction* TextCutItem1 = nullptr;
  QAction* TextDeleteItem1 = nullptr;
  QAction* TextSelectAllItem1 = nullptr;
};

}  // namespace korvan
