/*
 * Copies text, replacing each C0 control, DEL and C1 control with \xNN. Tabs and carriage returns
 * are escaped too; only \n can be kept.
 */
#include "support/TerminalText.h"

namespace korvan {

QString TerminalSafe(QStringView text, bool keepLineBreaks) {
  const auto control = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (!control(c) || (keepLineBreaks && c == u'\n')) {
      out.append(ch);
      continue;
    }
    // Two lowercase hex digits, so ESC (0x1B) is written as \x1b.
    out.append(QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0')));
  }
  return out;
}

}  // namespace korvan
