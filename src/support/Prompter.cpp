/*
 * Holds the process-wide prompter pointer and the console fallback, and gives Prompter's optional
 * dialogs cancel-like defaults. CurrentPrompter returns the installed prompter, or else a
 * function-local static ConsolePrompter built on first use. InstallPrompter swaps a plain global
 * pointer without locking, and ScopedPrompter relies on it to restore the previous one.
 */
#include "support/Prompter.h"

#include <cstdio>

#include "support/TerminalText.h"

namespace korvan {
namespace {

ConsolePrompter& Console() {
  static ConsolePrompter console;
  return console;
}

Prompter* g_current = nullptr;

// The caption is window chrome; on a console the text alone says it.
void Print(const QString& text) {
  // TerminalSafe keeps line breaks but escapes other control characters from file texts, so they
  // cannot act on the terminal.
  std::fprintf(stderr, "%s\n", TerminalSafe(text, true).toUtf8().constData());
}

}  // namespace

void ConsolePrompter::Warn(const QString&, const QString& text) { Print(text); }

Answer ConsolePrompter::Ask(const QString&, const QString& text) {
  Print(text);
  // Cancel, because nobody can answer. Confirm then yields false.
  return Answer::Cancel;
}

void ConsolePrompter::OpenExternal(const QUrl& url) {
  Print(url.toString());
}

void Prompter::OpenHelp(const QUrl& page) { OpenExternal(page); }

// Both No and Cancel count as false here.
bool Prompter::Confirm(const QString& caption, const QString& text) { return Ask(caption, text) == Answer::Yes; }

bool Prompter::EditTableSettings(TableSettings&, bool) { return false; }
std::optional<QString> Prompter::InputBox(const QString&, const QString&, const QString&, int) {
  return std::nullopt;
}

QString Prompter::OpenFileName(const QString&, const QString&, const QString&, const QString&) { return {}; }

QString Prompter::SaveFileName(const QString&, const QString&, const QString&, const QString&) { return {}; }

std::optional<std::uint32_t> Prompter::ChooseColor(std::uint32_t) { return std::nullopt; }

bool Prompter::EditSettings(SettingsDialogValues&) { return false; }

void Prompter::ShowAbout(const QString&, const QString&, const QUrl&, const QUrl&) {}
bool Prompter::ChooseFont(stFont&) { return false; }
bool Prompter::EditArrowLines(ArrowLineSettings&) { return false; }
void Prompter::ViewPicture(const QImage&) {}

bool Prompter::PrintPreview(const QString&, const std::function<void(QPagedPaintDevice&)>&) { return false; }
bool Prompter::TakePhoto(QImage&) { return false; }

Prompter& CurrentPrompter() { return g_current ? *g_current : Console(); }

Prompter* InstalledPrompter() { return g_current; }

Prompter* InstallPrompter(Prompter* p) {
  Prompter* previous = g_current;
  g_current = p;
  return previous;
}

}  // namespace korvan
