// The main window's help, about box and web page.

#include <QUrl>

#include "app/KorvanForm.h"
#include "support/Prompter.h"
#include "library/HelpTopics.h"
#include "support/ZDirFile.h"

namespace korvan {

// The about box gets the title, the version text and date joined by " от ", the help file's page
// with an empty topic, and the readme as a local file URL.
void TKorvanForm1::ShowAbout() {
  CurrentPrompter().ShowAbout(doc_.State().Title, doc_.State().VersionText + QStringLiteral(" от ") + doc_.State().VersionDate,
                              HelpPage(Folders.HelpFile, QString()), QUrl::fromLocalFile(Folders.ReadmeFile));
}

// The readme opens through the shell rather than inside the window.
void TKorvanForm1::OpenReadme() { ZDirFile().OpenWithShell(Folders.ReadmeFile); }

void TKorvanForm1::ShowHelp() { ShowHelpTopic(); }

}  // namespace korvan
