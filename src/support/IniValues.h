#pragma once
// Typed values in an INI document, read the way the profile readers take them: a missing key
// leaves the output at its preset default and reports false; a present key reports true and sets
// the output, falling back to the preset when the text is not a value of that type.

#include <QString>
#include <QStringView>

#include <optional>

#include "support/IniDocument.h"

namespace korvan {

// Strings read from INI files are cut to this many characters.
inline constexpr qsizetype kIniStringLimit = 2047;

// Blanks and tabs at the ends are ignored. An optional sign, then decimal digits within the signed
// 32-bit range, or "$" / "0x" and hexadecimal digits taken as a 32-bit pattern ("$FFFFFFFF" is -1);
// nullopt for anything else.
inline std::optional<int> ParseIniInt(QStringView text);
// The same into out: false, and out unchanged, for a text that is no integer. Readers of many
// values use this form, which the compiler keeps in registers.
inline bool ParseIniInt(QStringView text, int& out);
// The general path of both, for any text.
std::optional<int> ParseIniIntGeneral(QStringView text);

inline bool ParseIniInt(QStringView text, int& out) {
  // A file is mostly plain decimals: up to nine characters of digits cannot overflow.
  const qsizetype n = text.size();
  if (n > 0 && n <= 9) {
    const bool negative = text[0] == u'-';
    int v = 0;
    qsizetype i = negative ? 1 : 0;
    for (; i < n; ++i) {
      const unsigned digit = unsigned(text[i].unicode()) - u'0';
      if (digit > 9) break;
      v = v * 10 + int(digit);
    }
    if (i == n && n > (negative ? 1 : 0)) {
      out = negative ? -v : v;
      return true;
    }
  }
  const std::optional<int> v = ParseIniIntGeneral(text);
  if (v) out = *v;
  return v.has_value();
}

inline std::optional<int> ParseIniInt(QStringView text) {
  int v = 0;
  if (!ParseIniInt(text, v)) return std::nullopt;
  return v;
}

// A C-locale decimal number (point, optional exponent), finite; nullopt for anything else.
std::optional<double> ParseIniDouble(QStringView text);

bool ReadIniString(const IniDocument& doc, QStringView section, QStringView key, QString& out);
bool ReadIniInt(const IniDocument& doc, QStringView section, QStringView key, int& out);
bool ReadIniDouble(const IniDocument& doc, QStringView section, QStringView key, double& out);
// An integer other than 0 is true.
bool ReadIniBool(const IniDocument& doc, QStringView section, QStringView key, bool& out);

// The writers below take an IniDocument, or an IniDocumentBuilder making a fresh one; both get
// the same texts to the byte.

// Writes text so that it reads back unchanged: a value with blanks at its ends or inside a pair of
// quotes would lose them on reading, so it is written inside one more pair of double quotes.
template <typename Doc>
bool WriteIniString(Doc& doc, QStringView section, QStringView key, QStringView value);
template <typename Doc>
bool WriteIniInt(Doc& doc, QStringView section, QStringView key, int value);
template <typename Doc>
bool WriteIniDouble(Doc& doc, QStringView section, QStringView key, double value);
// "1" or "0".
template <typename Doc>
bool WriteIniBool(Doc& doc, QStringView section, QStringView key, bool value);

}  // namespace korvan
