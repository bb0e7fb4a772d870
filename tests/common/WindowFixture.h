#pragma once
// The main window built over temporary folders with every dialog scripted, and the mouse, key and
// lookup helpers the window tests drive it with.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/KorvanForm.h"
#include "common/ScriptedPrompter.h"
#include "model/Figure.h"
#include "model/SchemeFile.h"

namespace korvan::test {

// n rectangles "Фигура_1", "Фигура_2"… of 20 x 30 side by side from (10, 10), 30 apart.
std::vector<stFigure> Rectangles(int n);
// Writes path with figures and rows on a 640 x 480 image.
void WriteSchemeFile(const QString& path, const std::vector<stFigure>& figures, const FormulaGrid& rows = {});

// Temporary executable, user-data and scheme folders, the window's environment over them and a
// scripted prompter in place of every dialog. Tests that build the window themselves start here.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;

  QTemporaryDir exe_, user_, schemes_;
  QString folder_;  // the scheme folder, with its trailing slash
  TKorvanForm1::Environment env_;
  ScriptedPrompter prompter_;
  ScopedPrompter scope_{&prompter_};
};

// The window shown and active over one scheme, driven with real events.
class WindowTest : public FormTest {
 protected:
  // Writes name into the scheme folder with figures and rows on a 640 x 480 image.
  void WriteScheme(const QString& name, const std::vector<stFigure>& figures, const FormulaGrid& rows = {});
  // Opens the window on "Схема.kvn" holding figures and rows; exchange, when given, is the
  // estimate program's file named on the command line.
  void Start(const std::vector<stFigure>& figures = {}, const FormulaGrid& rows = {}, const QString& exchange = {});
  // Opens the window on the scheme folder as it is, shown and active, and finds its canvas.
  void Open(const QString& exchange = {});

  // A mouse event on the canvas; a move carries the button still held from the last press.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, x, y, b, m);
  }
  void Move(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, m); }
  void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonRelease, x, y, b, m);
  }
  // Press, one move to the end, release.
  void Drag(int x0, int y0, int x1, int y1);
  // Press, a move halfway, a move to the end, release.
  void DragThroughMiddle(int x0, int y0, int x1, int y1);
  void Click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // A double click as Qt delivers it: a move there, press, release, double-click press, release.
  void DoubleClick(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier);

  // Clicks the tool button name, which must exist and be shown.
  void Tool(const char* name);
  QAction* Action(const char* name) const;
  template <typename T = QWidget>
  T* Child(const char* name) const {
    T* c = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  // Selects figure index alone, marked by a repaint, as the command states see it.
  void Select(int index);
  // The same, with the property panel loaded from the figure as a click on it does.
  void SelectWithProperties(int index);

  // Keys as the keyboard sends them, one character at a time, in any script.
  static void Type(QWidget* w, const QString& text);
  // Typed to whatever has the focus.
  void Keys(const QString& text);
  // The user clicks into the edit, selects its text and types text.
  void TypeInto(QLineEdit* edit, const QString& text);
  // One key to whatever has the focus, else to the window.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);

  // On twelve overlapping walls at least (figure 4 lying under (230, 100) and the parent of figure
  // 9), through the canvas at zoom: a rectangle drawn over several of them, copied and pasted,
  // figure 4 deleted; that undone, redone and undone, the paste and the drawing undone and redone;
  // figure 4 moved, that undone and redone. check(what) runs after each.
  void AddRemoveUndoRedo(double zoom, const std::function<void(const char*)>& check);

  const std::vector<stFigure>& Figures() const { return form_->Document().Figures(); }
  // Changes the open scheme's figures behind the user's back (no undo step), as a test's setting up.
  void EditFigures(const std::function<void(std::vector<stFigure>&)>& edit);

  // Start gives unnamed figures the names "Фигура_N" (N from 1 in list order) before writing.
  bool nameUnnamedFigures_ = false;
  std::unique_ptr<TKorvanForm1> form_;
  QWidget* canvas_ = nullptr;
  Qt::MouseButton pressed_ = Qt::NoButton;

 private:
  void Mark(int index, bool loadProperties);
};

}  // namespace korvan::test
