// korvan-cli render: a scheme painted as the editor paints it, written as a picture file.

#include <QFileInfo>
#include <QImage>

#include "cli/CliCommands.h"
#include "model/SchemeFile.h"
#include "render/ImageExport.h"
#include "render/ScenePainter.h"
#include "support/TerminalText.h"

namespace korvan::cli {
namespace {

constexpr const char* kUsage = "usage: korvan-cli render IN.kvn OUT.(bmp|png|jpg) [--grid] [--select N]\n";

int Render(const QStringList& args, Streams& io) {
  QStringList files;
  bool grid = false;
  int select = 0;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--grid")) {
      grid = true;
    } else if (a == QLatin1String("--select")) {
      bool ok = false;
      select = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
      if (!ok || select < 1) {
        io.err << "korvan-cli render: после --select нужен номер фигуры, начиная с 1\n" << kUsage;
        return kExitUsage;
      }
      ++i;
    } else if (a.startsWith(QLatin1String("--"))) {
      io.err << "korvan-cli render: неизвестный ключ " << TerminalSafe(a) << '\n' << kUsage;
      return kExitUsage;
    } else {
      files.append(a);
    }
  }
  if (files.size() != 2) {
    io.err << kUsage;
    return kExitUsage;
  }
  const std::optional<ImageFileFormat> format = ImageFormatForPath(files[1]);
  if (!format) {
    io.err << "korvan-cli render: рисунок сохраняется только в файл .bmp, .png или .jpg: " << TerminalSafe(files[1])
           << '\n';
    return kExitUsage;
  }

  SchemeDocument doc;
  if (const int rc = LoadForCommand(files[0], doc, SchemeLoad::Verbatim, io); rc != kExitOk) return rc;
  // The picture is painted from a copy: what the options change is not the scheme's.
  stScena scene = doc.Scene();
  EditorState state = doc.State();
  if (select > static_cast<int>(scene.Figures.size())) {
    io.err << "korvan-cli render: фигуры " << select << " нет, в схеме фигур: " << scene.Figures.size() << '\n';
    return kExitUsage;
  }
  if (select > 0) scene.Figures[static_cast<std::size_t>(select - 1)].Selected = true;
  state.GridEnabled = grid;

  QImage bitmap;
  if (!ResizeSceneBitmap(bitmap, state)) {
    io.err << "korvan-cli render: недостаточно памяти для рисунка " << state.ImageWidth << 'x' << state.ImageHeight
           << '\n';
    return kExitFailure;
  }
  ScenePainter painter;
  painter.RedrawScene(bitmap, scene, state, PaintOptions{});
  QString error;
  if (!SaveSceneImage(bitmap, files[1], *format, &error)) {
    io.err << TerminalSafe(error, true) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const CliCommand kRenderCommand{"render", "IN.kvn OUT.(bmp|png|jpg) [--grid] [--select N]",
                                "paint a scheme as the editor does and save the picture", &Render};

}  // namespace korvan::cli
