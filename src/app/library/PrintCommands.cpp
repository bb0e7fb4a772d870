// The scheme on paper and as documents: "Печать..." with its preview, "Экспорт в PDF..." and
// "Экспорт в SVG..." — the pages and the drawing as the document layer lays them out.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include "app/KorvanForm.h"
#include "document/SchemeExport.h"
#include "support/Prompter.h"

namespace korvan {

PagesOptions TKorvanForm1::PrintedPagesOptions() const {
  PagesOptions options;
  options.Title = QFileInfo(doc_.State().ShemaFile).completeBaseName();
  options.When = QDateTime::currentDateTime();
  return options;
}

void TKorvanForm1::PrintItem1Click() {
  if (!AcceptTypedEdits()) return;
  const PagesOptions options = PrintedPagesOptions();
  // The first painting chooses the page's orientation; the user's changes in the preview are kept
  // after that.
  bool first = true;
  const bool printed = CurrentPrompter().PrintPreview(options.Title, [&](QPagedPaintDevice& device) {
    PaintSchemePages(device, doc_.Scene(), doc_.Rows(), doc_.State(), options, !first);
    first = false;
  });
  if (printed) statusBar()->showMessage(QStringLiteral("Схема отправлена на печать"), kStatusMessageMs);
}

void TKorvanForm1::ExportPdfItem1Click() {
  if (!AcceptTypedEdits()) return;
  QString path = CurrentPrompter().SaveFileName(QStringLiteral("Экспорт в PDF"), doc_.State().ShemaFolder,
                                                QStringLiteral("pdf"), QStringLiteral("Документ PDF (*.pdf)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  QString error;
  if (WriteSchemePdf(path, doc_.Scene(), doc_.Rows(), doc_.State(), PrintedPagesOptions(), &error))
    statusBar()->showMessage(QStringLiteral("PDF сохранён в ") + QDir::toNativeSeparators(path), kStatusMessageMs);
  else
    CurrentPrompter().Warn(doc_.State().Title, error);
}

void TKorvanForm1::ExportSvgItem1Click() {
  QString path = CurrentPrompter().SaveFileName(QStringLiteral("Экспорт в SVG"), doc_.State().ShemaFolder,
                                                QStringLiteral("svg"), QStringLiteral("Рисунок SVG (*.svg)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".svg");
  QString error;
  if (WriteSchemeSvg(path, doc_.Scene(), doc_.State(), QFileInfo(doc_.State().ShemaFile).completeBaseName(), &error))
    statusBar()->showMessage(QStringLiteral("Рисунок сохранён в ") + QDir::toNativeSeparators(path), kStatusMessageMs);
  else
    CurrentPrompter().Warn(doc_.State().Title, error);
}

}  // namespace korvan
