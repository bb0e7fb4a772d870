// The main window's help, about box and web page.

#include <QUrl>

#include "app/KorvanForm.h"
#include "support/Prompter.h"
#include "support/ZDirFile.h"

namespace korvan {

void TKorvanForm1::ShowAbout() {
  CurrentPrompter().ShowAbout(doc_.State().Title, doc_.State().VersionText + QStringLiteral(" от ") + doc_.State().VersionDate,
                              doc_.State().WebAddress);
}

void TKorvanForm1::OpenWebPage() { CurrentPrompter().OpenExternal(QUrl(doc_.State().WebAddress)); }

void TKorvanForm1::ShowHelp() { ZDirFile().OpenWithShell(Folders.HelpFile); }

}  // namespace korvan
