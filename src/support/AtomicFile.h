#pragma once
// The one way the editor writes a file: into a temporary file beside it, synced, renamed over the
// old one and the folder synced, so that a crash or a power cut leaves either the old file or the
// new one, never a torn one. The old file's permissions (and, where the user may keep it, its
// owner) carry over. A target that exists and is not a regular file (a device, a pipe, a socket, a
// folder) is refused: renaming over it would replace it with a file.

#include <QIODevice>
#include <QString>

#include <functional>

namespace korvan {

// write fills the open temporary file and returns false when it could not; a write into it that
// does not go through whole fails the file even when write ignores it. False when anything failed,
// the old file then as it was; reason, when given, says why in Russian.
bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write,
                         QString* reason = nullptr);

// The reason given when write failed without a system error or a failed write to the file.
inline const QString kWriterFailedText = QStringLiteral("Данные для файла не удалось подготовить");

// The reason given for a target that is not a regular file.
inline const QString kNotARegularFileText = QStringLiteral("Это не обычный файл");

}  // namespace korvan
