// The window's commands, one row each: the object name tests and the state rules find it by, its
// caption in the menus, its caption on the ribbon, its key and its handler. Menus, the ribbon and
// the context menus place the same actions.

#include <QAction>
#include <QHash>
#include <QMenu>

#include "app/KorvanForm.h"
#include "support/NamedObjects.h"

namespace korvan {
namespace {

// One command: the form's member function in handler is connected to the action's triggered
// signal, and checkable makes the action toggle.
struct ActionRow {
  const char* name;
  QString caption;
  QString ribbonCaption;  // empty: the caption
  QKeySequence key;
  void (TKorvanForm1::*handler)();
  bool checkable = false;
};

// Builds a fresh list on each call; the names are plain literals, read as Latin-1.
std::vector<ActionRow> ActionRows() {
  using W = TKorvanForm1;
  // An empty key sequence gives the action no shortcut.
  const QKeySequence none;
  // Ribbon captions are given only where they differ from the menu caption, mostly the caption
  // without its trailing "...".
  return {
      // The scheme and its picture.
      {"MakeShemaItem1", QStringLiteral("Создать"), QString(), none, &W::MakeShemaItem1Click},
      {"SaveShemaItem1", QStringLiteral("Сохранить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_S),
       &W::SaveShemaItem1Click},
      {"DeleteShemaItem1", QStringLiteral("Удалить..."), QStringLiteral("Удалить"), none, &W::DeleteShema},
      {"OpenShemaItem1", QStringLiteral("Открыть из внешнего файла..."), QStringLiteral("Открыть из внешнего файла"),
       none, &W::OpenExternalShema},
      {"SaveAsItem1", QStringLiteral("Сохранить во внешний файл..."), QStringLiteral("Сохранить во внешний файл"),
       none, &W::SaveExternalShema},
      {"AddShemaInLisItem1", QStringLiteral("Добавить в список схем..."), QStringLiteral("Добавить в список схем"),
       none, &W::AddShemaToList},
      {"ClearAllItem1", QStringLiteral("Очистить схему"), QStringLiteral("Очистить"), none, &W::ClearShema},
      {"SettingsItems1", QStringLiteral("Настройки..."), QStringLiteral("Настройки"), none, &W::ShowSettingsDialog},
      {"SaveAsBitmapItem1", QStringLiteral("Сохранить как рисунок..."), QStringLiteral("Сохранить как рисунок"), none,
       &W::SaveAsBitmapItem1Click},
      {"CopyToClipboardItem1", QStringLiteral("Сохранить рисунок в буфере обмена"),
       QStringLiteral("Рисунок в буфер обмена"), none, &W::CopyToClipboardItem1Click},
      {"PrintItem1", QStringLiteral("Печать..."), QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P),
       &W::PrintItem1Click},
      {"ExportPdfItem1", QStringLiteral("Экспорт в PDF..."), QStringLiteral("Экспорт в PDF"), none,
       &W::ExportPdfItem1Click},
      {"ExportSvgItem1", QStringLiteral("Экспорт в SVG..."), QStringLiteral("Экспорт в SVG"), none,
       &W::ExportSvgItem1Click},
      {"ExitItem1", QStringLiteral("Выход"), QString(), none, &W::ExitItem1Click},
      // Tools and help.
      {"GridItem1", QStringLiteral("Сетка"), QString(), none, &W::GridSpeedButton1Click, true},
      {"LupaItem1", QStringLiteral("Лупа"), QString(), none, &W::LupaSpeedButton1Click, true},
      {"ZoomInItem1", QStringLiteral("Увеличить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Plus),
       &W::ZoomInItem1Click},
      {"ZoomOutItem1", QStringLiteral("Уменьшить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Minus),
       &W::ZoomOutItem1Click},
      {"ZoomResetItem1", QStringLiteral("Масштаб 100 %"), QStringLiteral("100 %"), QKeySequence(Qt::CTRL | Qt::Key_0),
       &W::ZoomResetItem1Click},
      {"ZoomFitItem1", QStringLiteral("По размеру окна"), QString(), none, &W::ZoomFitItem1Click},
      {"HelpItem1", QStringLiteral("Справка"), QString(), QKeySequence(Qt::Key_F1), &W::ShowHelp},
      {"AboutItem1", QStringLiteral("О программе..."), QStringLiteral("О программе"), none, &W::ShowAbout},
      {"ReadmeItem1", QStringLiteral("Описание программы"), QString(), none, &W::OpenReadme},
      // Editing of figures.
      {"UndoAction1", QStringLiteral("Отменить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Z),
       &W::UndoSpeedButton1Click},
      {"RedoAction1", QStringLiteral("Вернуть"), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
       &W::RedoSpeedButton1Click},
      {"CopyFigureAction1", QStringLiteral("Копировать"), QString(), QKeySequence(Qt::CTRL | Qt::Key_C),
       &W::CopyFigureItem1Click},
      {"PasteFigureAction1", QStringLiteral("Вставить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_V),
       &W::PasteFigureItem1Click},
      {"CutFigureAction1", QStringLiteral("Вырезать"), QString(), QKeySequence(Qt::CTRL | Qt::Key_X),
       &W::CutFigureItem1Click},
      {"DeleteFigureAction1", QStringLiteral("Удалить"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete),
       &W::DeleteFigureItem1Click},
      {"SelectAllItem2", QStringLiteral("Выделить все"), QString(), QKeySequence(Qt::CTRL | Qt::Key_A),
       &W::SelectAllItem1Click},
      {"PrivAction1", QStringLiteral("Привязать"), QString(), QKeySequence(Qt::Key_F2), &W::PrivItem1Click},
      {"CancelPrivAction1", QStringLiteral("Отвязать"), QString(), QKeySequence(Qt::CTRL | Qt::Key_F2),
       &W::CancelPrivItem1Click},
      {"SetTopPositionItem1", QStringLiteral("Поместить поверх всех"), QStringLiteral("Поверх всех"), none,
       &W::SetTopPositionSpeedButton1Click},
      // The table submenu of the canvas.
      {"AddTableColumnLeftItem1", QStringLiteral("Вставить столбец слева"), QString(), none,
       &W::AddTableColumnLeftItem1Click},
      {"AddTableColumnRightItem1", QStringLiteral("Вставить столбец справа"), QString(), none,
       &W::AddTableColumnRightItem1Click},
      {"AddTableRowTopItem1", QStringLiteral("Вставить строку выше"), QString(), none, &W::AddTableRowTopItem1Click},
      {"AddTableRowBottomItem1", QStringLiteral("Вставить строку ниже"), QString(), none,
       &W::AddTableRowBottomItem1Click},
      {"DeleteTableColumnItem1", QStringLiteral("Удалить столбец..."), QString(), none,
       &W::DeleteTableColumnItem1Click},
      {"DeleteTableRowItem1", QStringLiteral("Удалить строку..."), QString(), none, &W::DeleteTableRowItem1Click},
      {"DeleteTableItem1", QStringLiteral("Удалить таблицу..."), QString(), none, &W::DeleteTableItem1Click},
      {"TablePropertiesItem1", QStringLiteral("Свойства..."), QString(), none, &W::TablePropertiesItem1Click},
      // The picture submenu of the canvas.
      {"LoadPicturesItem1", QStringLiteral("Загрузить из файла..."), QString(), none, &W::LoadPicturesItem1Click},
      {"PhotoWebItem1", QStringLiteral("Снимок с Web-камеры..."), QString(), none, &W::PhotoWebItem1Click},
      {"ViewPictiureItem1", QStringLiteral("Просмотр картинки..."), QString(), none, &W::ViewPictiureItem1Click},
      {"SetOrignialSizeItem1", QStringLiteral("Установить оригинальный размер картинки"), QString(), none,
       &W::SetOrignialSizeItem1Click},
  };
}

}  // namespace

// Each row's action comes from NamedAction with the row's name, caption and key, and is stored in
// actions_ under the same name, where Act finds it.
void TKorvanForm1::BuildActionTable() {
  for (const ActionRow& row : ActionRows()) {
    QAction* action = NamedAction(this, row.name, row.caption, row.key);
    // Without a ribbon caption Qt derives the icon text from the menu caption itself.
    if (!row.ribbonCaption.isEmpty()) action->setIconText(row.ribbonCaption);
    action->setCheckable(row.checkable);
    connect(action, &QAction::triggered, this, row.handler);
    actions_.insert(QString::fromLatin1(row.name), action);
  }
}

// Works on every QAction under the window at the time of the call, so actions created later get no
// hint from it.
void TKorvanForm1::NameKeysInHints() {
  // Every command of the window, its panels' included: the hint names the key, and the status bar
  // shows it while the mouse is over the command.
  for (QAction* action : findChildren<QAction*>()) {
    // Unnamed actions, separators and submenu entries get no hint.
    if (action->objectName().isEmpty() || action->isSeparator() || action->menu()) continue;
    // "Удалить столбец..." becomes "Удалить столбец"; the & mnemonic markers are dropped as well.
    const QString caption = action->text().remove(QStringLiteral("...")).remove(u'&');
    const QKeySequence key = action->shortcut();
    const QString hint =
        key.isEmpty() ? caption : caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + u')';
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  // Controls with a hint of their own show it in the status bar as well.
  for (QWidget* control : findChildren<QWidget*>())
    if (!control->toolTip().isEmpty() && control->statusTip().isEmpty()) control->setStatusTip(control->toolTip());
}

QAction* TKorvanForm1::Act(const char* name) const {
  QAction* action = actions_.value(QString::fromLatin1(name));
  // A name that was never stored stops a debug build with the name in the message; with assertions
  // off, whatever the lookup gives for a missing name goes back to the caller.
  Q_ASSERT_X(action, "TKorvanForm1::Act", name);
  return action;
}

// The Create command has no logic of its own: it starts a new scheme.
void TKorvanForm1::MakeShemaItem1Click() { CreateNewShema(); }

// Exit closes the main window, so the window's usual close handling runs.
void TKorvanForm1::ExitItem1Click() { close(); }

}  // namespace korvan
