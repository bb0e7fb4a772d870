/*
 * Holds the table of korvan-cli subcommands and the argument splitter that the two-file commands
 * share. Commands() gives out the fixed array: each entry pairs a name and its help text with a
 * run function. Six entries are defined by other files and the version entry is defined here.
 * TwoFilesAndKeys walks the arguments once, hands each "--" argument to the command's callback and
 * keeps the rest as file names.
 */
#include "cli/CliCommands.h"

#include <array>

#include "support/TerminalText.h"

namespace korvan::cli {

namespace {

int Version(const QStringList& args, Streams& io) {
  if (!args.isEmpty()) {
    io.err << "korvan-cli version: аргументы не нужны\n";
    return kExitUsage;
  }
  io.out << "Korvan 1.0\n";
  return kExitOk;
}

const std::array kCommands = {
    kReportCommand,
    kResaveCommand,
    kEvalCommand,
    kRenderCommand,
    kExportCommand,
    kExchangeCommand,
    CliCommand{"version", "", "print the version of Korvan", &Version},
};

}  // namespace

std::span<const CliCommand> Commands() { return kCommands; }

std::optional<QStringList> TwoFilesAndKeys(const QStringList& args, const char* command, const char* usage,
                                           Streams& io,
                                           const std::function<int(const QString& key, const QString* next)>& option) {
  QStringList files;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!a.startsWith(QLatin1String("--"))) {
      files.append(a);
      continue;
    }
    const int took = option(a, i + 1 < args.size() ? &args[i + 1] : nullptr);
    if (took < 0) return std::nullopt;
    if (took == 0) {
      io.err << "korvan-cli " << command << ": неизвестный ключ " << TerminalSafe(a) << '\n' << usage;
      return std::nullopt;
    }
    // took includes the key itself, and the loop's ++i adds one more, so a result of 2 also skips
    // the value. For a key at i 3 whose value is at 4, i becomes 4 here and then 5.
    i += took - 1;
  }
  if (files.size() != 2) {
    io.err << usage;
    return std::nullopt;
  }
  return files;
}

}  // namespace korvan::cli
