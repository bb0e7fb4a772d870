/*
 * Implements the document's single path for changes. Each public change opens a Batch, alters
 * scene_ and rows_, and calls Notify, which gathers three things into pending state: what changed,
 * which figures were touched, and any reshape of the figure list. When the outermost Batch ends,
 * EndBatch moves that state into the notice fields and emits Changed once. Edits record an undo
 * snapshot through TakeStep and drop it again when nothing changed; Undo and Redo restore a
 * snapshot, and AfterRestore compares it with the scene before so the notice can name only the
 * changed figures. Load and Save go through the scheme file functions and stamp the file for
 * ChangedOnDisk.
 */
#include "document/SchemeDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <utility>

#include "editing/Selection.h"
#include "formula/ExchangeFile.h"
#include "formula/NamingRules.h"
#include "support/Guid.h"

namespace korvan {

SchemeDocument::SchemeDocument(QObject* parent) : QObject(parent) {}

SchemeDocument::~SchemeDocument() = default;

int SchemeDocument::FindSelected() const {
  // The list is searched only while the cache holds kSelectedUnknown; firstSelected_ is mutable so
  // this const reader can store its answer.
  if (firstSelected_ == kSelectedUnknown) firstSelected_ = korvan::FindSelected(scene_.Figures);
  return firstSelected_;
}

NamingScope SchemeDocument::Naming(bool cachedOthers) {
  // Without cachedOthers the scope gets a null pointer for the other schemes' names, so the naming
  // checks see only this scheme.
  return NamingScope{scene_.Figures, state_, link_, cachedOthers ? &otherNames_ : nullptr};
}

// ---- Notices ----

void SchemeDocument::Notify(SchemeChanges what) { Notify(what, nullptr); }

void SchemeDocument::Notify(SchemeChanges what, const std::vector<int>* touched, const ListReshape* reshape) {
  constexpr SchemeChanges kFigureChanges = SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection |
                                           SchemeChange::Measures | SchemeChange::FigureText |
                                           SchemeChange::Canvas | SchemeChange::Opened;
  // A reshape is merged only while the pending notice still names its figures; once touchesAll_ is
  // set, places no longer matter.
  if (reshape != nullptr && !touchesAll_) {
    ForgetSelected();
    if (reshape_) {
      // Two reshapes in one notice: any place may have changed.
      touchesAll_ = true;
      touched_.clear();
      reshape_.reset();
    } else {
      // The figures named before are named at their new places.
      const std::size_t after = scene_.Figures.size();
      // Worked example: 10 figures after the change, 2 removed, 1 inserted and Appended 1 give 10
      // + 2 - 2 = 10 figures before it. A negative Appended counts as zero.
      const std::size_t added = reshape->Inserted.size() + static_cast<std::size_t>(std::max(reshape->Appended, 0));
      std::vector<int> placeAfter, newPlaces;
      // A count that would make the list before the change negative, or a reshape ReshapePlaces
      // rejects, makes the notice concern every figure.
      if (after + reshape->Removed.size() < added ||
          !ReshapePlaces(*reshape, after + reshape->Removed.size() - added, placeAfter, newPlaces)) {
        touchesAll_ = true;
        touched_.clear();
      } else {
        std::vector<int> moved;
        // Indices named earlier in the batch are places before the reshape. Each is mapped to its
        // place after it; those out of range or mapped to a negative place are dropped.
        for (int t : touched_)
          if (t >= 0 && static_cast<std::size_t>(t) < placeAfter.size() && placeAfter[static_cast<std::size_t>(t)] >= 0)
            moved.push_back(placeAfter[static_cast<std::size_t>(t)]);
        touched_ = std::move(moved);
        reshape_ = *reshape;
      }
    }
  }
  // A call that names no figures but reports a figure-related change makes the whole notice touch
  // all figures and drops any reshape.
  if (touched != nullptr) {
    if (!touchesAll_) touched_.insert(touched_.end(), touched->begin(), touched->end());
  } else if (what & kFigureChanges) {
    touchesAll_ = true;
    touched_.clear();
    reshape_.reset();
    ForgetSelected();
  }
  pending_ |= what;
  // Outside any batch the notice goes out at once: the depth is raised here so that EndBatch's
  // decrement brings it back to zero and sends.
  if (batchDepth_ == 0) {
    ++batchDepth_;
    EndBatch();
  }
}

void SchemeDocument::EndBatch() {
  // Nested batches only lower the depth; the outermost end sends, and only when something is
  // pending.
  if (--batchDepth_ > 0 || !pending_) return;
  // The pending state is reset before the emit, and the notice fields hold what TouchedFigures and
  // ReshapedFigures report while observers run.
  const SchemeChanges what = std::exchange(pending_, SchemeChanges());
  noticeTouchesAll_ = std::exchange(touchesAll_, false);
  noticeTouched_ = std::exchange(touched_, {});
  noticeReshape_ = std::exchange(reshape_, std::nullopt);
  // An observer that changes the document in turn starts a notice of its own.
  emit Changed(what);
}

// ---- Opening and saving ----

void SchemeDocument::ResetRows() {
  Batch batch(*this);
  // The recalculator's findings no longer fit once the table is rebuilt.
  recalc_.Invalidate();
  ResetFormulaTable(rows_, table_, scene_.Figures, state_, link_);
  Notify(SchemeChange::Rows);
}

void SchemeDocument::Reset() {
  Batch batch(*this);
  // Reset clears the old-name formula and both file-problem records; the nested ResetRows batch
  // only adds to this one's notice.
  table_.OldNameFormula = stOldNameFormula{};
  unreadFile_.clear();
  loadProblem_.clear();
  ClearScene(scene_);
  ForgetSelected();
  ResetRows();
  Notify(kWholeScheme);
}

bool SchemeDocument::Load(const QString& path, SchemeLoad mode) {
  Batch batch(*this);
  SchemeLoadHooks hooks;
  // Verbatim leaves the hooks empty; Values keeps them but removes the name proposal, so an empty
  // table stays empty.
  if (mode != SchemeLoad::Verbatim) {
    hooks = MakeSchemeLoadHooks(state_, link_);
    if (mode == SchemeLoad::Values) hooks.proposeFormulaName = nullptr;
  }
  loadProblem_.clear();
  recalc_.Invalidate();
  bool loaded = false;
  // Only std::bad_alloc is caught here; any other exception leaves the method.
  try {
    ForgetSelected();
    loaded = LoadShemaFile(path, scene_, rows_, state_, hooks, &loadProblem_, &readReport_);
  } catch (const std::bad_alloc&) {
    // What was read is let go first; the scheme is then what a file that cannot be read gives,
    // and its file is protected from the next save like one.
    ClearScene(scene_);
    ForgetSelected();
    // The rows become one row of three empty cells.
    rows_ = FormulaGrid{QStringList{QString(), QString(), QString()}};
    loadProblem_ = kOutOfMemoryText;
    readReport_ = {};
  }
  // unreadFile_ is set only when reading failed and something exists at path; a missing file has
  // nothing to protect.
  unreadFile_ = !loaded && QFileInfo::exists(path) ? path : QString();
  // The stamp, the emptied histories and the cleared changed flag follow every load, including a
  // failed one.
  stamp_ = StampOf(path);
  UpdateFormulaStatus(rows_, table_.CurrentRow, scene_.Figures, state_, table_);
  undo_.clear();
  redo_.clear();
  state_.Modified = false;
  Notify(kWholeScheme);
  return loaded;
}

SchemeDocument::SaveResult SchemeDocument::Save(const QString& path, SaveTarget target) {
  SaveResult result;
  // When the scheme is not written, the result carries only SaveShemaFile's problem, and the
  // document is untouched.
  result.Saved = SaveShemaFile(path, scene_, rows_, state_, &result.Problem);
  if (!result.Saved) return result;
  // The exchange file is written for copies too, after the scheme.
  result.Exchanged = WriteExchangeFile(link_.SmetaFileArg, link_.SmetaNormaFormula, scene_.Figures, rows_, state_, link_);
  if (target == SaveTarget::Copy) return result;
  stamp_ = StampOf(path);
  // A save over the unread file replaces it with this scheme, so it no longer needs protecting.
  if (QFileInfo(path) == QFileInfo(unreadFile_)) unreadFile_.clear();
  // The own file now holds the scheme as it stands: nothing of it is left unread any more.
  readReport_ = {};
  MarkSaved();
  return result;
}

SchemeDocument::FileStamp SchemeDocument::StampOf(const QString& path) {
  FileStamp stamp;
  stamp.path = QFileInfo(path).absoluteFilePath();
  struct stat st {};
  // When stat fails the stamp keeps exists false and zero size, time and inode, so a file that was
  // missing and still is compares equal.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.size = st.st_size;
  // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
  stamp.modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.inode = st.st_ino;
  return stamp;
}

bool SchemeDocument::ChangedOnDisk(const QString& path) const {
  const FileStamp now = StampOf(path);
  // Only the file this scheme came from or went to is known; another path has no history here.
  if (now.path != stamp_.path) return false;
  // Any difference in size, time, inode or existence counts as a change.
  return !(now == stamp_);
}

bool SchemeDocument::WriteCopy(const QString& copyPath) const {
  // The copy's folder is created first; only SaveShemaFile's result decides the answer.
  QDir().mkpath(QFileInfo(copyPath).absolutePath());
  return SaveShemaFile(copyPath, scene_, rows_, state_);
}

bool SchemeDocument::LoadRecovered(const QString& copyPath, const QString& ownFile) {
  Batch batch(*this);
  // Load empties the histories and clears the changed flag. The following lines make the copy the
  // unsaved state of ownFile: its stamp becomes the one checked, and the scheme counts as changed
  // only when the copy was read.
  const bool loaded = Load(copyPath);
  unreadFile_.clear();
  loadProblem_.clear();
  stamp_ = StampOf(ownFile);
  state_.Modified = loaded;
  Notify(SchemeChange::History);
  return loaded;
}

void SchemeDocument::MarkSaved() {
  undo_.clear();
  redo_.clear();
  state_.Modified = false;
  Notify(SchemeChange::History);
}

// ---- Changing ----

bool SchemeDocument::Edit(SchemeChanges what, const SceneEdit& change) {
  return TakeEdit(what, change, nullptr, nullptr);
}

bool SchemeDocument::Edit(SchemeChanges what, const SceneEdit& change, const ListReshape& reshape,
                          const std::vector<int>& touched) {
  return TakeEdit(what, change, &touched, &reshape);
}

bool SchemeDocument::TakeEdit(SchemeChanges what, const SceneEdit& change, const std::vector<int>* touched,
                              const ListReshape* reshape) {
  Batch batch(*this);
  ForgetSelected();
  // The flag is taken before TakeStep so that an edit that changes nothing can restore it.
  const bool wasModified = state_.Modified;
  TakeStep();
  recalc_.Invalidate();
  const bool changed = change(scene_, rows_);
  ForgetSelected();
  if (changed) {
    Notify(what, touched, reshape);
    return true;
  }
  // The step's History notice still goes out when the batch ends.
  DropNewestSnapshot(undo_);
  state_.Modified = wasModified;
  return false;
}

void SchemeDocument::Change(SchemeChanges what, const SceneChange& change) {
  Batch batch(*this);
  ForgetSelected();
  recalc_.Invalidate();
  change(scene_, rows_);
  ForgetSelected();
  Notify(what);
}

void SchemeDocument::Change(SchemeChanges what, const SceneChange& change, const std::vector<int>& touched) {
  // firstSelected_ is kept up to date here rather than forgotten. Example: cached 5, and figure 3
  // becomes selected, gives 3; figure 5 deselected forgets it; an out-of-range index forgets it
  // too. Once the cache is unknown, the loop stops.
  Batch batch(*this);
  recalc_.Invalidate();
  change(scene_, rows_);
  // Only the touched figures can have become or stopped being the first selected one.
  for (int i : touched) {
    if (i < 0 || i >= static_cast<int>(scene_.Figures.size())) {
      ForgetSelected();
      continue;
    }
    const bool selected = scene_.Figures[static_cast<std::size_t>(i)].Selected;
    if (firstSelected_ == kSelectedUnknown) break;
    if (selected && (firstSelected_ < 0 || i < firstSelected_)) firstSelected_ = i;
    if (!selected && i == firstSelected_) ForgetSelected();
  }
  Notify(what, &touched);
}

void SchemeDocument::TakeStep() {
  // DropStep(true) restores this value.
  modifiedBeforeStep_ = state_.Modified;
  PushUndoSnapshot(scene_, rows_, undo_, state_.UndoDepth, state_.Modified);
  Notify(SchemeChange::History);
}

void SchemeDocument::DropStep(bool nothingChanged) {
  // Returns without a notice when there is no snapshot to drop.
  if (!DropNewestSnapshot(undo_)) return;
  if (nothingChanged) state_.Modified = modifiedBeforeStep_;
  Notify(SchemeChange::History);
}

void SchemeDocument::MarkModified() {
  state_.Modified = true;
  Notify(SchemeChange::History);
}

void SchemeDocument::AfterRestore(const Snapshot* before) {
  recalc_.Invalidate();
  // The table is reset first; rows kept in the restored scene then replace it, each padded to
  // three cells.
  ResetFormulaTable(rows_, table_, scene_.Figures, state_, link_);
  if (!scene_.FormulaRows.isEmpty()) {
    rows_ = scene_.FormulaRows;
    for (QStringList& row : rows_)
      while (row.size() < 3) row << QString();
  }
  // Figures are named only when the image size and background are unchanged and the earlier scene
  // is known; otherwise the notice includes Canvas and names no figures.
  const bool sameCanvas = state_.ImageWidth == scene_.ImageWidth && state_.ImageHeight == scene_.ImageHeight &&
                          before != nullptr && before->BackgroundColor == scene_.BackgroundColor;
  state_.ImageWidth = scene_.ImageWidth;
  state_.ImageHeight = scene_.ImageHeight;
  constexpr SchemeChanges kRestored = SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection |
                                      SchemeChange::Rows | SchemeChange::History;
  // Most steps change a few figures or add or remove one at the end: naming them lets a view
  // repaint just those. Past this many, naming costs more than it saves.
  const std::size_t limit = 64 + scene_.Figures.size() / 16;
  ListReshape reshape;
  std::vector<int> touched;
  // An empty reshape is passed as null, so the notice only names the touched figures.
  if (sameCanvas && FigureListChange(before->Figures, scene_.Figures, limit, reshape, touched))
    Notify(kRestored, &touched, reshape.Empty() ? nullptr : &reshape);
  else
    Notify(kRestored | SchemeChange::Canvas);
}

bool SchemeDocument::Undo() {
  Batch batch(*this);
  ForgetSelected();
  if (!UndoScene(scene_, rows_, undo_, redo_, state_.UndoDepth)) return false;
  // The scene undone is the newest redo snapshot, unless the redo list keeps none.
  AfterRestore(redo_.empty() ? nullptr : &redo_.front());
  return true;
}

bool SchemeDocument::Redo() {
  Batch batch(*this);
  ForgetSelected();
  if (!RedoScene(scene_, rows_, undo_, redo_, state_.UndoDepth, state_.Modified)) return false;
  // The scene redone over is the newest undo snapshot.
  AfterRestore(undo_.empty() ? nullptr : &undo_.front());
  return true;
}

// ---- Operations ----

bool SchemeDocument::CopySelected() {
  // FindSelected gives -1 when nothing is selected.
  if (!CopyFigure(scene_.Figures, FindSelected(), clipboard_)) return false;
  // The paste command's state follows the clipboard.
  Notify(SchemeChange::History);
  return true;
}

int SchemeDocument::PasteFigure() {
  if (!clipboard_.HasFigure) return -1;
  int index = -1;
  // The figures it deselects are named, the pasted one is appended: a view repaints just those.
  const std::vector<int> deselected = SelectedFigures(scene_.Figures);
  Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection, [&](stScena& scene, FormulaGrid& rows) {
    DeselectAllFigures(scene.Figures);
    index = korvan::PasteFigure(scene.Figures, clipboard_, NewGuidText(), state_.PasteOffset);
    // Named once it is in the list, so that the copied figure's name counts as taken even after a cut.
    scene.Figures[static_cast<std::size_t>(index)].Name = UniqueFigureName(rows, Naming());
    return true;
  }, ListReshape{{}, 1, {}}, deselected);
  return index;
}

void SchemeDocument::RecalculateAll(bool showMessages) {
  Batch batch(*this);
  recalc_.RecalculateAll(rows_, showMessages, scene_.Figures, state_, table_);
  Notify(SchemeChange::Rows);
}

void SchemeDocument::SetFormulaText(int row, const QString& text) {
  // A row out of range is ignored and sends no notice.
  if (row < 0 || row >= rows_.size()) return;
  Batch batch(*this);
  // Cell 1 holds the formula text, cell 0 its name.
  RowCells(rows_, row)[1] = text;
  RecalculateAfterTextEdit(row);
}

void SchemeDocument::RecalculateAfterTextEdit(int row) {
  Batch batch(*this);
  recalc_.RecalculateAfterTextEdit(rows_, row, scene_.Figures, state_, table_);
  Notify(SchemeChange::Rows);
}

}  // namespace korvan
