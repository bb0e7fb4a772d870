#pragma once
// The subcommands of korvan-cli. Each one lives in a file of its own and is listed once in
// CliCommands.cpp, from which --help is printed.

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>
#include <span>

#include "document/SchemeDocument.h"

namespace korvan::cli {

struct Streams {
  QTextStream& out;
  QTextStream& err;
};

struct CliCommand {
  const char* name;
  const char* usage;    // arguments after the name
  const char* summary;  // one line for --help
  int (*run)(const QStringList& args, Streams& io);
};

std::span<const CliCommand> Commands();

// Defined by the file of each command.
extern const CliCommand kReportCommand;
extern const CliCommand kResaveCommand;
extern const CliCommand kEvalCommand;
extern const CliCommand kRenderCommand;
extern const CliCommand kExchangeCommand;
extern const CliCommand kExportCommand;

// Opens path into doc for a command; a missing file or one of another format is told on io.err
// and gives kExitUsage.
int LoadForCommand(const QString& path, SchemeDocument& doc, SchemeLoad mode, Streams& io);

// Splits args into the two file names a command takes and its "--" keys. option(key, next) handles
// a key, next being the argument after it (nullptr at the end): it returns how many arguments it
// took (1 or 2), 0 for a key it does not know, or -1 when it has told a bad value itself. Wrong
// keys and counts are told on io.err with usage; nothing is returned then (exit kExitUsage).
std::optional<QStringList> TwoFilesAndKeys(const QStringList& args, const char* command, const char* usage,
                                           Streams& io,
                                           const std::function<int(const QString& key, const QString* next)>& option);

// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace korvan::cli
