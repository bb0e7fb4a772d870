#pragma once
// Actions and controls made with their object name: the command table, the tests and the state
// rules find them by it.

#include <QAction>
#include <QKeySequence>
#include <QString>

namespace korvan {

// A T built as T(caption, parent) and named name (QAction, QLabel, QPushButton, QRadioButton…).
template <typename T, typename Parent>
T* Named(const char* name, const QString& caption, Parent* parent) {
  auto* object = new T(caption, parent);
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

inline QAction* NamedAction(QObject* owner, const char* name, const QString& caption, const QKeySequence& key = {}) {
  auto* action = Named<QAction>(name, caption, owner);
  if (!key.isEmpty()) action->setShortcut(key);
  return action;
}

}  // namespace korvan
