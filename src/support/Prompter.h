#pragma once
// The one seam through which the editor talks to the user modally and hands documents to the
// desktop. The window installs a Qt implementation; tests install a scripted one; the command-line
// tool keeps the console default. Core code never shows a widget itself.

#include <QImage>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace korvan {

struct TableSettings;
struct stFont;
struct ArrowLineSettings;

enum class Answer { Yes, No, Cancel };

struct SettingsDialogValues;  // library/SettingsFile.h

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message with the exclamation icon and an OK button.
  virtual void Warn(const QString& caption, const QString& text) = 0;
  // A question with the question icon and Yes, No, Cancel.
  virtual Answer Ask(const QString& caption, const QString& text) = 0;
  // A question with the question icon and only Yes and No, for choices where cancelling means no;
  // true for Yes. Unless overridden it is Ask's, Cancel counting as No.
  virtual bool Confirm(const QString& caption, const QString& text);
  // Opens a document or an address with the desktop's associated program.
  virtual void OpenExternal(const QUrl& url) = 0;
  // Shows a page of the help document (a local HTML file; the fragment names the place in it).
  // Unless overridden it is OpenExternal's.
  virtual void OpenHelp(const QUrl& page);
  // The table dialog preset from settings; true with settings replaced when the user accepts.
  // countsEditable false shows the counts without letting them change. Without a window to show
  // it in, the dialog counts as cancelled.
  virtual bool EditTableSettings(TableSettings& settings, bool countsEditable);

  // Dialogs that bring back what the user entered. Unless overridden they answer as if cancelled,
  // which is all a headless caller may assume.
  // The one-line input box with an edit field editWidth pixels wide; nullopt when cancelled.
  virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& text,
                                          int editWidth);
  // The open-file dialog; filter as Qt writes it ("Схема (*.kvn)"), defaultSuffix without the
  // dot, added to a name typed without one. "" when cancelled.
  virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                               const QString& filter);
  // The save-file dialog as above; it asks before overwriting a file and takes only an existing
  // folder. "" when cancelled.
  virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                               const QString& filter);
  // The colour dialog preset with initial (0x00BBGGRR); nullopt when cancelled.
  virtual std::optional<std::uint32_t> ChooseColor(std::uint32_t initial);
  // The settings dialog over values; true when accepted, values then holding the result.
  virtual bool EditSettings(SettingsDialogValues& values);
  // The about box, linking the help document and the README.
  virtual void ShowAbout(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme);
  // The property panel's dialogs: the font dialog opened with font, the figure properties dialog
  // with settings; true with the value replaced when the user confirms. Without a window they
  // count as cancelled.
  virtual bool ChooseFont(stFont& font);
  virtual bool EditArrowLines(ArrowLineSettings& settings);
  // The picture viewer over image, modal. Without a window nothing is shown.
  virtual void ViewPicture(const QImage& image);
  // The camera dialog; true with frame holding the picture to keep when the user adds it to the
  // scheme. Without a window it counts as cancelled.
  virtual bool TakePhoto(QImage& frame);
  // The print preview: paint draws the pages onto the device it is given (the preview's, then the
  // printer's when the user prints); true when something was printed. Without a window nothing is
  // printed.
  virtual bool PrintPreview(const QString& title, const std::function<void(QPagedPaintDevice& device)>& paint);
};

// Writes messages to standard error and answers every question with Cancel, so that a headless
// caller never proceeds on a question nobody saw.
class ConsolePrompter final : public Prompter {
 public:
  void Warn(const QString& caption, const QString& text) override;
  Answer Ask(const QString& caption, const QString& text) override;
  void OpenExternal(const QUrl& url) override;
};

// The prompter in force; the console one until another is installed.
Prompter& CurrentPrompter();

// The prompter someone installed, or nullptr while the console default is in force.
Prompter* InstalledPrompter();

// Installs p (not owned) and returns the previous one; nullptr restores the console prompter.
Prompter* InstallPrompter(Prompter* p);

// Installs a prompter for one scope, restoring the previous one afterwards.
class ScopedPrompter {
 public:
  explicit ScopedPrompter(Prompter* p) : previous_(InstallPrompter(p)) {}
  ~ScopedPrompter() { InstallPrompter(previous_); }
  ScopedPrompter(const ScopedPrompter&) = delete;
  ScopedPrompter& operator=(const ScopedPrompter&) = delete;

 private:
  Prompter* previous_;
};

}  // namespace korvan
