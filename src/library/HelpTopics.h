#pragma once
// Where the help document is and how a place in it is shown: F1 in the window and the "Справка"
// buttons of the dialogs open the same document, each at its own anchor.

#include <QString>
#include <QUrl>

namespace korvan {

// Anchors of the help document, one per dialog that has a "Справка" button.
namespace help {
inline const QString kSchemes = QStringLiteral("schemes");        // scheme names (the input box)
inline const QString kSettings = QStringLiteral("settings");      // "Настройки"
inline const QString kDimensions = QStringLiteral("dimensions");  // "Свойства фигуры"
inline const QString kTables = QStringLiteral("tables");          // "Свойства таблицы"
inline const QString kKeys = QStringLiteral("keys");              // the table of keys
}  // namespace help

// The help document of this run and the caption of its messages; set once at start-up.
void SetHelpFile(const QString& path, const QString& caption);
const QString& HelpFile();

// The page of the help document at anchor (the document's top when anchor is empty).
QUrl HelpPage(const QString& path, const QString& anchor);

// Shows the help at anchor through the prompter; a missing document is told ("Файл не найден: ")
// and false returned.
bool ShowHelpTopic(const QString& anchor = QString());

}  // namespace korvan
