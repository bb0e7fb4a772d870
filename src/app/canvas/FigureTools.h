#pragma once
// The figure tools of the tools column: the selection tool, a creation tool for each figure kind
// and the pipette, one exclusive button each, and the fill style new figures take. Each tool is a
// row of one table: its role, its button, the kind it draws and its cursors.

#include <QGroupBox>

#include <functional>
#include <vector>

#include "model/Figure.h"

class QButtonGroup;
class QComboBox;
class QCursor;
class QToolButton;

namespace korvan {

struct Tool {
  enum class Role { Select, Create, Pipette };
  Role role = Role::Select;
  QToolButton* button = nullptr;
  FigureKind kind = FigureKind::None;  // what a creation tool draws
  int cursor = 0;                      // its tool cursor (0: the arrow)
  int filledCursor = 0;                // the cursor while new figures are filled (0: none of its own)
};

class FigureTools : public QGroupBox {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void(const Tool& tool)> clicked;  // the user pressed a tool's button
    std::function<void()> fillChanged;             // the user chose another fill style
  };
  explicit FigureTools(Hooks hooks, QWidget* parent = nullptr);

  // The tool whose button is down.
  const Tool& Current() const;
  // The kind the creation tool down draws; FigureKind::None for the selection tool and the pipette.
  FigureKind Kind() const;
  bool Pipette() const { return Current().role == Tool::Role::Pipette; }
  // New figures are filled.
  bool Filled() const;
  // The canvas cursor of the tool down.
  QCursor Cursor() const;
  // The selection tool goes down.
  void SelectNone();
  // The creation tool of kind goes down (the selection tool when kind has no shown tool).
  void SelectFor(FigureKind kind);
  // The fill style shown, set from code: nothing is told; the tool pictures follow it.
  void SetFilled(bool filled);
  // The shape tools show an outline or a filled picture as the fill style says.
  void UpdateGlyphs();

 private:
  Hooks hooks_;
  std::vector<Tool> tools_;  // in the order of the buttons
  QButtonGroup* ToolGroup1 = nullptr;
  QComboBox* FigureStyleComboBox1 = nullptr;
};

}  // namespace korvan
