#pragma once
// A prompter for tests: records every message and question and answers from a queue, so no test
// ever blocks on a modal window and every text can be asserted.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include "editing/PropertyRules.h"
#include "figures/TableCommands.h"
#include "model/Figure.h"
#include "support/Prompter.h"

namespace korvan::test {

class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    // For an input box, text is its prompt and initial the text it started with; for a file
    // dialog, text is its filter and initial its folder.
    enum Kind { Warning, Question, Input, OpenFile, SaveFile, Color, Settings, About } kind;
    QString caption;
    QString text;
    QString initial = {};
    bool withCancel = true;  // a question's buttons: Yes, No, Cancel, or Yes and No only
  };

  void Warn(const QString& caption, const QString& text) override;
  // Answers with the next queued answer; an unexpected question fails the test and cancels.
  Answer Ask(const QString& caption, const QString& text) override;
  // A Yes/No question: answered from the same queue, Yes being true; recorded without Cancel.
  bool Confirm(const QString& caption, const QString& text) override;
  void OpenExternal(const QUrl& url) override;

  // Each of these takes the next queued reply of its kind; an unexpected dialog fails the test
  // and is cancelled.
  std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& text,
                                  int editWidth) override;
  QString OpenFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                       const QString& filter) override;
  std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override;
  bool EditSettings(SettingsDialogValues& values) override;
  // Recorded with the help page as initial; the README goes to aboutReadme.
  void ShowAbout(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme) override;
  QList<QUrl> aboutReadme;

  void QueueAnswer(Answer a) { answers_.append(a); }
  // Runs while a question is open, before it is answered: what a real message box's own event
  // loop may do meanwhile (focus leaving the window, deferred deletions).
  std::function<void()> whileAsking;
  // nullopt: the box is cancelled.
  void QueueInput(std::optional<QString> text) { inputs_.append(std::move(text)); }
  // "": the dialog is cancelled.
  void QueueFileName(const QString& path) { files_.append(path); }
  void QueueColor(std::optional<std::uint32_t> color) { colors_.append(color); }
  // The edit changes the values and returns whether the dialog is accepted.
  void QueueSettings(std::function<bool(SettingsDialogValues&)> edit) { settings_.append(std::move(edit)); }

  // The table dialog: records the preset and answers with the next queued settings (accepted)
  // or nothing (cancelled); an unexpected dialog fails the test and cancels.
  bool EditTableSettings(TableSettings& settings, bool countsEditable) override;
  void QueueTableAnswer(std::optional<TableSettings> a) { tableAnswers_.append(a); }
  struct TableShown {
    TableSettings preset;
    bool countsEditable;
  };
  QList<TableShown> tableShown;

  // The font and figure properties dialogs: each records what it was opened with and answers
  // with the next queued value (confirmed) or nothing (cancelled); an unexpected dialog fails the
  // test and cancels.
  bool ChooseFont(stFont& font) override;
  bool EditArrowLines(ArrowLineSettings& settings) override;
  void QueueFont(std::optional<stFont> f) { fontAnswers_.append(f); }
  void QueueArrowLines(std::optional<ArrowLineSettings> s) { arrowAnswers_.append(s); }
  QList<stFont> fontShown;

  // The picture viewer records each picture it was opened with. The camera dialog answers with
  // the next queued frame (added to the scheme) or nothing (cancelled); an unexpected one fails
  // the test and cancels.
  void ViewPicture(const QImage& image) override { viewed.append(image); }
  bool TakePhoto(QImage& frame) override;
  void QueuePhoto(std::optional<QImage> frame) { photoAnswers_.append(std::move(frame)); }
  QList<QImage> viewed;
  int photoDialogs = 0;
  // The print preview records its title and paints the pages into a PDF (printPdf, when set) as a
  // printer would get them; it answers that something was printed when a PDF was set.
  bool PrintPreview(const QString& title, const std::function<void(QPagedPaintDevice& device)>& paint) override;
  QString printPdf;
  QStringList printed;
  QList<ArrowLineSettings> arrowLinesShown;

  QList<Shown> shown;
  QList<QUrl> opened;
  QList<int> inputWidths;  // edit field widths the input boxes were asked for

 private:
  QList<Answer> answers_;
  QList<std::optional<TableSettings>> tableAnswers_;
  QList<std::optional<QString>> inputs_;
  QList<QString> files_;
  QList<std::optional<std::uint32_t>> colors_;
  QList<std::function<bool(SettingsDialogValues&)>> settings_;
  QList<std::optional<stFont>> fontAnswers_;
  QList<std::optional<ArrowLineSettings>> arrowAnswers_;
  QList<std::optional<QImage>> photoAnswers_;
};

}  // namespace korvan::test
