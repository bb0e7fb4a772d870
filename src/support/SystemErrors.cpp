/*
 * Maps errno codes and Qt file error kinds to the Russian messages the user reads.
 * FileErrorText(int, fallback) chooses between them: a nonzero errno goes to SystemErrorText,
 * otherwise Qt's kind is used. NoError is replaced by UnspecifiedError there, so a failure is
 * never described by an empty text.
 */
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
    // ENOTDIR means a component of the path is not a folder, so it reads as a missing folder.
    case ENOTDIR:
      return QStringLiteral("Папка не найдена");
    case EISDIR:
      return QStringLiteral("На этом месте папка, а не файл");
    case ENAMETOOLONG:
      return QStringLiteral("Слишком длинное имя файла");
    case EFBIG:
      return QStringLiteral("Файл больше, чем допускает диск или система");
    case EIO:
      return QStringLiteral("Ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Открыто слишком много файлов");
    case ENOMEM:
      return QStringLiteral("Недостаточно памяти");
    case EPIPE:
      return QStringLiteral("Получатель вывода закрыл канал");
    case EBUSY:
    // ETXTBSY (a running program's file) reads the same as a busy file.
    case ETXTBSY:
      return QStringLiteral("Файл занят другой программой");
    case ELOOP:
      return QStringLiteral("Слишком много символических ссылок в пути");
    case EEXIST:
      return QStringLiteral("Файл уже существует");
    case ENXIO:
    case ENODEV:
      return QStringLiteral("Устройство недоступно");
    case ETIMEDOUT:
      return QStringLiteral("Истекло время ожидания");
#ifdef ESTALE
    case ESTALE:
      return QStringLiteral("Файл на сетевом диске больше недоступен");
#endif
    default:
      // Any other code is reported with its decimal value put in place of %1.
      return QStringLiteral("Системная ошибка %1").arg(error);
  }
}

QString FileErrorText(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::NoError:
      // No failure gives an empty text.
      return QString();
    case QFileDevice::ReadError:
      return QStringLiteral("Ошибка чтения");
    case QFileDevice::WriteError:
      return QStringLiteral("Ошибка записи");
    case QFileDevice::ResourceError:
      return QStringLiteral("Нет места на диске или не хватает ресурсов системы");
    case QFileDevice::OpenError:
      return QStringLiteral("Файл не удалось открыть");
    case QFileDevice::PermissionsError:
      return QStringLiteral("Нет доступа");
    case QFileDevice::RenameError:
      return QStringLiteral("Файл не удалось переименовать");
    case QFileDevice::RemoveError:
      return QStringLiteral("Файл не удалось удалить");
    case QFileDevice::CopyError:
      return QStringLiteral("Файл не удалось скопировать");
    case QFileDevice::ResizeError:
      return QStringLiteral("Размер файла не удалось изменить");
    case QFileDevice::AbortError:
      return QStringLiteral("Операция прервана");
    case QFileDevice::TimeOutError:
      return QStringLiteral("Истекло время ожидания");
    case QFileDevice::PositionError:
      return QStringLiteral("Ошибка позиционирования в файле");
    // FatalError and UnspecifiedError fall through to the generic text after the switch, as would
    // any value outside the enumeration.
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
      break;
  }
  return QStringLiteral("Неизвестная ошибка файла");
}

QString FileErrorText(int error, QFileDevice::FileError fallback) {
  if (error != 0) return SystemErrorText(error);
  // For example, error 0 with fallback NoError gives the generic unknown-file-error text rather
  // than an empty one.
  return FileErrorText(fallback == QFileDevice::NoError ? QFileDevice::UnspecifiedError : fallback);
}

}  // namespace korvan
