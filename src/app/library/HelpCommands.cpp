// The main window's help, about box and web page.

#include <QUrl>

#include "app/KorvanForm.h"
#include "support/Prompter.h"
#include "support/ZDirFile.h"

namespace korvan {

void TKorvanForm1::ShowAbout() {
  CurrentPrompter().ShowAbout(State.Title, State.VersionText + QStringLiteral(" от ") + State.VersionDate,
                              State.WebAddress);
}

void TKorvanForm1::OpenWebPage() { CurrentPrompter().OpenExternal(QUrl(State.WebAddress)); }

void TKorvanForm1::ShowHelp() { ZDirFile().OpenWithShell(Folders.HelpFile); }

}  // namespace korvan
