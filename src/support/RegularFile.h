#pragma once
// Opening a file for reading without ever blocking: a pipe, a socket or a device named like a
// scheme (in the folder, as the exchange path, picked as a picture) would otherwise hang the
// program on open or read. The file is opened non-blocking and its type is checked on the open
// handle, so nothing can swap it in between.

#include <QFile>
#include <QString>

namespace korvan {

enum class ReadOpen {
  Opened,   // file is open for reading
  Missing,  // nothing at path
  Refused   // something at path that is no readable regular file; reason says why
};

ReadOpen OpenRegularFile(const QString& path, QFile& file, QString* reason = nullptr);

}  // namespace korvan
