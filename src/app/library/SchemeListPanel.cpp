/*
 * Holds the ribbon's scheme chooser: a read-only drop-down list with a picture button beside it
 * that drops the same list. Each drop first runs the dropping callback, so the items can be read
 * again. Only a pick by the user reaches chosen. Fill, Refill, SelectItem and SelectPath set the
 * items and the selection from code without calling chosen.
 */
#include "app/library/SchemeListPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "library/SchemeLibrary.h"

namespace korvan {
namespace {

// A double click on the list's picture drops the list as a click does.
class ListButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  // The second press of a double click goes through click(), so the list drops as it does after a
  // single click.
  void mouseDoubleClickEvent(QMouseEvent*) override { click(); }
};

// The list is read again each time it drops.
class SchemeCombo : public QComboBox {
 public:
  explicit SchemeCombo(std::function<void()> dropping) : dropping_(std::move(dropping)) {}
  void showPopup() override {
    // An empty callback (the header's default) is skipped. Otherwise it runs before Qt shows the
    // popup, so the popup shows the items it just set.
    if (dropping_) dropping_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> dropping_;
};

}  // namespace

SchemeListPanel::SchemeListPanel(std::function<void(int index)> chosen, std::function<void()> dropping,
                                 QWidget* parent)
    : QGroupBox(QStringLiteral("Схемы"), parent) {
  // The caption above the list, as the ribbon's other groups have two rows: narrow enough for a
  // laptop's screen.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(2);
  column->addWidget(new QLabel(QStringLiteral("Список схем:")));
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  column->addLayout(row);
  ShemaComboBox1 = new SchemeCombo(std::move(dropping));
  ShemaComboBox1->setObjectName(QStringLiteral("ShemaComboBox1"));
  ShemaComboBox1->setEditable(false);
  ShemaComboBox1->setMinimumWidth(200);
  ShemaComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Only a choice of the user switches the scheme; the program's own selections do not.
  connect(ShemaComboBox1, &QComboBox::activated, this, std::move(chosen));
  row->addWidget(ShemaComboBox1);
  ShemaListImage1 = new ListButton;
  ShemaListImage1->setObjectName(QStringLiteral("ShemaListImage1"));
  ShemaListImage1->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  ShemaListImage1->setToolTip(QStringLiteral("Список схем"));
  ShemaListImage1->setAutoRaise(true);
  // Goes through SchemeCombo's showPopup override, so dropping runs for the button too.
  connect(ShemaListImage1, &QToolButton::clicked, ShemaComboBox1, &QComboBox::showPopup);
  row->addWidget(ShemaListImage1);
}

void SchemeListPanel::Fill(const QStringList& items) {
  ShemaComboBox1->clear();
  ShemaComboBox1->addItems(items);
  ShemaComboBox1->setCurrentIndex(0);
}

void SchemeListPanel::Refill(const QStringList& items, const QString& path,
                             const std::function<QString(const QString& item)>& pathOf) {
  QStringList shown;
  for (int i = 0; i < ShemaComboBox1->count(); ++i) shown << ShemaComboBox1->itemText(i);
  // The same names in the same order keep the current selection untouched. A reordering counts as
  // a change.
  if (shown == items) return;
  ShemaComboBox1->clear();
  ShemaComboBox1->addItems(items);
  // After addItems the first item is current; SelectPath moves the selection to the scheme of
  // path, or to none.
  SelectPath(path, pathOf);
}

void SchemeListPanel::SelectItem(const QString& name) {
  QStringList items;
  for (int i = 0; i < ShemaComboBox1->count(); ++i) items << ShemaComboBox1->itemText(i);
  // A negative result means name is not in the list.
  int index = FindSchemeItem(items, name);
  if (index < 0) {
    ShemaComboBox1->addItem(name);
    index = ShemaComboBox1->count() - 1;
  }
  ShemaComboBox1->setCurrentIndex(index);
}

void SchemeListPanel::SelectPath(const QString& path, const std::function<QString(const QString& item)>& pathOf) {
  int open = -1;
  // The `open < 0` test stops at the first match, so among items with the same path the first one
  // wins.
  for (int i = 0; i < ShemaComboBox1->count() && open < 0; ++i)
    if (pathOf(ShemaComboBox1->itemText(i)) == path) open = i;
  // With no match this is -1, which leaves nothing selected and makes Chosen false.
  ShemaComboBox1->setCurrentIndex(open);
}

bool SchemeListPanel::Chosen() const { return ShemaComboBox1->currentIndex() >= 0; }

}  // namespace korvan
