// The running editor's message boxes, shown offscreen and answered as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "app/QtPrompter.h"

namespace korvan {
namespace {

// Runs act on the first message box that opens, once it is shown.
void WhenABoxOpens(const std::function<void(QMessageBox&)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        timer->stop();
        timer->deleteLater();
        act(*box);
        return;
      }
  });
  timer->start();
}

// A yes/no question offers exactly those two buttons; Esc and No answer no.
TEST(QtPrompter, AYesNoQuestionHasYesAndNoOnly) {
  QtPrompter prompter;
  const struct {
    const char* what;
    std::function<void(QMessageBox&)> answer;
    bool expected;
  } cases[] = {
      {"yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, true},
      {"no", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, false},
      {"esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    QMessageBox::StandardButtons buttons;
    QString text;
    WhenABoxOpens([&](QMessageBox& box) {
      buttons = box.standardButtons();
      text = box.text();
      c.answer(box);
    });
    EXPECT_EQ(prompter.Confirm(QStringLiteral("Korvan"), QStringLiteral("Удалить формулу?")), c.expected) << c.what;
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No) << c.what;
    EXPECT_EQ(text, QStringLiteral("Удалить формулу?"));
  }
  // The three-way question keeps its Cancel.
  QMessageBox::StandardButtons buttons;
  WhenABoxOpens([&](QMessageBox& box) {
    buttons = box.standardButtons();
    box.button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(prompter.Ask(QStringLiteral("Korvan"), QStringLiteral("Сохранить схему?")), Answer::Cancel);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// A question asked before the window is on the screen (at start-up) stands on its own: some window
// managers never map a box that belongs to a window not yet shown, and the start-up would wait on it.
TEST(QtPrompter, ABoxBelongsToItsWindowOnlyOnceTheWindowIsShown) {
  QWidget window;
  QtPrompter prompter(&window);
  QWidget* parent = &window;
  const auto ask = [&] {
    WhenABoxOpens([&](QMessageBox& box) {
      parent = box.parentWidget();
      box.button(QMessageBox::No)->click();
    });
    prompter.Confirm(QStringLiteral("Korvan"), QStringLiteral("Восстановить несохранённые изменения схемы «А»?"));
  };
  ask();
  EXPECT_EQ(parent, nullptr);
  window.show();
  ask();
  EXPECT_EQ(parent, &window);
}

}  // namespace
}  // namespace korvan
