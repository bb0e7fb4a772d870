// Typing, caret keys, Backspace and Delete over laid-out lines, with the painter's layout between
// the steps as in the window.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "editing/EditingFixtures.h"
#include "editing/TextEditing.h"
#include "render/ScenePainter.h"

namespace korvan {
namespace {

// Keeps one selected text figure with its editor state. It lays the figure out through the painter
// after each key, because the caret's line and column refer to the laid-out TextLines.
class TextEditingTest : public ::testing::Test {
 protected:
  // The image only gives the painter something to lay out and draw into.
  TextEditingTest() : image_(400, 300, QImage::Format_RGB32) {
    figure_ = test::Fig(FigureKind::Text, 10, 10, 300, 200);
    figure_.Selected = true;
    figure_.Font.Name = QStringLiteral("Arial");
  }

  // The text laid out again, as the window does after each key.
  void Layout() { painter_.LayoutAndDrawText(image_, figure_, scene_, state_, PaintOptions{}); }

  // The texts of the current TextLines, in order, for comparing a layout with the lines a test
  // asks for.
  QStringList Lines() const {
    QStringList l;
    for (const stTextLine& t : figure_.TextLines) l << t.Text;
    return l;
  }

  // Sets the text and narrows the box until it is laid out into exactly the lines given.
  void TextInLines(const QStringList& lines) {
    figure_.Text = lines.join(QString());
    // Widths from 300 down to 5 are tried one pixel at a time. The first width that wraps the
    // joined text into exactly the given lines is kept, with X0 left where it is.
    for (int w = 300; w > 4; --w) {
      figure_.X1 = figure_.X0 + w;
      Layout();
      if (Lines() == lines) return;
    }
    FAIL() << "no width lays the text out as asked";
  }

  // Each character is laid out before the next one is typed, as keys arrive in the window.
  void Type(const QString& s) {
    for (QChar c : s) {
      TypeCharacter(figure_, state_, c);
      Layout();
    }
  }
  // A caret move followed by layout, so line, column and position agree again afterwards.
  void Caret(CaretKey k) {
    MoveCaret(figure_, state_, k);
    Layout();
  }

  QImage image_;
  ScenePainter painter_;
  stScena scene_;
  EditorState state_;
  stFigure figure_;
};

// CaretPos counts characters in the whole text, while CaretLine and CaretColumn place the caret in
// the laid-out lines. Before the first layout only the position is set.
TEST_F(TextEditingTest, TwoLettersIntoANewTextBox) {
  TypeCharacter(figure_, state_, QLatin1Char('a'));
  // No lines yet: the letter is the whole text.
  EXPECT_EQ(figure_.Text, QStringLiteral("a"));
  EXPECT_EQ(state_.CaretPos, 1);
  Layout();
  Type(QStringLiteral("b"));
  EXPECT_EQ(figure_.Text, QStringLiteral("ab"));
  EXPECT_EQ(state_.CaretColumn, 2);
  EXPECT_EQ(state_.CaretLine, 0);
}

TEST_F(TextEditingTest, CyrillicIsTypedAsIs) {
  Type(QStringLiteral("Дом"));
  EXPECT_EQ(figure_.Text, QStringLiteral("Дом"));
  // Cyrillic letters are inserted as they are, and each one moves the caret one column.
  EXPECT_EQ(state_.CaretColumn, 3);
}

TEST_F(TextEditingTest, HomeThenALetterStartsTheLine) {
  Type(QStringLiteral("bcd"));
  // Home goes to column 0 of the caret's line, which here is position 0 of the text.
  Caret(CaretKey::Home);
  EXPECT_EQ(state_.CaretPos, 0);
  Type(QStringLiteral("a"));
  EXPECT_EQ(figure_.Text, QStringLiteral("abcd"));
  EXPECT_EQ(state_.CaretColumn, 1);
}

TEST_F(TextEditingTest, RightAcrossTheWrap) {
  TextInLines({QStringLiteral("abcd "), QStringLiteral("efgh")});
  state_.CaretLine = 0;
  state_.CaretColumn = 5;
  UpdateCaretPos(figure_, state_);
  Caret(CaretKey::Right);
  EXPECT_EQ(state_.CaretPos, 6);
  EXPECT_EQ(state_.CaretLine, 1);
  EXPECT_EQ(state_.CaretColumn, 1);
}

// Backspace at column 0 of a line deletes nothing, not even the space ending the line before. It
// only moves the caret to the end of that line, column 3 or text position 3, and still returns
// true.
TEST_F(TextEditingTest, BackspaceAtTheStartOfALineOnlyMovesTheCaret) {
  TextInLines({QStringLiteral("aa "), QStringLiteral("bb "), QStringLiteral("cc")});
  state_.CaretLine = 1;
  state_.CaretColumn = 0;
  ASSERT_TRUE(BackspaceKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QStringLiteral("aa bb cc"));
  EXPECT_EQ(state_.CaretLine, 0);
  EXPECT_EQ(state_.CaretColumn, 3);
  EXPECT_EQ(state_.CaretPos, 3);
}

TEST_F(TextEditingTest, BackspaceAtTheVeryStartGoesToTheEndOfTheFirstLine) {
  TextInLines({QStringLiteral("aa "), QStringLiteral("bb")});
  state_.CaretLine = 0;
  state_.CaretColumn = 0;
  ASSERT_TRUE(BackspaceKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QStringLiteral("aa bb"));
  EXPECT_EQ(state_.CaretLine, 0);
  EXPECT_EQ(state_.CaretColumn, 3);
}

// Column 2 of "def" comes after "de", so 'e' goes. The new position is 4 for "abc " plus column 1.
TEST_F(TextEditingTest, BackspaceRemovesTheCharacterBeforeTheCaret) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("def")});
  state_.CaretLine = 1;
  state_.CaretColumn = 2;
  ASSERT_TRUE(BackspaceKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QStringLiteral("abc df"));
  EXPECT_EQ(state_.CaretColumn, 1);
  EXPECT_EQ(state_.CaretPos, 5);
}

TEST_F(TextEditingTest, DeleteRemovesTheCharacterAfterTheCaretAndKeepsIt) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("def")});
  state_.CaretLine = 1;
  state_.CaretColumn = 1;
  // Delete leaves the line and column as they were, and position 5 now comes before 'f'.
  ASSERT_TRUE(DeleteKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QStringLiteral("abc df"));
  EXPECT_EQ(state_.CaretLine, 1);
  EXPECT_EQ(state_.CaretColumn, 1);
  EXPECT_EQ(state_.CaretPos, 5);
}

TEST_F(TextEditingTest, DeleteAtTheEndOfTheLastLineChangesNothing) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("def")});
  state_.CaretLine = 1;
  state_.CaretColumn = 3;
  // Delete returns true here even though the text is unchanged.
  ASSERT_TRUE(DeleteKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QStringLiteral("abc def"));
}

// The figure has never been laid out, so both keys return false and leave the text and the caret
// alone.
TEST_F(TextEditingTest, WithoutLinesBackspaceAndDeleteDoNothing) {
  EXPECT_FALSE(BackspaceKey(figure_, state_));
  EXPECT_FALSE(DeleteKey(figure_, state_));
  EXPECT_EQ(figure_.Text, QString());
  EXPECT_EQ(state_.CaretColumn, 0);
}

// Left and Up at the very start, and Down on the last line, stay put. End on the one-letter line
// "f" gives column 1, and CtrlHome and CtrlEnd reach the two ends of the text.
TEST_F(TextEditingTest, CaretKeysStayWithinTheText) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("de "), QStringLiteral("f")});
  struct Step {
    CaretKey key;
    int line, column;
  };
  // From line 0, column 0; each step's caret as the keys leave it before the layout moves it.
  const Step steps[] = {
      {CaretKey::Left, 0, 0},    {CaretKey::Up, 0, 0},      {CaretKey::Down, 1, 0},  {CaretKey::Down, 2, 0},
      {CaretKey::Down, 2, 0},    {CaretKey::End, 2, 1},     {CaretKey::CtrlHome, 0, 0},
      {CaretKey::CtrlEnd, 2, 1}, {CaretKey::Home, 2, 0},
  };
  state_.CaretLine = 0;
  state_.CaretColumn = 0;
  for (const Step& s : steps) {
    MoveCaret(figure_, state_, s.key);
    EXPECT_EQ(state_.CaretLine, s.line) << static_cast<int>(s.key);
    EXPECT_EQ(state_.CaretColumn, s.column) << static_cast<int>(s.key);
  }
  // Right never passes the length of the whole text.
  state_.CaretColumn = 8;
  MoveCaret(figure_, state_, CaretKey::Right);
  EXPECT_EQ(state_.CaretColumn, 8);
}

TEST_F(TextEditingTest, ACaretLinePastTheLinesTakesTheLastLine) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("de")});
  state_.CaretLine = 5;
  state_.CaretColumn = 1;
  TypeCharacter(figure_, state_, QLatin1Char('x'));
  EXPECT_EQ(figure_.Text, QStringLiteral("abc dxe"));
}

// Column 6 on "de" is limited to its length of 2, so the letter is appended.
TEST_F(TextEditingTest, AColumnPastTheLineEndInsertsAtItsEnd) {
  TextInLines({QStringLiteral("abc "), QStringLiteral("de")});
  state_.CaretLine = 1;
  state_.CaretColumn = 6;
  TypeCharacter(figure_, state_, QLatin1Char('x'));
  EXPECT_EQ(figure_.Text, QStringLiteral("abc dex"));
}

// Printable letters and signs of the Windows-1251 code page are accepted, Cyrillic and the numero
// sign included. Control characters and characters outside that page, such as CJK or ß, are
// refused.
TEST(TypedCharacters, OnlyPrintableWindows1251) {
  for (QChar c : {QChar(u'a'), QChar(u' '), QChar(u'Я'), QChar(u'ё'), QChar(u'№'), QChar(u'—')})
    EXPECT_TRUE(AcceptsTypedCharacter(c)) << static_cast<int>(c.unicode());
  for (QChar c : {QChar(u'\r'), QChar(u'\t'), QChar(u'\x1b'), QChar(u'€' + 1), QChar(u'漢'), QChar(u'ß')})
    EXPECT_FALSE(AcceptsTypedCharacter(c)) << static_cast<int>(c.unicode());
}

// Starting from a fresh EditorState and phase 0, the first call flips the phase to 1. After that
// it flips on every sixth call, at calls 7 and 13.
TEST(Blink, PhasesOfSixTicksFirstTickFlips) {
  EditorState state;
  int phase = 0;
  std::vector<int> seen;
  for (int tick = 0; tick < 14; ++tick) {
    BlinkTick(state, phase);
    seen.push_back(phase);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}));
}

}  // namespace
}  // namespace korvan
