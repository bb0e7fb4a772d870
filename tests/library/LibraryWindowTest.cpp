// The scheme library, the settings file and the help of the real main window, built offscreen over
// temporary folders; every question, name and file is answered by the scripted prompter.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "library/RecoveryCopy.h"
#include "library/SettingsFile.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using Shown = test::ScriptedPrompter::Shown;

// Writes a scheme file of `figures` rectangles from test::Rectangles, each set to Width 2 and
// Height 3. Later tests rely on that size: a formula row "2*3" evaluates to 6 after an undo. The
// optional formula rows are written with the figures.
void WriteScheme(const QString& path, int figures, const FormulaGrid& rows = {}) {
  std::vector<stFigure> list = test::Rectangles(figures);
  for (stFigure& f : list) {
    f.Width = 2;
    f.Height = 3;
  }
  test::WriteSchemeFile(path, list, rows);
}

// Loads the file the way the editor does and counts its figures. Any load failure returns 0, so a
// missing file and an empty scheme both count as 0; tests that need to tell them apart also check
// QFileInfo::exists.
size_t FiguresOnDisk(const QString& path) {
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  if (!LoadShemaFile(path, scene, rows, state)) return 0;
  return scene.Figures.size();
}

// Copies the combo box texts in display order so a whole list can be compared in one EXPECT_EQ.
QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// Fixture over test::FormTest. It supplies the schemes folder, the executable folder (exe_), the
// environment handed to the form (env_) and the scripted prompter that records every dialog in
// `shown`.
class LibraryWindowTest : public test::FormTest {
 protected:
  QString Folder() const { return folder_; }
  // The settings file lives under the executable folder, not the schemes folder. Tests write it
  // before Start to feed the form, or read it back afterwards to check what the form wrote.
  QString SettingsPath() const { return exe_.path() + QStringLiteral("/Korvan/Korvan.ini"); }

  // Each call builds a fresh window over the same folder and runs FormCreate, which opens the
  // first listed scheme before the pointer is returned. Some tests call it several times to act as
  // a later run of the editor. File names are appended to Folder() with no separator, as every
  // test does.
  std::unique_ptr<TKorvanForm1> Start() {
    env_.arguments = {Folder() + QLatin1Char('?')};
    auto form = std::make_unique<TKorvanForm1>(env_);
    form->FormCreate();
    return form;
  }

  // A change as every editing command makes it: a snapshot first, then the scene changes.
  static void Edit(TKorvanForm1& form) {
    // Goes through Document().Edit, so it records one undo entry and removes the last figure. For
    // example, 2 figures become 1 and UndoList().size() becomes 1, which is exactly what the tests
    // below expect after one call.
    form.Document().Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
      scene.Figures.pop_back();
      return true;
    });
  }

  // Only the kinds, in the order shown. This lets a test state the whole dialog sequence, such as
  // Input, Warning, Input for a refused name.
  QList<Shown::Kind> Kinds() const {
    QList<Shown::Kind> kinds;
    for (const Shown& s : prompter_.shown) kinds << s.kind;
    return kinds;
  }
};

// "b.KVN" with an upper-case extension is still listed, with the extension cut off the shown name.
// At start the first item is selected and opened.
TEST_F(LibraryWindowTest, TheListShowsFileNamesWithoutExtensionsAndOpensTheChosenFile) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  WriteScheme(Folder() + QStringLiteral("b.KVN"), 3);
  auto form = Start();
  QComboBox* list = form->ShemaList();
  EXPECT_EQ(Items(list), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));

  // The list is moved first so it agrees with the index the handler receives. The handler then
  // loads "b.KVN", whose 3 figures prove the right file was read.
  list->setCurrentIndex(1);
  form->ShemaComboBox1Select(1);
  // The file keeps the case of its extension, also on a file system that tells cases apart.
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("b.KVN"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 3u);
  EXPECT_TRUE(prompter_.shown.isEmpty());  // nothing changed: no question
}

// With no scheme files, one default name is listed and becomes the open path, yet no file is
// created until the save action writes it.
TEST_F(LibraryWindowTest, AnEmptyFolderListsTheDefaultSchemeWithoutWritingIt) {
  auto form = Start();
  EXPECT_EQ(Items(form->ShemaList()), QStringList{QStringLiteral("Схема 1")});
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("Схема 1.kvn"));
  EXPECT_FALSE(QFileInfo::exists(form->Document().State().ShemaFile));
  form->findChild<QAction*>(QStringLiteral("SaveShemaItem1"))->trigger();
  EXPECT_TRUE(QFileInfo::exists(form->Document().State().ShemaFile));
}

// "a" clashes with "A.kvn" only when case is ignored. The second queued input (nullopt) cancels
// the repeated prompt, so the command returns false and the open scheme and list stay unchanged.
TEST_F(LibraryWindowTest, CreatingANameAFileHasInAnyCaseIsRefusedAndAskedAgain) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  WriteScheme(Folder() + QStringLiteral("b.KVN"), 1);
  auto form = Start();
  prompter_.QueueInput(QStringLiteral("a"));
  prompter_.QueueInput(std::nullopt);
  EXPECT_FALSE(form->CreateNewShema());
  ASSERT_EQ(Kinds(), (QList<Shown::Kind>{Shown::Input, Shown::Warning, Shown::Input}));
  EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Новая схема"));
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Введите имя схемы:"));
  EXPECT_EQ(prompter_.shown[0].initial, QString());
  // The width requested for the input dialog is recorded by the prompter separately from `shown`.
  EXPECT_EQ(prompter_.inputWidths.value(0), 130);
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Схема с таким именем уже существует!"));
  EXPECT_EQ(prompter_.shown[1].caption, QStringLiteral("Korvan"));
  EXPECT_EQ(prompter_.shown[2].initial, QStringLiteral("a"));  // the typed name comes back
  EXPECT_EQ(Items(form->ShemaList()), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));
}

// The clash check looks at files on disk. An unsaved new scheme therefore does not block the same
// name in other letters: "ДОМ" and then "дом" are both accepted while neither is written.
TEST_F(LibraryWindowTest, ACyrillicNameIsTakenInSmallLettersOnlyOnceItsSchemeIsSaved) {
  auto form = Start();
  prompter_.QueueInput(QStringLiteral("ДОМ"));
  ASSERT_TRUE(form->CreateNewShema());
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("ДОМ.kvn"));
  // Not saved yet: the small-letter name is free (the list holds both).
  prompter_.QueueInput(QStringLiteral("дом"));
  ASSERT_TRUE(form->CreateNewShema());
  EXPECT_EQ(Items(form->ShemaList()),
            (QStringList{QStringLiteral("Схема 1"), QStringLiteral("ДОМ"), QStringLiteral("дом")}));

  // Index 1 is "ДОМ" in the list order checked above. Saving it writes ДОМ.kvn, after which "дом"
  // is refused. Case is thus ignored for Cyrillic names too.
  form->ShemaComboBox1Select(1);
  form->SaveShemaItem1Click();
  prompter_.shown.clear();
  prompter_.QueueInput(QStringLiteral("дом"));
  prompter_.QueueInput(std::nullopt);
  EXPECT_FALSE(form->CreateNewShema());
  ASSERT_EQ(prompter_.shown.size(), 3);
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Схема с таким именем уже существует!"));
}

// Each name is either a path step (separators, "." or "..") or holds the control character 0x07.
// Every one must give Input, Warning, Input, with the refused text offered again as the initial
// value of the second prompt.
TEST_F(LibraryWindowTest, UnsafeNamesAreRefusedWithAMessageAndTheUserTypesAgain) {
  auto form = Start();
  const QString unsafe[] = {QStringLiteral("../вне"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                            QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x") + QChar(0x07)};
  for (const QString& name : unsafe) {
    prompter_.shown.clear();
    prompter_.QueueInput(name);
    prompter_.QueueInput(std::nullopt);
    EXPECT_FALSE(form->CreateNewShema()) << name.toStdString();
    ASSERT_EQ(Kinds(), (QList<Shown::Kind>{Shown::Input, Shown::Warning, Shown::Input})) << name.toStdString();
    EXPECT_TRUE(prompter_.shown[1].text.startsWith(QStringLiteral("Имя схемы"))) << name.toStdString();
    EXPECT_EQ(prompter_.shown[2].initial, name);
  }
  // The same for "Добавить в список схем...": nothing is written anywhere.
  prompter_.QueueInput(QStringLiteral("../вне"));
  prompter_.QueueInput(QStringLiteral("Внутри"));
  form->AddShemaToList();
  // The path resolves one level above the schemes folder. No file may appear there, proving the
  // refused name was never used to write.
  EXPECT_FALSE(QFileInfo::exists(schemes_.path() + QStringLiteral("/../вне.kvn")));
  EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("Внутри.kvn")));
  EXPECT_EQ(Items(form->ShemaList()), (QStringList{QStringLiteral("Схема 1"), QStringLiteral("Внутри")}));
}

// A name of blanks only is treated like a cancelled dialog: one Input and no Warning, and nothing
// is added to the list.
TEST_F(LibraryWindowTest, AnEmptyOrCancelledNameEndsTheCommandSilently) {
  auto form = Start();
  for (std::optional<QString> typed : {std::optional<QString>(QStringLiteral("   ")), std::optional<QString>()}) {
    prompter_.shown.clear();
    prompter_.QueueInput(typed);
    EXPECT_FALSE(form->CreateNewShema());
    EXPECT_EQ(Kinds(), QList<Shown::Kind>{Shown::Input});
  }
  EXPECT_EQ(form->ShemaList()->count(), 1);
}

// The edit makes the open scheme modified, so the switch asks "Сохранить схему?" once. With No,
// the new scheme starts empty with an empty history, while A.kvn on disk keeps its 2 figures.
TEST_F(LibraryWindowTest, ANewSchemeWhileEditsAreUnsavedAsksOnce) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  auto form = Start();
  Edit(*form);
  prompter_.QueueInput(QStringLiteral("Новая"));
  prompter_.QueueAnswer(Answer::No);
  ASSERT_TRUE(form->CreateNewShema());
  ASSERT_EQ(Kinds(), (QList<Shown::Kind>{Shown::Input, Shown::Question}));
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Сохранить схему?"));
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("Новая.kvn"));
  EXPECT_TRUE(form->Document().Scene().Figures.empty());
  EXPECT_TRUE(form->Document().UndoList().empty());
  EXPECT_EQ(form->ShemaList()->currentText(), QStringLiteral("Новая"));
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);   // not saved
  EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("Новая.kvn")));  // not written until saved
}

// The outside file sits in its own temporary folder so it never shows up in the scheme list.
TEST_F(LibraryWindowTest, CancelOnTheSaveQuestionKeepsTheOpenSchemeWithItsEditsAndHistory) {
  QTemporaryDir elsewhere;
  const QString external = elsewhere.path() + QStringLiteral("/Чужая.kvn");
  WriteScheme(external, 3);
  // Every way of leaving the open scheme for another, and what it asks before the question.
  const std::pair<const char*, std::function<void(TKorvanForm1&)>> switches[] = {
      {"the list", [](TKorvanForm1& form) { form.ShemaComboBox1Select(1); }},
      {"a new scheme",
       [this](TKorvanForm1& form) {
         prompter_.QueueInput(QStringLiteral("Новая"));
         EXPECT_FALSE(form.CreateNewShema());
       }},
      {"an outside file",
       [this, external](TKorvanForm1& form) {
         prompter_.QueueFileName(external);
         form.OpenExternalShema();
       }},
  };
  // Each pass writes both files again and starts a fresh form, so no pass depends on the edits or
  // answers of the pass before. The form of the previous pass is destroyed at the end of its
  // iteration.
  for (const auto& [what, leave] : switches) {
    WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
    WriteScheme(Folder() + QStringLiteral("B.kvn"), 3);
    auto form = Start();
    Edit(*form);
    // Cleared after Edit so that `last()` below is the question raised by this pass's switch.
    prompter_.shown.clear();
    // Cancel is queued before the switch. In the new-scheme path the name is asked first and the
    // save question comes after it, so CreateNewShema returns false there.
    prompter_.QueueAnswer(Answer::Cancel);
    leave(*form);
    EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("Сохранить схему?")) << what;
    EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn")) << what;
    // 1 figure and 1 undo entry are the state left by the single Edit, so nothing was reloaded or
    // reset. The file still holds 2.
    EXPECT_EQ(form->Document().Scene().Figures.size(), 1u) << what;
    EXPECT_EQ(form->Document().UndoList().size(), 1u) << what;
    EXPECT_EQ(form->ShemaList()->currentText(), QStringLiteral("A")) << what;
    EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u) << what;
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("Новая.kvn"))) << what;
  }
}

// Yes writes the edited A (2 − 1 = 1 figure) before B is opened with its 3 figures.
TEST_F(LibraryWindowTest, YesOnTheSaveQuestionOfASwitchSavesTheSchemeLeft) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  WriteScheme(Folder() + QStringLiteral("B.kvn"), 3);
  auto form = Start();
  Edit(*form);
  prompter_.QueueAnswer(Answer::Yes);
  form->ShemaComboBox1Select(1);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 1u);
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("B.kvn"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 3u);
}

// The open scheme's path is replaced by a folder of the same name, so writing there fails.
TEST_F(LibraryWindowTest, ASwitchWhoseSaveFailsKeepsTheSchemeAndItsChanges) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  WriteScheme(Folder() + QStringLiteral("B.kvn"), 3);
  auto form = Start();
  Edit(*form);
  // The open scheme's file has become a folder: it cannot be written.
  ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("A.kvn")));
  ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("A.kvn")));
  // Two answers are needed. The first is the save question. The second answers the overwrite
  // question, which comes because the path no longer matches what was opened. Only then does the
  // failed write show a Warning.
  prompter_.QueueAnswer(Answer::Yes);
  prompter_.QueueAnswer(Answer::Yes);  // the file is no longer what was opened: overwrite it anyway
  form->ShemaList()->setCurrentIndex(1);
  form->ShemaComboBox1Select(1);
  ASSERT_EQ(Kinds(), (QList<Shown::Kind>{Shown::Question, Shown::Question, Shown::Warning}));
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Файл схемы изменён другой программой. Перезаписать?"));
  EXPECT_TRUE(prompter_.shown[2].text.startsWith(QStringLiteral("Не удалось сохранить схему: ")));
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 1u);
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form->Document().State().Modified);
  // After the failed save the list returns to index 0, so it still names the scheme left open.
  EXPECT_EQ(form->ShemaList()->currentIndex(), 0);
}

// B is opened before the edit, so the switch raises no save question. The edit then proves that a
// refused delete keeps the unsaved changes (3 − 1 = 2 figures) as well as the file.
TEST_F(LibraryWindowTest, DeleteWithYesThenNoKeepsTheFileAndTheOpenSchemeWithItsEdits) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  WriteScheme(Folder() + QStringLiteral("B.kvn"), 3);
  auto form = Start();
  form->ShemaComboBox1Select(1);
  Edit(*form);
  prompter_.QueueAnswer(Answer::Yes);
  prompter_.QueueAnswer(Answer::No);
  form->DeleteShema();
  ASSERT_EQ(prompter_.shown.size(), 2);
  // Both questions name the scheme and offer Yes and No only.
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Удалить схему «B» без возможности восстановления?"));
  EXPECT_EQ(prompter_.shown[1].text,
            QStringLiteral("Вы уверены, что хотите удалить схему «B» без возможности восстановления?"));
  EXPECT_FALSE(prompter_.shown[0].withCancel);
  EXPECT_FALSE(prompter_.shown[1].withCancel);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("B.kvn")), 3u);
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("B.kvn"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 2u);
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
}

// A is open and unmodified, so Delete asks only its two questions. After both Yes answers the file
// is gone and the first remaining scheme, B, is opened.
TEST_F(LibraryWindowTest, DeleteWithYesTwiceRemovesTheFileAndOpensTheFirstLeft) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  WriteScheme(Folder() + QStringLiteral("B.kvn"), 3);
  auto form = Start();
  prompter_.QueueAnswer(Answer::Yes);
  prompter_.QueueAnswer(Answer::Yes);
  form->DeleteShema();
  EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("A.kvn")));
  EXPECT_EQ(Items(form->ShemaList()), QStringList{QStringLiteral("B")});
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("B.kvn"));

  // The first answer other than Yes ends the command at once.
  prompter_.shown.clear();
  prompter_.QueueAnswer(Answer::No);
  form->DeleteShema();
  EXPECT_EQ(prompter_.shown.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("B.kvn")));
}

// The outside file is opened through the OpenFile dialog alone. Its filter text is recorded as the
// prompt text. The list shows no selection (index −1) because the open file is not one of its
// items.
TEST_F(LibraryWindowTest, AfterOpeningAnExternalFileSaveWritesThereWithNoItemSelected) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  QTemporaryDir elsewhere;
  const QString external = elsewhere.path() + QStringLiteral("/Чужая.kvn");
  WriteScheme(external, 3);
  auto form = Start();
  prompter_.QueueFileName(external);
  form->OpenExternalShema();
  ASSERT_EQ(Kinds(), QList<Shown::Kind>{Shown::OpenFile});
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Схема (*.kvn)"));
  EXPECT_EQ(form->ShemaList()->currentIndex(), -1);
  EXPECT_EQ(form->Document().State().ShemaFile, external);
  EXPECT_EQ(form->Document().Scene().Figures.size(), 3u);

  Edit(*form);
  // The save goes to the outside path. The schemes folder must still hold only A.kvn, and the
  // history and modified flag are reset as after any save.
  form->findChild<QAction*>(QStringLiteral("SaveShemaItem1"))->trigger();
  EXPECT_EQ(FiguresOnDisk(external), 2u);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 1u);
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("A.kvn")});
  EXPECT_TRUE(form->Document().UndoList().empty());
  EXPECT_FALSE(form->Document().State().Modified);
}

// A chosen name with no file behind it opens as an empty scheme with no message; only the file
// dialog is recorded. The save then creates the file.
TEST_F(LibraryWindowTest, OpeningANameThatDoesNotExistStartsAnEmptySchemeThatSavingCreates) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  QTemporaryDir elsewhere;
  const QString external = elsewhere.path() + QStringLiteral("/новый.kvn");
  auto form = Start();
  prompter_.QueueFileName(external);
  form->OpenExternalShema();
  EXPECT_TRUE(form->Document().Scene().Figures.empty());
  EXPECT_TRUE(prompter_.shown.size() == 1);
  form->SaveShemaItem1Click();
  EXPECT_TRUE(QFileInfo::exists(external));

  // A cancelled dialog changes nothing.
  prompter_.QueueFileName(QString());
  form->OpenExternalShema();
  EXPECT_EQ(form->Document().State().ShemaFile, external);
}

// Saving to an outside file writes a copy of the edited scene (2 − 1 = 1 figure). The scheme's own
// path, history and unsaved state are all kept.
TEST_F(LibraryWindowTest, SaveToAnExternalFileKeepsTheOpenSchemeButEndsItsHistory) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  QTemporaryDir elsewhere;
  const QString copy = elsewhere.path() + QStringLiteral("/копия.kvn");
  auto form = Start();
  Edit(*form);
  prompter_.QueueFileName(copy);
  form->SaveExternalShema();
  ASSERT_EQ(Kinds(), QList<Shown::Kind>{Shown::SaveFile});
  EXPECT_EQ(FiguresOnDisk(copy), 1u);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));
  // The scheme's own file still holds the old scheme: closing must still offer to save.
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form->Document().HasChanges());
  prompter_.QueueAnswer(Answer::Yes);
  // close() returns true because the save question was answered Yes. The form object stays alive,
  // so the test goes on using it.
  EXPECT_TRUE(form->close());
  EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("Сохранить схему?"));
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 1u);
  EXPECT_FALSE(form->Document().HasChanges());

  // A save that fails is told and keeps the history.
  Edit(*form);
  prompter_.QueueFileName(elsewhere.path() + QStringLiteral("/нет/такой/папки.kvn"));
  form->SaveExternalShema();
  EXPECT_EQ(prompter_.shown.last().kind, Shown::Warning);
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form->Document().State().Modified);
}

TEST_F(LibraryWindowTest, AFileThatCouldNotBeReadIsNeverSavedOverUnasked) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  {
    // A file in the scheme syntax but with a format line the editor does not accept. It is written
    // in its own scope so it is closed before the form reads it.
    QFile other(Folder() + QStringLiteral("Чужой.kvn"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Common]\r\nFormatFile=Другой формат\r\n");
  }
  QTemporaryDir elsewhere;
  const QString picked = elsewhere.path() + QStringLiteral("/спасённая.kvn");
  auto form = Start();
  // The list holds names without extension, so findText gives the index of "Чужой.kvn".
  form->ShemaComboBox1Select(form->ShemaList()->findText(QStringLiteral("Чужой")));
  EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("Неизвестный формат файла!"));
  // UnreadFile records the path that failed to load. Saves are guarded against it below.
  EXPECT_EQ(form->Document().UnreadFile(), Folder() + QStringLiteral("Чужой.kvn"));

  // Saving asks; "No" writes nothing.
  prompter_.QueueAnswer(Answer::No);
  form->SaveShemaItem1Click();
  EXPECT_EQ(prompter_.shown.last().kind, Shown::Question);
  EXPECT_TRUE(prompter_.shown.last().text.contains(QStringLiteral("не удалось прочитать")));
  // "Yes" saves to the file the user picks, which becomes the scheme's file.
  prompter_.QueueAnswer(Answer::Yes);
  prompter_.QueueFileName(picked);
  form->SaveShemaItem1Click();
  EXPECT_EQ(form->Document().State().ShemaFile, picked);
  EXPECT_TRUE(QFileInfo::exists(picked));
  QFile kept(Folder() + QStringLiteral("Чужой.kvn"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("[Common]\r\nFormatFile=Другой формат\r\n"));

  // Something that is no file at all is told with its reason, and is not written over either.
  const QString fifo = elsewhere.path() + QStringLiteral("/труба.kvn");
  // mkfifo creates a named pipe, which is not a regular file. Opening it must end with a message
  // giving the reason, not a normal load.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  prompter_.shown.clear();
  prompter_.QueueFileName(fifo);
  form->OpenExternalShema();
  // Two entries: the file dialog and the message. The pipe path then becomes UnreadFile like any
  // unreadable scheme.
  ASSERT_EQ(prompter_.shown.size(), 2);  // the file dialog, then the reason
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Не удалось прочитать схему: ") + fifo +
                                         QStringLiteral("\nЭто не обычный файл"));
  EXPECT_EQ(form->Document().UnreadFile(), fifo);
}

// The typed name keeps its leading blanks and loses its trailing ones: "  Дом  " is stored as "
// Дом.kvn".
TEST_F(LibraryWindowTest, AddingToTheListStoresTheDrawingUnderTheNameWithTrailingBlanksCut) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  auto form = Start();
  Edit(*form);
  prompter_.QueueInput(QStringLiteral("  Дом  "));
  form->AddShemaToList();
  const QString stored = Folder() + QStringLiteral("  Дом.kvn");
  EXPECT_EQ(form->Document().State().ShemaFile, stored);
  // The new file gets the edited drawing (2 − 1 = 1 figure), while A.kvn keeps 2. The open scheme
  // becomes the new file with a clean history.
  EXPECT_EQ(FiguresOnDisk(stored), 1u);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);
  EXPECT_EQ(form->ShemaList()->currentText(), QStringLiteral("  Дом"));
  EXPECT_TRUE(form->Document().UndoList().empty());
  EXPECT_FALSE(form->Document().State().Modified);
  EXPECT_EQ(form->Document().Scene().Figures.size(), 1u);  // the drawing stays as it is
}

TEST_F(LibraryWindowTest, AddingUnderANameThatCannotBeWrittenKeepsTheOpenFileAndTheList) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  // A folder with the scheme extension stands in the way of the file to be written. It is not
  // listed, because the list holds only "A".
  ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("Папка.kvn")));  // a folder, not a scheme
  auto form = Start();
  Edit(*form);
  prompter_.QueueInput(QStringLiteral("Папка"));
  form->AddShemaToList();
  // A write failure ends the command after one Warning, unlike a refused name, which is asked
  // again. The open file, the list and the undo entry all stay.
  ASSERT_EQ(Kinds(), (QList<Shown::Kind>{Shown::Input, Shown::Warning}));
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));
  EXPECT_EQ(Items(form->ShemaList()), QStringList{QStringLiteral("A")});
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
}

// The single formula row has an empty value column; the form fills it when it loads the scheme.
TEST_F(LibraryWindowTest, ClearingAsksEmptiesTheSceneAndTheTableAndIsAChange) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2,
              {{QStringLiteral("Пол"), QStringLiteral("2*3"), QString()}});
  auto form = Start();
  // No leaves the scene as loaded and unmodified.
  prompter_.QueueAnswer(Answer::No);
  form->ClearShema();
  EXPECT_EQ(form->Document().Scene().Figures.size(), 2u);
  EXPECT_FALSE(form->Document().State().Modified);

  prompter_.QueueAnswer(Answer::Yes);
  form->findChild<QAction*>(QStringLiteral("ClearAllItem1"))->trigger();
  EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("Очистить схему?"));
  EXPECT_TRUE(form->Document().Scene().Figures.empty());
  // After clearing, the table keeps one row with the default name and empty formula and value. The
  // bitmap is repainted white at (10, 10).
  EXPECT_EQ(form->FormulaRowsFromGrid(), (FormulaGrid{{QStringLiteral("Формула_1"), QString(), QString()}}));
  EXPECT_EQ(form->SceneBitmap.pixel(10, 10), qRgb(255, 255, 255));
  // Closing now must not lose the scheme on the disk without a question.
  prompter_.QueueAnswer(Answer::No);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(prompter_.shown.last().text, QStringLiteral("Сохранить схему?"));
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);
}

// Clearing both figures and the formula row is one undo entry. A single undo brings back both, and
// the value column is then computed from "2*3".
TEST_F(LibraryWindowTest, ClearingIsOneUndoStep) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2,
              {{QStringLiteral("Пол"), QStringLiteral("2*3"), QString()}});
  auto form = Start();
  prompter_.QueueAnswer(Answer::Yes);
  form->ClearShema();
  ASSERT_TRUE(form->Document().Scene().Figures.empty());
  EXPECT_EQ(form->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("UndoAction1"))->isEnabled());
  form->UndoSpeedButton1Click();
  EXPECT_EQ(form->Document().Scene().Figures.size(), 2u);
  EXPECT_EQ(form->FormulaRowsFromGrid(), (FormulaGrid{{QStringLiteral("Пол"), QStringLiteral("2*3"), QStringLiteral("6.0")}}));
}

TEST_F(LibraryWindowTest, AcceptedSettingsAreOneUndoStepOfTheScheme) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2, {{QStringLiteral("Треть"), QStringLiteral("1/3"), QString()}});
  auto form = Start();
  // Change alters figure 0 without adding an undo entry; the one entry checked below comes from
  // the dialog. Undo must return to this altered state, not to the loaded one.
  form->Document().Change(SchemeChange::Figures,
                          [](stScena& scene, FormulaGrid&) { scene.Figures[0].ShowStrelki = false; });
  const stScena before = form->Document().Scene();
  // The queued callback edits the values the dialog would show. Returning true stands for the user
  // accepting them.
  prompter_.QueueSettings([](SettingsDialogValues& v) {
    v.BackgroundColor = 0x0000FF;
    v.ImageWidth = 800;
    v.ShowStrelki = true;
    return true;
  });
  form->ShowSettingsDialog();
  // Every accepted setting, including the figures' ShowStrelki and the image size, is one undo
  // step. Undo restores the scene, the editor state and the bitmap width together.
  ASSERT_EQ(form->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form->Document().Scene().Figures[0].ShowStrelki);
  form->UndoSpeedButton1Click();
  EXPECT_FALSE(form->Document().Scene().Figures[0].ShowStrelki);
  EXPECT_EQ(form->Document().Scene().ImageWidth, before.ImageWidth);
  EXPECT_EQ(form->Document().Scene().BackgroundColor, before.BackgroundColor);
  EXPECT_EQ(form->Document().State().ImageWidth, before.ImageWidth);
  EXPECT_EQ(form->SceneBitmap.width(), before.ImageWidth);
}

TEST_F(LibraryWindowTest, ASettingsFileWithOnlyTheGridStepGivesGridOnAndBlackColours) {
  // The settings file is written by hand before Start so the form reads it during FormCreate.
  ASSERT_TRUE(QDir().mkpath(exe_.path() + QStringLiteral("/Korvan")));
  QFile file(SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Grid]\r\nStep=35\r\n");
  file.close();
  auto form = Start();
  // With only Step given, the grid is on and both colours are 0. The grid menu item is checked,
  // and the magnifier item is unchecked with its panel hidden.
  EXPECT_TRUE(form->Document().State().GridEnabled);
  EXPECT_EQ(form->Document().State().GridStep, 35);
  EXPECT_EQ(form->Document().State().GridColor, 0u);
  EXPECT_EQ(form->Document().State().StrelkiColor, 0u);
  EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("GridItem1"))->isChecked());
  EXPECT_FALSE(form->findChild<QAction*>(QStringLiteral("LupaItem1"))->isChecked());
  EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("LupaPanel1"))->isHidden());
  // The grid is painted black every 35 pixels.
  EXPECT_EQ(form->SceneBitmap.pixel(35, 3), qRgb(0, 0, 0));
  EXPECT_EQ(form->SceneBitmap.pixel(36, 3), qRgb(255, 255, 255));
}

TEST_F(LibraryWindowTest, ASettingsFileOutOfRangeIsBroughtIntoRangeBeforePainting) {
  ASSERT_TRUE(QDir().mkpath(exe_.path() + QStringLiteral("/Korvan")));
  QFile file(SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Step −5 and FormulaZnak 99 lie outside what the form accepts.
  file.write("[Grid]\r\nEnabled=1\r\nStep=-5\r\n[Okrugl]\r\nFormulaZnak=99\r\n");
  file.close();
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1, {{QStringLiteral("Треть"), QStringLiteral("1/3"), QString()}});
  auto form = Start();
  // The step is raised to 1 and FormulaZnak lowered to 10 before painting. "1/3" therefore shows
  // 10 decimals, "0.3333333333".
  EXPECT_EQ(form->Document().State().GridStep, 1);
  EXPECT_EQ(form->Document().State().FormulaZnak, 10);
  EXPECT_EQ(form->FormulaRowsFromGrid().value(0).value(2), QStringLiteral("0.3333333333"));
}

TEST_F(LibraryWindowTest, SettingsAreRewrittenWhenClosingIsCancelled) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  auto form = Start();
  // No settings file exists before the dialog is accepted.
  EXPECT_FALSE(QFileInfo::exists(SettingsPath()));
  prompter_.QueueSettings([](SettingsDialogValues& v) {
    v.GridEnabled = true;
    v.GridStep = 7;
    return true;
  });
  form->ShowSettingsDialog();
  // Cancel on the close question keeps the window open, yet the settings are written anyway, as
  // read back below.
  prompter_.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(form->close());
  EditorState onDisk;
  ASSERT_TRUE(LoadSettingsFile(SettingsPath(), onDisk));
  EXPECT_TRUE(onDisk.GridEnabled);
  EXPECT_EQ(onDisk.GridStep, 7);

  // The next scheme opened reads the file again.
  form->Document().State().GridStep = 50;
  // The accepted settings left the scheme modified, so the switch asks to save. No is queued for
  // that question.
  prompter_.QueueAnswer(Answer::No);
  form->ShemaComboBox1Select(0);
  EXPECT_EQ(form->Document().State().GridStep, 7);
}

TEST_F(LibraryWindowTest, AcceptedSettingsReachTheSceneTheFiguresAndTheFormulaValues) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2, {{QStringLiteral("Треть"), QStringLiteral("1/3"), QString()}});
  auto form = Start();
  form->Document().Change(SchemeChange::Figures,
                          [](stScena& scene, FormulaGrid&) { scene.Figures[0].ShowStrelki = false; });
  // Before any dialog, "1/3" shows two decimals.
  EXPECT_EQ(form->FormulaRowsFromGrid().value(0).value(2), QStringLiteral("0.33"));

  // Cancelled: nothing changes.
  prompter_.QueueSettings([](SettingsDialogValues& v) {
    v.ImageWidth = 10;
    return false;
  });
  form->ShowSettingsDialog();
  EXPECT_EQ(form->Document().State().ImageWidth, 640);
  EXPECT_FALSE(form->Document().State().Modified);

  // `seen` captures what the dialog was offered: the current width and the upper limits of 3000 ×
  // 2000.
  SettingsDialogValues seen;
  prompter_.QueueSettings([&seen](SettingsDialogValues& v) {
    seen = v;
    v.BackgroundColor = 0x0000FF;
    v.ImageWidth = 800;
    v.ImageHeight = 600;
    v.ShowStrelki = true;
    v.FormulaZnak = 3;
    v.GridEnabled = true;
    v.GridStep = 50;
    return true;
  });
  form->findChild<QAction*>(QStringLiteral("SettingsItems1"))->trigger();
  EXPECT_EQ(seen.ImageWidth, 640);
  EXPECT_EQ(seen.MaxImageWidth, 3000);
  EXPECT_EQ(seen.MaxImageHeight, 2000);
  EXPECT_EQ(form->Document().State().ImageWidth, 800);
  EXPECT_EQ(form->Document().Scene().ImageWidth, 800);
  EXPECT_EQ(form->Document().Scene().ImageHeight, 600);
  EXPECT_EQ(form->Document().Scene().BackgroundColor, 0x0000FFu);
  EXPECT_EQ(form->SceneBitmap.size(), QSize(800, 600));
  // The test expects a BackgroundColor of 0x0000FF to paint pure red at the far corner. The low
  // byte of the stored colour is therefore red.
  EXPECT_EQ(form->SceneBitmap.pixel(799, 599), qRgb(255, 0, 0));
  for (const stFigure& f : form->Document().Scene().Figures) EXPECT_TRUE(f.ShowStrelki);
  // FormulaZnak 3 gives "0.333" for "1/3". The grid item follows GridEnabled, and the accepted
  // dialog marks the scheme modified.
  EXPECT_EQ(form->FormulaRowsFromGrid().value(0).value(2), QStringLiteral("0.333"));
  EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("GridItem1"))->isChecked());
  EXPECT_TRUE(form->Document().State().Modified);
}

// A scheme whose file holds more figures than the editor reads is told at opening, and saving it
// over its own file asks first: "No" keeps the file whole.
TEST_F(LibraryWindowTest, ASchemeReadInPartIsToldAndSavingItAsksFirst) {
  const QString path = Folder() + QStringLiteral("Большая.kvn");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The header counts 100003 figures but only one figure section follows.
  file.write("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=100003\r\n\r\n[FIG_1]\r\nVid=2\r\nX1=10\r\nY1=10\r\n");
  file.close();
  // The exact bytes are kept so the refused save below can be shown to leave the file untouched.
  const QByteArray before = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  auto form = Start();
  ASSERT_EQ(form->Document().State().ShemaFile, path);
  // The only message at start tells how many figures were read of how many, and ReadInPart records
  // it.
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text,
            QStringLiteral("Схема содержит 100003 фигур; прочитаны первые 100000, остальные не прочитаны."));
  EXPECT_TRUE(form->Document().ReadInPart());

  // The question offers Yes and No only. No leaves the file byte for byte as it was.
  prompter_.QueueAnswer(Answer::No);
  form->SaveShemaItem1Click();
  ASSERT_EQ(prompter_.shown.size(), 2);
  EXPECT_FALSE(prompter_.shown[1].withCancel);
  EXPECT_TRUE(prompter_.shown[1].text.endsWith(
      QStringLiteral("Сохранение заменит файл схемы, и непрочитанное будет потеряно. Сохранить?")));
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  after.close();

  // Yes writes the 100000 figures that were read. ReadInPart is then cleared, so the next save
  // raises no question and the count stays 3.
  prompter_.QueueAnswer(Answer::Yes);
  form->SaveShemaItem1Click();
  EXPECT_EQ(FiguresOnDisk(path), 100000u);
  EXPECT_FALSE(form->Document().ReadInPart());
  form->SaveShemaItem1Click();  // nothing is unread any more: no question
  EXPECT_EQ(prompter_.shown.size(), 3);
}

// F1 is bound to the help action. The document path is built from the executable folder.
TEST_F(LibraryWindowTest, F1OpensTheHelpDocumentOrSaysItIsMissing) {
  auto form = Start();
  QAction* help = form->findChild<QAction*>(QStringLiteral("HelpItem1"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  const QString path = exe_.path() + QStringLiteral("/Korvan/DOC/ShemaHelp.html");

  // With no document there, the action shows a message naming the full path and opens nothing.
  help->trigger();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Файл не найден: ") + path);
  EXPECT_TRUE(prompter_.opened.isEmpty());

  // Even an empty document is enough. The action then hands its file URL to the prompter and adds
  // no message.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile doc(path);
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.close();
  help->trigger();
  ASSERT_EQ(prompter_.opened.size(), 1);
  EXPECT_EQ(prompter_.opened[0], QUrl::fromLocalFile(path));
  EXPECT_EQ(prompter_.shown.size(), 1);
}

// The About box is recorded with its caption and text. Its `initial` field carries the help link,
// and the README link is recorded separately in aboutReadme.
TEST_F(LibraryWindowTest, TheAboutBoxLinksTheHelpAndTheReadmeWhichItsButtonOpens) {
  auto form = Start();
  form->findChild<QAction*>(QStringLiteral("AboutItem1"))->trigger();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].kind, Shown::About);
  EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Korvan"));
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Версия 1.0 от 14-06-2018"));
  const QString docs = exe_.path() + QStringLiteral("/Korvan/DOC/");
  EXPECT_EQ(QUrl(prompter_.shown[0].initial), QUrl::fromLocalFile(docs + QStringLiteral("ShemaHelp.html")));
  ASSERT_EQ(prompter_.aboutReadme.size(), 1);
  EXPECT_EQ(prompter_.aboutReadme[0], QUrl::fromLocalFile(docs + QStringLiteral("README.md")));
  // The ribbon's button opens the README, or says it is missing.
  auto* readme = form->findChild<QAction*>(QStringLiteral("ReadmeItem1"));
  ASSERT_NE(readme, nullptr);
  // The README button first finds no file and names the path. After an empty file is created, it
  // opens the file's URL instead.
  readme->trigger();
  ASSERT_EQ(prompter_.shown.size(), 2);
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Файл не найден: ") + docs + QStringLiteral("README.md"));
  ASSERT_TRUE(QDir().mkpath(docs));
  QFile file(docs + QStringLiteral("README.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  readme->trigger();
  ASSERT_EQ(prompter_.opened.size(), 1);
  EXPECT_EQ(prompter_.opened[0], QUrl::fromLocalFile(docs + QStringLiteral("README.md")));
  // The window must have no web page action at all.
  EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("WebPageItem1")), nullptr);
}

// Every command is looked up by object name. A missing object fails that name only, through
// ASSERT_NE with the name streamed.
TEST_F(LibraryWindowTest, CommandsCarryTheirCaptionsShortcutsAndButtons) {
  auto form = Start();
  const std::pair<const char*, QString> items[] = {
      {"MakeShemaItem1", QStringLiteral("Создать")},
      {"SaveShemaItem1", QStringLiteral("Сохранить")},
      {"DeleteShemaItem1", QStringLiteral("Удалить...")},
      {"OpenShemaItem1", QStringLiteral("Открыть из внешнего файла...")},
      {"SaveAsItem1", QStringLiteral("Сохранить во внешний файл...")},
      {"AddShemaInLisItem1", QStringLiteral("Добавить в список схем...")},
      {"ClearAllItem1", QStringLiteral("Очистить схему")},
      {"SettingsItems1", QStringLiteral("Настройки...")},
      {"HelpItem1", QStringLiteral("Справка")},
      {"AboutItem1", QStringLiteral("О программе...")},
  };
  for (const auto& [name, text] : items) {
    auto* action = form->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->text(), text) << name;
  }
  EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("SaveShemaItem1"))->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_S));
  // Tool buttons carry their own shorter captions, separate from the menu texts above.
  const std::pair<const char*, QString> buttons[] = {
      {"MakeSpeedButton1", QStringLiteral("Создать")},
      {"SaveSpeedButton1", QStringLiteral("Сохранить")},
      {"DeleteShemaButton1", QStringLiteral("Удалить")},
      {"OpenShemaSpeedButton1", QStringLiteral("Открыть из внешнего файла")},
      {"SaveAsSpeedButton1", QStringLiteral("Сохранить во внешний файл")},
      {"AddShemaInListSpeedButton1", QStringLiteral("Добавить в список схем")},
      {"ClearAllSpeedButton1", QStringLiteral("Очистить")},
      {"SettingsSpeedButton1", QStringLiteral("Настройки")},
      {"HelpIButton1", QStringLiteral("Справка")},
      {"AboutSpeedButton1", QStringLiteral("О программе")},
      {"ReadmeSpeedButton1", QStringLiteral("Описание программы")},
      {"ExitSpeedButton1", QStringLiteral("Выход")},
  };
  for (const auto& [name, text] : buttons) {
    auto* button = form->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), text) << name;
  }
  EXPECT_NE(form->findChild<QToolButton*>(QStringLiteral("ShemaListImage1")), nullptr);
  EXPECT_NE(form->findChild<QComboBox*>(QStringLiteral("ShemaComboBox1")), nullptr);
}

// The file is rewritten with 5 figures after the form has opened it, so it no longer matches what
// was read.
TEST_F(LibraryWindowTest, ASchemeChangedByAnotherProgramIsNotSavedOverUnasked) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  auto form = Start();
  Edit(*form);
  // Another estimator saves the scheme meanwhile.
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 5);
  // No on the overwrite question keeps the other program's 5 figures and the local edit and its
  // undo entry.
  prompter_.QueueAnswer(Answer::No);
  form->SaveShemaItem1Click();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Файл схемы изменён другой программой. Перезаписать?"));
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 5u);  // theirs is kept
  EXPECT_EQ(form->Document().UndoList().size(), 1u);                // and so are the edits
  // Yes overwrites with the local scene (2 − 1 = 1 figure). After that the file matches what this
  // form wrote, so the next save asks nothing.
  prompter_.QueueAnswer(Answer::Yes);
  form->SaveShemaItem1Click();
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 1u);
  // Once saved, the file is ours again: the next save asks nothing.
  Edit(*form);
  prompter_.shown.clear();
  form->SaveShemaItem1Click();
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(LibraryWindowTest, TheListIsReadAgainWhenItDrops) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 1);
  WriteScheme(Folder() + QStringLiteral("B.kvn"), 1);
  auto form = Start();
  // The window is shown before the popup is opened.
  form->show();
  ASSERT_EQ(Items(form->ShemaList()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // Another estimator adds one scheme and removes another.
  WriteScheme(Folder() + QStringLiteral("C.kvn"), 1);
  ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("B.kvn")));
  // Opening and closing the popup makes the list read the folder again. The open scheme A keeps
  // the selection.
  form->ShemaList()->showPopup();
  form->ShemaList()->hidePopup();
  EXPECT_EQ(Items(form->ShemaList()), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
  EXPECT_EQ(form->ShemaList()->currentText(), QStringLiteral("A"));  // the open scheme stays selected
}

// The number of threads of this process: a fork is only sound with one.
int ThreadCount() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

TEST_F(LibraryWindowTest, ARecoveryCopyFollowsTheChangesAndGoesWithASaveOrACleanClose) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 2);
  // A short delay lets the recovery copy appear within the wait below.
  env_.recoveryDelayMs = 50;
  auto form = Start();
  // The copy's path is built from the user data folder and the scheme path, never in the schemes
  // folder.
  const QString copy = RecoveryCopyPath(env_.userDataDir, Folder() + QStringLiteral("A.kvn"));
  EXPECT_FALSE(QFileInfo::exists(copy));
  Edit(*form);
  // qWaitFor runs the event loop until the copy exists, or fails after 5 s.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, 5000));
  // The copy holds the edited scene (2 − 1 = 1 figure) while the scheme file keeps 2. A save then
  // removes the copy.
  EXPECT_EQ(FiguresOnDisk(copy), 1u);                              // the scheme as edited
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);  // never over the scheme
  form->SaveShemaItem1Click();
  EXPECT_FALSE(QFileInfo::exists(copy));

  Edit(*form);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, 5000));
  // Closing after No is a deliberate choice, so the copy is removed on close as well.
  prompter_.QueueAnswer(Answer::No);  // closing without saving is the user's choice
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(LibraryWindowTest, AnEditorKilledAfterAnEditOffersItBackAtTheNextStart) {
  WriteScheme(Folder() + QStringLiteral("A.kvn"), 3);
  env_.recoveryDelayMs = 50;
  const QString copy = RecoveryCopyPath(env_.userDataDir, Folder() + QStringLiteral("A.kvn"));
  // fork copies only the calling thread into the child, so the test insists on one thread before
  // forking.
  ASSERT_EQ(ThreadCount(), 1);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child works on its own copy of the fixture. _exit(3) reports that the copy never appeared.
  // _exit(4) is reached only if raise returns, and both skip the test process's exit handlers.
  if (child == 0) {
    // The editor of the child process: an edit, its recovery copy, then a kill nobody can catch.
    auto form = Start();
    form->Document().Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
      scene.Figures.pop_back();
      return true;
    });
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, 5000)) ::_exit(3);
    ::raise(SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  // The parent waits for the child and accepts only a death by SIGKILL. Any other status means the
  // copy was missing or the kill did not happen.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  // The next start offers the copy; restoring shows the edit, as unsaved changes.
  prompter_.QueueAnswer(Answer::Yes);
  auto form = Start();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Восстановить несохранённые изменения схемы «A»?"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 2u);
  EXPECT_TRUE(form->Document().HasChanges());
  EXPECT_EQ(form->Document().State().ShemaFile, Folder() + QStringLiteral("A.kvn"));
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 3u);
  // The file is unchanged since it was opened, so the save asks nothing. It writes 2 figures and
  // removes the copy.
  form->SaveShemaItem1Click();  // the file is as it was opened: no question, and the copy goes
  EXPECT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(FiguresOnDisk(Folder() + QStringLiteral("A.kvn")), 2u);
  EXPECT_FALSE(QFileInfo::exists(copy));

  // Declining deletes the copy.
  {
    // The second form edits (2 → 1 figure) and waits for its copy. It is then destroyed at the end
    // of the scope without close, which leaves the copy behind.
    auto second = Start();
    second->Document().Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
      scene.Figures.pop_back();
      return true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, 5000));
  }  // gone without closing, as a crash leaves it
  prompter_.shown.clear();
  // No at the next start deletes the copy. The scheme then opens from its file with 2 figures and
  // no changes.
  prompter_.QueueAnswer(Answer::No);
  auto third = Start();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_EQ(third->Document().Scene().Figures.size(), 2u);
  EXPECT_FALSE(third->Document().HasChanges());
}

}  // namespace
}  // namespace korvan
