/*
 * Decides whether the desktop can show HTML help and which local file to give it.
 * HtmlViewerAvailable and DesktopHtmlViewer search the PATH of the given environment, not the
 * process's own. DesktopHtmlViewer's answer fits the mimeDefault argument of HtmlViewerAvailable.
 * HelpFileToOpen writes a forwarding page into folder only when the address has a fragment.
 */
#include "app/HelpViewer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "support/AtomicFile.h"

namespace korvan {
namespace {

QString FindOnPath(const QString& program, const QProcessEnvironment& env) {
  // Empty entries are skipped; when none remain, findExecutable falls back to the process's own
  // PATH.
  const QStringList path = env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  return QStandardPaths::findExecutable(program, path);
}

}  // namespace

bool HtmlViewerAvailable(const QProcessEnvironment& env, const QString& mimeDefault) {
  if (FindOnPath(QStringLiteral("xdg-open"), env).isEmpty()) return false;
  // The desktop names a handler, so no browser is looked for.
  if (!mimeDefault.trimmed().isEmpty()) return true;
  // The browsers the opener tries when the desktop names none.
  QStringList browsers = env.value(QStringLiteral("BROWSER")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  browsers << QStringLiteral("x-www-browser") << QStringLiteral("www-browser") << QStringLiteral("firefox")
           << QStringLiteral("firefox-esr") << QStringLiteral("chromium") << QStringLiteral("google-chrome")
           << QStringLiteral("epiphany") << QStringLiteral("konqueror") << QStringLiteral("falkon");
  for (const QString& b : browsers)
    if (!FindOnPath(b.section(QLatin1Char(' '), 0, 0), env).isEmpty()) return true;
  return false;
}

QString DesktopHtmlViewer(const QProcessEnvironment& env) {
  const QString mime = FindOnPath(QStringLiteral("xdg-mime"), env);
  if (mime.isEmpty()) return QString();
  QProcess query;
  query.setProcessEnvironment(env);
  query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  // Waits at most three seconds; a query that hangs is killed and counts as no answer.
  if (!query.waitForFinished(3000)) {
    query.kill();
    query.waitForFinished(1000);
    return QString();
  }
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

QString HelpFileToOpen(const QUrl& page, const QString& folder) {
  const QString document = page.toLocalFile();
  // Without a fragment, or with an empty one, the document itself is opened.
  if (!page.hasFragment() || page.fragment().isEmpty()) return document;
  // One forwarding page per place, so that two places asked for at once do not overwrite each other.
  const QString anchor = page.fragment();
  QString safe;
  // Non-ASCII characters and punctuation become underscores, so "sec-2.1" gives
  // "korvan-help-sec_2_1.html".
  for (QChar c : anchor) safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
  const QString forward = QDir(folder).filePath(QStringLiteral("korvan-help-") + safe + QStringLiteral(".html"));
  // The whole encoded address, fragment included, escaped for use inside the HTML attributes.
  const QString target = QString::fromLatin1(page.toEncoded()).toHtmlEscaped();
  const QByteArray html = (QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                          "<meta http-equiv=\"refresh\" content=\"0; url=") +
                           target + QStringLiteral("\"></head><body><a href=\"") + target +
                           QStringLiteral("\">Справка</a></body></html>\n"))
                              .toUtf8();
  // A failed write gives "", and the caller then opens the document itself.
  if (!WriteFileAtomically(forward, [&](QIODevice& file) { return file.write(html) == html.size(); })) return QString();
  return forward;
}

}  // namespace korvan
