// Every file the editor writes, failing as files fail: the reason the user reads is the editor's
// own, in Russian, and the old file is left as it was. The failures are those a test can make as
// root: a folder that is a file, a name too long, and a size limit that cuts the write short.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

#include "document/SchemeExport.h"
#include "figures/PictureLoading.h"
#include "model/SchemeFile.h"
#include "render/ImageExport.h"
#include "render/ScenePainter.h"
#include "support/AtomicFile.h"
#include "support/IniDocument.h"

namespace korvan {
namespace {

// Files of this process may not grow past bytes while it lives; a write past the limit fails with
// EFBIG instead of the signal that would end the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool Set() const { return set_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool set_ = false;
};

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reason within a message: what follows the file's name in it.
QString ReasonIn(const QString& message, const QString& path) {
  for (const QString& name : {path, QDir::toNativeSeparators(path)}) {
    const qsizetype at = message.lastIndexOf(name);
    if (at >= 0) {
      QString rest = message.mid(at + name.size());
      while (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QLatin1Char(' ')) ||
             rest.startsWith(QLatin1Char('\n')))
        rest.remove(0, 1);
      return rest;
    }
  }
  return message;
}

struct Writer {
  const char* what;
  const char* suffix;
  // Writes to path; false with the message the user would read.
  std::function<bool(const QString& path, QString& message)> write;
};

class SaveFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(LoadShemaFile(QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn"), scene_, rows_, state_));
    ASSERT_FALSE(scene_.Figures.empty());
    ScenePainter painter;
    image_ = ExportSceneImage(painter, scene_, state_);
    ASSERT_FALSE(image_.isNull());
    picture_ = QImage(64, 64, QImage::Format_RGB32);
    picture_.fill(qRgb(10, 200, 30));
    ini_.Parse("[S]\r\nk=" + QByteArray(4000, 'x') + "\r\n");
  }

  std::vector<Writer> Writers() {
    auto image = [this](ImageFileFormat format) {
      return [this, format](const QString& path, QString& message) {
        return SaveSceneImage(image_, path, format, &message);
      };
    };
    return {
        {"PNG", ".png", image(ImageFileFormat::Png)},
        {"BMP", ".bmp", image(ImageFileFormat::Bmp)},
        {"JPEG", ".jpg", image(ImageFileFormat::Jpeg)},
        {"PDF", ".pdf",
         [this](const QString& path, QString& message) {
           return WriteSchemePdf(path, scene_, rows_, state_, PagesOptions{}, &message);
         }},
        {"SVG", ".svg",
         [this](const QString& path, QString& message) {
           return WriteSchemeSvg(path, scene_, state_, QStringLiteral("Схема"), &message);
         }},
        {"scheme", ".kvn",
         [this](const QString& path, QString& message) {
           return SaveShemaFile(path, scene_, rows_, state_, &message);
         }},
        {"picture", ".bmp",
         [this](const QString& path, QString& message) { return SavePictureBmp(picture_, path, message); }},
        {"INI", ".ini", [this](const QString& path, QString& message) { return ini_.SaveFile(path, &message); }},
    };
  }

  QTemporaryDir dir_;
  stScena scene_;
  FormulaGrid rows_;
  EditorState state_;
  QImage image_, picture_;
  IniDocument ini_;
};

TEST_F(SaveFailures, EveryWriterTellsWhyInRussianAndKeepsTheOldFile) {
  QFile plain(dir_.filePath(QStringLiteral("file.txt")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("x");
  plain.close();
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));

  struct Failure {
    const char* what;
    QString name;      // the target's name in dir_ without its suffix
    rlim_t sizeLimit;  // 0: none
    const char* reason;
  };
  const Failure failures[] = {
      {"folder is a file", QStringLiteral("file.txt/out"), 0, "Папка не найдена"},
      {"name too long", QString(200, QChar(u'я')), 0, "Слишком длинное имя файла"},
      {"cut short by a size limit", QStringLiteral("cut"), 512, "Файл больше, чем допускает диск или система"},
  };
  for (const Failure& f : failures) {
    for (const Writer& w : Writers()) {
      const QString path = dir_.filePath(f.name + QString::fromLatin1(w.suffix));
      const bool old = f.sizeLimit > 0;
      if (old) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
      }
      QString message;
      bool written = true;
      {
        std::optional<FileSizeLimit> limit;
        if (f.sizeLimit > 0) {
          limit.emplace(f.sizeLimit);
          ASSERT_TRUE(limit->Set());
        }
        written = w.write(path, message);
      }
      EXPECT_FALSE(written) << w.what << ", " << f.what;
      const QString reason = ReasonIn(message, path);
      EXPECT_EQ(reason, QString::fromUtf8(f.reason)) << w.what << ", " << f.what << ": " << message.toStdString();
      EXPECT_FALSE(reason.contains(latin)) << w.what << ", " << f.what << ": " << message.toStdString();
      if (old) {
        EXPECT_EQ(Read(path), QByteArray("old")) << w.what;
        QFile::remove(path);
      }
    }
  }
  // Nothing is left behind by the writes that failed.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file.txt")});
}

TEST_F(SaveFailures, WritersSucceedOnceTheLimitIsGone) {
  // The other side of the table above: each writer works here, so its failures came from the file.
  for (const Writer& w : Writers()) {
    const QString path = dir_.filePath(QStringLiteral("ok") + QString::fromLatin1(w.suffix));
    QString message;
    EXPECT_TRUE(w.write(path, message)) << w.what << ": " << message.toStdString();
    EXPECT_GT(Read(path).size(), 512) << w.what;
  }
}

}  // namespace
}  // namespace korvan
