// The scheme list, the name rules and the path of a listed scheme.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "library/SchemeLibrary.h"

namespace korvan {
namespace {

// Tests of the scheme library: listing the scheme files of a folder, mapping a list item back to
// its file path, choosing the start item, building a window title, and checking a new scheme name
// before it becomes a file name. The SchemeFolder fixture gives each test a fresh temporary folder
// and creates empty files in it, so the free functions run against real directory contents. Every
// call passes kExt in lower case, while the files created use both cases.
const QString kExt = QStringLiteral(".kvn");

class SchemeFolder : public ::testing::Test {
 protected:
  // Asserting here stops the test before any file is touched when the temporary folder could not
  // be made.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Folder() const { return dir_.path() + QLatin1Char('/'); }
  // Files are created empty; the tests below depend only on their names.
  void Touch(const QString& name) {
    QFile f(Folder() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir dir_;
};

// The expected order A, b, Б, в shows that names are sorted ignoring case, Latin before Cyrillic.
// "notes.txt" and the folder "sub.kvn" must not appear and "b.KVN" must, so the extension match
// ignores case and only files count.
TEST_F(SchemeFolder, ItemsAreFileNamesWithoutTheirLastFourCharactersInNameOrder) {
  Touch(QStringLiteral("b.KVN"));
  Touch(QStringLiteral("A.kvn"));
  Touch(QStringLiteral("в.kvn"));
  Touch(QStringLiteral("Б.kvn"));
  Touch(QStringLiteral("notes.txt"));
  ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("sub.kvn")));
  EXPECT_EQ(SchemeListItems(Folder(), kExt),
            (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("Б"), QStringLiteral("в")}));
  // The folder without its separator lists the same.
  EXPECT_EQ(SchemeListItems(dir_.path(), kExt).size(), 4);
}

// An empty folder, a folder that does not exist and an empty path each give the single item "Схема
// 1", so the list has an item in each of these cases.
TEST_F(SchemeFolder, AnEmptyOrMissingFolderListsTheDefaultName) {
  EXPECT_EQ(SchemeListItems(Folder(), kExt), QStringList{QStringLiteral("Схема 1")});
  EXPECT_EQ(SchemeListItems(Folder() + QStringLiteral("absent/"), kExt), QStringList{QStringLiteral("Схема 1")});
  EXPECT_EQ(SchemeListItems(QString(), kExt), QStringList{QStringLiteral("Схема 1")});
}

// An existing file keeps the case of its own extension in the returned path. A name with no file
// gets the folder, the item and kExt joined.
TEST_F(SchemeFolder, AnItemLeadsToItsOwnFileWhateverTheCaseOfTheExtension) {
  Touch(QStringLiteral("A.kvn"));
  Touch(QStringLiteral("b.KVN"));
  EXPECT_EQ(SchemePathForItem(Folder(), QStringLiteral("A"), kExt), Folder() + QStringLiteral("A.kvn"));
  EXPECT_EQ(SchemePathForItem(Folder(), QStringLiteral("b"), kExt), Folder() + QStringLiteral("b.KVN"));
  // Item text is matched exactly: "B" is another scheme, not saved yet.
  EXPECT_EQ(SchemePathForItem(Folder(), QStringLiteral("B"), kExt), Folder() + QStringLiteral("B.kvn"));
  // A Cyrillic name with no file follows the same joining.
  EXPECT_EQ(SchemePathForItem(Folder(), QStringLiteral("Новая"), kExt), Folder() + QStringLiteral("Новая.kvn"));
}

// The scheme to open at start: the wanted one only when it is a listed file of this folder that
// exists; anything else leaves the first item.
TEST_F(SchemeFolder, TheStartSchemeIsTheWantedOneOnlyWhenItIsAListedFileHere) {
  Touch(QStringLiteral("A.kvn"));
  Touch(QStringLiteral("Дом.kvn"));
  const QStringList items = SchemeListItems(Folder(), kExt);
  // A second folder holds a file of the same name, to check that the folder must match and not
  // just the file name.
  QTemporaryDir elsewhere;
  QFile other(elsewhere.path() + QStringLiteral("/Дом.kvn"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  const struct {
    const char* what;
    QString wanted;
    int item;
  } cases[] = {
      {"a listed file", Folder() + QStringLiteral("Дом.kvn"), 1},
      {"nothing wanted", QString(), -1},
      {"a file that does not exist", Folder() + QStringLiteral("Нет.kvn"), -1},
      {"a file of another folder", elsewhere.path() + QStringLiteral("/Дом.kvn"), -1},
      {"the folder without its separator", Folder() + QStringLiteral("A.kvn"), 0},
  };
  // The items are ("A", "Дом"), so the listed file gives index 1 and "A.kvn" gives 0. The folder
  // is passed as dir_.path(), without the trailing separator that the wanted paths carry.
  for (const auto& c : cases) EXPECT_EQ(StartSchemeItem(items, dir_.path(), c.wanted), c.item) << c.what;
}

// Inside the folder the title is the bare scheme name. Outside it, the title is the file name with
// its extension, followed by its folder in parentheses. An empty path gives an empty title.
TEST_F(SchemeFolder, TheTitleNamesAnOutsideFileWithItsFolder) {
  EXPECT_EQ(SchemeTitleName(Folder() + QStringLiteral("Дом.kvn"), Folder()), QStringLiteral("Дом"));
  EXPECT_EQ(SchemeTitleName(QStringLiteral("/srv/общие/План.kvn"), Folder()), QStringLiteral("План.kvn (/srv/общие)"));
  EXPECT_EQ(SchemeTitleName(QString(), Folder()), QString());
}

// Only spaces are cut from the right end. Leading spaces, inner spaces and a trailing tab stay,
// and an all-space name becomes empty.
TEST(SchemeNames, TrimRightCutsTrailingBlanksOnly) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("  Дом  "), QStringLiteral("  Дом")},
      {QStringLiteral("Дом\t "), QStringLiteral("Дом\t")},  // a tab is no blank: the name check refuses it
      {QStringLiteral("   "), QString()},
      {QString(), QString()},
      {QStringLiteral("a b"), QStringLiteral("a b")},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimRight(in), out) << in.toStdString();
}

// Refused names contain either slash, consist only of dots, contain control characters such as
// 0x01, a newline or 0x7F, hold characters outside the files' code page, or are too long. Length
// is counted in bytes with the extension: 251 + 4 = 255 passes and 252 + 4 = 256 is refused.
// Likewise 63 Ж pass at 126 + 4 bytes, and 126 Ж fail at 252 + 4.
TEST(SchemeNames, NamesThatCannotBeSafeFileNamesAreRefused) {
  struct Case {
    QString name;
    bool refused;
  };
  const Case cases[] = {
      {QStringLiteral("Комната 1"), false},
      {QStringLiteral("  лидирующие пробелы"), false},
      {QStringLiteral("a.b"), false},
      {QStringLiteral("план..старый"), false},
      {QStringLiteral("a/b"), true},
      {QStringLiteral("../x"), true},
      {QStringLiteral("a\\b"), true},
      {QStringLiteral("/"), true},
      {QStringLiteral("."), true},
      {QStringLiteral(".."), true},
      {QStringLiteral("...."), true},
      {QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"), true},
      {QStringLiteral("a\nb"), true},
      {QStringLiteral("a") + QChar(0x7F), true},
      {QStringLiteral("汉字"), true},                       // no place in the code page of the files
      {QString(63, QChar(0x0416)), false},                  // 126 bytes + ".kvn"
      {QString(126, QChar(0x0416)), true},                  // 252 bytes + ".kvn": longer than a file name
      {QString(251, QLatin1Char('x')), false},
      {QString(252, QLatin1Char('x')), true},
  };
  for (const Case& c : cases) {
    // An empty problem text means the name is accepted; any other text is the message that
    // explains the refusal.
    const QString problem = SchemeNameProblem(c.name, kExt);
    EXPECT_EQ(!problem.isEmpty(), c.refused) << c.name.toStdString() << ": " << problem.toStdString();
  }
  // The two exact messages fix the wording for a slash and for an all-dot name.
  EXPECT_EQ(SchemeNameProblem(QStringLiteral("a/b"), kExt),
            QStringLiteral("Имя схемы не может содержать знаки \"/\" и \"\\\"."));
  EXPECT_EQ(SchemeNameProblem(QStringLiteral(".."), kExt), QStringLiteral("Имя схемы не может состоять из одних точек."));
}

// The check ignores letter case, Ё included, but does not trim. So " A" is free, and so are the
// prefix "До" and the longer "Дома".
TEST_F(SchemeFolder, ANameIsTakenByAFileInAnyLetterCase) {
  Touch(QStringLiteral("A.kvn"));
  Touch(QStringLiteral("Дом.KVN"));
  Touch(QStringLiteral("Ёлка.kvn"));
  const std::pair<QString, bool> cases[] = {
      {QStringLiteral("A"), true},      {QStringLiteral("a"), true},      {QStringLiteral("дом"), true},
      {QStringLiteral("ДОМ"), true},    {QStringLiteral("ёлка"), true},   {QStringLiteral("ЁЛКА"), true},
      {QStringLiteral("b"), false},     {QStringLiteral(" A"), false},    {QStringLiteral("До"), false},
      {QStringLiteral("Дома"), false},
  };
  for (const auto& [name, taken] : cases)
    EXPECT_EQ(SchemeNameTaken(Folder(), name, kExt), taken) << name.toStdString();
  // A folder named like a scheme does not take the name.
  ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("Папка.kvn")));
  // The folder "Папка.kvn" leaves "Папка" free, because only files take names.
  EXPECT_FALSE(SchemeNameTaken(Folder(), QStringLiteral("Папка"), kExt));
  // The folder may be given without its separator.
  EXPECT_TRUE(SchemeNameTaken(dir_.path(), QStringLiteral("a"), kExt));
}

// Items are compared after their trailing blanks are cut, with case counting, and the first match
// wins: "b  " at index 1 is found before "b" at index 3.
TEST(SchemeNames, AnItemIsFoundByItsTextWithoutTrailingBlanksCaseCounting) {
  const QStringList items{QStringLiteral("A"), QStringLiteral("b  "), QStringLiteral("Схема 1"), QStringLiteral("b")};
  EXPECT_EQ(FindSchemeItem(items, QStringLiteral("b")), 1);
  EXPECT_EQ(FindSchemeItem(items, QStringLiteral("A")), 0);
  EXPECT_EQ(FindSchemeItem(items, QStringLiteral("a")), -1);
  EXPECT_EQ(FindSchemeItem(items, QStringLiteral("Схема 1")), 2);
  // An empty list gives -1, the same result as no match.
  EXPECT_EQ(FindSchemeItem({}, QStringLiteral("A")), -1);
}

}  // namespace
}  // namespace korvan
