#include <gtest/gtest.h>

#include <optional>

#include "support/IniValues.h"

namespace korvan {
namespace {

// Both forms of the integer reader, over the plain decimals read in line and the texts that take
// the general path.
TEST(ParseIniInt, ReadsIntegersAsTheProfileReadersDo) {
  struct Case {
    const char16_t* text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {u"0", 0},
      {u"7", 7},
      {u"-7", -7},
      {u"-0", 0},
      {u"000123", 123},
      {u"123456789", 123456789},     // nine digits: the longest read in line
      {u"-12345678", -12345678},
      {u"1234567890", 1234567890},   // ten: the general path
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"+5", 5},
      {u" 12\t", 12},
      {u"$FF", 255},
      {u"$FFFFFFFF", -1},
      {u"0x10", 16},
      {u"-$10", -16},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"--1", std::nullopt},
      {u"12a", std::nullopt},
      {u"1 2", std::nullopt},
      {u"1.5", std::nullopt},
      {u"\u0663", std::nullopt},  // a digit of another script
      {u"\uFF11", std::nullopt},  // a full-width digit
  };
  for (const Case& c : cases) {
    const QStringView text(c.text);
    SCOPED_TRACE(text.toString().toStdString());
    EXPECT_EQ(ParseIniInt(text), c.expected);
    int out = -99;
    EXPECT_EQ(ParseIniInt(text, out), c.expected.has_value());
    EXPECT_EQ(out, c.expected.value_or(-99));
  }
}

}  // namespace
}  // namespace korvan
