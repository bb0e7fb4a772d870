#pragma once
// The prompter of the running editor: task-modal Qt message boxes over the main window.

#include <QPointer>
#include <QWidget>

#include "support/Prompter.h"

namespace korvan {

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void Warn(const QString& caption, const QString& text) override;
  Answer Ask(const QString& caption, const QString& text) override;
  bool Confirm(const QString& caption, const QString& text) override;
  void OpenExternal(const QUrl& url) override;
  // The help page in a browser, at its place; when no program can show HTML, a message says so
  // and where the document is.
  void OpenHelp(const QUrl& page) override;
  bool EditTableSettings(TableSettings& settings, bool countsEditable) override;
  bool ChooseFont(stFont& font) override;
  bool EditArrowLines(ArrowLineSettings& settings) override;
  void ViewPicture(const QImage& image) override;
  bool PrintPreview(const QString& title, const std::function<void(QPagedPaintDevice& device)>& paint) override;
  bool TakePhoto(QImage& frame) override;

  std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& text,
                                  int editWidth) override;
  QString OpenFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                       const QString& filter) override;
  std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override;
  bool EditSettings(SettingsDialogValues& values) override;
  void ShowAbout(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme) override;

 private:
  // The window the boxes belong to, once it is on the screen: a box over a window not yet shown
  // (a question at start-up) is left unmapped by some window managers, and the start-up waits on
  // a question nobody sees.
  QWidget* Owner() const { return owner_ && owner_->isVisible() ? owner_.data() : nullptr; }

  QPointer<QWidget> owner_;
};

}  // namespace korvan
