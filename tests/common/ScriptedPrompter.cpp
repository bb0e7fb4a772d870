/*
 * Implements the scripted prompter: each dialog call first records what it was shown in a public
 * list such as shown, tableShown or fontShown, then takes the front of the queue for its kind.
 * Queues are filled beforehand through the Queue methods and drained in call order, so a test
 * queues replies in the order the code under test opens dialogs. An empty queue reports a
 * non-fatal test failure and answers as a cancelled dialog, so the code under test carries on.
 * Open- and save-file dialogs draw from one shared queue.
 */
#include "common/ScriptedPrompter.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

namespace korvan::test {

void ScriptedPrompter::Warn(const QString& caption, const QString& text) {
  shown.append({Shown::Warning, caption, text});
}

// The question is recorded before whileAsking runs, so the hook sees it in shown, and before the
// queue is checked, so even an unexpected question is recorded.
Answer ScriptedPrompter::Ask(const QString& caption, const QString& text) {
  shown.append({Shown::Question, caption, text});
  if (whileAsking) whileAsking();
  if (answers_.isEmpty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return Answer::Cancel;
  }
  return answers_.takeFirst();
}

bool ScriptedPrompter::Confirm(const QString& caption, const QString& text) {
  // Shares the Ask queue: only Yes gives true, while No and Cancel both give false. The entry Ask
  // just appended is then marked as shown without Cancel.
  const bool yes = Ask(caption, text) == Answer::Yes;
  shown.last().withCancel = false;
  return yes;
}

bool ScriptedPrompter::EditTableSettings(TableSettings& settings, bool countsEditable) {
  tableShown.append({settings, countsEditable});
  if (tableAnswers_.isEmpty()) {
    ADD_FAILURE() << "unexpected table dialog";
    return false;
  }
  // A queued nullopt cancels and leaves settings as they were.
  const std::optional<TableSettings> a = tableAnswers_.takeFirst();
  if (!a) return false;
  settings = *a;
  return true;
}

namespace {

// The next queued answer into value; an empty queue fails the test and cancels.
template <typename T>
bool Answered(QList<std::optional<T>>& queue, T& value, const char* dialog) {
  if (queue.isEmpty()) {
    ADD_FAILURE() << "unexpected " << dialog << " dialog";
    return false;
  }
  // value is written only for a queued answer, so a cancel leaves the caller's value untouched.
  const std::optional<T> a = queue.takeFirst();
  if (!a) return false;
  value = *a;
  return true;
}

}  // namespace

bool ScriptedPrompter::ChooseFont(stFont& font) {
  // Recorded before Answered may overwrite font, so fontShown keeps what the dialog was opened
  // with.
  fontShown.append(font);
  return Answered(fontAnswers_, font, "font");
}

bool ScriptedPrompter::EditArrowLines(ArrowLineSettings& settings) {
  arrowLinesShown.append(settings);
  return Answered(arrowAnswers_, settings, "figure properties");
}

bool ScriptedPrompter::TakePhoto(QImage& frame) {
  ++photoDialogs;
  return Answered(photoAnswers_, frame, "camera");
}

void ScriptedPrompter::OpenExternal(const QUrl& url) { opened.append(url); }

std::optional<QString> ScriptedPrompter::InputBox(const QString& caption, const QString& prompt, const QString& text,
                                                  int editWidth) {
  // The prompt goes into text and the starting text into initial, as Shown documents.
  shown.append({Shown::Input, caption, prompt, text});
  inputWidths.append(editWidth);
  if (inputs_.isEmpty()) {
    ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    return std::nullopt;
  }
  return inputs_.takeFirst();
}

QString ScriptedPrompter::OpenFileName(const QString& caption, const QString& folder, const QString&,
                                       const QString& filter) {
  // The default suffix is ignored. Open and save dialogs share files_, so names must be queued in
  // the order the dialogs appear.
  shown.append({Shown::OpenFile, caption, filter, folder});
  if (files_.isEmpty()) {
    ADD_FAILURE() << "unexpected open-file dialog: " << caption.toStdString();
    return {};
  }
  return files_.takeFirst();
}

QString ScriptedPrompter::SaveFileName(const QString& caption, const QString& folder, const QString&,
                                       const QString& filter) {
  shown.append({Shown::SaveFile, caption, filter, folder});
  if (files_.isEmpty()) {
    ADD_FAILURE() << "unexpected save-file dialog: " << caption.toStdString();
    return {};
  }
  return files_.takeFirst();
}

std::optional<std::uint32_t> ScriptedPrompter::ChooseColor(std::uint32_t initial) {
  // The starting colour is recorded as a decimal string in text; 0xFFFFFF becomes "16777215".
  shown.append({Shown::Color, QString(), QString::number(initial)});
  if (colors_.isEmpty()) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  return colors_.takeFirst();
}

bool ScriptedPrompter::EditSettings(SettingsDialogValues& values) {
  shown.append({Shown::Settings, QString(), QString()});
  if (settings_.isEmpty()) {
    ADD_FAILURE() << "unexpected settings dialog";
    return false;
  }
  // The queued function edits values in place, and its result decides whether the dialog counts as
  // accepted.
  return settings_.takeFirst()(values);
}

void ScriptedPrompter::ShowAbout(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme) {
  shown.append({Shown::About, title, versionLine, help.toString()});
  aboutReadme.append(readme);
}

}  // namespace korvan::test

namespace korvan::test {

bool ScriptedPrompter::PrintPreview(const QString& title, const std::function<void(QPagedPaintDevice& device)>& paint) {
  printed.append(title);
  // Without printPdf nothing is painted and the preview reports that nothing was printed.
  if (printPdf.isEmpty()) return false;
  // The PDF writer is the paged device that paint draws every page into, as a printer would
  // receive them.
  QPdfWriter pdf(printPdf);
  paint(pdf);
  return true;
}

}  // namespace korvan::test
