// The help document against the window it describes: every key the window answers is in the one
// table of keys, and every place the dialogs open exists.

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "common/WindowFixture.h"
#include "library/HelpTopics.h"

namespace korvan::test {
namespace {

QString HelpText() {
  QFile f(QStringLiteral(KORVAN_HELP_SOURCE));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << KORVAN_HELP_SOURCE;
  return QString::fromUtf8(f.readAll());
}

// The keys written in the table under id="keys", each <kbd> as written.
QSet<QString> KeysInTheTable(const QString& html) {
  const qsizetype start = html.indexOf(QStringLiteral("id=\"keys\""));
  const qsizetype tableEnd = html.indexOf(QStringLiteral("</table>"), start);
  EXPECT_GE(start, 0);
  EXPECT_GT(tableEnd, start);
  const QString table = html.mid(start, tableEnd - start);
  QSet<QString> keys;
  static const QRegularExpression kbd(QStringLiteral("<kbd>([^<]*)</kbd>"));
  for (auto it = kbd.globalMatch(table); it.hasNext();) keys.insert(it.next().captured(1));
  return keys;
}

// A sequence as the help writes it: Qt's portable text with the plus and minus keys named.
QString AsWritten(const QKeySequence& key) {
  QString text = key.toString(QKeySequence::PortableText);
  if (text.endsWith(QStringLiteral("++"))) text = text.chopped(1) + QStringLiteral("плюс");
  if (text.endsWith(QStringLiteral("+-"))) text = text.chopped(1) + QStringLiteral("минус");
  return text;
}

class HelpDocument : public WindowTest {};

TEST_F(HelpDocument, EveryShortcutOfTheWindowIsInTheTableOfKeys) {
  Start();
  const QSet<QString> table = KeysInTheTable(HelpText());
  int seen = 0;
  for (const QAction* action : form_->findChildren<QAction*>())
    for (const QKeySequence& key : action->shortcuts()) {
      ++seen;
      EXPECT_TRUE(table.contains(AsWritten(key)))
          << AsWritten(key).toStdString() << " (" << action->objectName().toStdString() << ") is not in the table";
    }
  EXPECT_GT(seen, 10);  // the window's commands were found at all
}

// The keys that act without a command of their own are in the table too.
TEST_F(HelpDocument, TheCanvasAndTableKeysAreInTheTableOfKeys) {
  const QSet<QString> table = KeysInTheTable(HelpText());
  for (const char* key : {"Del", "Shift", "Tab", "Shift+Tab", "Enter", "Esc", "Ctrl"})
    EXPECT_TRUE(table.contains(QString::fromLatin1(key))) << key;
}

TEST_F(HelpDocument, EveryPlaceTheDialogsOpenExists) {
  const QString html = HelpText();
  for (const QString& anchor : {help::kSchemes, help::kSettings, help::kDimensions, help::kTables, help::kKeys})
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"") + anchor + QLatin1Char('"'))) << anchor.toStdString();
}

}  // namespace
}  // namespace korvan::test
