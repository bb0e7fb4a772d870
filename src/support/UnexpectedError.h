#pragma once
// Exceptions nothing else caught, told to the user. Qt's event loop cannot pass an exception on:
// one that escapes an event handler would end the program without a word.

#include <QString>

#include <exception>
#include <new>

namespace korvan {

// "Непредвиденная ошибка: " and the exception's own text (UTF-8), or "Непредвиденная ошибка" alone
// for an exception without one.
QString UnexpectedErrorText(const std::exception_ptr& error);

// Returns what deliver (an event's delivery) returns. An exception escaping it is caught and
// handed to failed(outOfMemory, text), and false is returned: for std::bad_alloc outOfMemory is
// true and text empty (there may be no memory to build one), otherwise text is
// UnexpectedErrorText of the exception.
template <typename Deliver, typename Failed>
bool DeliverGuarded(Deliver&& deliver, Failed&& failed) {
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    failed(true, QString());
  } catch (...) {
    failed(false, UnexpectedErrorText(std::current_exception()));
  }
  return false;
}

}  // namespace korvan
