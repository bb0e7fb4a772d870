#pragma once
// Text from files (names, scheme texts, messages quoting them) written to a terminal: a control
// character could be the start of an escape sequence that moves the cursor, rewrites the screen or
// answers back, so every one is written as \xNN instead. Line breaks that belong to a message
// itself are kept when asked for.

#include <QString>
#include <QStringView>

namespace korvan {

QString TerminalSafe(QStringView text, bool keepLineBreaks = false);

}  // namespace korvan
