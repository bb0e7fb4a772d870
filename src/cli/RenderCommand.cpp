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

// Parses the keys, checks the picture format, loads the scheme as stored, then paints a copy with
// the chosen selection and grid and saves it.
int Render(const QStringList& args, Streams& io) {
  bool grid = false;
  int select = 0;
  const std::optional<QStringList> parsed = TwoFilesAndKeys(args, "render", kUsage, io, [&](const QString& key, const QString* next) {
    if (key == QLatin1String("--grid")) {
      grid = true;
      return 1;
    }
    if (key != QLatin1String("--select")) return 0;
    bool ok = false;
    // When --select is the last argument, next is null and ok stays false. "0", a negative number
    // or text gives the message, and returning 2 consumes the number.
    select = next ? next->toInt(&ok) : 0;
    if (!ok || select < 1) {
      io.err << "korvan-cli render: после --select нужен номер фигуры, начиная с 1\n" << kUsage;
      return -1;
    }
    return 2;
  });
  if (!parsed) return kExitUsage;
  const QStringList& files = *parsed;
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
  // select counts from 1, and 0 means no figure is selected. --select 3 on a scheme with two
  // figures is refused here.
  if (select > static_cast<int>(scene.Figures.size())) {
    io.err << "korvan-cli render: фигуры " << select << " нет, в схеме фигур: " << scene.Figures.size() << '\n';
    return kExitUsage;
  }
  // --select 1 marks Figures[0].
  if (select > 0) scene.Figures[static_cast<std::size_t>(select - 1)].Selected = true;
  state.GridEnabled = grid;

  QImage bitmap;
  // The bitmap is sized from the state's ImageWidth and ImageHeight; a failure is reported as too
  // little memory.
  if (!ResizeSceneBitmap(bitmap, state)) {
    io.err << "korvan-cli render: недостаточно памяти для рисунка " << state.ImageWidth << 'x' << state.ImageHeight
           << '\n';
    return kExitFailure;
  }
  ScenePainter painter;
  // The copy of the scene and state is painted, so the loaded document itself is left unchanged.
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
