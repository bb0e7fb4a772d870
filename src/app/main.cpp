#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <exception>

#include "app/KorvanForm.h"
#include "document/SchemeDocument.h"
#include "support/Prompter.h"
#include "support/UnexpectedError.h"

namespace {

constexpr int kUnexpectedExit = 3;

// Also on stderr: a message box is not seen without a display, and a user's report may carry the log.
void TellUnexpected(const QString& text) {
  std::fprintf(stderr, "Korvan: %s\n", text.toUtf8().constData());
  std::fflush(stderr);
  static bool telling = false;
  if (telling) return;  // thrown again while the box is up: the console has it
  telling = true;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  QMessageBox::critical(nullptr, QStringLiteral("Korvan"), text + QStringLiteral("\n\nПрограмма будет закрыта."));
  telling = false;
}

// Qt's event loop cannot pass exceptions on. A scheme too large for the memory left must not end
// the program with the user's other work in it: that event is told and dropped, and the window
// goes on. Any other exception is told and the program ends, since what threw may have left the
// scheme half changed.
class KorvanApplication final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    return korvan::DeliverGuarded([&] { return QApplication::notify(receiver, event); },
                                  [](bool outOfMemory, const QString& text) {
                                    if (outOfMemory) {
                                      korvan::CurrentPrompter().Warn(QStringLiteral("Korvan"),
                                                                     korvan::kOutOfMemoryText);
                                      return;
                                    }
                                    TellUnexpected(text);
                                    QCoreApplication::exit(kUnexpectedExit);
                                  });
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  KorvanApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvan"));
  // The desktop entry and the theme's icon of an installed editor.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.korvan.Korvan"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.korvan.Korvan")));

  // Standard buttons and dialogs speak Russian like the rest of the window.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  korvan::TKorvanForm1::Environment env;
  env.executableDir = QCoreApplication::applicationDirPath();
  env.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  env.arguments = QCoreApplication::arguments().mid(1);

  // Outside the event loop (building the window, or past notify) an exception is told the same way.
  try {
    korvan::TKorvanForm1 form(env);
    form.FormCreate();
    form.show();
    return QApplication::exec();
  } catch (...) {
    TellUnexpected(korvan::UnexpectedErrorText(std::current_exception()));
    return kUnexpectedExit;
  }
}
