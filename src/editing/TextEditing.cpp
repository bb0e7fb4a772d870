/*
 * Edits a figure's text through its TextLines. Each keystroke changes one line's Text, then
 * RebuildText joins all lines back into the figure's Text, and UpdateCaretPos turns CaretLine and
 * CaretColumn into the flat CaretPos. The editing functions first clamp CaretLine into the present
 * lines, since a layout can leave fewer lines than the caret was on.
 */
#include "editing/TextEditing.h"

#include <algorithm>
#include <limits>

#include "support/Cp1251.h"

namespace korvan {
namespace {

int LineCount(const stFigure& f) { return static_cast<int>(f.TextLines.size()); }

// The caret's line as used: never below 0, the last line when the text now has fewer lines.
int UsedLine(const stFigure& f, const EditorState& state) {
  return std::clamp(state.CaretLine, 0, std::max(LineCount(f) - 1, 0));
}

void RebuildText(stFigure& f) {
  QString text;
  for (const stTextLine& line : f.TextLines) text += line.Text;
  f.Text = text;
}

}  // namespace

bool AcceptsTypedCharacter(QChar c) {
  QByteArray byte;
  const QChar one[1] = {c};
  // A character the code page cannot map, or one that would take other than one byte, is refused
  // before the control-code test.
  if (!cp1251::Encode(QStringView(one, 1), byte) || byte.size() != 1) return false;
  return static_cast<unsigned char>(byte[0]) >= 32;
}

void UpdateCaretPos(const stFigure& figure, EditorState& state) {
  const int before = std::min(state.CaretLine, LineCount(figure));
  qint64 pos = state.CaretColumn;
  for (int i = 0; i < before; ++i) pos += figure.TextLines[static_cast<std::size_t>(i)].Text.size();
  state.CaretPos = static_cast<std::int32_t>(std::clamp<qint64>(pos, 0, std::numeric_limits<std::int32_t>::max()));
}

void TypeCharacter(stFigure& figure, EditorState& state, QChar c) {
  // The column is advanced first, so the insertion below uses column minus one and CaretPos
  // already counts the new character.
  ++state.CaretColumn;
  if (figure.TextLines.empty()) {
    figure.Text = QString(c);
    state.CaretPos = 1;
    return;
  }
  state.CaretLine = UsedLine(figure, state);
  UpdateCaretPos(figure, state);
  QString& line = figure.TextLines[static_cast<std::size_t>(state.CaretLine)].Text;
  // Clamped, so a column past the line's end appends and a column of 1 or less inserts at the
  // front.
  line.insert(std::clamp<qsizetype>(state.CaretColumn - 1, 0, line.size()), c);
  RebuildText(figure);
}

void MoveCaret(const stFigure& figure, EditorState& state, CaretKey key) {
  const int lines = LineCount(figure);
  const int last = std::max(lines - 1, 0);
  const auto lineLength = [&](int i) {
    return lines == 0 ? 0 : static_cast<int>(figure.TextLines[static_cast<std::size_t>(std::clamp(i, 0, last))].Text.size());
  };
  switch (key) {
    case CaretKey::Left:
      state.CaretColumn = std::max(state.CaretColumn - 1, 0);
      break;
    case CaretKey::Right:
      state.CaretColumn = std::min(state.CaretColumn + 1, static_cast<int>(figure.Text.size()));
      break;
    case CaretKey::Up:
      state.CaretLine = std::max(state.CaretLine - 1, 0);
      break;
    case CaretKey::Down:
      state.CaretLine = std::min(state.CaretLine + 1, last);
      break;
    case CaretKey::CtrlHome:
      state.CaretLine = 0;
      state.CaretColumn = 0;
      break;
    case CaretKey::CtrlEnd:
      state.CaretLine = last;
      state.CaretColumn = lineLength(last);
      break;
    case CaretKey::Home:
      state.CaretColumn = 0;
      break;
    case CaretKey::End:
      state.CaretColumn = lineLength(state.CaretLine);
      break;
  }
  UpdateCaretPos(figure, state);
}

bool BackspaceKey(stFigure& figure, EditorState& state) {
  if (figure.TextLines.empty()) return false;
  state.CaretLine = UsedLine(figure, state);
  QString& line = figure.TextLines[static_cast<std::size_t>(state.CaretLine)].Text;
  // Outside the line nothing is removed, but the column still drops by one.
  if (state.CaretColumn >= 1 && state.CaretColumn <= line.size()) line.remove(state.CaretColumn - 1, 1);
  --state.CaretColumn;
  if (state.CaretColumn < 0) {
    state.CaretLine = std::max(state.CaretLine - 1, 0);
    state.CaretColumn = static_cast<int>(figure.TextLines[static_cast<std::size_t>(state.CaretLine)].Text.size());
  }
  UpdateCaretPos(figure, state);
  RebuildText(figure);
  return true;
}

bool DeleteKey(stFigure& figure, EditorState& state) {
  if (figure.TextLines.empty()) return false;
  state.CaretLine = UsedLine(figure, state);
  UpdateCaretPos(figure, state);
  QString& line = figure.TextLines[static_cast<std::size_t>(state.CaretLine)].Text;
  if (state.CaretColumn >= 0 && state.CaretColumn < line.size()) line.remove(state.CaretColumn, 1);
  RebuildText(figure);
  return true;
}

bool BlinkTick(EditorState& state, int& phase) {
  bool flipped = false;
  // The counter is reset to 0 and then incremented below, so after a flip five ticks pass
  // unflipped and the sixth flips again.
  if (state.BlinkCount > 5) {
    state.BlinkCount = 0;
    phase = phase == 1 ? 0 : 1;
    flipped = true;
  }
  ++state.BlinkCount;
  return flipped;
}

}  // namespace korvan
