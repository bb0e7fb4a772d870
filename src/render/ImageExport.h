#pragma once
// The scene image leaving the program: as a picture file or for the clipboard. Both take the
// image exactly as last painted, at its full size, whatever part of it the window shows.

#include <QImage>
#include <QString>

#include <optional>

namespace korvan {

enum class ImageFileFormat { Bmp, Png, Jpeg };

// The format a file name asks for by its extension (".bmp", ".png", ".jpg" or ".jpeg", any case);
// none otherwise.
std::optional<ImageFileFormat> ImageFormatForPath(const QString& path);

// Writes the image to path in the format, replacing an existing file only once the new one is
// complete. On failure the result is false, an existing file is left as it was, and error (when
// given) holds a sentence for the user naming the file; nothing is thrown.
bool SaveSceneImage(const QImage& bitmap, const QString& path, ImageFileFormat format, QString* error = nullptr);

// The scene painted to leave the program: as it stands, without selection marks or the caret, at
// 1:1 whatever the canvas' zoom. Nothing of the scene or the state is changed.
class ScenePainter;
struct stScena;
struct EditorState;
QImage ExportSceneImage(ScenePainter& painter, const stScena& scene, const EditorState& state);

// The picture for the clipboard: a copy of the whole image in RGB32, independent of later
// repaints. The window hands it to QGuiApplication::clipboard()->setImage.
QImage ClipboardImage(const QImage& bitmap);

}  // namespace korvan
