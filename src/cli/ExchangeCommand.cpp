// korvan-cli exchange: the exchange file a send of one formula row writes, made without a window.
// The scheme is opened as the window opens it when the estimate program starts it with OUT as the
// exchange file, and the row is sent the way the window's send commands send the current row.

#include <QFileInfo>

#include "cli/CliCommands.h"
#include "formula/ExchangeFile.h"
#include "formula/FormulaTable.h"
#include "formula/NamingRules.h"
#include "support/TerminalText.h"

namespace korvan::cli {
namespace {

int Usage(Streams& io) {
  io.err << "usage: korvan-cli exchange SCHEME.kvn ROW OUT.ini [--value]   (ROW: a formula's name, or its "
            "number from 1)\n";
  return kExitUsage;
}

// The first row named name (as substitution takes it); failing that, the row of that number.
int FindRow(const FormulaGrid& rows, const QString& row) {
  const QString name = row.trimmed();
  for (int i = 0; i < rows.size(); ++i)
    if (!name.isEmpty() && rows[i].value(0).trimmed() == name) return i;
  bool ok = false;
  const int number = name.toInt(&ok);
  return ok && number >= 1 && number <= rows.size() ? number - 1 : -1;
}

int Exchange(const QStringList& args, Streams& io) {
  QStringList positional;
  int column = 1;
  for (const QString& a : args) {
    if (a == QLatin1String("--value"))
      column = 2;
    else
      positional << a;
  }
  if (positional.size() != 3) return Usage(io);
  const QString& scheme = positional[0];
  const QString& out = positional[2];

  SchemeDocument doc;
  // Where the window keeps the scheme: the measures are listed under its file name, and names are
  // checked against the other schemes of its folder.
  const QFileInfo info(scheme);
  doc.State().ShemaFolder = info.absolutePath() + QLatin1Char('/');
  doc.State().ShemaFile = doc.State().ShemaFolder + info.fileName();
  // As the window started by the estimate program: a file already at OUT is that program's, read
  // for its list of names before anything is sent.
  doc.Link().SmetaFileArg = out;
  if (QFileInfo(out).isFile()) ReadExchangeFile(out, doc.Link());
  if (const int rc = LoadForCommand(scheme, doc, SchemeLoad::Editor, io); rc != kExitOk) return rc;

  const int index = FindRow(doc.Rows(), positional[1]);
  if (index < 0) {
    io.err << "Формула не найдена: " << TerminalSafe(positional[1]) << '\n';
    return kExitUsage;
  }
  io.err.flush();
  // A refused name is told through the prompter, which on a console writes it to stderr.
  const SendResult sent = SendToSmeta(column, index, doc.Rows(), doc.Naming(), doc.HasChanges(), nullptr);
  switch (sent) {
    case SendResult::Sent:
      return kExitOk;
    case SendResult::WriteFailed:
      io.err << "Не удалось записать файл обмена: " << TerminalSafe(out) << '\n';
      return kExitFailure;
    case SendResult::Refused:
    case SendResult::NotSaved:
    case SendResult::SaveFailed:
      break;
  }
  return kExitFailure;
}

}  // namespace

const CliCommand kExchangeCommand{"exchange", "SCHEME.kvn ROW OUT.ini [--value]",
                                  "write the exchange file as sending row ROW (name or number) does", &Exchange};

}  // namespace korvan::cli
