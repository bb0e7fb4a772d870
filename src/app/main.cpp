#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include <new>

#include "app/KorvanForm.h"
#include "document/SchemeDocument.h"
#include "support/Prompter.h"

namespace {

// A scheme too large for the memory left must not end the program with the user's other work in
// it: an event whose handling ran out of memory is told and dropped, and the window goes on.
class KorvanApplication final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      korvan::CurrentPrompter().Warn(QStringLiteral("Korvan"), korvan::kOutOfMemoryText);
      return false;
    }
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

  korvan::TKorvanForm1 form(env);
  form.FormCreate();
  form.show();
  return QApplication::exec();
}
