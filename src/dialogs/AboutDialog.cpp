#include "dialogs/AboutDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "support/Prompter.h"

namespace korvan {

TAboutDialog1::TAboutDialog1(const QString& title, const QString& versionLine, const QString& webAddress,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog1"));
  setWindowTitle(QStringLiteral("О программе"));

  ProductNamePanel1 = new QLabel(title);
  ProductNamePanel1->setObjectName(QStringLiteral("ProductNamePanel1"));
  ProductNamePanel1->setAlignment(Qt::AlignCenter);
  QFont big = ProductNamePanel1->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  ProductNamePanel1->setFont(big);
  ProductVersionPanel1 = new QLabel(versionLine);
  ProductVersionPanel1->setObjectName(QStringLiteral("ProductVersionPanel1"));
  ProductVersionPanel1->setAlignment(Qt::AlignCenter);

  auto* contacts = new QGroupBox(QStringLiteral("Контакты"));
  auto* contactRows = new QVBoxLayout(contacts);
  WebLabel1 = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(webAddress.toHtmlEscaped()));
  WebLabel1->setObjectName(QStringLiteral("WebLabel1"));
  WebLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The address goes to the desktop through the one seam, like every document the editor opens.
  connect(WebLabel1, &QLabel::linkActivated, this,
          [](const QString& link) { CurrentPrompter().OpenExternal(QUrl(link)); });
  contactRows->addWidget(WebLabel1);

  CloseButton1 = new QPushButton(QStringLiteral("Закрыть"));
  CloseButton1->setObjectName(QStringLiteral("CloseButton1"));
  CloseButton1->setDefault(true);
  connect(CloseButton1, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CloseButton1);

  auto* column = new QVBoxLayout(this);
  column->addWidget(ProductNamePanel1);
  column->addWidget(ProductVersionPanel1);
  column->addWidget(contacts);
  column->addLayout(buttons);
  setMinimumWidth(360);
}

}  // namespace korvan
