#include "support/UnexpectedError.h"

namespace korvan {

QString UnexpectedErrorText(const std::exception_ptr& error) {
  QString text = QStringLiteral("Непредвиденная ошибка");
  if (!error) return text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const QString what = QString::fromUtf8(e.what()).trimmed();
    if (!what.isEmpty()) text += QStringLiteral(": ") + what;
  } catch (...) {
    // Anything else thrown carries no text to show.
  }
  return text;
}

}  // namespace korvan
