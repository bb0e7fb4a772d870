#pragma once
// In-place editing of a figure's text over its laid-out lines: the caret moves by line and column,
// characters go into the caret's line and the text is rebuilt from the lines. The layout that
// follows each step (the painter's) turns the caret position back into a line and column.
//
// The caret lives in EditorState (CaretLine, CaretColumn, CaretPos); the blink counter too
// (BlinkCount). A caret line past the last laid-out line stands for the last line.

#include <QChar>

#include "model/EditorState.h"
#include "model/Figure.h"

namespace korvan {

// The character can be typed into a figure: a printable character (code 32 or above in the
// Windows-1251 page) that Windows-1251 can store. Anything else is refused, never stored as "?".
bool AcceptsTypedCharacter(QChar c);

// CaretPos from CaretLine and CaretColumn: the lengths of the lines before the caret's line plus
// the column.
void UpdateCaretPos(const stFigure& figure, EditorState& state);

// A typed character goes in just before the caret, which moves past it. A figure without lines
// yet (empty text) takes the character as its whole text. The caller lays the text out again.
void TypeCharacter(stFigure& figure, EditorState& state, QChar c);

enum class CaretKey { Left, Right, Up, Down, CtrlHome, CtrlEnd, Home, End };

// Moves the caret and recomputes CaretPos. Right stops at the length of the whole text (the
// layout then carries the caret onto a later line), Down and Ctrl+End at the last line.
void MoveCaret(const stFigure& figure, EditorState& state, CaretKey key);

// Backspace: the character before the caret leaves its line; at the start of a line nothing is
// removed and the caret goes to the end of the line before (of the first line, at the very
// start). False, with nothing changed, when the figure has no lines.
bool BackspaceKey(stFigure& figure, EditorState& state);

// Delete: the character after the caret leaves its line, nothing at the line's end; the caret
// stays. False, with nothing changed, when the figure has no lines.
bool DeleteKey(stFigure& figure, EditorState& state);

// One tick of the blink timer: every sixth tick flips the phase (1 shows the caret). The counter
// starts above 5, so the first tick after start flips at once. True when the phase flipped.
bool BlinkTick(EditorState& state, int& phase);

}  // namespace korvan
