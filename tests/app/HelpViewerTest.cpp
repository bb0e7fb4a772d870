// Handing the help to the desktop: whether anything can show it, the forwarding page that keeps
// the place in the document, and the message when nothing can.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/HelpViewer.h"
#include "app/QtPrompter.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

// An executable file named name in folder.
void Program(const QString& folder, const QString& name) {
  QFile f(QDir(folder).filePath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\nexit 0\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(HelpViewer, SomethingMustBeAbleToShowHtml) {
  const struct {
    const char* what;
    QStringList programs;
    QString browserVariable;
    QString mimeDefault;
    bool available;
  } cases[] = {
      {"nothing at all", {}, {}, {}, false},
      {"a browser but no opener", {"firefox"}, {}, {}, false},
      {"the opener alone", {"xdg-open"}, {}, {}, false},
      {"the desktop names a program", {"xdg-open"}, {}, QStringLiteral("firefox-esr.desktop"), true},
      {"a fallback browser on the path", {"xdg-open", "x-www-browser"}, {}, {}, true},
      {"the BROWSER variable with options", {"xdg-open", "mybrowser"}, QStringLiteral("mybrowser --new-tab"), {}, true},
      {"a BROWSER that is not there", {"xdg-open"}, QStringLiteral("nosuchbrowser"), {}, false},
  };
  for (const auto& c : cases) {
    QTemporaryDir bin;
    for (const QString& p : c.programs) Program(bin.path(), p);
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin.path());
    if (!c.browserVariable.isEmpty()) env.insert(QStringLiteral("BROWSER"), c.browserVariable);
    EXPECT_EQ(HtmlViewerAvailable(env, c.mimeDefault), c.available) << c.what;
  }
}

TEST(HelpViewer, APlaceInTheDocumentIsReachedThroughAForwardingPage) {
  QTemporaryDir docs, temp;
  const QString document = docs.filePath(QStringLiteral("ShemaHelp.html"));
  EXPECT_EQ(HelpFileToOpen(HelpPage(document, QString()), temp.path()), document);
  const QString forward = HelpFileToOpen(HelpPage(document, help::kSettings), temp.path());
  ASSERT_FALSE(forward.isEmpty());
  EXPECT_EQ(QFileInfo(forward).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
  QFile f(forward);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("http-equiv=\"refresh\""))) << html.toStdString();
  EXPECT_TRUE(html.contains(QString::fromLatin1(HelpPage(document, help::kSettings).toEncoded()))) << html.toStdString();
  // A folder that cannot be written to gives no page; the caller opens the document itself.
  EXPECT_TRUE(HelpFileToOpen(HelpPage(document, help::kSettings), document + QStringLiteral("/no/such")).isEmpty());
}

// With nothing on the PATH that can show a page, the user is told so and where the file is.
TEST(HelpViewer, NoViewerIsToldWithThePathOfTheDocument) {
  QTemporaryDir empty;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", empty.path().toLocal8Bit());
  QString text;
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [&text, timer] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        timer->stop();
        timer->deleteLater();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return;
      }
  });
  timer->start();
  QtPrompter prompter;
  prompter.OpenHelp(HelpPage(QStringLiteral("/usr/share/korvan/Korvan/DOC/ShemaHelp.html"), help::kTables));
  qputenv("PATH", path);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Не найдена программа для просмотра справки"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("/usr/share/korvan/Korvan/DOC/ShemaHelp.html"))) << text.toStdString();
}

}  // namespace
}  // namespace korvan
