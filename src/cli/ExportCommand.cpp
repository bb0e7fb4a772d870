// korvan-cli export: a scheme as a document for the estimate — PDF pages with the drawing and the
// calculation sheet, the drawing as SVG, or as a picture (PNG, BMP, JPEG) — without a display.

#include <QDateTime>
#include <QFileInfo>

#include "cli/CliCommands.h"
#include "document/SchemeExport.h"
#include "render/ImageExport.h"
#include "render/ScenePainter.h"
#include "support/TerminalText.h"

namespace korvan::cli {
namespace {

constexpr const char* kUsage = "usage: korvan-cli export IN.kvn OUT.(pdf|svg|png|bmp|jpg) [--no-sheet]\n";

int Export(const QStringList& args, Streams& io) {
  bool sheet = true;
  const std::optional<QStringList> parsed = TwoFilesAndKeys(args, "export", kUsage, io, [&](const QString& key, const QString*) {
    if (key != QLatin1String("--no-sheet")) return 0;
    sheet = false;
    return 1;
  });
  if (!parsed) return kExitUsage;
  const QStringList& files = *parsed;
  const QString out = files[1];
  const QString suffix = QFileInfo(out).suffix().toLower();
  const std::optional<ImageFileFormat> picture = ImageFormatForPath(out);
  if (suffix != QLatin1String("pdf") && suffix != QLatin1String("svg") && !picture) {
    io.err << "korvan-cli export: схема сохраняется только в файл .pdf, .svg, .png, .bmp или .jpg: "
           << TerminalSafe(out) << '\n';
    return kExitUsage;
  }

  SchemeDocument doc;
  // The sheet shows the values the editor computes, whether or not the file stores them.
  if (const int rc = LoadForCommand(files[0], doc, SchemeLoad::Values, io); rc != kExitOk) return rc;
  QString error;
  bool written = false;
  if (suffix == QLatin1String("pdf")) {
    PagesOptions options;
    options.Title = QFileInfo(files[0]).completeBaseName();
    options.When = QDateTime::currentDateTime();
    options.Sheet = sheet;
    written = WriteSchemePdf(out, doc.Scene(), doc.Rows(), doc.State(), options, &error);
  } else if (suffix == QLatin1String("svg")) {
    written = WriteSchemeSvg(out, doc.Scene(), doc.State(), QFileInfo(files[0]).completeBaseName(), &error);
  } else {
    ScenePainter painter;
    written = SaveSceneImage(ExportSceneImage(painter, doc.Scene(), doc.State()), out, *picture, &error);
  }
  if (!written) {
    io.err << TerminalSafe(error, true) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const CliCommand kExportCommand{"export", "IN.kvn OUT.(pdf|svg|png|bmp|jpg) [--no-sheet]",
                                "write a scheme as PDF pages (drawing and calculation sheet), SVG or a picture",
                                &Export};

}  // namespace korvan::cli
