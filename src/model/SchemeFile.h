#pragma once
// The ".kvn" scheme file: canvas settings, every figure in drawing order and the formula table, in
// an INI text of Windows-1251. A file is read in one parse and written in one atomic replace.

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

#include "model/EditorState.h"
#include "model/Scene.h"
#include "support/IniDocument.h"

namespace korvan {

// Counts a file may ask for; larger ones are lowered to these, far above any real scheme, so a
// damaged count cannot make the reader build billions of figures.
inline constexpr int kMaxSchemeFigures = 100000;
inline constexpr int kMaxSchemeFormulas = 100000;

// What the formula table contributes while a scheme is read. Without them the proposed name of an
// empty table stays blank and each row shows the value text stored in the file.
struct SchemeLoadHooks {
  // The name put into the first row of a table that the file leaves empty.
  std::function<QString(const stScena& scene, const FormulaGrid& rows)> proposeFormulaName;
  // Sets the value cells once every row's name and formula is read; the file's values are not read.
  std::function<void(const stScena& scene, FormulaGrid& rows)> evaluateRows;
};

// What a file asked for beyond the caps: its counts of figures and formula rows, and whether some
// were left unread. A scheme read in part must not be saved over its file unasked.
struct SchemeReadReport {
  int FiguresInFile = 0;
  int FormulasInFile = 0;
  bool Cut() const { return FiguresInFile > kMaxSchemeFigures || FormulasInFile > kMaxSchemeFormulas; }
  // "Схема содержит 150000 фигур; прочитаны первые 100000, остальные не прочитаны." (and the same
  // of formulas); "" when nothing was cut.
  QString Notice() const;
};

// Reads path into scene and rows and sets ImageWidth, ImageHeight (each lowered to its maximum) and
// BackgroundColor of state. Every figure of scene is removed first, also when the file is missing
// (false, silently) or of another format (false after "Неизвестный формат файла!"). The saved
// formula rows of scene are left alone. rows becomes the table read, at least one row.
// problem, when given, says why a file that is there could not be read at all (no permission, too
// large, not a regular file); it stays empty for a missing file and another format.
// report, when given, receives the counts the file asked for; a cut is also told through the
// prompter, so that it is never silent.
bool LoadShemaFile(const QString& path, stScena& scene, FormulaGrid& rows, EditorState& state,
                   const SchemeLoadHooks& hooks = {}, QString* problem = nullptr, SchemeReadReport* report = nullptr);
// The same over a parsed document.
bool ReadSchemeDocument(const IniDocument& doc, stScena& scene, FormulaGrid& rows, EditorState& state,
                       const SchemeLoadHooks& hooks = {}, SchemeReadReport* report = nullptr);

// Writes scene and rows to path, replacing any old file atomically: on failure the old file is
// intact and the result is false. Rows whose cells are all blank are skipped. A text the file
// cannot hold (outside Windows-1251, a line break) fails the save rather than being altered.
// Histories, the modified flag and the exchange file are the caller's business. problem, when
// given, says why a save failed: the text that cannot be stored (SchemeTextProblem) or the
// system's reason.
bool SaveShemaFile(const QString& path, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                   QString* problem = nullptr);
// The first text of the scheme its file cannot hold (a character outside Windows-1251 or a line
// break), naming the figure or formula and the character, in Russian; empty when all can be stored.
QString SchemeTextProblem(const stScena& scene, const FormulaGrid& rows);
// Builds into doc the document SaveShemaFile writes; false when some text could not be stored.
bool BuildSchemeDocument(const stScena& scene, const FormulaGrid& rows, const EditorState& state, IniDocument& doc);

// A formula row the file keeps: one with a cell that is not blank.
bool RowHasText(const QStringList& row);

// "Point": x then y of every point as four upper-case hex digits, then CR LF, stored as hex bytes.
// Each coordinate is written as its low 16 bits (two's complement), so a curve moved past the left
// or top edge keeps its shape; coordinates outside -32768..65535 are clamped into it so that every
// point keeps its place.
void WriteCurvePoints(IniDocument& doc, const QString& section, const std::vector<QPoint>& points);
// Replaces points by the decoded ones; a trailing partial group is ignored, as is a group that
// is not hexadecimal. A value v of 0x8000 or more is read as v - 65536 when that lies within the
// figure's box (X0..X1, Y0..Y1 of the section, either order) and v does not; otherwise as v, so
// every file written with coordinates clamped at 0 reads as it always did.
void ReadCurvePoints(const IniDocument& doc, const QString& section, std::vector<QPoint>& points);

}  // namespace korvan
