#pragma once
// Recovery copies: while a scheme has unsaved changes the editor keeps a copy of it in the user's
// data folder, never over the scheme itself, so that a crash, a kill or a power cut costs at most
// the last seconds of work. The copy of a scheme is found by the scheme's path alone.

#include <QString>

namespace korvan {

// Where the copy of the scheme at schemePath lives under dataFolder.
QString RecoveryCopyPath(const QString& dataFolder, const QString& schemePath);
// There is a copy of the scheme newer than the scheme's file (or the file is gone).
bool RecoveryCopyNewer(const QString& dataFolder, const QString& schemePath);
// Removes the copy, if any: the scheme was saved, or left by the user's own choice.
void RemoveRecoveryCopy(const QString& dataFolder, const QString& schemePath);

}  // namespace korvan
