#pragma once
// An INI file held in memory with the layout and lookup rules of the Windows profile functions:
// "[Section]" lines, "key=value" lines, CR LF, one empty line after each section; section and key
// names matched without regard to letter case; values trimmed, and read without a pair of
// enclosing quotes. A file is parsed once and serialised once, so a whole scheme is read or
// written in one pass; ZIniFile keeps the one-value-per-call access on top of it.
//
// Text in the document is Unicode; the file bytes are Windows-1251. A value, key or section name
// that Windows-1251 cannot hold, or that would break the line layout, is refused by the setters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace korvan {

class IniDocumentBuilder;

namespace ini_detail {

// Open addressing from 32-bit hashes to indices of the owner's own records; -1 is an empty slot.
class HashSlots {
 public:
  // Empties the table and sizes it for n indices.
  void Reset(size_t n) {
    size_t size = 16;
    while (size < n * 2) size *= 2;
    slots_.assign(size, -1);
    count_ = 0;
  }
  // The first index stored under h for which match(i) holds, or -1.
  template <typename Match>
  int32_t Find(uint32_t h, Match&& match) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
      const int32_t i = slots_[slot];
      if (i < 0 || match(i)) return i;
    }
  }
  // Stores i under h; hashOf(j) gives the hash of each index stored before, to grow the table.
  template <typename HashOf>
  void Insert(uint32_t h, int32_t i, HashOf&& hashOf) {
    if ((count_ + 1) * 2 > slots_.size()) {
      const std::vector<int32_t> old = std::move(slots_);
      Reset(count_ + 1);
      for (const int32_t j : old)
        if (j >= 0) Place(hashOf(j), j);
    }
    Place(h, i);
  }

 private:
  void Place(uint32_t h, int32_t i) {
    const size_t mask = slots_.size() - 1;
    size_t slot = h & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = i;
    ++count_;
  }
  std::vector<int32_t> slots_;
  size_t count_ = 0;
};

}  // namespace ini_detail

// Key names known in advance, hashed once: a record of many keys is then read in one walk over
// its section (IniDocument::SectionRef::Read) instead of one search per key. Names are matched as
// every lookup matches them (trimmed, without regard to letter case) and must differ in that sense.
class IniKeySet {
 public:
  explicit IniKeySet(std::span<const QStringView> names);
  IniKeySet(std::initializer_list<QStringView> names) : IniKeySet(std::span(names.begin(), names.size())) {}
  qsizetype size() const { return qsizetype(names_.size()); }

 private:
  friend class IniDocument;
  struct Name {
    QString text;
    uint32_t hash;
  };
  // The index of the name that key (of folded hash hash) is, or -1.
  int Find(uint32_t hash, QStringView key) const;
  std::vector<Name> names_;
  ini_detail::HashSlots slots_;
};

class IniDocument {
 public:
  IniDocument();
  ~IniDocument();
  IniDocument(const IniDocument&);
  IniDocument& operator=(const IniDocument&);
  IniDocument(IniDocument&&) noexcept;
  IniDocument& operator=(IniDocument&&) noexcept;

  // Replaces the content by the parse of bytes (Windows-1251). Never fails: any byte sequence
  // gives some document. Lines without "=" and lines before the first section are kept as they
  // are and written back, but are not keys. For duplicate sections or keys the first one wins.
  // Lines end in LF or CR LF; in a file without any LF, each CR ends a line.
  void Parse(QByteArrayView bytes);
  // The file in the profile layout: CR LF line ends, one empty line after each section.
  QByteArray Serialize() const;

  // Reads path into the document. A missing file gives an empty document and true; anything else
  // at path that cannot be read (no permission, too large, not a regular file: a pipe is never
  // waited on) gives false, leaves the document untouched and says why in reason, when given.
  bool LoadFile(const QString& path, QString* reason = nullptr);
  // Writes the document to path atomically (temporary file, then rename): on failure the old file
  // is left as it was, false is returned and reason, when given, says why (SystemErrorText).
  bool SaveFile(const QString& path, QString* reason = nullptr) const;

  bool HasSection(QStringView section) const;
  bool HasKey(QStringView section, QStringView key) const;
  // The value as the profile functions read it (trimmed, one pair of enclosing quotes removed),
  // uncut; nullopt when the section or key is missing.
  std::optional<QString> Value(QStringView section, QStringView key) const;

  // The same without a copy: a view into the document, valid until the document changes.
  std::optional<QStringView> ValueView(QStringView section, QStringView key) const;

  // A section looked up once for many reads: what a reader of one record needs. Valid until the
  // document changes; a missing section finds no key.
  class SectionRef {
   public:
    bool Exists() const { return index_ >= 0; }
    // Value() of a key of this section, as a view into the document. Keys read in the order they
    // are stored cost one comparison each.
    std::optional<QStringView> ValueView(QStringView key) const;
    // values[i] becomes ValueView(name i of keys) for every name of keys, in one walk over the
    // section; values must hold keys.size() entries.
    void Read(const IniKeySet& keys, std::span<std::optional<QStringView>> values) const;
    // Every key of the section with its value (as ValueView gives it), in stored order, duplicates
    // included: one walk, for a reader of many keys whose names it recognises itself.
    void ForEachKey(const std::function<void(QStringView key, QStringView value)>& visit) const;

   private:
    friend class IniDocument;
    const IniDocument* doc_ = nullptr;
    int index_ = -1;
    // Where the search for the next key starts; only used when no two keys of the section share
    // a hash, so that starting anywhere still finds the first key of a name.
    mutable int next_ = 0;
    // Whether no two keys share a hash; found out on the first ValueView, since Read needs it not.
    mutable int8_t distinct_ = -1;
  };
  SectionRef Section(QStringView name) const;

  // Replaces the value in place, or appends the key to the end of its section, or appends the
  // section with the key to the end of the document. False (document unchanged) when a text has
  // a character outside Windows-1251, a line break, or a name that the layout cannot hold.
  bool SetValue(QStringView section, QStringView key, QStringView value);

  // Binary values: upper-case hexadecimal pairs, two digits per byte, no separators.
  // A missing key gives an empty array and false; a malformed value gives the bytes of its
  // well-formed leading pairs and false.
  bool BinaryValue(QStringView section, QStringView key, QByteArray& bytes) const;
  bool SetBinaryValue(QStringView section, QStringView key, QByteArrayView bytes);

  // Section names in file order (duplicates included), and the keys of the first section of a name.
  QStringList SectionNames() const;
  QStringList KeyNames(QStringView section) const;

  // Removes a section (the first of that name) with all its keys; false when there is none.
  bool RemoveSection(QStringView section);
  void Clear();

 private:
  friend class IniDocumentBuilder;
  struct Data;
  std::unique_ptr<Data> d_;
};

// A fresh document written straight into its file bytes, for a writer that makes each section in
// one run and never repeats a key inside a section. The bytes are those IniDocument::Serialize
// gives after the same SetValue calls on an empty document; what the builder saves is the lookup
// of every key, and a second copy of every text.
class IniDocumentBuilder {
 public:
  IniDocumentBuilder() = default;
  IniDocumentBuilder(const IniDocumentBuilder&) = delete;
  IniDocumentBuilder& operator=(const IniDocumentBuilder&) = delete;

  // IniDocument::SetValue of a fresh document, and false in the same cases. A section is written
  // with its first key, and once another section has been written after it, it is closed: a
  // value for it again is refused (false), as a record split in two would lose its second part.
  bool SetValue(QStringView section, QStringView key, QStringView value);
  // The same for a value of Latin-1 characters (number texts).
  bool SetValue(QStringView section, QStringView key, QLatin1String value);
  // IniDocument::SetBinaryValue: the hexadecimal text goes straight into the file bytes.
  bool SetBinaryValue(QStringView section, QStringView key, QByteArrayView bytes);
  // Every line of fromSection in from, as Serialize would write it, added to section here.
  bool AppendLines(QStringView section, const IniDocument& from, QStringView fromSection);

  // The file in the profile layout, as Serialize writes it.
  QByteArray Bytes() const;
  // Writes the bytes to path atomically, as IniDocument::SaveFile does.
  bool SaveFile(const QString& path, QString* reason = nullptr) const;

 private:
  bool Enter(QStringView section);
  // Writes "key=" and the value that putValue(dst) encodes into valueLen bytes, or nothing when
  // putValue or a check fails.
  template <typename PutValue>
  bool WriteLine(QStringView section, QStringView key, qsizetype valueLen, PutValue&& putValue);
  // Room for n more bytes at the end, taken.
  char* Grow(qsizetype n) {
    if (n > capacity_ - size_) Regrow(n);
    char* at = data_ + size_;
    size_ += n;
    return at;
  }
  void Regrow(qsizetype n);
  bool EndLine(qsizetype lineStart, bool ok);
  // The bytes, without the empty line that ends the last section: out_[0, size_), of which
  // data_ and capacity_ are the start and the room.
  QByteArray out_;
  char* data_ = nullptr;
  qsizetype capacity_ = 0;
  qsizetype size_ = 0;
  QString current_;  // the section written to last, trimmed
  bool headerWritten_ = false;
  bool currentValid_ = false;
  uint32_t currentHash_ = 0;
  qsizetype currentNameOff_ = 0;  // where the name of the current section stands in out_
  // Sections written and left: folded hash, and where the name stands in out_.
  struct Closed {
    uint32_t hash;
    qsizetype nameOff;
    qsizetype nameLen;
  };
  std::vector<Closed> closed_;
  ini_detail::HashSlots closedSlots_;
};

// Hexadecimal text of bytes: two upper-case digits per byte.
QString EncodeHex(QByteArrayView bytes);
// Decodes pairs of hexadecimal digits (either case). Stops at the first malformed pair or a lone
// final digit: out holds the bytes before it and the result is false.
bool DecodeHex(QStringView text, QByteArray& out);
// The same into out, which has room for text.size() / 2 bytes; the number of bytes decoded.
qsizetype DecodeHexInto(QStringView text, char* out);

}  // namespace korvan
