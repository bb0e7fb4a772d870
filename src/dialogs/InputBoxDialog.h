#pragma once
// The one-line input box: a prompt, an edit field and the buttons "Справка", "Принять", "Отменить".

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvan {

class TInputBoxDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TInputBoxDialog1(QWidget* parent = nullptr);

  // Set by the caller before the box is shown.
  QString Caption;
  QString Prompt;
  QString InitialText;
  int EditWidth;  // width of the edit field before the first activation
  bool Activated = false;

  // The text typed, read by the caller after OK.
  QString Text() const;

  // The set-up of the first activation: caption, prompt, the edit field placed after the prompt
  // with its initial text, the box widened to show the whole field (374 pixels at least), the
  // focus in the field. Later calls change nothing.
  void FormActivate();

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* HelpButton1 = nullptr;
  QPushButton* OKButton1 = nullptr;
  QPushButton* CancelButton1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FitToWidth();
  void PlaceButtons();
};

}  // namespace korvan
