#pragma once
// "О программе": the program's title, its version line and links to its help and README.

#include <QDialog>

class QLabel;
class QUrl;
class QPushButton;

namespace korvan {

class TAboutDialog1 : public QDialog {
  Q_OBJECT

 public:
  TAboutDialog1(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme,
                QWidget* parent = nullptr);

  QLabel* ProductNamePanel1 = nullptr;
  QLabel* ProductVersionPanel1 = nullptr;
  QLabel* HelpLabel1 = nullptr;
  QLabel* ReadmeLabel1 = nullptr;
  QPushButton* CloseButton1 = nullptr;
};

}  // namespace korvan
