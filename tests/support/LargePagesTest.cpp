// The large-page advice: which part of a block it names, and that a file read with it comes out as
// the parse of its bytes.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/IniDocument.h"
#include "support/LargePages.h"

namespace korvan {
namespace {

constexpr std::uintptr_t MB = 1u << 20;

TEST(LargePagesInside, OnlyWholeLargePagesInsideTheBlock) {
  const struct {
    std::uintptr_t data;
    std::size_t bytes;
    std::uintptr_t begin, end;  // equal: nothing is asked for
  } cases[] = {
      {0, 0, 0, 0},
      {64 * MB, 8 * MB - 1, 0, 0},             // under four large pages
      {64 * MB, 8 * MB, 64 * MB, 72 * MB},     // aligned, exactly four
      {64 * MB + 1, 8 * MB, 66 * MB, 72 * MB}, // start rounded up, end down
      {63 * MB, 10 * MB, 64 * MB, 72 * MB},
      {64 * MB + 4096, 100 * MB, 66 * MB, 164 * MB},
      {UINTPTR_MAX - 8 * MB, 16 * MB, 0, 0},   // a block that cannot exist
  };
  for (const auto& c : cases) {
    const AddressRange r = LargePagesInside(c.data, c.bytes);
    if (c.begin == c.end) {
      EXPECT_EQ(r.begin, r.end) << c.data << " " << c.bytes;
      continue;
    }
    EXPECT_EQ(r.begin, c.begin) << c.data << " " << c.bytes;
    EXPECT_EQ(r.end, c.end) << c.data << " " << c.bytes;
    EXPECT_GE(r.begin, c.data);
    EXPECT_LE(r.end, c.data + c.bytes);
  }
}

TEST(LargePagesInside, AFileOfManyLargePagesReadsAsTheParseOfItsBytes) {
  // Twelve megabytes of text: the decoded text and the lines are both large enough for the advice.
  QByteArray bytes;
  for (int s = 1; bytes.size() < 12 * int(MB); ++s) {
    bytes += "[FIG_" + QByteArray::number(s) + "]\r\nName=\xD1\xF2\xE5\xED\xE0_" + QByteArray::number(s) +
             "\r\nX0=" + QByteArray::number(s % 1280) + "\r\nText=  \"quoted value\"  \r\n\r\n";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("big.kvn"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
  f.close();
  IniDocument read, parsed;
  ASSERT_TRUE(read.LoadFile(path));
  parsed.Parse(bytes);
  EXPECT_EQ(read.Serialize(), parsed.Serialize());
  EXPECT_EQ(read.Serialize(), bytes);
  EXPECT_EQ(read.Value(u"FIG_70000", u"Name"), QStringLiteral("Стена_70000"));
  EXPECT_EQ(read.Value(u"fig_3", u"TEXT"), QStringLiteral("quoted value"));
}

}  // namespace
}  // namespace korvan
