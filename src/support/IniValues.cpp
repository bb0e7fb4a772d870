/*
 * Parses and writes the typed values of an INI document. Each ReadIni function fetches the text
 * with IniDocument::Value and parses it with ParseIniInt or ParseIniDouble. A missing key reports
 * false. A key whose text does not parse still reports true and leaves the output as it was. The
 * writers turn a value into text and store it with SetValue on an IniDocument or an
 * IniDocumentBuilder, and they are explicitly instantiated for exactly those two types at the end.
 */
#include "support/IniValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvan {

namespace {

// Only spaces and tabs are stripped, so any other whitespace at the ends makes parsing fail. An
// all-blank text gives an empty view.
QStringView TrimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.sliced(b, e - b);
}

int DigitValue(char16_t c, int base) {
  // 99 marks a character that is no hex digit; it is never below 10 or 16, so it returns -1. A
  // letter such as 'a' gives 10, which fails in base 10.
  int v = 99;
  if (c >= u'0' && c <= u'9') v = c - u'0';
  else if (c >= u'A' && c <= u'F') v = c - u'A' + 10;
  else if (c >= u'a' && c <= u'f') v = c - u'a' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<int> ParseIniIntGeneral(QStringView text) {
  QStringView t = TrimBlanks(text);
  bool negative = false;
  // The sign comes before the prefix, so "-$10" parses, while "$-10" fails because '-' is no
  // digit.
  if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
    negative = t[0] == u'-';
    t = t.sliced(1);
  }
  int base = 10;
  if (t.startsWith(u'$')) {
    base = 16;
    t = t.sliced(1);
  } else if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
    base = 16;
    t = t.sliced(2);
  }
  // Catches texts left empty after the sign or prefix, such as "+", "-" or "$".
  if (t.isEmpty()) return std::nullopt;
  // Decimal must fit the signed range; hexadecimal is a 32-bit pattern, as the profile readers
  // of the original platform took it.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t v = 0;
  for (QChar c : t) {
    const int digit = DigitValue(c.unicode(), base);
    if (digit < 0) return std::nullopt;
    v = v * std::uint64_t(base) + std::uint64_t(digit);
    // Checking after every digit keeps v at most limit * 16 + 15, far inside 64 bits, so it never
    // wraps.
    if (v > limit) return std::nullopt;
  }
  const auto bits = static_cast<std::uint32_t>(v);
  // Negation is done on the unsigned pattern. "-1" gives 0xFFFFFFFF, which is -1, and
  // "-2147483648" gives 0x80000000, which is INT_MIN, without a signed overflow.
  const std::uint32_t result = negative ? std::uint32_t(0u - bits) : bits;
  return static_cast<int>(result);
}

std::optional<double> ParseIniDouble(QStringView text) {
  QStringView t = TrimBlanks(text);
  // from_chars takes no "+"; a sign followed by another sign must still fail.
  if (t.size() > 1 && t[0] == u'+' && t[1] != u'-' && t[1] != u'+') t = t.sliced(1);
  // The 512 limit matches the buffer size, so the copy below cannot overrun.
  if (t.isEmpty() || t.size() > 512) return std::nullopt;
  char buffer[512];
  for (qsizetype k = 0; k < t.size(); ++k) {
    const char16_t c = t[k].unicode();
    if (c >= 0x80) return std::nullopt;  // no number has such a character
    buffer[k] = static_cast<char>(c);
  }
  double value = 0;
  // The end check rejects trailing text such as "1.5x". isfinite rejects "inf" and "nan", which
  // from_chars accepts.
  const auto [end, ec] = std::from_chars(buffer, buffer + t.size(), value);
  if (ec != std::errc() || end != buffer + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool ReadIniString(const IniDocument& doc, QStringView section, QStringView key, QString& out) {
  std::optional<QString> v = doc.Value(section, key);
  if (!v) return false;
  // Cuts an overlong value to kIniStringLimit characters.
  if (v->size() > kIniStringLimit) v->truncate(kIniStringLimit);
  out = std::move(*v);
  return true;
}

bool ReadIniInt(const IniDocument& doc, QStringView section, QStringView key, int& out) {
  const std::optional<QString> v = doc.Value(section, key);
  if (!v) return false;
  // An unparsable value leaves out at its preset, yet the key still reports true.
  if (const std::optional<int> n = ParseIniInt(*v)) out = *n;
  return true;
}

bool ReadIniDouble(const IniDocument& doc, QStringView section, QStringView key, double& out) {
  const std::optional<QString> v = doc.Value(section, key);
  if (!v) return false;
  if (const std::optional<double> d = ParseIniDouble(*v)) out = *d;
  return true;
}

bool ReadIniBool(const IniDocument& doc, QStringView section, QStringView key, bool& out) {
  // n is preset from out so that unparsable text keeps the old bool. Any nonzero integer, such as
  // "2", reads as true.
  int n = out ? 1 : 0;
  if (!ReadIniInt(doc, section, key, n)) return false;
  out = n != 0;
  return true;
}

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// Number texts go in as Latin-1, so that a builder takes them without a QString.
bool SetLatin1(IniDocument& doc, QStringView section, QStringView key, QLatin1String text) {
  return doc.SetValue(section, key, QString(text));
}
bool SetLatin1(IniDocumentBuilder& doc, QStringView section, QStringView key, QLatin1String text) {
  return doc.SetValue(section, key, text);
}

}  // namespace

template <typename Doc>
bool WriteIniString(Doc& doc, QStringView section, QStringView key, QStringView value) {
  // Quotes are added for " a" or for "'x'" (matching quotes at both ends). A single quote
  // character or mismatched quotes are written as they are.
  const bool needsQuotes = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                                (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
  if (!needsQuotes) return doc.SetValue(section, key, value);
  return doc.SetValue(section, key, QString(u'"' + value.toString() + u'"'));
}

template <typename Doc>
bool WriteIniInt(Doc& doc, QStringView section, QStringView key, int value) {
  // 16 characters hold the longest int, "-2147483648" (11 characters), so to_chars cannot fail.
  // The text is taken by range and needs no terminator.
  char text[16];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return SetLatin1(doc, section, key, QLatin1String(text, end));
}

template <typename Doc>
bool WriteIniDouble(Doc& doc, QStringView section, QStringView key, double value) {
  // 'g' with 15 significant digits; for example 1.0/3 is written as "0.333333333333333".
  return doc.SetValue(section, key, QString::number(value, 'g', 15));
}

template <typename Doc>
bool WriteIniBool(Doc& doc, QStringView section, QStringView key, bool value) {
  // ReadIniBool reads "1" back as true and "0" as false.
  return SetLatin1(doc, section, key, QLatin1String(value ? "1" : "0"));
}

// Explicit instantiations let the templates defined here link. Any other Doc type would fail at
// link time.
#define KORVAN_INI_WRITERS_FOR(Doc)                                                 \
  template bool WriteIniString<Doc>(Doc&, QStringView, QStringView, QStringView); \
  template bool WriteIniInt<Doc>(Doc&, QStringView, QStringView, int);            \
  template bool WriteIniDouble<Doc>(Doc&, QStringView, QStringView, double);      \
  template bool WriteIniBool<Doc>(Doc&, QStringView, QStringView, bool);
KORVAN_INI_WRITERS_FOR(IniDocument)
KORVAN_INI_WRITERS_FOR(IniDocumentBuilder)
#undef KORVAN_INI_WRITERS_FOR

}  // namespace korvan
