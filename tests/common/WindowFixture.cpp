/*
 * Implements the window fixtures: SetUp points the window environment at fresh temporary folders,
 * WriteSchemeFile saves a scheme there, and Start or Open builds the main window on it, shows it
 * and finds its canvas. Mouse synthesises canvas events and remembers the held button in pressed_,
 * so that later moves carry it; Drag, Click and the others are fixed sequences of Mouse calls.
 * Select and EditFigures change the open document directly, and AddRemoveUndoRedo chains drawing,
 * clipboard, deletion, moving and undo/redo steps, checking the figure count after each. Start, or
 * Open after a scheme is written, must run before any helper that uses form_ or canvas_.
 */
#include "common/WindowFixture.h"

#include <QMouseEvent>
#include <QTest>

namespace korvan::test {

// Figure i gets Guid digits i padded to 12 places, the name numbered i + 1 and a box from x 10 +
// 30i to 30 + 30i, y 10 to 40; figure index 1 spans x 40 to 60.
std::vector<stFigure> Rectangles(int n) {
  std::vector<stFigure> figures;
  for (int i = 0; i < n; ++i) {
    stFigure f;
    f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
    f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
    f.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
    f.X0 = 10 + i * 30;
    f.Y0 = 10;
    f.X1 = 30 + i * 30;
    f.Y1 = 40;
    figures.push_back(f);
  }
  return figures;
}

void WriteSchemeFile(const QString& path, const std::vector<stFigure>& figures, const FormulaGrid& rows) {
  stScena scene;
  scene.Figures = figures;
  EditorState state;
  state.ImageWidth = 640;
  state.ImageHeight = 480;
  // A failed assertion here ends only this function; callers that go on must check
  // HasFatalFailure, as Start does.
  ASSERT_TRUE(SaveShemaFile(path, scene, rows, state));
}

void FormTest::SetUp() {
  ASSERT_TRUE(exe_.isValid());
  ASSERT_TRUE(schemes_.isValid());
  // The executable and user-data folders are both temporary, so the window touches no real
  // installation; folder_ keeps a trailing slash so names can be appended.
  env_.executableDir = exe_.path();
  env_.userDataDir = user_.path();
  folder_ = schemes_.path() + QLatin1Char('/');
}

void WindowTest::WriteScheme(const QString& name, const std::vector<stFigure>& figures, const FormulaGrid& rows) {
  WriteSchemeFile(folder_ + name, figures, rows);
}

void WindowTest::Start(const std::vector<stFigure>& figures, const FormulaGrid& rows, const QString& exchange) {
  // Works on a copy, so the caller's figures stay unnamed; names follow list position, so an
  // unnamed figure at index 2 becomes "Фигура_3".
  std::vector<stFigure> named = figures;
  if (nameUnnamedFigures_)
    for (std::size_t i = 0; i < named.size(); ++i)
      if (named[i].Name.isEmpty()) named[i].Name = QStringLiteral("Фигура_%1").arg(i + 1);
  WriteScheme(QStringLiteral("Схема.kvn"), named, rows);
  // Stops here so the window is never opened on a scheme that was not written.
  if (HasFatalFailure()) return;
  Open(exchange);
}

void WindowTest::Open(const QString& exchange) {
  // The single command-line argument is the scheme folder, a '?', then the exchange file name,
  // which is empty when none is given.
  env_.arguments = {folder_ + QLatin1Char('?') + exchange};
  form_ = std::make_unique<TKorvanForm1>(env_);
  // FormCreate runs before the window is shown; waiting until the window is active lets focus and
  // key events reach it.
  form_->FormCreate();
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  canvas_ = form_->findChild<QWidget*>(QStringLiteral("PaintBox1"));
  ASSERT_NE(canvas_, nullptr);
}

void WindowTest::Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  const QPointF local(x, y);
  // A press or double-click press holds its button, a release holds none, and a move reports no
  // button of its own but carries pressed_, the button held since the last press: in Press, Move,
  // Release the move has LeftButton held.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, local, canvas_->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                type == QEvent::MouseMove ? pressed_ : held, mods);
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) pressed_ = button;
  if (type == QEvent::MouseButtonRelease) pressed_ = Qt::NoButton;
  // sendEvent delivers synchronously, so the canvas has handled the event by the time Mouse
  // returns.
  QApplication::sendEvent(canvas_, &e);
}

void WindowTest::Drag(int x0, int y0, int x1, int y1) {
  Press(x0, y0);
  Move(x1, y1);
  Release(x1, y1);
}

void WindowTest::AddRemoveUndoRedo(double zoom, const std::function<void(const char*)>& check) {
  // Maps scene coordinates to canvas pixels, truncating: at zoom 1.5, 150 becomes 225.
  const auto at = [zoom](int scene) { return static_cast<int>(scene * zoom); };
  // Every expected count is relative to the walls already in the scheme.
  const std::size_t walls = Figures().size();
  // An ASSERT inside step returns from step alone, which skips check for that step but not the
  // steps after it.
  const auto step = [&](const char* what, std::size_t figures, const std::function<void()>& run) {
    run();
    ASSERT_EQ(Figures().size(), figures) << what;
    check(what);
  };
  step("drawn", walls + 1, [&] {
    Tool("RectSpeedButton1");
    Drag(at(150), at(60), at(260), at(150));
  });
  step("pasted", walls + 2, [&] {
    form_->CopyFigureItem1Click();
    form_->PasteFigureItem1Click();
  });
  step("deleted", walls + 1, [&] {
    // Index 4 is the wall lying under (230, 100), which the header requires of the scheme.
    Select(4);
    form_->DeleteFigureItem1Click();
  });
  step("deletion undone", walls + 2, [&] { form_->UndoSpeedButton1Click(); });
  step("deletion redone", walls + 1, [&] { form_->RedoSpeedButton1Click(); });
  step("deletion undone again", walls + 2, [&] { form_->UndoSpeedButton1Click(); });
  step("paste undone", walls + 1, [&] { form_->UndoSpeedButton1Click(); });
  step("drawing undone", walls, [&] { form_->UndoSpeedButton1Click(); });
  step("drawing redone", walls + 1, [&] { form_->RedoSpeedButton1Click(); });
  step("paste redone", walls + 2, [&] { form_->RedoSpeedButton1Click(); });
  // Figure 4's X0 before the move; the drag below moves it 20 scene units right, so X0 must grow
  // by exactly 20.
  const int x0 = Figures()[4].X0;
  step("moved", walls + 2, [&] {
    Tool("NoneSpeedButton1");
    Select(4);
    Drag(at(230), at(100), at(250), at(125));
  });
  EXPECT_EQ(Figures()[4].X0, x0 + 20) << "the press took figure 4";
  step("move undone", walls + 2, [&] { form_->UndoSpeedButton1Click(); });
  step("move redone", walls + 2, [&] { form_->RedoSpeedButton1Click(); });
}

void WindowTest::DragThroughMiddle(int x0, int y0, int x1, int y1) {
  Press(x0, y0);
  // The halfway point uses integer division: from x 10 to 25 it is 17.
  Move((x0 + x1) / 2, (y0 + y1) / 2);
  Move(x1, y1);
  Release(x1, y1);
}

void WindowTest::Click(int x, int y, Qt::KeyboardModifiers mods) {
  Press(x, y, Qt::LeftButton, mods);
  Release(x, y, Qt::LeftButton, mods);
}

void WindowTest::DoubleClick(int x, int y, Qt::KeyboardModifiers mods) {
  // The move first puts the pointer on the spot, as a real double click would.
  Move(x, y, mods);
  Click(x, y, mods);
  Mouse(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, mods);
  Release(x, y, Qt::LeftButton, mods);
}

void WindowTest::Tool(const char* name) {
  auto* b = form_->findChild<QToolButton*>(QString::fromLatin1(name));
  ASSERT_NE(b, nullptr) << name;
  // Code can click a hidden button, so visibility is checked to match what a user could actually
  // press.
  ASSERT_FALSE(b->isHidden()) << name;
  b->click();
}

QAction* WindowTest::Action(const char* name) const {
  QAction* a = form_->findChild<QAction*>(QString::fromLatin1(name));
  // A non-fatal check, because a value is returned; a missing action reaches the caller as
  // nullptr.
  EXPECT_NE(a, nullptr) << name;
  return a;
}

void WindowTest::EditFigures(const std::function<void(std::vector<stFigure>&)>& edit) {
  // SchemeChange::None applies the edit to the document's scene as it stands; the rows are left
  // alone.
  form_->Document().Change(SchemeChange::None, [&](stScena& scene, FormulaGrid&) { edit(scene.Figures); });
}

void WindowTest::Select(int index) { Mark(index, false); }

void WindowTest::SelectWithProperties(int index) { Mark(index, true); }

void WindowTest::Mark(int index, bool loadProperties) {
  // Deselecting first makes index the only selected figure; index must lie within Figures().
  form_->DeselectAll();
  EditFigures([index](std::vector<stFigure>& figures) { figures[static_cast<std::size_t>(index)].Selected = true; });
  // The repaint and the command-state update come after the selection, so the marks and the
  // enabled commands reflect it.
  form_->RedrawScene(1);
  if (loadProperties) form_->ShowFigureProperties(index);
  form_->UpdateCommandStates();
}

void WindowTest::Type(QWidget* w, const QString& text) {
  // Each character is sent as event text with Key_unknown, so characters of any script reach the
  // widget without a key code.
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
}

void WindowTest::Keys(const QString& text) { Type(QApplication::focusWidget(), text); }

void WindowTest::TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus(Qt::MouseFocusReason);
  // Selecting everything first makes the typed text replace the edit's contents instead of adding
  // to them.
  edit->selectAll();
  Type(edit, text);
}

void WindowTest::Key(int key, Qt::KeyboardModifiers mods) {
  // With nothing focused, the key goes to the window itself.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

}  // namespace korvan::test
