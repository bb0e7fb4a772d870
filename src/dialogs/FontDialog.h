#pragma once
// The font dialog of the "Шрифт >>" buttons: Qt's font chooser with the text colour beside it,
// which Qt's own dialog does not offer. The colour is chosen through the prompter.

#include <QDialog>
#include <QFont>

#include "model/Figure.h"

class QFontDialog;
class QFrame;

namespace korvan {

class TFontDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TFontDialog1(const stFont& font, QWidget* parent = nullptr);

  // The font as chosen. A face this machine lacks is shown as a substitute; unless the user
  // picked something else, the stored description comes back unchanged (bar the colour).
  stFont Result() const;

  void ColorButton1Click();
  QFontDialog* Chooser() const { return chooser_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowColor();

  stFont original_;
  QFont shownAtStart_;
  ColorRef color_ = 0;
  QFontDialog* chooser_ = nullptr;
  QFrame* ColorPanel1 = nullptr;
};

// Runs the dialog modally over parent; true with font replaced when the user accepts.
bool RunFontDialog(QWidget* parent, stFont& font);

}  // namespace korvan
