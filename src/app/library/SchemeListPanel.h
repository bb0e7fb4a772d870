#pragma once
// The scheme list of the ribbon: the schemes of the scheme folder in a drop-down list, and the
// picture button that drops it. It owns its widgets; choosing a scheme is the window's command.

#include <QGroupBox>

#include <functional>

class QComboBox;
class QToolButton;

namespace korvan {

class SchemeListPanel : public QGroupBox {
  Q_OBJECT

 public:
  // chosen runs when the user picks an item (never for the program's own selections); dropping
  // runs just before the list drops, so that it can be read again (schemes added or removed by
  // others in a shared folder).
  explicit SchemeListPanel(std::function<void(int index)> chosen, std::function<void()> dropping = {},
                           QWidget* parent = nullptr);

  QComboBox* List() const { return ShemaComboBox1; }
  // The list holds items, the first selected.
  void Fill(const QStringList& items);
  // The list holds items, the item of path (by pathOf) selected, or none.
  void Refill(const QStringList& items, const QString& path,
              const std::function<QString(const QString& item)>& pathOf);
  // Selects the item name, adding it at the end when the list has none.
  void SelectItem(const QString& name);
  // Selects the item whose scheme path (by pathOf) is path, or none.
  void SelectPath(const QString& path, const std::function<QString(const QString& item)>& pathOf);
  // An item is chosen: the open scheme is one of the list's.
  bool Chosen() const;

 private:
  QComboBox* ShemaComboBox1 = nullptr;
  QToolButton* ShemaListImage1 = nullptr;
};

}  // namespace korvan
