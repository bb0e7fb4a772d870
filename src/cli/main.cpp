// korvan-cli: the editor's core without a window, for batch work and for black-box tests.

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

#include "cli/CliCommands.h"
#include "support/SystemErrors.h"
#include "support/TerminalText.h"

namespace {

// A report cut short by a full disk or a reader that went away must not pass for a whole one: the
// output is flushed and checked, and a failure turns a success into an error.
int Finish(QTextStream& out, QTextStream& err, int rc) {
  errno = 0;
  out.flush();
  int error = errno;
  const bool written = out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return rc;
  if (error == 0) error = errno != 0 ? errno : EIO;
  err << "korvan-cli: вывод записан не полностью: " << korvan::SystemErrorText(error) << '\n';
  err.flush();
  return rc == korvan::cli::kExitOk ? korvan::cli::kExitFailure : rc;
}

void PrintHelp(QTextStream& out) {
  out << "Usage: korvan-cli <command> [arguments]\n\nCommands:\n";
  for (const auto& c : korvan::cli::Commands()) {
    const QString line = QStringLiteral("  %1 %2").arg(QLatin1String(c.name), QLatin1String(c.usage));
    out << line.leftJustified(40) << ' ' << c.summary << '\n';
  }
  out << "\n  --help" << QString(34, QLatin1Char(' ')) << "show this help\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  // Painting needs fonts, which need a GUI application; a console tool must not need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's and its image libraries' own diagnostics ("libpng error: Write Error") are English and
  // repeat what the tool tells in its own words; QT_LOGGING_RULES brings them back for a developer.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\n*.critical=false"));
  QGuiApplication app(argc, argv);
  // A closed pipe is reported as a failed write (EPIPE), not a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  QTextStream out(stdout);
  QTextStream err(stderr);
  korvan::cli::Streams io{out, err};

  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    PrintHelp(err);
    return korvan::cli::kExitUsage;
  }
  const QString name = args.takeFirst();
  if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
    PrintHelp(out);
    return Finish(out, err, korvan::cli::kExitOk);
  }
  for (const auto& c : korvan::cli::Commands()) {
    if (name != QLatin1String(c.name)) continue;
    int rc = korvan::cli::kExitFailure;
    try {
      rc = c.run(args, io);
    } catch (const std::bad_alloc&) {
      // Everything the command held is let go by now: the message has room.
      err << "korvan-cli: " << korvan::kOutOfMemoryText << '\n';
    }
    return Finish(out, err, rc);
  }
  err << "korvan-cli: неизвестная команда \"" << korvan::TerminalSafe(name) << "\"; список команд: korvan-cli --help\n";
  return korvan::cli::kExitUsage;
}
