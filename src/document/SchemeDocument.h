#pragma once
// The open scheme and the one way to change it. The document owns the scene, the formula rows, the
// editor state, the undo and redo histories, the figure clipboard, the estimate link and the
// formula table's state. Every change goes through Edit (an undo step) or Change (part of a step
// already taken, or of none); when the outermost change ends, observers get one Changed notice that
// says what changed. The window is a view of it; korvan-cli opens and saves through it too.

#include <QFlags>
#include <QObject>

#include <functional>
#include <optional>

#include "editing/FigureEditing.h"
#include "editing/History.h"
#include "formula/FormulaTable.h"
#include "formula/FormulaTypes.h"
#include "formula/OtherSchemes.h"
#include "model/EditorState.h"
#include "model/Scene.h"
#include "model/SchemeFile.h"

namespace korvan {

struct NamingScope;

enum class SchemeChange : unsigned {
  None = 0,
  Figures = 1u << 0,    // figures added, removed, moved, resized or restyled
  Selection = 1u << 1,  // which figures are selected
  Measures = 1u << 2,   // a figure's typed length or height, being typed in the measure row
  FigureText = 1u << 3, // the text of the figure being typed into; its typist repaints it
  Rows = 1u << 4,       // formula names, texts or values, or the table's status line
  Canvas = 1u << 5,     // the image size or the background colour
  History = 1u << 6,    // the undo or redo list, or the changed flag
  Opened = 1u << 7,     // another scheme (or the same, read again) took the document's place
};
Q_DECLARE_FLAGS(SchemeChanges, SchemeChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(SchemeChanges)

// Everything a newly opened scheme changes.
inline constexpr SchemeChanges kWholeScheme = SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection |
                                              SchemeChange::Rows | SchemeChange::Canvas | SchemeChange::History |
                                              SchemeChange::Opened;

// How a scheme file's formula rows are completed on loading.
enum class SchemeLoad {
  Editor,    // values recomputed, an empty table gets a proposed name (what the editor shows)
  Values,    // values recomputed, an empty table stays empty (reports, exports, re-saving)
  Verbatim,  // the rows exactly as stored (rendering, which shows no rows)
};

// Why a scheme too large for the memory left was not opened.
inline const QString kOutOfMemoryText = QStringLiteral("Недостаточно памяти для схемы");

class SchemeDocument : public QObject {
  Q_OBJECT

 public:
  explicit SchemeDocument(QObject* parent = nullptr);
  ~SchemeDocument() override;

  // ---- Reading ----
  const stScena& Scene() const { return scene_; }
  const std::vector<stFigure>& Figures() const { return scene_.Figures; }
  const FormulaGrid& Rows() const { return rows_; }
  const SnapshotList& UndoList() const { return undo_; }
  const SnapshotList& RedoList() const { return redo_; }
  const stCopyPaste& Clipboard() const { return clipboard_; }
  // The first selected figure, -1 when none.
  int FindSelected() const;
  // Closing or switching must offer to save: a step was taken or something changed since the
  // scheme was opened or saved.
  bool HasChanges() const { return !undo_.empty() || state_.Modified; }

  // Settings, folders, the caret and the other values of the session are not part of the undo
  // history; their owners write them directly.
  EditorState& State() { return state_; }
  const EditorState& State() const { return state_; }
  EstimateLink& Link() { return link_; }
  const EstimateLink& Link() const { return link_; }
  FormulaTableState& Table() { return table_; }
  const FormulaTableState& Table() const { return table_; }
  // The names of the other schemes of the folder, read once and kept for the naming checks.
  OtherSchemeNames& OtherNames() { return otherNames_; }
  // What the naming rules see: this scheme's figures, the state, the link and, with others, the
  // names of the other schemes.
  NamingScope Naming(bool others = false);

  // ---- Opening and saving ----
  // An empty scene (its colour and size kept) and a table of one row with a proposed name.
  void Reset();
  // Reads path into the scene, the rows and the state's size and background; the histories are
  // emptied and the scheme counts as unchanged. False when the file is missing or not a scheme
  // (the scene is then empty).
  bool Load(const QString& path, SchemeLoad mode = SchemeLoad::Editor);
  // The file the open scheme came from when it exists but could not be read (another format, no
  // permission, not a regular file), else empty: what is open is not that file's scheme, and
  // saving over it would destroy it.
  const QString& UnreadFile() const { return unreadFile_; }
  // Why the file could not be read at all, in Russian; empty when it was read, is missing, or is
  // of another format (which the reader has told).
  const QString& LoadProblem() const { return loadProblem_; }
  // The file asked for more figures or formulas than the caps and the rest were not read (the
  // reader has told so): saving over it would lose them. Cleared by a save to the own file.
  bool ReadInPart() const { return readReport_.Cut(); }
  const SchemeReadReport& ReadReport() const { return readReport_; }
  // Another program (another estimator in a shared folder) changed, replaced, created or removed
  // path since this scheme was opened from it or saved to it: its size, time or identity differ.
  bool ChangedOnDisk(const QString& path) const;
  // Writes the scheme to path, then the estimate program's exchange file when linked. Once the
  // scheme is written the histories are emptied and it counts as unchanged, even when the exchange
  // file could not be written.
  struct SaveResult {
    bool Saved = false;
    bool Exchanged = false;  // true also when there is no estimate program
    QString Problem;         // why the scheme was not saved (SaveShemaFile's problem)
  };
  // A copy (saving to an outside file) leaves the histories and the changed flag alone: the
  // scheme's own file is still the old one.
  enum class SaveTarget { OwnFile, Copy };
  SaveResult Save(const QString& path, SaveTarget target = SaveTarget::OwnFile);
  // The histories emptied and the scheme unchanged, as after a save.
  void MarkSaved();
  // The scheme written to copyPath as it stands, nothing else touched (no history, no exchange
  // file, the changed flag kept): the recovery copy. False when it could not be written.
  bool WriteCopy(const QString& copyPath) const;
  // Opens the recovery copy at copyPath as the unsaved state of the scheme of ownFile: the
  // scheme counts as changed, and its own file is what the next save checks and writes.
  bool LoadRecovered(const QString& copyPath, const QString& ownFile);

  // ---- Changing ----
  using SceneEdit = std::function<bool(stScena& scene, FormulaGrid& rows)>;
  using SceneChange = std::function<void(stScena& scene, FormulaGrid& rows)>;

  // One undo step: the scene and the rows are recorded, then change runs. When change returns
  // false (nothing changed) the step is dropped and the changed flag is what it was. Returns what
  // change returned.
  bool Edit(SchemeChanges what, const SceneEdit& change);
  // The same for an edit that removes and appends figures as reshape says (it must, when it returns
  // true); touched names the other figures it changes, at their places after it, and is read once
  // change has run, so change may fill it. Its notice tells both (ReshapedFigures), so a view may
  // repaint just what they cover.
  bool Edit(SchemeChanges what, const SceneEdit& change, const ListReshape& reshape, const std::vector<int>& touched);
  // A change without a step of its own: part of a step taken before (a drag's moves, typing) or
  // of none (selection).
  void Change(SchemeChanges what, const SceneChange& change);
  // The same for a change that alters only the figures at the positions touched (their places,
  // looks, texts, selection) and adds, removes or reorders none: its notice names them, so a view
  // may repaint just those. touched is read once change has run, so change may fill it.
  void Change(SchemeChanges what, const SceneChange& change, const std::vector<int>& touched);
  // While a Changed notice is being sent: the figures the changes it reports touched, in no order,
  // when every one of them named its figures; null when any figure may have changed.
  // Null also when figures were removed or appended: places have changed.
  const std::vector<int>* TouchedFigures() const {
    return noticeTouchesAll_ || noticeReshape_ ? nullptr : &noticeTouched_;
  }
  // While a Changed notice is being sent whose changes removed and appended figures as one reshape
  // says, and named every other figure they touched: the reshape, those figures being
  // ReshapeTouched() (places after it). Null otherwise.
  const ListReshape* ReshapedFigures() const {
    return noticeTouchesAll_ || !noticeReshape_ ? nullptr : &*noticeReshape_;
  }
  const std::vector<int>& ReshapeTouched() const { return noticeTouched_; }
  // A step whose change comes later, over several events (a drag from its press to its release,
  // text typed in place): recorded now, dropped again by DropStep when it came to nothing.
  void TakeStep();
  // With nothingChanged, the scheme is as the step found it: the changed flag is what it was then.
  void DropStep(bool nothingChanged = false);
  // What painting writes back into the figures for hit-testing and typing (selection marks, text
  // lines, the caret's line and column): derived from the scheme, so neither a step nor a notice.
  void UpdateLayout(const std::function<void(stScena& scene, EditorState& state)>& paint) { paint(scene_, state_); }
  // The scheme changed in a way no step records (a cleared scheme, new settings).
  void MarkModified();
  bool Undo();
  bool Redo();

  // Notices of the changes inside a batch go out once, when the outermost batch ends.
  class Batch {
   public:
    explicit Batch(SchemeDocument& doc) : doc_(doc) { ++doc_.batchDepth_; }
    ~Batch() { doc_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SchemeDocument& doc_;
  };
  // Adds what to the notice of the running batch (sent at once outside one). A notice of figures
  // or selection sent this way may concern any figure.
  void Notify(SchemeChanges what);

  // ---- Operations ----
  // The selected figure into the figure clipboard; false without one.
  bool CopySelected();
  // One step: the clipboard's figure pasted shifted by the paste offset, as the only selected
  // figure, with the first free figure name. Its index, -1 with an empty clipboard.
  int PasteFigure();
  // The formula rows recomputed in order; showMessages tells failures through the prompter.
  void RecalculateAll(bool showMessages);
  // Row's formula text (not its name) set to text, then that row and the rows depending on it
  // recomputed without messages, with the result of RecalculateAll(false).
  void SetFormulaText(int row, const QString& text);
  // The same after row's formula text was the only thing changed since the last recalculation;
  // anything else changed since goes through the full recalculation.
  void RecalculateAfterTextEdit(int row);
  // The table of one row with a proposed name.
  void ResetRows();

 signals:
  void Changed(korvan::SchemeChanges what);

 private:
  void EndBatch();
  void Notify(SchemeChanges what, const std::vector<int>* touched, const ListReshape* reshape = nullptr);
  bool TakeEdit(SchemeChanges what, const SceneEdit& change, const std::vector<int>* touched,
                const ListReshape* reshape);
  // Any figure may have changed: the first selected one must be searched for again.
  void ForgetSelected() const { firstSelected_ = kSelectedUnknown; }
  // Undo and redo have restored scene_ in the place of before (null when not kept): the rows and the
  // image size follow it, and the notice names the figures that changed.
  void AfterRestore(const Snapshot* before);

  stScena scene_;
  FormulaGrid rows_;
  EditorState state_;
  SnapshotList undo_, redo_;
  stCopyPaste clipboard_;
  EstimateLink link_;
  FormulaTableState table_;
  // What the last recalculation found; every Edit and Change and every scheme read forgets it.
  FormulaRecalculator recalc_;
  OtherSchemeNames otherNames_;
  int batchDepth_ = 0;
  QString unreadFile_;
  QString loadProblem_;
  SchemeReadReport readReport_;
  // What the scheme's own file was when it was last read or written.
  struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const QString& path);
  FileStamp stamp_;
  bool modifiedBeforeStep_ = false;  // the changed flag before the newest TakeStep
  SchemeChanges pending_;
  // Which figures the changes of the pending notice touched, and of the one being sent.
  bool touchesAll_ = false;
  std::vector<int> touched_;
  bool noticeTouchesAll_ = true;
  std::vector<int> noticeTouched_;
  // How the pending notice's changes, and the sent one's, moved figures' places.
  std::optional<ListReshape> reshape_, noticeReshape_;
  // FindSelected's answer while no change has come since; a drag step asks for it several times,
  // and on a long list a search costs more than the step.
  static constexpr int kSelectedUnknown = -2;
  mutable int firstSelected_ = kSelectedUnknown;
};

}  // namespace korvan
