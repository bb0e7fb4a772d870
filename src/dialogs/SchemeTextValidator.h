#pragma once
// Text inputs accept only what a scheme file can hold: a character outside Windows-1251, typed or
// pasted, never enters the edit; the user hears a beep and is shown which character it was, as
// typing in place on the canvas refuses it.

#include <QValidator>

class QLineEdit;

namespace korvan {

class SchemeTextValidator : public QValidator {
  Q_OBJECT

 public:
  // Guards edit (the validator is its child and replaces any other).
  static void Guard(QLineEdit* edit);

  State validate(QString& input, int& pos) const override;

 private:
  explicit SchemeTextValidator(QLineEdit* edit);
  QLineEdit* edit_;
};

// The hint shown for a refused character.
QString RefusedCharacterHint(const QString& character);

}  // namespace korvan
