/*
 * Refuses text that a scheme cannot store. validate accepts the input only when cp1251::CanEncode
 * takes all of it. Otherwise it finds the first code unit it refuses, beeps and shows a tooltip
 * naming it just below the guarded edit. It then answers Invalid, so the edit keeps its previous
 * text.
 */
#include "dialogs/SchemeTextValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>

#include "support/Cp1251.h"

namespace korvan {

QString RefusedCharacterHint(const QString& character) {
  return QStringLiteral("Символ «") + character + QStringLiteral("» нельзя сохранить в схеме");
}

SchemeTextValidator::SchemeTextValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

void SchemeTextValidator::Guard(QLineEdit* edit) { edit->setValidator(new SchemeTextValidator(edit)); }

QValidator::State SchemeTextValidator::validate(QString& input, int& /*pos*/) const {
  if (cp1251::CanEncode(input)) return Acceptable;
  // The edit keeps its text; the refused character is named where the user is looking.
  for (qsizetype i = 0; i < input.size(); ++i) {
    if (cp1251::CanEncode(QStringView(input).sliced(i, 1))) continue;
    // A high surrogate followed by a low one is a single character, so both halves are named
    // together and the hint never shows half of one.
    const qsizetype length =
        input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate() ? 2 : 1;
    QApplication::beep();
    QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), RefusedCharacterHint(input.mid(i, length)),
                       edit_);
    break;
  }
  return Invalid;
}

}  // namespace korvan
