/*
 * Keeps the help document's path and message caption in one shared place, filled at start-up. A
 * page URL is built for an anchor in that document, and the page is opened through the prompter
 * once the file is found.
 */
#include "library/HelpTopics.h"

#include <QFileInfo>

#include "support/Prompter.h"

namespace korvan {
namespace {

struct HelpLocation {
  QString path;
  QString caption;
};

HelpLocation& Location() {
  // The function-local static gives SetHelpFile, HelpFile and ShowHelpTopic one shared location,
  // which stays empty until set.
  static HelpLocation location;
  return location;
}

}  // namespace

void SetHelpFile(const QString& path, const QString& caption) { Location() = {path, caption}; }

const QString& HelpFile() { return Location().path; }

QUrl HelpPage(const QString& path, const QString& anchor) {
  QUrl page = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  if (!anchor.isEmpty()) page.setFragment(anchor);
  return page;
}

bool ShowHelpTopic(const QString& anchor) {
  const HelpLocation& help = Location();
  // An unset path, or one naming a directory, is told as a missing file.
  if (help.path.isEmpty() || !QFileInfo(help.path).isFile()) {
    CurrentPrompter().Warn(help.caption, QStringLiteral("Файл не найден: ") + help.path);
    return false;
  }
  CurrentPrompter().OpenHelp(HelpPage(help.path, anchor));
  return true;
}

}  // namespace korvan
