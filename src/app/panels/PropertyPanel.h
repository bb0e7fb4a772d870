#pragma once
// The property panel of the tools column: pen, brush, text alignment and font, the dimension-lines
// toggle and "Свойства...". Each control sets what new figures are drawn with and, while a figure
// is selected, changes that figure at once, one undo step each, through the document. The figure
// tools sit in the middle of the column and stay the window's.

#include <QWidget>

#include <functional>

#include "document/SchemeDocument.h"
#include "editing/FigureEditing.h"

class QAction;
class QFrame;
class QLabel;
class QComboBox;
class QSpinBox;
class QToolButton;

namespace korvan {

struct CommandStates;

class PropertyPanel : public QWidget {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<bool()> filled;  // the figure tools' fill style is "filled"
  };

  // figureTools is placed between the brush and the text groups.
  PropertyPanel(SchemeDocument& doc, QWidget* figureTools, Hooks hooks, QWidget* parent = nullptr);

  // What the next new figure is drawn with.
  NewFigureStyle& Style() { return style_; }
  // The colour panels show the colours new figures take.
  void ShowStyleColors();
  // The new-figure style takes the pen width and the pen and brush styles from the panel.
  void StyleFromPanel();
  // The controls show figure's attributes; set from code, so no figure changes.
  void LoadFigure(const stFigure& figure);
  // The pen and brush styles back at their first items, without changing any figure.
  void ResetStyles();
  // Enabled states of the pen style, the arrows toggle, "Свойства..." and the text controls.
  void ApplyStates(const CommandStates& states);
  int PenWidth() const;

  void PenColorSpeedButton1Click();
  void BrushColorSpeedButton1Click();
  void PenStyleComboBox1Change();
  void BrushStyleComboBox1Change();
  void PenWidthUpDown1Change();
  void TextLeftSpeedButton1Click();
  void FontSpeedButton1Click();
  void ShowStrelkiCheckBox1Click();
  void PropertiesItem1Click();

  // "Свойства..." of the canvas' menu: the dimension lines of the selected figure.
  QAction* PropertiesItem1 = nullptr;

 private:
  // One undo step that sets attributes of figure index.
  void SetSelectedFigure(int index, const std::function<void(stFigure&)>& set);

  SchemeDocument& doc_;
  Hooks hooks_;
  NewFigureStyle style_;
  QToolButton* PenColorSpeedButton1 = nullptr;
  QFrame* PenColorPanel1 = nullptr;
  QSpinBox* PenWidthUpDown1 = nullptr;
  QLabel* PenStyleLabel1 = nullptr;
  QComboBox* PenStyleComboBox1 = nullptr;
  QToolButton* BrushColorSpeedButton1 = nullptr;
  QFrame* BrushColorPanel1 = nullptr;
  QComboBox* BrushStyleComboBox1 = nullptr;
  QToolButton* TextLeftSpeedButton1 = nullptr;
  QToolButton* TextCenterSpeedButton1 = nullptr;
  QToolButton* TextRightSpeedButton1 = nullptr;
  QToolButton* FontSpeedButton1 = nullptr;
  QToolButton* ShowStrelkiCheckBox1 = nullptr;
};

}  // namespace korvan
