#include "support/SystemErrors.h"

#include <cerrno>

namespace korvan {

QString SystemErrorText(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return QStringLiteral("Нет места на диске");
    case EACCES:
    case EPERM:
      return QStringLiteral("Нет доступа");
    case EROFS:
      return QStringLiteral("Диск доступен только для чтения");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("Папка не найдена");
    case EISDIR:
      return QStringLiteral("На этом месте папка, а не файл");
    case ENAMETOOLONG:
      return QStringLiteral("Слишком длинное имя файла");
    case EIO:
      return QStringLiteral("Ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Открыто слишком много файлов");
    case ENOMEM:
      return QStringLiteral("Недостаточно памяти");
    case EPIPE:
      return QStringLiteral("Получатель вывода закрыл канал");
    default:
      return QStringLiteral("Системная ошибка %1").arg(error);
  }
}

}  // namespace korvan
