/*
 * Turns a scheme into printable and vector output. MakeCalculationSheet keeps the formula rows
 * that have a name or a text, and the named figures whose measure names appear in a kept formula.
 * PaintSchemePages draws a title line and the scene fitted to the first page; with the Sheet
 * option, PagedTable then lays out the formula and figure tables on the pages after it, sharing
 * the caller's vertical position and page count. WriteSchemePdf and WriteSchemeSvg paint into the
 * device that WriteFileAtomically provides and turn a failure into a Russian message. The scene is
 * always painted from a copy with no figure selected.
 */
#include "document/SchemeExport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

#include "formula/FigureMeasures.h"
#include "formula/NameSubstitution.h"
#include "render/ScenePainter.h"
#include "support/AtomicFile.h"
#include "support/ZString.h"

namespace korvan {

CalculationSheet MakeCalculationSheet(const stScena& scene, const FormulaGrid& rows, const EditorState& state) {
  CalculationSheet sheet;
  // A row is kept when its name or its text has more than whitespace; QStringList::value pads a
  // short row with empty cells.
  for (const QStringList& row : rows)
    if (!row.value(0).trimmed().isEmpty() || !row.value(1).trimmed().isEmpty())
      sheet.Rows.append(QStringList{row.value(0), row.value(1), row.value(2)});
  const auto used = [&](const QString& name) {
    for (const QStringList& row : sheet.Rows)
      if (FindWholeName(row.value(1), name) > 0) return true;
    return false;
  };
  // A figure is listed only when it has a name and a kept formula uses at least one of its length,
  // height, area or perimeter names.
  for (const stFigure& f : scene.Figures) {
    if (f.Name.trimmed().isEmpty()) continue;
    if (!used(LengthName(f.Name, state)) && !used(HeightName(f.Name, state)) && !used(AreaName(f.Name, state)) &&
        !used(PerimeterName(f.Name, state)))
      continue;
    // Length and height as the measure row shows them, area and perimeter as their formulas see them.
    sheet.Figures.push_back({f.Name, ZString::FormatNumber(f.Width), ZString::FormatNumber(f.Height),
                             AreaText(f, state), PerimeterText(f, state)});
  }
  return sheet;
}

namespace {

// The drawing as it leaves the editor: nothing selected, no caret.
stScena CleanScene(const stScena& scene) {
  // The caller's scene is left as it is.
  stScena clean = scene;
  for (stFigure& f : clean.Figures) f.Selected = false;
  return clean;
}

// Clamped to 1 so that the scale divisions never divide by zero.
QSize SceneSize(const EditorState& state) { return QSize(std::max(state.ImageWidth, 1), std::max(state.ImageHeight, 1)); }

// The scene fitted into target keeping its proportions, from target's top-left corner.
void PaintFitted(QPainter& p, const QRectF& target, const stScena& scene, const EditorState& state) {
  const QSize size = SceneSize(state);
  // Example: a target of 800 x 500 and a scene of 400 x 400 give min(2, 1.25) = 1.25, so the scene
  // is drawn at 500 x 500.
  const double scale = std::min(target.width() / size.width(), target.height() / size.height());
  stScena clean = CleanScene(scene);
  EditorState copy = state;
  ScenePainter painter;
  p.save();
  // The clip keeps the painting within the scaled scene.
  p.setClipRect(QRectF(target.topLeft(), QSizeF(size) * scale));
  // An offset of minus topLeft/scale puts the scene's origin at the target's corner; the copies
  // take whatever painting writes back.
  painter.PaintOnto(p, SceneView{scale, -target.topLeft() / scale}, size, clean, copy, PaintOptions{});
  p.restore();
}

// A table of text cells laid out down the pages: columns of given shares of the width, rows as
// high as their wrapped text, the header again at the top of every page it continues on.
class PagedTable {
 public:
  // y and pages refer to the caller's variables, so successive tables and PaintSchemePages
  // continue from one shared position and count.
  PagedTable(QPainter& p, QPagedPaintDevice& device, double& y, int& pages)
      : p_(p), device_(device), y_(y), pages_(pages) {}

  void Print(const QString& caption, const QStringList& header, const std::vector<double>& shares,
             const std::vector<QStringList>& rows) {
    const QRectF page = Page();
    QFont bold = p_.font();
    bold.setBold(true);
    const QFont plain = p_.font();
    // The padding is a quarter of a line on each side of a cell.
    const double pad = QFontMetricsF(plain, &device_).height() * 0.25;
    std::vector<double> widths;
    // The shares are fractions of the page width: 0.22 of 2000 units gives 440.
    for (double share : shares) widths.push_back(share * page.width());
    // A row is as high as its tallest wrapped cell plus padding above and below. The 1e6-high box
    // leaves only the width to limit wrapping.
    const auto height = [&](const QStringList& cells, const QFont& font) {
      double h = 0;
      for (std::size_t c = 0; c < widths.size(); ++c)
        h = std::max(h, QFontMetricsF(font, &device_)
                            .boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e6), Qt::TextWordWrap, cells.value(int(c)))
                            .height());
      return h + 2 * pad;
    };
    const auto drawRow = [&](const QStringList& cells, const QFont& font) {
      const double h = height(cells, font);
      double x = page.left();
      p_.setFont(font);
      for (std::size_t c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, y_, widths[c], h);
        p_.drawRect(cell);
        p_.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                    cells.value(int(c)));
        x += widths[c];
      }
      y_ += h;
      p_.setFont(plain);
    };
    // The caption stays with the header and at least one row.
    const double captionHeight = QFontMetricsF(bold, &device_).height() * 1.5;
    const double firstRow = rows.empty() ? 0 : height(rows.front(), plain);
    // A new page is started when the caption, header and first row do not all fit.
    if (y_ + captionHeight + height(header, bold) + firstRow > page.bottom()) NewPage();
    p_.setFont(bold);
    p_.drawText(QPointF(page.left(), y_ + QFontMetricsF(bold, &device_).ascent()), caption);
    p_.setFont(plain);
    y_ += captionHeight;
    drawRow(header, bold);
    for (const QStringList& row : rows) {
      // A row that does not fit starts a new page and repeats the header there; a row taller than
      // a whole page is still drawn, past the bottom.
      if (y_ + height(row, plain) > page.bottom()) {
        NewPage();
        drawRow(header, bold);
      }
      drawRow(row, plain);
    }
    // Leaves space after the table for whatever follows.
    y_ += captionHeight;
  }

  QRectF Page() const { return QRectF(QPointF(0, 0), QSizeF(device_.width(), device_.height())); }

  void NewPage() {
    device_.newPage();
    ++pages_;
    y_ = Page().top();
  }

 private:
  QPainter& p_;
  QPagedPaintDevice& device_;
  double& y_;
  int& pages_;
};

}  // namespace

int PaintSchemePages(QPagedPaintDevice& device, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                     const PagesOptions& options, bool keepPageLayout) {
  // Unless keepPageLayout is set, the page is A4 with 15 mm margins, landscape when the scene is
  // wider than high.
  if (!keepPageLayout) {
    const QSize size = SceneSize(state);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  }
  QPainter p(&device);
  // A painter that cannot start gives 0 pages, which WriteSchemePdf treats as a failure.
  if (!p.isActive()) return 0;
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(10);
  p.setFont(font);
  // The count starts at 1 for the drawing's page.
  int pages = 1;
  double y = 0;
  PagedTable table(p, device, y, pages);
  const QRectF page = table.Page();

  // The header line: the scheme's name and the date.
  QFont header = font;
  header.setPointSizeF(12);
  header.setBold(true);
  p.setFont(header);
  const QFontMetricsF hm(header, &device);
  p.drawText(QPointF(page.left(), page.top() + hm.ascent()),
             options.Title + QStringLiteral(" — ") + options.When.toString(QStringLiteral("dd.MM.yyyy")));
  p.setFont(font);
  const double below = hm.height() * 1.5;
  // The drawing fills the page below the title line.
  PaintFitted(p, page.adjusted(0, below, 0, 0), scene, state);

  if (options.Sheet) {
    const CalculationSheet sheet = MakeCalculationSheet(scene, rows, state);
    // The tables start on a new page. The formula table is printed even without rows, as a header
    // only; the figure table only when it has rows.
    table.NewPage();
    std::vector<QStringList> formulaRows(sheet.Rows.begin(), sheet.Rows.end());
    table.Print(QStringLiteral("Формулы"),
                {QStringLiteral("Имя формулы"), QStringLiteral("Формула"), QStringLiteral("Значение")},
                {0.22, 0.60, 0.18}, formulaRows);
    std::vector<QStringList> figureRows;
    for (const SheetFigure& f : sheet.Figures) figureRows.push_back({f.Name, f.Length, f.Height, f.Area, f.Perimeter});
    if (!figureRows.empty())
      table.Print(QStringLiteral("Размеры фигур"),
                  {QStringLiteral("Фигура"), QStringLiteral("Длина"), QStringLiteral("Высота"), QStringLiteral("Площадь"),
                   QStringLiteral("Периметр")},
                  {0.36, 0.16, 0.16, 0.16, 0.16}, figureRows);
  }
  p.end();
  return pages;
}

bool WriteSchemePdf(const QString& path, const stScena& scene, const FormulaGrid& rows, const EditorState& state,
                    const PagesOptions& options, QString* error) {
  QString reason;
  const bool written = WriteFileAtomically(
      path,
      [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setTitle(options.Title);
        pdf.setCreator(QStringLiteral("Korvan"));
        // 300 dots per inch.
        pdf.setResolution(300);
        return PaintSchemePages(pdf, scene, rows, state, options) > 0;
      },
      &reason);
  // The message is built only when the caller asked for one.
  if (!written && error) *error = QStringLiteral("Не удалось сохранить PDF в файл %1: %2").arg(path, reason);
  return written;
}

bool WriteSchemeSvg(const QString& path, const stScena& scene, const EditorState& state, const QString& title,
                    QString* error) {
  QString reason;
  const bool written = WriteFileAtomically(
      path,
      [&](QIODevice& file) {
        const QSize size = SceneSize(state);
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        // The view box is the scene's size, so one scene pixel is one SVG unit.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(title);
        QPainter p(&svg);
        if (!p.isActive()) return false;
        stScena clean = CleanScene(scene);
        EditorState copy = state;
        ScenePainter painter;
        painter.PaintOnto(p, SceneView{}, size, clean, copy, PaintOptions{});
        // The write succeeds only when the painter ends cleanly.
        return p.end();
      },
      &reason);
  if (!written && error) *error = QStringLiteral("Не удалось сохранить SVG в файл %1: %2").arg(path, reason);
  return written;
}

}  // namespace korvan
