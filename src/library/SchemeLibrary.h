#pragma once
// The schemes of the scheme folder as the editor lists and names them: one ".kvn" file per scheme,
// the list item being the file name without its last four characters. No widgets here.

#include <QString>
#include <QStringList>

namespace korvan {

// The item shown when the folder holds no scheme file; nothing is written for it until it is saved.
inline const QString kDefaultSchemeName = QStringLiteral("Схема 1");
inline const QString kSchemeExistsText = QStringLiteral("Схема с таким именем уже существует!");

// The "*" + ext files of folder (any letter case of the extension) in name order, letter case
// ignored as the code page takes it, so the list reads the same on every file system.
QStringList ListSchemeFiles(const QString& folder, const QString& ext);

// The list items for folder: each listed file name without its last four characters, or the one
// default name when nothing is listed.
QStringList SchemeListItems(const QString& folder, const QString& ext);

// The file that holds the scheme shown as item: folder + item + ext when that exists; otherwise a
// listed file whose item is exactly this one (b.KVN for the item "b" on a file system that tells
// letter cases apart); otherwise folder + item + ext, the file a save creates.
QString SchemePathForItem(const QString& folder, const QString& item, const QString& ext);

// The list item to open at start: the one of wanted (a scheme file named on the command line, or
// the one open when the window last closed) when that file exists in folder and is listed in
// items; -1 otherwise (the caller keeps the first).
int StartSchemeItem(const QStringList& items, const QString& folder, const QString& wanted);

// How the window's title names the scheme of file: its name without extension, or for a file
// outside the scheme folder "<file name> (<its folder>)"; "" when there is no file.
QString SchemeTitleName(const QString& file, const QString& folder);

// text without the spaces at its end; leading ones stay.
QString TrimRight(const QString& text);

// Why name cannot become a scheme file name, as the message shown to the user; "" when it can.
// Refused: path separators, control characters, a name of dots only (".", ".."), characters the
// scheme files cannot hold (outside Windows-1251), and names too long for a file name.
QString SchemeNameProblem(const QString& name, const QString& ext);

// True when a scheme file of folder already has the name: some listed path, without trailing
// blanks and in lower case, equals folder (with its separator) + name + ext in lower case. Letter
// case is taken over Windows-1251, so Cyrillic names compare without it as well.
bool SchemeNameTaken(const QString& folder, const QString& name, const QString& ext);

// Index of the first item whose text without trailing blanks equals name exactly (letter case
// counts), or -1.
int FindSchemeItem(const QStringList& items, const QString& name);

}  // namespace korvan
