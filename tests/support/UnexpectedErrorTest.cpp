// Exceptions that escape an event handler: caught where the event is delivered and told in
// Russian with the exception's own text.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "common/QtPrinters.h"
#include "support/UnexpectedError.h"

namespace korvan {
namespace {

// Derives from no std::exception, so its failure text can only be the bare phrase.
struct NotAStdException {};

// Captures whatever thrower throws as an exception_ptr; if it returns normally the result is null,
// as in the "nothing" row.
std::exception_ptr Thrown(const std::function<void()>& thrower) {
  try {
    thrower();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// Only a std::exception whose what() is not blank adds ": " and its text; a blank what(), an int,
// another type and a null pointer all give the bare phrase.
TEST(UnexpectedError, TheTextNamesTheExceptionWhereItHasAText) {
  const struct {
    const char* what;
    std::exception_ptr error;
    QString text;
  } cases[] = {
      {"runtime_error", Thrown([] { throw std::runtime_error("boom"); }),
       QStringLiteral("Непредвиденная ошибка: boom")},
      {"Russian what()", Thrown([] { throw std::logic_error("нет строки 5"); }),
       QStringLiteral("Непредвиденная ошибка: нет строки 5")},
      {"blank what()", Thrown([] { throw std::runtime_error("  "); }), QStringLiteral("Непредвиденная ошибка")},
      {"an int", Thrown([] { throw 42; }), QStringLiteral("Непредвиденная ошибка")},
      {"no std::exception", Thrown([] { throw NotAStdException{}; }), QStringLiteral("Непредвиденная ошибка")},
      {"nothing", std::exception_ptr(), QStringLiteral("Непредвиденная ошибка")},
  };
  for (const auto& c : cases) EXPECT_EQ(UnexpectedErrorText(c.error), c.text) << c.what;
}

// An object whose handler of user events throws what it is told to.
class Thrower : public QObject {
 public:
  std::function<void()> toThrow;
  // Counts User events that reached the handler, so each row can confirm the handler ran before
  // anything was thrown.
  int handled = 0;

 protected:
  bool event(QEvent* e) override {
    // Every other event type goes to the base class, so the object still behaves as a plain
    // QObject.
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    if (toThrow) toThrow();
    return true;
  }
};

// Delivery counts as done only when nothing escapes. The failure callback gets the out-of-memory
// flag and a text: bad_alloc comes with true and an empty text, and anything else with false and
// the text UnexpectedErrorText gives.
TEST(UnexpectedError, AnExceptionFromAnEventHandlerReachesTheHandlerOfFailures) {
  const struct {
    const char* what;
    std::function<void()> toThrow;
    bool delivered;
    std::vector<std::pair<bool, QString>> failures;
  } cases[] = {
      {"no exception", nullptr, true, {}},
      {"std::exception",
       [] { throw std::runtime_error("обработчик упал"); },
       false,
       {{false, QStringLiteral("Непредвиденная ошибка: обработчик упал")}}},
      {"something else", [] { throw 7; }, false, {{false, QStringLiteral("Непредвиденная ошибка")}}},
      {"out of memory", [] { throw std::bad_alloc(); }, false, {{true, QString()}}},
  };
  for (const auto& c : cases) {
    // A fresh receiver and event for each row, so the handled count starts at zero.
    Thrower receiver;
    receiver.toThrow = c.toThrow;
    QEvent event(QEvent::User);
    std::vector<std::pair<bool, QString>> failures;
    // Delivered the way the application's notify delivers every event.
    const bool delivered =
        DeliverGuarded([&] { return QCoreApplication::instance()->notify(&receiver, &event); },
                       [&](bool outOfMemory, const QString& text) { failures.emplace_back(outOfMemory, text); });
    // The handler runs once in every row, including those whose exception stopped the delivery.
    EXPECT_EQ(receiver.handled, 1) << c.what;
    EXPECT_EQ(delivered, c.delivered) << c.what;
    EXPECT_EQ(failures, c.failures) << c.what;
  }
}

}  // namespace
}  // namespace korvan
