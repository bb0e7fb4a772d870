#pragma once
// Handing the help document to the desktop. A browser started by the desktop's opener gets a file
// name, not an address: the place in the document would be lost, so a page of a few bytes that
// forwards to the place is opened instead.

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

namespace korvan {

// Some program can show an HTML page: the desktop's opener is installed and either the desktop
// names a program for HTML pages or one of the browsers the opener falls back on is found on the
// PATH of env. mimeDefault is what the desktop names for "text/html" ("" when nothing).
bool HtmlViewerAvailable(const QProcessEnvironment& env, const QString& mimeDefault);

// What the desktop names for "text/html", asked of xdg-mime; "" when nothing or no answer.
QString DesktopHtmlViewer(const QProcessEnvironment& env);

// The local file to open for page: the document itself without a fragment, else a forwarding page
// written into folder ("" when it cannot be written; the caller then opens the document).
QString HelpFileToOpen(const QUrl& page, const QString& folder);

}  // namespace korvan
