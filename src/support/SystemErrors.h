#pragma once
// The system's reasons for a failed file operation, in the words the user reads: the C library's
// own texts and Qt's are English and name no remedy.

#include <QFileDevice>
#include <QString>

namespace korvan {

// The reason for errno value error, in Russian; a code the editor does not know is given by number.
QString SystemErrorText(int error);

// The reason for a failure Qt reports only by its kind, in Russian.
QString FileErrorText(QFileDevice::FileError error);

// The reason of a failed file operation: the system's when error (an errno value) is known, else
// Qt's kind of failure.
QString FileErrorText(int error, QFileDevice::FileError fallback);

}  // namespace korvan
