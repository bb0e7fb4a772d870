/*
 * Puts the editor's questions, messages and edit dialogs on the screen as modal Qt dialogs
 * parented to Owner(). Most methods first clear any stacked override cursors, then build their
 * dialog on the stack, run it with exec() and turn its result into the bool, std::optional or
 * Answer the Prompter interface expects. Methods that edit a value passed by reference either hand
 * it to a dialog helper or, as EditSettings does, write it back only after the dialog is accepted.
 * OpenHelp checks for an HTML viewer before it hands the page to the desktop.
 */
#include "app/QtPrompter.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/CameraFrameSource.h"
#include "app/HelpViewer.h"
#include "dialogs/PhotoDialog.h"
#include "dialogs/PropertiesDialog.h"
#include "dialogs/ViewPictureDialog.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include "dialogs/TablePropertiesDialog.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/InputBoxDialog.h"
#include "dialogs/SettingsDialog.h"
#include "model/FontConversion.h"

namespace korvan {
namespace {

// A message never appears under an hourglass: whatever long operation set it has ended.
void DropWaitCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void QtPrompter::Warn(const QString& caption, const QString& text) {
  DropWaitCursors();
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, Owner());
  // Application-modal rather than window-modal: when Owner() is null at start-up the box has no
  // window to block, yet it must still hold off input everywhere until answered.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool QtPrompter::Confirm(const QString& caption, const QString& text) {
  DropWaitCursors();
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, Owner());
  box.setWindowModality(Qt::ApplicationModal);
  // Enter picks Yes, while Escape or closing the box counts as No, so a dismissed box returns
  // false.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Answer QtPrompter::Ask(const QString& caption, const QString& text) {
  DropWaitCursors();
  QMessageBox box(QMessageBox::Question, caption, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    // Cancel, and any other code exec() may return, comes back as Answer::Cancel, so the caller
    // stops rather than acting on an unclear answer.
    default:
      return Answer::Cancel;
  }
}

void QtPrompter::OpenExternal(const QUrl& url) { QDesktopServices::openUrl(url); }

void QtPrompter::OpenHelp(const QUrl& page) {
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With no usable viewer found in the environment, the page is not opened; a warning gives its
  // local path in the platform's separators instead.
  if (!HtmlViewerAvailable(env, DesktopHtmlViewer(env))) {
    // The caption falls back to "Korvan" when the application has been given no name.
    Warn(QGuiApplication::applicationName().isEmpty() ? QStringLiteral("Korvan") : QGuiApplication::applicationName(),
         QStringLiteral("Не найдена программа для просмотра справки (страниц HTML). Откройте файл справки в "
                        "браузере:\n") +
             QDir::toNativeSeparators(page.toLocalFile()));
    return;
  }
  QString file = HelpFileToOpen(page, QDir::tempPath());
  // An empty answer from HelpFileToOpen means the page itself is opened from its own local file.
  if (file.isEmpty()) file = page.toLocalFile();
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool QtPrompter::EditTableSettings(TableSettings& settings, bool countsEditable) {
  DropWaitCursors();
  return RunTablePropertiesDialog(Owner(), settings, countsEditable);
}

std::optional<QString> QtPrompter::InputBox(const QString& caption, const QString& prompt, const QString& text,
                                            int editWidth) {
  DropWaitCursors();
  TInputBoxDialog1 box(Owner());
  box.Caption = caption;
  box.Prompt = prompt;
  box.InitialText = text;
  box.EditWidth = editWidth;
  // nullopt on cancel lets the caller tell a refused box from an accepted empty text.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.Text();
}

namespace {

QString RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption, const QString& folder,
                      const QString& defaultSuffix, const QString& filter) {
  DropWaitCursors();
  QFileDialog dialog(owner, caption, folder, filter);
  dialog.setAcceptMode(mode);
  dialog.setDefaultSuffix(defaultSuffix);
  // Opening a name that does not exist yet starts an empty scheme under it, so any name is taken;
  // the save dialog asks before overwriting by itself.
  dialog.setFileMode(QFileDialog::AnyFile);
  // An empty string means the dialog was cancelled or nothing was chosen; of several selected
  // files only the first is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString QtPrompter::OpenFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                                 const QString& filter) {
  return RunFileDialog(Owner(), QFileDialog::AcceptOpen, caption, folder, defaultSuffix, filter);
}

QString QtPrompter::SaveFileName(const QString& caption, const QString& folder, const QString& defaultSuffix,
                                 const QString& filter) {
  return RunFileDialog(Owner(), QFileDialog::AcceptSave, caption, folder, defaultSuffix, filter);
}

std::optional<std::uint32_t> QtPrompter::ChooseColor(std::uint32_t initial) {
  DropWaitCursors();
  const QColor chosen = QColorDialog::getColor(ToQColor(initial), Owner());
  // A cancelled colour dialog gives an invalid QColor, reported as nullopt so the caller keeps its
  // colour.
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

bool QtPrompter::EditSettings(SettingsDialogValues& values) {
  DropWaitCursors();
  TSettingsDialog1 dialog(Owner());
  dialog.SetValues(values);
  // values stay untouched unless the dialog is accepted.
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

void QtPrompter::ShowAbout(const QString& title, const QString& versionLine, const QUrl& help, const QUrl& readme) {
  TAboutDialog1 box(title, versionLine, help, readme, Owner());
  // The dialog's result is ignored; it only informs.
  box.exec();
}

bool QtPrompter::ChooseFont(stFont& font) {
  DropWaitCursors();
  return RunFontDialog(Owner(), font);
}

bool QtPrompter::EditArrowLines(ArrowLineSettings& settings) {
  return RunPropertiesDialog(Owner(), settings);
}

bool QtPrompter::PrintPreview(const QString& title, const std::function<void(QPagedPaintDevice& device)>& paint) {
  // HighResolution gives the preview and the printout the printer's full resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  QPrintPreviewDialog preview(&printer, Owner());
  preview.setWindowTitle(QStringLiteral("Печать: ") + title);
  // paint is captured by reference; this holds because the dialog emits paintRequested only inside
  // exec() below. The signal may come more than once, on each change of page setup, so paint must
  // draw the whole document every time.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* device) { paint(*device); });
  return preview.exec() == QDialog::Accepted;
}

void QtPrompter::ViewPicture(const QImage& image) {
  DropWaitCursors();
  TViewPictiureDialog1 viewer(Owner());
  viewer.SetPicture(image);
  viewer.exec();
}

bool QtPrompter::TakePhoto(QImage& frame) {
  DropWaitCursors();
  TPhotoDialog1 dialog(std::make_unique<CameraFrameSource>(), Owner());
  // frame is written only when the dialog is accepted and actually holds a frame; the dialog owns
  // the camera source it is given.
  if (dialog.exec() != QDialog::Accepted || !dialog.HasFrame()) return false;
  frame = dialog.Picture();
  return true;
}

}  // namespace korvan
