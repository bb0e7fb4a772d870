#pragma once
// The scheme leaving the editor as a document for the estimate: pages (PDF or a printer) with the
// drawing fitted under a header line and the calculation sheet after it, or the drawing alone as
// SVG. Everything is drawn as vectors and text (searchable in the PDF); nothing depends on the
// window's zoom, and no selection mark or caret is drawn.

#include <QDateTime>
#include <QString>

#include <vector>

#include "formula/FormulaTypes.h"
#include "model/EditorState.h"
#include "model/Scene.h"

class QPagedPaintDevice;
class QPainter;

namespace korvan {

// A figure the formulas use, with its measures as the editor shows them.
struct SheetFigure {
  QString Name, Length, Height, Area, Perimeter;
};

// What the sheet lists: every formula row (name, formula, value) and the named figures whose
// measures (length, height, area or perimeter) appear in some formula, in list order.
struct CalculationSheet {
  FormulaGrid Rows;
  std::vector<SheetFigure> Figures;
};
CalculationSheet MakeCalculationSheet(const stScena& scene, const FormulaGrid& rows, const EditorState& state);

struct PagesOptions {
  QString Title;         // the header line's scheme name
  QDateTime When;        // and its date
  bool Sheet = true;     // the calculation sheet after the drawing
};

// The drawing on the first page (turned to landscape when the scheme is wider than high), the sheet
// on the pages after it, its tables broken across pages with their headers repeated. device is
// set to A4 unless told otherwise by the caller afterwards (a printer keeps the user's choice when
// keepPageLayout). Returns the number of pages.
int PaintSchemePages(QPagedPaintDevice& device, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                     const PagesOptions& options, bool keepPageLayout = false);

// The same written to a PDF file, atomically; false with a reason in Russian when it could not be.
bool WriteSchemePdf(const QString& path, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                    const PagesOptions& options, QString* error = nullptr);

// The drawing alone as SVG at 1:1 (one scene pixel one SVG unit), atomically.
bool WriteSchemeSvg(const QString& path, const stScena& scene, const EditorState& state, const QString& title,
                    QString* error = nullptr);

}  // namespace korvan
