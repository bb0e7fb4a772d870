#pragma once
// "О программе": the program's title, its version line and where to find its maker.

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvan {

class TAboutDialog1 : public QDialog {
  Q_OBJECT

 public:
  TAboutDialog1(const QString& title, const QString& versionLine, const QString& webAddress,
                QWidget* parent = nullptr);

  QLabel* ProductNamePanel1 = nullptr;
  QLabel* ProductVersionPanel1 = nullptr;
  QLabel* WebLabel1 = nullptr;
  QPushButton* CloseButton1 = nullptr;
};

}  // namespace korvan
