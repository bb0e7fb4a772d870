#include "dialogs/InputBoxDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "dialogs/SchemeTextValidator.h"
#include "model/EditorState.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

constexpr int kMinWidth = 374;
constexpr int kMargin = 8;
constexpr int kRowTop = 14;
constexpr int kButtonsTop = 52;
constexpr int kHeight = 88;

}  // namespace

TInputBoxDialog1::TInputBoxDialog1(QWidget* parent) : QDialog(parent), EditWidth(kSchemeNameEditWidth) {
  setObjectName(QStringLiteral("InputBoxDialog1"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(kMargin, kRowTop + 3);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  SchemeTextValidator::Guard(Edit1);
  Edit1->setGeometry(kMargin, kRowTop, kSchemeNameEditWidth, Edit1->sizeHint().height());

  HelpButton1 = new QPushButton(QStringLiteral("Справка"), this);
  OKButton1 = new QPushButton(QStringLiteral("Принять"), this);
  CancelButton1 = new QPushButton(QStringLiteral("Отменить"), this);
  HelpButton1->setObjectName(QStringLiteral("HelpButton1"));
  OKButton1->setObjectName(QStringLiteral("OKButton1"));
  CancelButton1->setObjectName(QStringLiteral("CancelButton1"));
  // Enter belongs to the edit field alone; no button answers it on its own.
  for (QPushButton* b : {HelpButton1, OKButton1, CancelButton1}) b->setAutoDefault(false);
  // The input box asks for scheme names: its help is the scheme list's.
  connect(HelpButton1, &QPushButton::clicked, this, [] { ShowHelpTopic(help::kSchemes); });
  connect(OKButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);

  setMinimumHeight(kHeight);
  resize(kMinWidth, kHeight);
}

QString TInputBoxDialog1::Text() const { return Edit1->text(); }

void TInputBoxDialog1::FormActivate() {
  if (Activated) return;
  Activated = true;
  setWindowTitle(Caption);
  Label1->setText(Prompt + QStringLiteral("    "));
  Label1->adjustSize();
  Edit1->setGeometry(Label1->x() + Label1->width(), Edit1->y(), EditWidth, Edit1->height());
  Edit1->setText(InitialText);
  resize(std::max(Edit1->x() + Edit1->width() + 16, kMinWidth), height());
  // The field fills the box also when its width did not change and no resize follows.
  FitToWidth();
  Edit1->setFocus();
}

void TInputBoxDialog1::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TInputBoxDialog1::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitToWidth();
}

void TInputBoxDialog1::FitToWidth() {
  Edit1->resize(width() - Edit1->x() - 20, Edit1->height());
  PlaceButtons();
}

void TInputBoxDialog1::keyReleaseEvent(QKeyEvent* event) {
  // Esc is taken by the dialog itself on its press; F1 would run "Справка", which has no help.
  if (event->key() == Qt::Key_F1) HelpButton1->click();
  QDialog::keyReleaseEvent(event);
}

void TInputBoxDialog1::PlaceButtons() {
  int right = width() - kMargin;
  for (QPushButton* b : {CancelButton1, OKButton1, HelpButton1}) {
    const int w = std::max(b->sizeHint().width(), 80);
    b->setGeometry(right - w, kButtonsTop, w, b->sizeHint().height());
    right -= w + 6;
  }
}

}  // namespace korvan
