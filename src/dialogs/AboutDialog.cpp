/*
 * Builds the "О программе" window: the product title, shown at double point size and bold, the
 * version line beneath it, a "Документация" group with two link labels, and a "Закрыть" button at
 * the bottom right. Clicking a link opens its URL through the current prompter rather than through
 * the label itself. The help link goes to OpenHelp and the README link goes to OpenExternal. The
 * widgets stay reachable through public fields and their object names.
 */
#include "dialogs/AboutDialog.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "support/Prompter.h"

namespace korvan {

TAboutDialog1::TAboutDialog1(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme,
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

  auto* contacts = new QGroupBox(QStringLiteral("Документация"));
  auto* contactRows = new QVBoxLayout(contacts);
  // The documents go to the desktop through the one seam, like every document the editor opens.
  const auto link = [&](const char* name, const QString& caption, const QUrl& url, bool isHelp) {
    // The encoded URL and the caption are both HTML-escaped, so a quote, "&" or "<" in a path or
    // caption cannot break the anchor markup.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QString::fromLatin1(url.toEncoded()).toHtmlEscaped(), caption.toHtmlEscaped()));
    label->setObjectName(QString::fromLatin1(name));
    // For a URL that is not a local file, toLocalFile gives an empty string, so such a link gets
    // no tooltip.
    label->setToolTip(QDir::toNativeSeparators(url.toLocalFile()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The URL is captured by value because the constructor's reference parameters are gone by the
    // time a link is clicked.
    connect(label, &QLabel::linkActivated, this, [url, isHelp] {
      if (isHelp)
        CurrentPrompter().OpenHelp(url);
      else
        CurrentPrompter().OpenExternal(url);
    });
    contactRows->addWidget(label);
    return label;
  };
  HelpLabel1 = link("HelpLabel1", QStringLiteral("Справка"), help, true);
  ReadmeLabel1 = link("ReadmeLabel1", QStringLiteral("Описание программы (README)"), readme, false);

  CloseButton1 = new QPushButton(QStringLiteral("Закрыть"));
  CloseButton1->setObjectName(QStringLiteral("CloseButton1"));
  // As the default button, it answers Enter, so Enter closes the dialog through accept.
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
