/*
 * Checks conversion between ColorRef and Qt's QRgb and QColor. ColorRef is a 24-bit value with red
 * in the low byte and blue in the third; QRgb places red in the third byte with alpha on top. The
 * tests cover each channel alone, named colours, other colour specs, dropped alpha and top bytes,
 * and random round trips in both directions.
 */
#include <QColor>

#include <gtest/gtest.h>

#include <random>

#include "model/ColorRef.h"

namespace korvan {
namespace {

// One case: a packed value and the channel values it must stand for.
struct Channels {
  ColorRef ref;
  int red, green, blue;
};

// Red is the low byte, blue the third: a swap of any two channels fails one of these.
const Channels kCases[] = {
    {0x000000, 0, 0, 0},   {0xFFFFFF, 255, 255, 255}, {0x0000FF, 255, 0, 0},
    {0x00FF00, 0, 255, 0}, {0xFF0000, 0, 0, 255},     {0x123456, 0x56, 0x34, 0x12},
    {0x010203, 3, 2, 1},   {0x808080, 128, 128, 128}, {0xEFEFEF, 0xEF, 0xEF, 0xEF},
};

TEST(ColorRefConversion, ChannelOrderToQt) {
  for (const Channels& c : kCases) {
    // Every expectation in the loop is tagged with the case's value in hex.
    SCOPED_TRACE(testing::Message() << std::hex << c.ref);
    EXPECT_EQ(ToQRgb(c.ref), qRgb(c.red, c.green, c.blue));
    EXPECT_EQ(qAlpha(ToQRgb(c.ref)), 255);

    const QColor q = ToQColor(c.ref);
    EXPECT_TRUE(q.isValid());
    EXPECT_EQ(q.spec(), QColor::Rgb);
    EXPECT_EQ(q.red(), c.red);
    EXPECT_EQ(q.green(), c.green);
    EXPECT_EQ(q.blue(), c.blue);
    EXPECT_EQ(q.alpha(), 255);
    EXPECT_EQ(q, QColor(c.red, c.green, c.blue));
  }
}

TEST(ColorRefConversion, ChannelOrderFromQt) {
  for (const Channels& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.ref);
    EXPECT_EQ(FromQRgb(qRgb(c.red, c.green, c.blue)), c.ref);
    EXPECT_EQ(FromQColor(QColor(c.red, c.green, c.blue)), c.ref);
  }
}

TEST(ColorRefConversion, NamedQtColoursLandInWindowsOrder) {
  EXPECT_EQ(FromQColor(QColor(Qt::red)), 0x0000FFu);
  EXPECT_EQ(FromQColor(QColor(Qt::blue)), 0xFF0000u);
  EXPECT_EQ(ToQColor(0xFF0000), QColor(Qt::blue));
  // A colour dialog may hand back another spec: it is converted, not read raw.
  EXPECT_EQ(FromQColor(QColor::fromHsv(240, 255, 255)), 0xFF0000u);
  // CMYK with full magenta and yellow and no cyan is pure red, which lands in the low byte.
  EXPECT_EQ(FromQColor(QColor::fromCmyk(0, 255, 255, 0)), 0x0000FFu);
}

TEST(ColorRefConversion, AlphaAndTheTopByteAreDropped) {
  EXPECT_EQ(FromQRgb(qRgba(1, 2, 3, 0)), 0x030201u);
  EXPECT_EQ(FromQRgb(qRgba(1, 2, 3, 128)), 0x030201u);
  EXPECT_EQ(FromQColor(QColor(1, 2, 3, 7)), 0x030201u);
  // The top byte of a ColorRef is ignored on the way out, and the result is always opaque.
  EXPECT_EQ(ToQRgb(0xFF030201u), qRgb(1, 2, 3));
  EXPECT_EQ(ToQColor(0x80030201u), QColor(1, 2, 3));
}

TEST(ColorRefConversion, RoundTrips) {
  // Fixed seed, so the same 10000 values are drawn on every run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> any;
  for (int i = 0; i < 10000; ++i) {
    const std::uint32_t v = any(rng);
    // Masking keeps only the low three bytes, which is all a ColorRef round trip can preserve.
    const ColorRef ref = v & 0xFFFFFF;
    ASSERT_EQ(FromQRgb(ToQRgb(ref)), ref) << std::hex << ref;
    ASSERT_EQ(FromQColor(ToQColor(ref)), ref) << std::hex << ref;
    // Qt's side keeps its colour and comes back opaque.
    const QRgb rgb = static_cast<QRgb>(v);
    // From the Qt side only alpha is lost: it always returns as 0xFF.
    ASSERT_EQ(ToQRgb(FromQRgb(rgb)), rgb | 0xFF000000u) << std::hex << rgb;
  }
}

// These are compile-time checks, so both conversions must be constexpr. 0x0000FF is pure red,
// which QRgb holds as opaque 0xFFFF0000.
static_assert(ToQRgb(0x0000FF) == 0xFFFF0000u);
// Opaque pure blue in QRgb becomes 0xFF0000, with blue in the third byte and alpha dropped.
static_assert(FromQRgb(0xFF0000FFu) == 0xFF0000u);

}  // namespace
}  // namespace korvan
