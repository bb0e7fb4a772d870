// The open scheme without any window: its one entry for changes, the notices it sends, undo and
// redo, paste naming, formula recalculation, opening and saving.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "common/NamedFigures.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "document/SchemeDocument.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using test::NamedRect;

// Reads the whole file at path, or gives an empty array when the file cannot be opened.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh document, its own temporary folder and a scripted prompter in place of
// any message box, so a test can check through prompter_.shown that nothing was shown to the user.
class SchemeDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every Changed the document sends from here on is recorded in order; Open clears the list
    // after loading, so a test sees only the notices of its own steps.
    QObject::connect(&doc_, &SchemeDocument::Changed, [this](SchemeChanges what) { notices_.push_back(what); });
  }

  // A scheme file of figures and rows in the temporary folder, opened as the editor opens it.
  void Open(const std::vector<stFigure>& figures, const FormulaGrid& rows = {}) {
    // The scheme goes through SaveShemaFile and back through Load, so the document opens it by the
    // same path it opens a file from disk.
    stScena scene;
    scene.Figures = figures;
    EditorState state;
    // The undo test expects this width of 640 back after an edit changes it.
    state.ImageWidth = 640;
    state.ImageHeight = 480;
    path_ = dir_.path() + QStringLiteral("/Схема.kvn");
    ASSERT_TRUE(SaveShemaFile(path_, scene, rows, state));
    ASSERT_TRUE(doc_.Load(path_));
    // Loading sends its own notices; they are dropped so that counts in the tests start at zero.
    notices_.clear();
  }

  // Selects figure index alone; selection takes no step.
  void Select(int index) {
    // Goes through Change rather than Edit, so no undo step is recorded; the index must be a valid
    // place in the scene.
    doc_.Change(SchemeChange::Selection, [index](stScena& scene, FormulaGrid&) {
      for (stFigure& f : scene.Figures) f.Selected = false;
      scene.Figures[static_cast<std::size_t>(index)].Selected = true;
    });
  }

  // The prompter is declared before the scope that installs it, so the scope is destroyed first
  // and never points at a destroyed prompter.
  test::ScriptedPrompter prompter_;
  ScopedPrompter scope_{&prompter_};
  QTemporaryDir dir_;
  QString path_;
  SchemeDocument doc_;
  std::vector<SchemeChanges> notices_;
};

// An Edit whose function returns true records one undo snapshot, marks the scheme modified and
// sends a single notice that adds History to the kinds it was given.
TEST_F(SchemeDocumentTest, AnEditIsOneStepAndOneNotice) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  const bool changed = doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures[0].X1 += 5;
    return true;
  });
  EXPECT_TRUE(changed);
  ASSERT_EQ(doc_.UndoList().size(), 1u);
  EXPECT_EQ(doc_.UndoList()[0].Figures[0].X1, 50);  // the snapshot is of the scene before the change
  EXPECT_EQ(doc_.Figures()[0].X1, 55);
  EXPECT_TRUE(doc_.State().Modified);
  EXPECT_TRUE(doc_.HasChanges());
  ASSERT_EQ(notices_.size(), 1u);
  // History is in the notice because the undo list grew by the step.
  EXPECT_EQ(notices_[0], SchemeChanges(SchemeChange::Figures) | SchemeChange::History);
}

TEST_F(SchemeDocumentTest, AnEditThatChangesNothingLeavesNoStepAndNoChangedFlag) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  // A function that returns false means nothing changed: no snapshot and no modified flag, and
  // Edit itself returns false.
  EXPECT_FALSE(doc_.Edit(SchemeChange::Figures, [](stScena&, FormulaGrid&) { return false; }));
  EXPECT_TRUE(doc_.UndoList().empty());
  EXPECT_FALSE(doc_.State().Modified);
  EXPECT_FALSE(doc_.HasChanges());
  // What was announced is only that the history was touched, never the figures.
  for (SchemeChanges what : notices_) EXPECT_FALSE(what & SchemeChange::Figures);

  // A scheme already changed stays changed.
  doc_.MarkModified();
  // The no-op edit does not clear a modified flag that was already set.
  EXPECT_FALSE(doc_.Edit(SchemeChange::Figures, [](stScena&, FormulaGrid&) { return false; }));
  EXPECT_TRUE(doc_.State().Modified);
}

// Notices wait until the outermost Batch ends, however deeply batches nest, and then one notice
// carries the union of every kind changed inside.
TEST_F(SchemeDocumentTest, ABatchSendsOneNoticeOfEverythingItChanged) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10), NamedRect(QStringLiteral("Пол"), 1, 1, 60)});
  {
    SchemeDocument::Batch outer(doc_);
    Select(0);
    {
      SchemeDocument::Batch inner(doc_);
      doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
        scene.Figures[0].PenWidth = 3;
        return true;
      });
    }
    // Rows[0] exists because a scheme opened with no rows gets one proposed row.
    doc_.Change(SchemeChange::Rows, [](stScena&, FormulaGrid& rows) { rows[0][1] = QStringLiteral("1"); });
    EXPECT_TRUE(notices_.empty());
  }
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], SchemeChanges(SchemeChange::Selection) | SchemeChange::Figures | SchemeChange::History |
                             SchemeChange::Rows);

  // A change of nothing announces nothing.
  notices_.clear();
  // With no kind named there is nothing to announce, so no notice is sent even outside a batch.
  doc_.Change(SchemeChange::None, [](stScena&, FormulaGrid&) {});
  EXPECT_TRUE(notices_.empty());
}

// A notice of figures removed and appended tells the places, and names the figures touched beside
// them at their places after it; anything it cannot tell exactly is "any figure".
TEST_F(SchemeDocumentTest, ANoticeOfRemovedAndAppendedFiguresTellsThePlaces) {
  // Six figures at distinct places; a figure's place in the list is what the reshape notices
  // report.
  std::vector<stFigure> figures;
  for (int k = 0; k < 6; ++k) figures.push_back(NamedRect(QStringLiteral("Ф%1").arg(k), 1, 1, 10 + k * 20));
  Open(figures);
  struct Seen {
    bool reshaped = false, touchedAny = false;
    ListReshape reshape;
    std::vector<int> touched;
  };
  std::vector<Seen> seen;
  QObject::connect(&doc_, &SchemeDocument::Changed, [&](SchemeChanges) {
    Seen s;
    // The reshape and the touched places are read while the notice is being handled;
    // TouchedFigures being null is how a listener learns that any figure may have changed.
    if (const ListReshape* r = doc_.ReshapedFigures()) {
      s.reshaped = true;
      s.reshape = *r;
      s.touched = doc_.ReshapeTouched();
    }
    s.touchedAny = doc_.TouchedFigures() == nullptr;
    seen.push_back(s);
  });
  const auto remove = [](int place) {
    return [place](stScena& scene, FormulaGrid&) {
      scene.Figures.erase(scene.Figures.begin() + place);
      return true;
    };
  };
  {
    // Figures named before the removal are named at their new places; the removed one is not.
    SchemeDocument::Batch batch(doc_);
    // The places named before the removal are mapped through it: 1 stays 1, 2 is the removed
    // figure and is dropped, 4 moves up to 3, and the edit's own 0 is added, giving {0, 1, 3}.
    doc_.Change(SchemeChange::Selection, [](stScena& s, FormulaGrid&) { s.Figures[1].Selected = s.Figures[4].Selected = true; },
                std::vector<int>{1, 2, 4});
    // ListReshape is given as removed places, an appended count, then inserted places.
    doc_.Edit(SchemeChange::Figures, remove(2), ListReshape{{2}, 0, {}}, {0});
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].reshaped);
  EXPECT_EQ(seen[0].reshape.Removed, std::vector<int>{2});
  std::sort(seen[0].touched.begin(), seen[0].touched.end());
  EXPECT_EQ(seen[0].touched, (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(seen[0].touchedAny) << "to a listener of touched figures alone, any place may have changed";
  // Figures 1 and 4 were selected; after the removal they are at 1 and 3, and the first of them is
  // found.
  EXPECT_EQ(doc_.FindSelected(), 1);
  {
    // A figure put among the others moves those after it down a place.
    seen.clear();
    SchemeDocument::Batch batch(doc_);
    // Insertion at place 2 shifts later places down: the named 1 stays 1 and the named 3 becomes
    // 4.
    doc_.Change(SchemeChange::Selection, [](stScena& s, FormulaGrid&) { s.Figures[3].Selected = true; },
                std::vector<int>{1, 3});
    doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
      scene.Figures.insert(scene.Figures.begin() + 2, NamedRect(QStringLiteral("Вставка"), 1, 1, 500));
      return true;
    }, ListReshape{{}, 0, {2}}, {});
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].reshape.Inserted, std::vector<int>{2});
  std::sort(seen[0].touched.begin(), seen[0].touched.end());
  EXPECT_EQ(seen[0].touched, (std::vector<int>{1, 4}));
  EXPECT_EQ(doc_.FindSelected(), 1);

  // Either case is more than one exact reshape can describe, so the notice reports no reshape and
  // any figure.
  const auto cases = {
      // Two reshapes in one notice, or a change that names nothing: any figure.
      std::function<void()>([&] {
        SchemeDocument::Batch batch(doc_);
        doc_.Edit(SchemeChange::Figures, remove(0), ListReshape{{0}, 0, {}}, {});
        doc_.Edit(SchemeChange::Figures, remove(0), ListReshape{{0}, 0, {}}, {});
      }),
      std::function<void()>([&] {
        SchemeDocument::Batch batch(doc_);
        doc_.Edit(SchemeChange::Figures, remove(0), ListReshape{{0}, 0, {}}, {});
        // A Change with no list of touched places names nothing, which widens the whole batch to
        // any figure.
        doc_.Change(SchemeChange::Figures, [](stScena& s, FormulaGrid&) { s.Figures[0].PenWidth = 4; });
      }),
  };
  for (const auto& run : cases) {
    seen.clear();
    run();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].reshaped);
    EXPECT_TRUE(seen[0].touchedAny);
  }
}

// Undo and redo name what they changed, as the edits did, so that a view repaints just that; a
// restore that changes the canvas, or too much, concerns any figure.
TEST_F(SchemeDocumentTest, UndoAndRedoNameTheFiguresTheyChange) {
  // Six figures again, but spaced 50 apart, and each block below starts from the scheme the
  // previous one left.
  std::vector<stFigure> figures;
  for (int k = 0; k < 6; ++k) figures.push_back(NamedRect(QStringLiteral("Ф%1").arg(k), 1, 1, 10 + k * 50));
  Open(figures);
  struct Seen {
    SchemeChanges what;
    std::optional<std::vector<int>> touched;  // none: any figure
    std::optional<ListReshape> reshape;
  };
  std::vector<Seen> seen;
  QObject::connect(&doc_, &SchemeDocument::Changed, [&](SchemeChanges what) {
    Seen s{what, {}, {}};
    if (const ListReshape* r = doc_.ReshapedFigures()) {
      s.reshape = *r;
      s.touched = doc_.ReshapeTouched();
    } else if (const std::vector<int>* t = doc_.TouchedFigures()) {
      s.touched = *t;
    }
    seen.push_back(s);
  });
  // Runs one undo or redo, expects it to succeed with exactly one notice, and returns that notice;
  // an empty Seen stands in when none came, so a missing notice fails the test instead of reading
  // past the list.
  const auto step = [&](const std::function<bool()>& run) {
    seen.clear();
    EXPECT_TRUE(run());
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? Seen{} : seen.back();
  };
  const auto undo = [&] { return step([&] { return doc_.Undo(); }); };
  const auto redo = [&] { return step([&] { return doc_.Redo(); }); };

  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures[2].X0 += 7;
    return true;
  });
  // Moving figure 2 is reported as place 2 both ways, with History and without Canvas.
  for (const Seen& s : {undo(), redo()}) {
    EXPECT_EQ(s.touched, std::vector<int>{2});
    EXPECT_FALSE(s.reshape);
    EXPECT_FALSE(s.what & SchemeChange::Canvas);
    EXPECT_TRUE(s.what & SchemeChange::History);
  }

  // Appending a seventh figure: its undo is reported as removing place 6 with nothing appended,
  // and its redo as one figure appended.
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures.push_back(NamedRect(QStringLiteral("Новая"), 1, 1, 400));
    return true;
  }, ListReshape{{}, 1, {}}, {});
  Seen s = undo();
  ASSERT_TRUE(s.reshape);
  EXPECT_EQ(s.reshape->Removed, std::vector<int>{6});
  EXPECT_EQ(s.reshape->Appended, 0);
  s = redo();
  ASSERT_TRUE(s.reshape);
  EXPECT_TRUE(s.reshape->Removed.empty());
  EXPECT_EQ(s.reshape->Appended, 1);
  EXPECT_EQ(doc_.Figures().back().Name, QStringLiteral("Новая"));

  // A figure deleted from the middle: the undo puts it back among the others.
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures.erase(scene.Figures.begin() + 2);
    return true;
  }, ListReshape{{2}, 0, {}}, {});
  // Undoing a deletion from the middle is reported as an insertion at place 2 rather than as an
  // append.
  s = undo();
  ASSERT_TRUE(s.reshape);
  EXPECT_TRUE(s.reshape->Removed.empty());
  EXPECT_EQ(s.reshape->Inserted, std::vector<int>{2});
  EXPECT_EQ(s.reshape->Appended, 0);
  EXPECT_EQ(doc_.Figures()[2].Name, QStringLiteral("Ф2"));
  s = redo();
  ASSERT_TRUE(s.reshape);
  EXPECT_EQ(s.reshape->Removed, std::vector<int>{2});
  EXPECT_TRUE(s.reshape->Inserted.empty());
  // Undoes the redo, so the following block starts from the six original figures.
  ASSERT_TRUE(doc_.Undo());

  // Another background: every pixel changes.
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    // A background change is restored through the canvas: the undo names no figures and carries
    // Canvas.
    scene.BackgroundColor = 0x00FFFF;
    return true;
  });
  s = undo();
  EXPECT_FALSE(s.touched);
  EXPECT_TRUE(s.what & SchemeChange::Canvas);
  // Undo brings back the white background of the opened scheme.
  EXPECT_EQ(doc_.Scene().BackgroundColor, 0xFFFFFFu);

  // Every figure selected and moved: named past the limit, it is any figure.
  doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection, [](stScena& scene, FormulaGrid&) {
    for (int k = 0; k < 100; ++k) scene.Figures.push_back(NamedRect(QStringLiteral("Ещё"), 1, 1, 1000 + k));
    return true;
  });
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    for (stFigure& f : scene.Figures) f.Y0 += 1;
    return true;
  });
  s = undo();
  EXPECT_FALSE(s.touched);
  EXPECT_FALSE(s.reshape);
  // No figure is selected after the undo.
  EXPECT_EQ(doc_.FindSelected(), -1);
}

TEST_F(SchemeDocumentTest, UndoAndRedoRestoreFiguresRowsAndImageSize) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
       {{QStringLiteral("Пол"), QStringLiteral("Стена_Площадь"), QString()}});
  const FormulaGrid before = doc_.Rows();
  // Opening computed the formula row from the figure's area.
  ASSERT_EQ(before.value(0).value(2), QStringLiteral("6.0"));
  doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Rows | SchemeChange::Canvas,
            [](stScena& scene, FormulaGrid& rows) {
              scene.Figures.clear();
              scene.ImageWidth = 300;
              rows = {{QStringLiteral("Другая"), QStringLiteral("1"), QStringLiteral("1.0")}};
              return true;
            });
  // The image width is also changed in the editor state, so the check after Undo shows that the
  // state too is restored from the snapshot, back to 640.
  doc_.State().ImageWidth = 300;
  notices_.clear();

  ASSERT_TRUE(doc_.Undo());
  ASSERT_EQ(doc_.Figures().size(), 1u);
  EXPECT_EQ(doc_.Figures()[0].Name, QStringLiteral("Стена"));
  EXPECT_EQ(doc_.Rows(), before);
  EXPECT_EQ(doc_.State().ImageWidth, 640);
  EXPECT_TRUE(doc_.UndoList().empty());
  EXPECT_EQ(doc_.RedoList().size(), 1u);
  ASSERT_EQ(notices_.size(), 1u);
  for (SchemeChange c : {SchemeChange::Figures, SchemeChange::Rows, SchemeChange::Canvas, SchemeChange::History})
    EXPECT_TRUE(notices_[0] & c);

  // Marking the scheme saved empties both the undo and the redo list, so neither can run
  // afterwards.
  doc_.MarkSaved();
  ASSERT_FALSE(doc_.Redo());  // a save empties both histories
  EXPECT_FALSE(doc_.Undo());
}

TEST_F(SchemeDocumentTest, RedoBringsTheChangeBackAndCountsAsAChange) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures[0].Name = QStringLiteral("Стена2");
    return true;
  });
  // Undo then MarkSaved leaves both histories empty before the edit below, so the counts at the
  // end concern that edit alone.
  ASSERT_TRUE(doc_.Undo());
  doc_.MarkSaved();
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures[0].X0 = 0;
    return true;
  });
  ASSERT_TRUE(doc_.Undo());
  // The flag is cleared by hand to show that Redo sets it again.
  doc_.State().Modified = false;
  ASSERT_TRUE(doc_.Redo());
  EXPECT_EQ(doc_.Figures()[0].X0, 0);
  EXPECT_TRUE(doc_.State().Modified);
  EXPECT_EQ(doc_.UndoList().size(), 1u);
  // Redo moves the step back from the redo list to the undo list.
  EXPECT_TRUE(doc_.RedoList().empty());
}

TEST_F(SchemeDocumentTest, PastedCopiesTakeTheFirstFreeNames) {
  Open({NamedRect(QStringLiteral("Фигура_1"), 2, 3, 10)}, {{QStringLiteral("Фигура_2"), QString(), QString()}});
  // With nothing copied, paste returns -1 and records no step.
  EXPECT_EQ(doc_.PasteFigure(), -1);  // nothing copied yet
  EXPECT_TRUE(doc_.UndoList().empty());
  Select(0);
  // Copying the selected figure makes it available to paste.
  ASSERT_TRUE(doc_.CopySelected());
  // Each paste returns the place of its new figure, at the end of the list.
  EXPECT_EQ(doc_.PasteFigure(), 1);
  EXPECT_EQ(doc_.PasteFigure(), 2);
  ASSERT_EQ(doc_.Figures().size(), 3u);
  // "Фигура_2" is a formula's name, so the copies skip it.
  EXPECT_EQ(doc_.Figures()[1].Name, QStringLiteral("Фигура_3"));
  EXPECT_EQ(doc_.Figures()[2].Name, QStringLiteral("Фигура_4"));
  // The second paste lies one PasteOffset from the original in x, and every copy gets a Guid of
  // its own.
  EXPECT_EQ(doc_.Figures()[2].X0, doc_.Figures()[0].X0 + doc_.State().PasteOffset);
  EXPECT_NE(doc_.Figures()[2].Guid, doc_.Figures()[1].Guid);
  // A paste selects only its new figure and clears the selection of the others.
  EXPECT_EQ(doc_.FindSelected(), 2);
  EXPECT_FALSE(doc_.Figures()[0].Selected);
  EXPECT_EQ(doc_.UndoList().size(), 2u);
  // Undoing a paste brings back the selection it took away.
  ASSERT_TRUE(doc_.Undo());
  EXPECT_EQ(doc_.FindSelected(), 1);
}

TEST_F(SchemeDocumentTest, APasteAfterACutGivesTheCopyANewName) {
  Open({NamedRect(QStringLiteral("Фигура_1"), 2, 3, 10)});
  Select(0);
  ASSERT_TRUE(doc_.CopySelected());
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures.clear();
    return true;
  });
  // With the scene emptied, the copy goes to place 0.
  ASSERT_EQ(doc_.PasteFigure(), 0);
  EXPECT_NE(doc_.Figures()[0].Name, QStringLiteral("Фигура_1"));
  // The name the figure had when it was copied is not reused, even though no figure uses it any
  // more.
  EXPECT_EQ(doc_.Figures()[0].Name, QStringLiteral("Фигура_2"));
}

TEST_F(SchemeDocumentTest, RecalculationFollowsTheFiguresMeasures) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
       {{QStringLiteral("Пол"), QStringLiteral("Стена_Площадь*2"), QString()},
        {QStringLiteral("Итог"), QStringLiteral("Пол+Стена_Длина"), QString()}});
  // From the values: area*2 = 12 gives an area of 6, and 12 + length = 14 gives a length of 2.
  EXPECT_EQ(doc_.Rows()[0][2], QStringLiteral("12.0"));
  EXPECT_EQ(doc_.Rows()[1][2], QStringLiteral("14.0"));
  // A Change of measures does not recompute the rows by itself.
  doc_.Change(SchemeChange::Measures, [](stScena& scene, FormulaGrid&) { scene.Figures[0].Width = 5; });
  notices_.clear();
  // After the width becomes 5, the area is 15 and the length 5, so the rows become 30 and 35; the
  // recalculation sends one notice of Rows alone and shows no message.
  doc_.RecalculateAll(false);
  EXPECT_EQ(doc_.Rows()[0][2], QStringLiteral("30.0"));
  EXPECT_EQ(doc_.Rows()[1][2], QStringLiteral("35.0"));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], SchemeChanges(SchemeChange::Rows));
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

// A formula typed recomputes by dependency; whatever else changed in between (a measure, a name,
// an undo) must still show in the values, as a full recalculation of the same rows gives them.
TEST_F(SchemeDocumentTest, TypedFormulaTextsGiveWhatTheFullRecalculationGives) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
       {{QStringLiteral("Пол"), QStringLiteral("Стена_Площадь*2"), QString()},
        {QStringLiteral("Итог"), QStringLiteral("Пол+Стена_Длина"), QString()},
        {QStringLiteral("Б"), QStringLiteral("Ц+1"), QString()}});
  // Recomputes a copy of the current rows with the free RecalculateAll and checks that the
  // document's values and table status agree with it.
  const auto expectFull = [this](const char* what) {
    FormulaGrid rows = doc_.Rows();
    FormulaTableState table = doc_.Table();
    RecalculateAll(rows, false, doc_.Figures(), doc_.State(), table);
    EXPECT_EQ(doc_.Rows(), rows) << what;
    EXPECT_EQ(doc_.Table().Status, table.Status) << what;
  };
  doc_.Table().CurrentRow = 1;
  // Row 0 becomes 6*3 = 18, and the row that uses it, Итог, becomes 18 + 2 = 20.
  doc_.SetFormulaText(0, QStringLiteral("Стена_Площадь*3"));
  EXPECT_EQ(doc_.Rows()[1][2], QStringLiteral("20.0"));
  expectFull("typed");
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back(), SchemeChanges(SchemeChange::Rows));

  doc_.Change(SchemeChange::Measures, [](stScena& scene, FormulaGrid&) { scene.Figures[0].Width = 5; });
  // Typing a row that depends on nothing of row 0 must still bring in the width changed above: row
  // 0 becomes 15*3 = 45.
  doc_.SetFormulaText(2, QStringLiteral("7"));
  EXPECT_EQ(doc_.Rows()[0][2], QStringLiteral("45.0"));
  expectFull("a measure changed");

  // Renaming row 0 to Ц makes Б = Ц+1 = 46, and leaves Итог with a name that no row carries, so
  // its value is empty.
  doc_.Edit(SchemeChange::Rows, [](stScena&, FormulaGrid& rows) {
    rows[0][0] = QStringLiteral("Ц");
    return true;
  });
  doc_.SetFormulaText(2, QStringLiteral("Ц+1"));
  EXPECT_EQ(doc_.Rows()[2][2], QStringLiteral("46.0"));
  EXPECT_EQ(doc_.Rows()[1][2], QString());  // Пол is no name any more
  expectFull("a row renamed");

  // The undo brings back the name Пол, and typing Итог as plain Пол gives 45.
  ASSERT_TRUE(doc_.Undo());
  doc_.SetFormulaText(1, QStringLiteral("Пол"));
  EXPECT_EQ(doc_.Rows()[1][2], QStringLiteral("45.0"));
  expectFull("undone");
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(SchemeDocumentTest, OpeningComputesRowsInTheOrderTheyUseEachOtherAndSavesThoseValues) {
  // The stored values are stale: each mode either recomputes all of them or keeps all of them.
  const FormulaGrid stored = {{QStringLiteral("Итог"), QStringLiteral("Пол+1"), QStringLiteral("1")},
                              {QStringLiteral("Пол"), QStringLiteral("Стена_Площадь*2"), QStringLiteral("2")},
                              {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("3")},
                              {QStringLiteral("Y"), QStringLiteral("X+Итог"), QStringLiteral("4")}};
  // Итог uses Пол, which comes after it, and X and Y use each other, so only a computation in
  // dependency order gives Пол = 12 and Итог = 13, while the loop of X and Y gets empty values.
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, stored);
  struct Case {
    SchemeLoad mode;
    QStringList values;
  };
  const Case cases[] = {{SchemeLoad::Editor, {"13.0", "12.0", "", ""}},
                        {SchemeLoad::Values, {"13.0", "12.0", "", ""}},
                        {SchemeLoad::Verbatim, {"1", "2", "3", "4"}}};
  for (const Case& c : cases) {
    // Each mode reloads the same stale file; the Editor and Values modes recompute every row, and
    // Verbatim keeps the stored values.
    ASSERT_TRUE(doc_.Load(path_, c.mode));
    QStringList values;
    for (const QStringList& row : doc_.Rows()) values << row.value(2);
    EXPECT_EQ(values, c.values) << static_cast<int>(c.mode);
    // The file keeps what the table shows.
    const QString out = dir_.path() + QStringLiteral("/out.kvn");
    // Saving writes the values the table shows, which the raw file reader then reads back.
    ASSERT_TRUE(doc_.Save(out).Saved);
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    ASSERT_TRUE(LoadShemaFile(out, scene, rows, state));
    values.clear();
    for (const QStringList& row : rows) values << row.value(2);
    EXPECT_EQ(values, c.values) << static_cast<int>(c.mode);
  }
  EXPECT_TRUE(prompter_.shown.isEmpty());  // no message while a scheme opens
}

TEST_F(SchemeDocumentTest, AnEmptyTableGetsOneRowWithAProposedName) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  // A scheme saved with no rows opens with one row whose name is filled in and whose formula is
  // empty; Reset gives the same single row.
  ASSERT_EQ(doc_.Rows().size(), 1);
  EXPECT_FALSE(doc_.Rows()[0][0].trimmed().isEmpty());
  EXPECT_TRUE(doc_.Rows()[0][1].isEmpty());
  doc_.Reset();
  EXPECT_TRUE(doc_.Figures().empty());
  ASSERT_EQ(doc_.Rows().size(), 1);
  EXPECT_FALSE(doc_.Rows()[0][0].trimmed().isEmpty());
}

TEST_F(SchemeDocumentTest, TheGoldenFileComesBackByteForByte) {
  const QString golden = QStringLiteral(KORVAN_FIXTURES_DIR "/golden.kvn");
  // A Verbatim load followed by a save must reproduce the golden file exactly.
  ASSERT_TRUE(doc_.Load(golden, SchemeLoad::Verbatim));
  const QString out = dir_.path() + QStringLiteral("/copy.kvn");
  const SchemeDocument::SaveResult saved = doc_.Save(out);
  EXPECT_TRUE(saved.Saved);
  EXPECT_TRUE(saved.Exchanged);  // no estimate program to tell
  EXPECT_EQ(FileBytes(out), FileBytes(golden));
}

TEST_F(SchemeDocumentTest, AFailedSaveKeepsTheHistoryAndTheChangedFlag) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  doc_.Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
    scene.Figures[0].X0 = 0;
    return true;
  });
  // The folder does not exist, so the save fails and leaves both the undo step and the modified
  // flag in place.
  const SchemeDocument::SaveResult result = doc_.Save(dir_.path() + QStringLiteral("/missing/folder/Схема.kvn"));
  EXPECT_FALSE(result.Saved);
  EXPECT_EQ(doc_.UndoList().size(), 1u);
  EXPECT_TRUE(doc_.State().Modified);

  // A successful save clears the history and the changes.
  ASSERT_TRUE(doc_.Save(path_).Saved);
  EXPECT_TRUE(doc_.UndoList().empty());
  EXPECT_FALSE(doc_.HasChanges());
}

TEST_F(SchemeDocumentTest, OpeningAMissingFileLeavesAnEmptyUnchangedScheme) {
  Open({NamedRect(QStringLiteral("Стена"), 2, 3, 10)});
  // The function returns true, so the scheme counts as changed before the failed open.
  doc_.Edit(SchemeChange::Figures, [](stScena&, FormulaGrid&) { return true; });
  // Opening a missing file returns false, yet still replaces the scheme with an empty, unchanged
  // one and sends a notice carrying Opened.
  EXPECT_FALSE(doc_.Load(dir_.path() + QStringLiteral("/Нет.kvn")));
  EXPECT_TRUE(doc_.Figures().empty());
  EXPECT_FALSE(doc_.HasChanges());
  ASSERT_FALSE(notices_.empty());
  EXPECT_TRUE(notices_.back() & SchemeChange::Opened);
}

}  // namespace
}  // namespace korvan
