// The window's side of painting: the scene image shown on the canvas, the figure list, the
// magnifier, and the image leaving the program as a file or on the clipboard.

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>

#include "app/CanvasWidgets.h"
#include "app/KorvanForm.h"
#include "render/ImageExport.h"
#include "support/Prompter.h"

namespace korvan {

void TKorvanForm1::RedrawScene(int refreshMeasures) {
  PaintState.CaretShown = CaretBlinkOn();
  doc_.UpdateLayout(
      [this](stScena& scene, EditorState& state) { painter_.RedrawScene(SceneBitmap, scene, state, PaintState); });
  // The panel edits the first selected figure, so it shows that one.
  if (refreshMeasures != 0)
    if (const int s = FindSelected(); s >= 0) ShowFigureMeasures(doc_.Figures()[static_cast<std::size_t>(s)]);

  // Refilling a long list on every drag step costs more than comparing it; the list shows its
  // first name after a redraw either way.
  const QStringList names = FigureNames(doc_.Scene());
  bool same = FigureComboBox1->count() == names.size();
  for (int i = 0; same && i < names.size(); ++i) same = FigureComboBox1->itemText(i) == names[i];
  if (same) {
    FigureComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
  } else {
    FigureComboBox1->clear();
    FigureComboBox1->addItems(names);
  }

  if (PaintBox1->size() != SceneBitmap.size()) PaintBox1->setFixedSize(SceneBitmap.size());
  PaintBox1->update();
}

void TKorvanForm1::ResizeSceneBitmap() {
  if (!korvan::ResizeSceneBitmap(SceneBitmap, doc_.State()))
    CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не хватает оперативной памяти!"));
}

void TKorvanForm1::DrawMagnifier(int x, int y) { LupaPaintBox1->ShowAround(QPoint(x, y)); }

void TKorvanForm1::SaveAsBitmapItem1Click() {
  QString filter;
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить как рисунок"), doc_.State().ShemaFolder,
      QStringLiteral("Рисунок (*.bmp);;Рисунок PNG (*.png)"), &filter);
  if (path.isEmpty()) return;
  SaveSceneImageTo(path, filter.contains(QStringLiteral("png")) ? QStringLiteral("png") : QStringLiteral("bmp"));
}

bool TKorvanForm1::SaveSceneImageTo(QString path, const QString& defaultSuffix) {
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + defaultSuffix;
  // Any other extension typed by the user still gets a BMP, as the dialog's filter promised.
  const ImageFileFormat format = ImageFormatForPath(path).value_or(ImageFileFormat::Bmp);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  RedrawScene(1);
  QString error;
  const bool saved = SaveSceneImage(SceneBitmap, path, format, &error);
  QGuiApplication::restoreOverrideCursor();
  if (!saved) CurrentPrompter().Warn(doc_.State().Title, error);
  return saved;
}

void TKorvanForm1::CopyToClipboardItem1Click() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QGuiApplication::clipboard()->setImage(ClipboardImage(SceneBitmap));
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace korvan
