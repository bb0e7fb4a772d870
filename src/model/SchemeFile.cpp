#include "model/SchemeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <span>

#include "model/FigurePicture.h"
#include "support/Cp1251.h"
#include "support/Guid.h"
#include "support/IniValues.h"
#include "support/LargePages.h"
#include "support/Prompter.h"
#include "support/ZString.h"

namespace korvan {
namespace {

const QString kCommon = QStringLiteral("COMMON");
const QString kFormula = QStringLiteral("Formula");

// "FIG_<n>" or "Formula_<n>" made on the stack: a scheme reads and writes one per record.
class NumberedSection {
 public:
  NumberedSection(QStringView prefix, int n) : size_(prefix.size()) {
    std::copy(prefix.begin(), prefix.end(), text_);
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (const char* d = digits; d != end; ++d) text_[size_++] = QLatin1Char(*d);
  }
  operator QStringView() const { return QStringView(text_, size_); }
  QString ToString() const { return QString(text_, size_); }

 private:
  QChar text_[32];
  qsizetype size_;
};

NumberedSection FigureSection(int i) { return NumberedSection(u"FIG_", i); }
NumberedSection FormulaSection(int k) { return NumberedSection(u"Formula_", k); }

// The keys of a figure's section in the order they are written; reader and writer name them here
// once. "Bitmap" belongs to the picture's own reader and writer.
enum class FigureKey {
  Guid, GuidParent, Name, Vid, VidFill, X0, Y0, X1, Y1, DeltaXParent, DeltaYParent, Text,
  TextPosition, ShowStrelki, PenColor, PenStyle, PenWidth, BrushColor, BrushStyle,
  VidStrelkaLineLengthHor, StrelkaLineLengthHor, VidStrelkaLineLengthVer, StrelkaLineLengthVer,
  TableRow, TableColumn, FontName, FontCharset, FontColor, FontHeight, FontPitch, FontSize,
  FontBold, FontItalic, FontUnderline, FontStrikeOut, Width, Height, Point, Count
};
constexpr QStringView kFigureKeys[] = {
    u"GUID", u"GUID_Parent", u"Name", u"Vid", u"VidFill", u"X0", u"Y0", u"X1", u"Y1",
    u"DeltaXParent", u"DeltaYParent", u"Text", u"TextPosition", u"bShowStrelki", u"Pen_Color",
    u"Pen_Style", u"Pen_Width", u"Brush_Color", u"Brush_Style", u"VidStrelkaLineLengthHor",
    u"StrelkaLineLengthHor", u"VidStrelkaLineLengthVer", u"StrelkaLineLengthVer", u"TableRow",
    u"TableColumn", u"Font_Name", u"Font_Charset", u"Font_Color", u"Font_Height", u"Font_Pitch",
    u"Font_Size", u"Font_Bold", u"Font_Italic", u"Font_Underline", u"Font_StrikeOut", u"Width",
    u"Height", u"Point"};
static_assert(std::size(kFigureKeys) == size_t(FigureKey::Count));

enum class FormulaKey { Name, Formula, Value, Count };
constexpr QStringView kFormulaKeys[] = {u"Name", u"Formula", u"Value"};
static_assert(std::size(kFormulaKeys) == size_t(FormulaKey::Count));

constexpr QStringView KeyName(FigureKey k) { return kFigureKeys[size_t(k)]; }
constexpr QStringView KeyName(FormulaKey k) { return kFormulaKeys[size_t(k)]; }
constexpr QStringView KeyName(QStringView k) { return k; }

template <typename Key>
const IniKeySet& KeySet();
template <>
const IniKeySet& KeySet<FigureKey>() {
  static const IniKeySet keys{std::span<const QStringView>(kFigureKeys)};
  return keys;
}
template <>
const IniKeySet& KeySet<FormulaKey>() {
  static const IniKeySet keys{std::span<const QStringView>(kFormulaKeys)};
  return keys;
}

// Typed reads of a value with the reader's presets: a missing key or a text that is no value of
// the type leaves out as it was.
void ReadInt(std::optional<QStringView> v, std::int32_t& out) {
  if (v) ParseIniInt(*v, out);
}
void ReadByte(std::optional<QStringView> v, std::uint8_t& out) {
  int n = out;
  ReadInt(v, n);
  out = static_cast<std::uint8_t>(n & 0xFF);
}
void ReadColor(std::optional<QStringView> v, ColorRef& out) {
  int n = static_cast<int>(out);
  ReadInt(v, n);
  out = static_cast<ColorRef>(n);
}
void ReadBool(std::optional<QStringView> v, bool& out) {
  int n = out ? 1 : 0;
  ReadInt(v, n);
  out = n != 0;
}
// Scheme texts are read whole: the profile readers' 2047-character cut would lose user text. A
// carriage return inside a value (a damaged file) becomes a blank, since no line can hold it.
void ReadString(std::optional<QStringView> v, QString& out) {
  if (!v) return;
  out = v->toString();
  if (out.contains(QLatin1Char('\r'))) out.replace(QLatin1Char('\r'), QLatin1Char(' '));
}
// A missing number is 0. A number in the form the writer gives reads straight from the file's
// text; anything else (a decimal comma, trailing junk) takes the lenient reader of the editor.
void ReadNumber(std::optional<QStringView> v, double& out) {
  if (!v) {
    out = 0.0;
  } else if (const std::optional<double> d = ParseIniDouble(*v)) {
    out = *d;
  } else {
    out = ZString::ParseNumber(v->toString());
  }
}

// The values of one record: its section is walked once for all its keys. Read by the type of
// the field they go to.
template <typename Key>
class RecordReader {
 public:
  RecordReader(const IniDocument& doc, QStringView section) { doc.Section(section).Read(KeySet<Key>(), values_); }

  std::optional<QStringView> View(Key key) const { return values_[size_t(key)]; }
  void operator()(Key key, std::int32_t& out) const { ReadInt(View(key), out); }
  void operator()(Key key, std::uint8_t& out) const { ReadByte(View(key), out); }
  void operator()(Key key, ColorRef& out) const { ReadColor(View(key), out); }
  void operator()(Key key, bool& out) const { ReadBool(View(key), out); }
  void operator()(Key key, QString& out) const { ReadString(View(key), out); }
  void operator()(Key key, double& out) const { ReadNumber(View(key), out); }

 private:
  std::array<std::optional<QStringView>, size_t(Key::Count)> values_;
};

// Writes of one section in the order they are made, into a document (Doc is IniDocument) or
// straight into the file bytes (IniDocumentBuilder). A text the file cannot hold (a character
// outside Windows-1251, a line break) is never altered: the failure is remembered instead.
template <typename Doc>
class SectionWriter {
 public:
  SectionWriter(Doc& doc, QStringView section, bool& ok) : doc_(doc), section_(section), ok_(ok) {}

  template <typename Key>
  void Int(Key key, std::int32_t v) { Keep(WriteIniInt(doc_, section_, KeyName(key), v)); }
  template <typename Key>
  void Color(Key key, ColorRef v) { Int(key, static_cast<std::int32_t>(v)); }
  template <typename Key>
  void Bool(Key key, bool v) { Keep(WriteIniBool(doc_, section_, KeyName(key), v)); }
  template <typename Key>
  void String(Key key, QStringView v) { Keep(WriteIniString(doc_, section_, KeyName(key), v)); }
  template <typename Key>
  void Number(Key key, double v) { String(key, ZString::FormatNumber(v)); }

  // Written by the type of the field: every whole number as an integer, a double as a number.
  template <typename Key>
  void operator()(Key key, std::int32_t v) { Int(key, v); }
  template <typename Key>
  void operator()(Key key, std::uint8_t v) { Int(key, v); }
  template <typename Key>
  void operator()(Key key, ColorRef v) { Color(key, v); }
  template <typename Key>
  void operator()(Key key, bool v) { Bool(key, v); }
  template <typename Key>
  void operator()(Key key, QStringView v) { String(key, v); }
  template <typename Key>
  void operator()(Key key, double v) { Number(key, v); }

 private:
  void Keep(bool written) { ok_ = ok_ && written; }
  Doc& doc_;
  QStringView section_;
  bool& ok_;
};

// Four hexadecimal digits (of either case) as a number, or -1.
int ParseHex4(const char* s) {
  int v = 0;
  for (int k = 0; k < 4; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The stretch of one axis the figure's box covers, from its two stored corners.
struct Span {
  int lo = 0;
  int hi = 0;
  Span(int a, int b) : lo(std::min(a, b)), hi(std::max(a, b)) {}
  bool Holds(int v) const { return v >= lo && v <= hi; }
};

// A coordinate as written: its low 16 bits. A coordinate past the left or top edge comes back as
// the negative number it was when its box says so; files written before negative coordinates were
// kept hold 0 there, and read as before.
int CurveCoordinate(int v, const Span& box) {
  if (v >= 0x8000 && box.Holds(v - 0x10000) && !box.Holds(v)) return v - 0x10000;
  return v;
}

// The points of a "Point" value (none when the key is missing): hex pairs of the text
// "XXXXYYYY" per point, then CR LF. The value ends at its first malformed pair; a group that is
// cut short or not hexadecimal gives no point.
void ParseCurvePoints(std::optional<QStringView> value, const Span& xBox, const Span& yBox,
                      std::vector<QPoint>& points) {
  points.clear();
  if (!value) return;
  const QStringView hex = *value;
  points.reserve(static_cast<size_t>(hex.size() / 16));
  for (qsizetype at = 0; at + 16 <= hex.size(); at += 16) {
    char text[8];
    if (DecodeHexInto(hex.sliced(at, 16), text) < 8) break;
    const int x = ParseHex4(text);
    const int y = ParseHex4(text + 4);
    if (x >= 0 && y >= 0) points.emplace_back(CurveCoordinate(x, xBox), CurveCoordinate(y, yBox));
  }
}

template <typename Doc>
void PutCurvePoints(Doc& doc, QStringView section, const std::vector<QPoint>& points) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  QByteArray text(static_cast<qsizetype>(points.size()) * 8 + 2, Qt::Uninitialized);
  char* at = text.data();
  const auto put = [&](int v) {
    v = std::clamp(v, -0x8000, 0xFFFF) & 0xFFFF;
    for (int shift = 12; shift >= 0; shift -= 4) *at++ = kDigits[(v >> shift) & 0xF];
  };
  for (const QPoint& p : points) {
    put(p.x());
    put(p.y());
  }
  std::memcpy(at, "\r\n", 2);
  doc.SetBinaryValue(section, KeyName(FigureKey::Point), text);
}

void PutPicture(IniDocument& doc, QStringView section, const stFigure& f) {
  WriteFigurePicture(doc, section.toString(), f);
}
// The picture's writer fills a document of its own, whose lines then join the record.
void PutPicture(IniDocumentBuilder& doc, QStringView section, const stFigure& f) {
  IniDocument picture;
  const QString name = section.toString();
  WriteFigurePicture(picture, name, f);
  doc.AppendLines(section, picture, name);
}

// Every field a figure's section keeps, in the order of its keys: the one list that reader and
// writer both walk (Figure is stFigure to read into, const stFigure to write from).
template <typename Fields, typename Figure>
void FigureFields(Fields& io, Figure& f) {
  using K = FigureKey;
  io(K::Guid, f.Guid);
  io(K::GuidParent, f.GuidParent);
  io(K::Name, f.Name);
  io(K::Vid, f.Vid);
  io(K::VidFill, f.VidFill);
  io(K::X0, f.X0);
  io(K::Y0, f.Y0);
  io(K::X1, f.X1);
  io(K::Y1, f.Y1);
  io(K::DeltaXParent, f.DeltaXParent);
  io(K::DeltaYParent, f.DeltaYParent);
  io(K::Text, f.Text);
  io(K::TextPosition, f.TextPosition);
  io(K::ShowStrelki, f.ShowStrelki);
  io(K::PenColor, f.PenColor);
  io(K::PenStyle, f.PenStyle);
  io(K::PenWidth, f.PenWidth);
  io(K::BrushColor, f.BrushColor);
  io(K::BrushStyle, f.BrushStyle);
  io(K::VidStrelkaLineLengthHor, f.VidStrelkaLineLengthHor);
  io(K::StrelkaLineLengthHor, f.StrelkaLineLengthHor);
  io(K::VidStrelkaLineLengthVer, f.VidStrelkaLineLengthVer);
  io(K::StrelkaLineLengthVer, f.StrelkaLineLengthVer);
  io(K::TableRow, f.TableRow);
  io(K::TableColumn, f.TableColumn);
  io(K::FontName, f.Font.Name);
  io(K::FontCharset, f.Font.Charset);
  io(K::FontColor, f.Font.Color);
  io(K::FontHeight, f.Font.Height);
  io(K::FontPitch, f.Font.Pitch);
  io(K::FontSize, f.Font.Size);
  io(K::FontBold, f.Font.Bold);
  io(K::FontItalic, f.Font.Italic);
  io(K::FontUnderline, f.Font.Underline);
  io(K::FontStrikeOut, f.Font.StrikeOut);
  io(K::Width, f.Width);
  io(K::Height, f.Height);
}

// refusedPictures counts the stored pictures that were too large or cut short to be decoded.
stFigure ReadFigure(const IniDocument& doc, QStringView section, int& refusedPictures) {
  stFigure f;
  const RecordReader<FigureKey> r(doc, section);
  FigureFields(r, f);
  if (f.Guid.trimmed().isEmpty()) f.Guid = NewGuidText();
  if ((f.Is(FigureKind::Picture) || f.Is(FigureKind::Photo)) && !ReadFigurePicture(doc, section.toString(), f))
    ++refusedPictures;
  if (f.Is(FigureKind::Curve)) ParseCurvePoints(r.View(FigureKey::Point), Span(f.X0, f.X1), Span(f.Y0, f.Y1), f.Points);
  return f;
}

template <typename Doc>
void WriteFigure(Doc& doc, QStringView section, const stFigure& f, bool& ok) {
  SectionWriter<Doc> w(doc, section, ok);
  FigureFields(w, f);
  if (f.Is(FigureKind::Picture) || f.Is(FigureKind::Photo)) PutPicture(doc, section, f);
  if (f.Is(FigureKind::Curve)) PutCurvePoints(doc, section, f.Points);
}

// The whole scheme, section after section, each made in one run.
template <typename Doc>
bool WriteScheme(const stScena& scene, const FormulaGrid& rows, const EditorState& state, Doc& doc) {
  bool ok = true;
  {
    SectionWriter<Doc> common(doc, kCommon, ok);
    common.String(u"FormatFile", state.FormatTag);
    common.Int(u"_IMAGE_WIDTH", state.ImageWidth);
    common.Int(u"_IMAGE_HEIGHT", state.ImageHeight);
    common.Color(u"ColorBackground", state.BackgroundColor);
    common.Int(u"FigCount", static_cast<int>(scene.Figures.size()));
  }
  SectionWriter<Doc>(doc, u"Lupa", ok).Bool(u"Enabled", state.LupaEnabled);
  SectionWriter<Doc>(doc, u"Grid", ok).Color(u"GridColor", state.GridColor);
  {
    SectionWriter<Doc> w(doc, u"Strelki", ok);
    w.Bool(u"Show", state.ShowStrelki);
    w.Int(u"VidColor", state.StrelkiVidColor);
    w.Color(u"Color", state.StrelkiColor);
  }

  int i = 0;
  for (const stFigure& f : scene.Figures) WriteFigure(doc, FigureSection(++i), f, ok);

  int k = 0;
  for (const QStringList& row : rows) {
    if (!RowHasText(row)) continue;
    const NumberedSection section = FormulaSection(++k);
    using K = FormulaKey;
    SectionWriter<Doc> w(doc, section, ok);
    w.String(K::Name, row.value(0));
    w.String(K::Formula, row.value(1));
    w.String(K::Value, row.value(2));
  }
  SectionWriter<Doc>(doc, kFormula, ok).Int(u"Count", k);
  return ok;
}

}  // namespace

bool RowHasText(const QStringList& row) {
  return std::any_of(row.begin(), row.end(), [](const QString& c) { return !c.trimmed().isEmpty(); });
}

void WriteCurvePoints(IniDocument& doc, const QString& section, const std::vector<QPoint>& points) {
  PutCurvePoints(doc, section, points);
}

void ReadCurvePoints(const IniDocument& doc, const QString& section, std::vector<QPoint>& points) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ReadIniInt(doc, section, KeyName(FigureKey::X0), x0);
  ReadIniInt(doc, section, KeyName(FigureKey::Y0), y0);
  ReadIniInt(doc, section, KeyName(FigureKey::X1), x1);
  ReadIniInt(doc, section, KeyName(FigureKey::Y1), y1);
  ParseCurvePoints(doc.ValueView(section, KeyName(FigureKey::Point)), Span(x0, x1), Span(y0, y1), points);
}

QString SchemeReadReport::Notice() const {
  QStringList parts;
  if (FiguresInFile > kMaxSchemeFigures)
    parts << QStringLiteral("Схема содержит %1 фигур; прочитаны первые %2, остальные не прочитаны.")
                 .arg(FiguresInFile)
                 .arg(kMaxSchemeFigures);
  if (FormulasInFile > kMaxSchemeFormulas)
    parts << QStringLiteral("Схема содержит %1 формул; прочитаны первые %2, остальные не прочитаны.")
                 .arg(FormulasInFile)
                 .arg(kMaxSchemeFormulas);
  return parts.join(QLatin1Char('\n'));
}

bool ReadSchemeDocument(const IniDocument& doc, stScena& scene, FormulaGrid& rows, EditorState& state,
                       const SchemeLoadHooks& hooks, SchemeReadReport* report) {
  scene.Figures.clear();
  SchemeReadReport counts;
  QString tag;
  ReadIniString(doc, kCommon, QStringLiteral("FormatFile"), tag);
  if (tag != state.FormatTag) {
    CurrentPrompter().Warn(state.Title, QStringLiteral("Неизвестный формат файла!"));
    return false;
  }
  ReadIniInt(doc, kCommon, QStringLiteral("_IMAGE_WIDTH"), state.ImageWidth);
  ReadIniInt(doc, kCommon, QStringLiteral("_IMAGE_HEIGHT"), state.ImageHeight);
  state.ImageWidth = std::min(state.ImageWidth, state.MaxImageWidth);
  state.ImageHeight = std::min(state.ImageHeight, state.MaxImageHeight);
  int background = 0;
  ReadIniInt(doc, kCommon, QStringLiteral("ColorBackground"), background);
  state.BackgroundColor = static_cast<ColorRef>(background);
  int figCount = 0;
  ReadIniInt(doc, kCommon, QStringLiteral("FigCount"), figCount);
  counts.FiguresInFile = figCount;
  figCount = std::clamp(figCount, 0, kMaxSchemeFigures);

  scene.Figures.reserve(static_cast<size_t>(figCount));
  AskForLargePages(scene.Figures.data(), scene.Figures.capacity() * sizeof(stFigure));
  int refusedPictures = 0;
  for (int i = 1; i <= figCount; ++i) scene.Figures.push_back(ReadFigure(doc, FigureSection(i), refusedPictures));
  if (refusedPictures > 0)
    CurrentPrompter().Warn(state.Title,
                           QStringLiteral("Не загружено рисунков фигур: %1. Рисунок в схеме может быть не больше "
                                          "%2 точек по стороне и 16 мегапикселей, и его данные должны быть целы.")
                               .arg(refusedPictures)
                               .arg(kMaxPictureSide));
  // The scene's copies follow the window's values even when the scheme has no figures, so that an
  // undo snapshot never carries the size of the previous scheme.
  scene.BackgroundColor = state.BackgroundColor;
  scene.ImageWidth = state.ImageWidth;
  scene.ImageHeight = state.ImageHeight;

  int count = 0;
  ReadIniInt(doc, kFormula, QStringLiteral("Count"), count);
  counts.FormulasInFile = count;
  count = std::clamp(count, 0, kMaxSchemeFormulas);
  rows = FormulaGrid(std::max(count, 1), QStringList{QString(), QString(), QString()});
  // Only an empty table gets a proposed name: the proposal looks at every figure name.
  if (count == 0 && hooks.proposeFormulaName) rows[0][0] = hooks.proposeFormulaName(scene, rows);
  for (int k = 1; k <= count; ++k) {
    using K = FormulaKey;
    QStringList& row = rows[k - 1];
    const RecordReader<K> r(doc, FormulaSection(k));
    r(K::Name, row[0]);
    r(K::Formula, row[1]);
    if (!hooks.evaluateRows) r(K::Value, row[2]);
  }
  if (hooks.evaluateRows) hooks.evaluateRows(scene, rows);
  if (counts.Cut()) CurrentPrompter().Warn(state.Title, counts.Notice());
  if (report) *report = counts;
  return true;
}

bool LoadShemaFile(const QString& path, stScena& scene, FormulaGrid& rows, EditorState& state,
                   const SchemeLoadHooks& hooks, QString* problem, SchemeReadReport* report) {
  scene.Figures.clear();
  if (report) *report = {};
  if (!QFileInfo::exists(path)) return false;
  IniDocument doc;
  if (!doc.LoadFile(path, problem)) return false;
  return ReadSchemeDocument(doc, scene, rows, state, hooks, report);
}

bool BuildSchemeDocument(const stScena& scene, const FormulaGrid& rows, const EditorState& state, IniDocument& doc) {
  doc.Clear();
  return WriteScheme(scene, rows, state, doc);
}

namespace {

// What in text a scheme file cannot hold, for a message; empty when it can hold all of it.
QString UnstorablePart(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') return QStringLiteral("перевод строки");
    if (cp1251::CanEncode(text.sliced(i, 1))) continue;
    // A character beyond the first plane is shown whole, not as half of its pair.
    const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return QStringLiteral("символ «") + text.sliced(i, length).toString() +
           QStringLiteral("», которого нет в кодировке Windows-1251");
  }
  return {};
}

// Every text field of a figure, checked in the order of its keys.
struct FigureTextCheck {
  QString where;
  QString what;
  template <typename T>
  void operator()(FigureKey, const T&) {}
  void operator()(FigureKey key, const QString& text) {
    if (!what.isEmpty()) return;
    what = UnstorablePart(text);
    if (what.isEmpty()) return;
    switch (key) {
      case FigureKey::Name: where = QStringLiteral("в имени"); break;
      case FigureKey::Text: where = QStringLiteral("в тексте"); break;
      case FigureKey::FontName: where = QStringLiteral("в имени шрифта"); break;
      default: where = QStringLiteral("в поле ") + KeyName(key).toString(); break;
    }
  }
};

}  // namespace

QString SchemeTextProblem(const stScena& scene, const FormulaGrid& rows) {
  int number = 0;
  for (const stFigure& f : scene.Figures) {
    ++number;
    FigureTextCheck check;
    FigureFields(check, f);
    if (check.what.isEmpty()) continue;
    const QString figure = f.Name.trimmed().isEmpty() || !UnstorablePart(f.Name).isEmpty()
                               ? QStringLiteral("Фигура №%1").arg(number)
                               : QStringLiteral("Фигура «") + f.Name.trimmed() + u'»';
    return figure + QStringLiteral(": ") + check.where + u' ' + check.what;
  }
  static const QString cells[] = {QStringLiteral("в имени"), QStringLiteral("в формуле"), QStringLiteral("в значении")};
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < 3; ++c) {
      const QString what = UnstorablePart(rows[r].value(c));
      if (what.isEmpty()) continue;
      const QString name = rows[r].value(0).trimmed();
      const QString row = name.isEmpty() || !UnstorablePart(name).isEmpty() ? QStringLiteral("Формула в строке %1").arg(r + 1)
                                                                            : QStringLiteral("Формула «") + name + u'»';
      return row + QStringLiteral(": ") + cells[c] + u' ' + what;
    }
  }
  return {};
}

bool SaveShemaFile(const QString& path, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                   QString* problem) {
  // A fresh file needs no look-ups: its bytes are made as they are written.
  IniDocumentBuilder file;
  if (!WriteScheme(scene, rows, state, file)) {
    if (problem) {
      *problem = SchemeTextProblem(scene, rows);
      if (problem->isEmpty()) *problem = QStringLiteral("Схема содержит текст, который нельзя сохранить в файле");
    }
    return false;
  }
  return file.SaveFile(path, problem);
}

}  // namespace korvan
