#pragma once
// The system's reasons for a failed file operation, in the words the user reads: the C library's
// own texts are English and name no remedy.

#include <QString>

namespace korvan {

// The reason for errno value error, in Russian; a code the editor does not know is given by number.
QString SystemErrorText(int error);

}  // namespace korvan
