// The scheme library of the main window: the scheme list and the commands that create, switch,
// save, add, open, export, clear and delete schemes.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "app/KorvanForm.h"
#include "app/library/SchemeListPanel.h"
#include "library/SchemeLibrary.h"
#include "support/NamedObjects.h"
#include "support/Prompter.h"

namespace korvan {

QGroupBox* TKorvanForm1::BuildSchemeListGroup() {
  schemeList_ = new SchemeListPanel([this](int index) { ShemaComboBox1Select(index); },
                                    [this] { RefreshShemaList(); });
  return schemeList_;
}

QComboBox* TKorvanForm1::ShemaList() const { return schemeList_->List(); }

void TKorvanForm1::NameLibraryRibbonButtons() {
  const std::pair<QAction*, const char*> names[] = {
      {Act("MakeShemaItem1"), "MakeSpeedButton1"},         {Act("SaveShemaItem1"), "SaveSpeedButton1"},
      {Act("DeleteShemaItem1"), "DeleteShemaButton1"},     {Act("OpenShemaItem1"), "OpenShemaSpeedButton1"},
      {Act("SaveAsItem1"), "SaveAsSpeedButton1"},          {Act("AddShemaInLisItem1"), "AddShemaInListSpeedButton1"},
      {Act("ClearAllItem1"), "ClearAllSpeedButton1"},      {Act("SettingsItems1"), "SettingsSpeedButton1"},
      {Act("HelpItem1"), "HelpIButton1"},                  {Act("AboutItem1"), "AboutSpeedButton1"},
      {Act("ReadmeItem1"), "ReadmeSpeedButton1"},          {Act("ExitItem1"), "ExitSpeedButton1"}};
  for (QToolButton* button : bsRibbon1->findChildren<QToolButton*>())
    for (const auto& [action, name] : names)
      if (button->defaultAction() == action) button->setObjectName(QString::fromLatin1(name));
}

void TKorvanForm1::RefreshShemaList() {
  const EditorState& state = doc_.State();
  const auto pathOf = [&state](const QString& item) {
    return SchemePathForItem(state.ShemaFolder, item, state.ShemaExt);
  };
  QStringList items = SchemeListItems(state.ShemaFolder, state.ShemaExt);
  // A new scheme not saved yet has no file, but stays listed while it is open.
  const QString current = ShemaList()->currentText();
  if (ShemaList()->currentIndex() >= 0 && pathOf(current) == state.ShemaFile && FindSchemeItem(items, current) < 0)
    items.append(current);
  schemeList_->Refill(items, state.ShemaFile, pathOf);
}

void TKorvanForm1::FillShemaList() {
  schemeList_->Fill(SchemeListItems(doc_.State().ShemaFolder, doc_.State().ShemaExt));
}

bool TKorvanForm1::SwitchScheme(const QString& path) {
  if (!MayLeaveScheme()) return false;
  doc_.State().ShemaFile = path;
  OpenCurrentScheme();
  return true;
}

void TKorvanForm1::ShemaComboBox1Select(int index) {
  if (index < 0) return;
  const EditorState& state = doc_.State();
  const auto pathOf = [&state](const QString& item) {
    return SchemePathForItem(state.ShemaFolder, item, state.ShemaExt);
  };
  if (SwitchScheme(pathOf(ShemaList()->itemText(index)))) return;
  // The open scheme stays: its item is shown again.
  schemeList_->SelectPath(state.ShemaFile, pathOf);
}

std::optional<QString> TKorvanForm1::AskShemaName(const QString& name) {
  const std::optional<QString> typed = CurrentPrompter().InputBox(
      QStringLiteral("Новая схема"), QStringLiteral("Введите имя схемы:"), name, kSchemeNameEditWidth);
  if (!typed) return std::nullopt;
  update();
  return TrimRight(*typed);
}

std::optional<QString> TKorvanForm1::AskNewSchemeName() {
  QString name;
  for (;;) {
    const std::optional<QString> typed = AskShemaName(name);
    if (!typed || typed->isEmpty()) return std::nullopt;
    QString problem = SchemeNameProblem(*typed, doc_.State().ShemaExt);
    if (problem.isEmpty() && SchemeNameTaken(doc_.State().ShemaFolder, *typed, doc_.State().ShemaExt)) problem = kSchemeExistsText;
    if (problem.isEmpty()) return typed;
    CurrentPrompter().Warn(doc_.State().Title, problem);
    name = *typed;
  }
}

void TKorvanForm1::SelectSchemeItem(const QString& name) { schemeList_->SelectItem(name); }

bool TKorvanForm1::CreateNewShema() {
  const std::optional<QString> name = AskNewSchemeName();
  if (!name) return false;
  const int previous = ShemaList()->currentIndex();
  SelectSchemeItem(*name);
  // No file is written: the new scheme exists on the disk once it is saved.
  if (SwitchScheme(doc_.State().ShemaFolder + *name + doc_.State().ShemaExt)) return true;
  ShemaList()->setCurrentIndex(previous);
  return false;
}

void TKorvanForm1::SaveShemaItem1Click() { SaveCurrentScheme(); }

void TKorvanForm1::AddShemaToList() {
  const std::optional<QString> name = AskNewSchemeName();
  if (!name) return;
  const QString previous = doc_.State().ShemaFile;
  doc_.State().ShemaFile = doc_.State().ShemaFolder + *name + doc_.State().ShemaExt;
  // A scheme that could not be written is not listed, and the drawing stays with its own file.
  if (!SaveCurrentScheme()) {
    doc_.State().ShemaFile = previous;
    return;
  }
  SelectSchemeItem(*name);
  RedrawScene(1);
}

void TKorvanForm1::DeleteShema() {
  // Both questions name the scheme: the list may have been switched since the user last looked.
  const QString name = QStringLiteral("«") + QFileInfo(doc_.State().ShemaFile).completeBaseName() + QStringLiteral("»");
  if (!CurrentPrompter().Confirm(doc_.State().Title,
                                 QStringLiteral("Удалить схему ") + name + QStringLiteral(" без возможности восстановления?")))
    return;
  // "No" keeps the scheme open as it is, its changes included.
  if (!CurrentPrompter().Confirm(doc_.State().Title, QStringLiteral("Вы уверены, что хотите удалить схему ") + name +
                                                         QStringLiteral(" без возможности восстановления?")))
    return;
  if (QFileInfo::exists(doc_.State().ShemaFile) && !QFile::remove(doc_.State().ShemaFile)) {
    CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не удалось удалить схему: ") + doc_.State().ShemaFile);
    return;
  }
  // The scheme is gone, and its copy with it: the list is read again and its first scheme opened.
  DropRecoveryCopy();
  FormCreate();
}

void TKorvanForm1::OpenExternalShema() {
  const QString path = CurrentPrompter().OpenFileName(
      QStringLiteral("Открыть из внешнего файла"), doc_.State().ShemaFolder, doc_.State().ShemaExt.mid(1),
      QStringLiteral("Схема (*") + doc_.State().ShemaExt + QLatin1Char(')'));
  if (path.isEmpty()) return;
  update();
  if (SwitchScheme(path)) ShemaList()->setCurrentIndex(-1);
}

void TKorvanForm1::SaveExternalShema() {
  const QString path = CurrentPrompter().SaveFileName(
      QStringLiteral("Сохранить во внешний файл"), doc_.State().ShemaFolder, doc_.State().ShemaExt.mid(1),
      QStringLiteral("Схема (*") + doc_.State().ShemaExt + QLatin1Char(')'));
  if (path.isEmpty()) return;
  update();
  SaveSchemeTo(path, SchemeDocument::SaveTarget::Copy);
}

void TKorvanForm1::ClearShema() {
  if (!CurrentPrompter().Confirm(doc_.State().Title, QStringLiteral("Очистить схему?"))) return;
  // One undo step; the scheme on the disk is still whole, so closing or switching asks first.
  doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection | SchemeChange::Rows,
            [this](stScena& scene, FormulaGrid& rows) {
              ClearScene(scene);
              ResetFormulaTable(rows, doc_.Table(), scene.Figures, doc_.State(), doc_.Link());
              return true;
            });
  bsSkinStatusPanel2->clear();
}

}  // namespace korvan
