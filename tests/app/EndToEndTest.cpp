// One edit from the user's hand to the estimate program, in the real window offscreen: draw a
// rectangle, name and measure it, write a formula over its area, meet a name another scheme
// uses, send the formula and find it in the exchange file the estimate program reads.

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/formula/FormulaGrid.h"
#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "model/SchemeFile.h"
#include "support/IniDocument.h"

namespace korvan {
namespace {

const QString kSection = QStringLiteral("Formula");

class EndToEndTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    exchange_ = folder_ + QStringLiteral("exchange.ini");
  }

  std::optional<QString> Exchanged(const QString& key) const {
    IniDocument doc;
    if (!doc.LoadFile(exchange_)) return std::nullopt;
    return doc.Value(kSection, key);
  }

  QString exchange_;
};

TEST_F(EndToEndTest, DrawNameMeasureWriteAFormulaAndSendIt) {
  // The folder: the scheme to edit and another one whose figure is called "Крыша".
  EditorState state;
  state.ImageWidth = 640;
  state.ImageHeight = 480;
  ASSERT_TRUE(SaveShemaFile(folder_ + QStringLiteral("Дом.kvn"), stScena{}, {}, state));
  {
    stScena other;
    stFigure roof;
    roof.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
    roof.X1 = roof.Y1 = 10;
    roof.Name = QStringLiteral("Крыша");
    roof.Guid = QStringLiteral("{roof}");
    other.Figures.push_back(roof);
    ASSERT_TRUE(SaveShemaFile(folder_ + QStringLiteral("Яма.kvn"), other, {}, state));
  }
  // The estimate program's file: its own formula and one name reserved for it.
  {
    IniDocument doc;
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaNorma"), QStringLiteral("Площадь_пола*3")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaCount"), QStringLiteral("1")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaVid_1"), QStringLiteral("0")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaName_1"), QStringLiteral("Площадь_пола")));
    ASSERT_TRUE(doc.SaveFile(exchange_));
  }

  ASSERT_NO_FATAL_FAILURE(Open(exchange_));
  EXPECT_FALSE(QFileInfo::exists(exchange_));  // read once and removed
  FormulaStringGrid* grid = form_->FormulaGridWidget();
  ASSERT_TRUE(canvas_ && grid);

  // Draw a rectangle with the mouse.
  Child<QToolButton>("RectSpeedButton1")->click();
  Mouse(QEvent::MouseButtonPress, 40, 40);
  Mouse(QEvent::MouseMove, 100, 80);
  Mouse(QEvent::MouseMove, 160, 120);
  Mouse(QEvent::MouseButtonRelease, 160, 120);
  ASSERT_EQ(form_->Document().Scene().Figures.size(), 1u);
  ASSERT_EQ(form_->FindSelected(), 0);

  // Name it, give it a length and a height (commas as typed).
  auto* name = Child<QLineEdit>("NameFiguraEdit1");
  TypeInto(name, QStringLiteral("Стена"));
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(form_->Document().Scene().Figures[0].Name, QStringLiteral("Стена"));
  TypeInto(Child<QLineEdit>("WFigureEdit1"), QStringLiteral("3,2"));
  TypeInto(Child<QLineEdit>("HFigureEdit1"), QStringLiteral("2,5"));
  EXPECT_DOUBLE_EQ(form_->Document().Scene().Figures[0].Width, 3.2);
  EXPECT_DOUBLE_EQ(form_->Document().Scene().Figures[0].Height, 2.5);

  // A new formula: the area by F3, then "*2".
  Child<QToolButton>("AddFormulaSpeedButton1")->click();
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_EQ(grid->currentRow(), 1);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_F3);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(grid->currentColumn(), 1);
  Type(grid->InplaceEditor(), QStringLiteral("*2"));
  EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("Стена_Длина*Стена_Высота*2"));
  EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("16.0"));

  // A name the other scheme uses is refused with the message that names it and its file.
  grid->setCurrentCell(1, 0);
  QLineEdit* nameCell = grid->InplaceEditor();
  ASSERT_NE(nameCell, nullptr);
  nameCell->selectAll();
  Type(nameCell, QStringLiteral("Крыша"));
  QTest::keyClick(nameCell, Qt::Key_Return);
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::Warning);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Параметр \"Крыша\" используется в имени фигуры схемы "
                                                    "\"Яма.kvn\"! Измените наименование параметра."));
  ASSERT_EQ(grid->InplaceEditor(), nameCell);  // still being edited
  nameCell->selectAll();
  Type(nameCell, QStringLiteral("Окраска"));
  QTest::keyClick(nameCell, Qt::Key_Return);
  EXPECT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("Окраска"));

  // Send the formula; the scheme changed, so it is saved first.
  prompter_.QueueAnswer(Answer::Yes);
  auto* send = Child<QToolButton>("AddFormulaInSmetaSpeedButton1");
  ASSERT_TRUE(send->isVisible());
  ASSERT_TRUE(send->isEnabled());
  send->click();
  ASSERT_EQ(prompter_.shown.size(), 2);
  EXPECT_EQ(prompter_.shown[1].kind, test::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Сохранить схему?"));
  EXPECT_FALSE(form_->isVisible());

  // The estimate program's file: the formula and the measures it uses, with their values.
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaStr")), std::optional<QString>(QStringLiteral("Стена_Длина*Стена_Высота*2")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaCount")), std::optional<QString>(QStringLiteral("2")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaShemaName_1")), std::optional<QString>(QStringLiteral("Дом.kvn")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaName_1")), std::optional<QString>(QStringLiteral("Стена_Длина")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaValue_1")), std::optional<QString>(QStringLiteral("3.2")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaShemaName_2")), std::optional<QString>(QStringLiteral("Дом.kvn")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaName_2")), std::optional<QString>(QStringLiteral("Стена_Высота")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaValue_2")), std::optional<QString>(QStringLiteral("2.5")));
  EXPECT_EQ(Exchanged(QStringLiteral("FormulaNorma")), std::nullopt);  // never written by the editor

  // The saved scheme.
  stScena saved;
  FormulaGrid rows;
  EditorState loaded;
  ASSERT_TRUE(LoadShemaFile(folder_ + QStringLiteral("Дом.kvn"), saved, rows, loaded));
  ASSERT_EQ(saved.Figures.size(), 1u);
  EXPECT_EQ(saved.Figures[0].Name, QStringLiteral("Стена"));
  EXPECT_EQ(saved.Figures[0].Kind(), FigureKind::Rectangle);
  EXPECT_DOUBLE_EQ(saved.Figures[0].Width, 3.2);
  EXPECT_DOUBLE_EQ(saved.Figures[0].Height, 2.5);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].value(0), QStringLiteral("Окраска"));
  EXPECT_EQ(rows[1].value(1), QStringLiteral("Стена_Длина*Стена_Высота*2"));
  EXPECT_EQ(rows[1].value(2), QStringLiteral("16.0"));
}

}  // namespace
}  // namespace korvan
