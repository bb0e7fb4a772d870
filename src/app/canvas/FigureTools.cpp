/*
 * Builds the tools column's figure box and reports the user's choices through two hooks. The
 * constructor turns one table of tool rows into checkable buttons in an exclusive group, four to a
 * grid row, and places a fill-style combo below them. The other methods read the state from the
 * button that is down and from the combo: which tool and kind are active, which cursor the canvas
 * shows, and whether new figures are filled. Changing that state from code does not call the
 * hooks.
 */
#include "app/canvas/FigureTools.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/ToolCursors.h"

namespace korvan {
namespace {

// The cursor of the pipette.
constexpr int kPipetteCursor = 22;

// ToolPicture draws the tool's cursor picture, and `filled` asks for its filled form.
QIcon ToolIcon(int cursor, bool filled = false) { return QIcon(ToolPicture(cursor, filled)); }

// The selection tool gets a drawn arrow at the 19×19 icon size the buttons use, rather than a
// cursor picture.
QIcon ArrowIcon() {
  QPixmap pm(19, 19);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setBrush(Qt::black);
  p.setPen(Qt::black);
  p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(5, 15), QPoint(8, 12), QPoint(11, 17), QPoint(13, 16), QPoint(10, 11),
                          QPoint(14, 11)}));
  return QIcon(pm);
}

// Index 0 of the style combo shows an outlined box and index 1 a filled one; Filled() relies on
// this order.
QIcon FillStyleIcon(bool filled) {
  QPixmap pm(28, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(filled ? QBrush(Qt::darkGray) : Qt::NoBrush);
  p.drawRect(2, 2, 23, 9);
  return QIcon(pm);
}

}  // namespace

FigureTools::FigureTools(Hooks hooks, QWidget* parent)
    : QGroupBox(QStringLiteral("Фигура"), parent), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("FigureGroupBox1"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  ToolGroup1 = new QButtonGroup(this);
  ToolGroup1->setExclusive(true);

  struct Spec {
    const char* name;
    QString hint;
    Tool::Role role;
    FigureKind kind;
    int cursor;
    int filledCursor;
  };
  using R = Tool::Role;
  // A filledCursor of 0 means the tool has no filled cursor of its own, and Cursor() and
  // UpdateGlyphs() then fall back to `cursor`.
  const Spec specs[] = {
      {"NoneSpeedButton1", QStringLiteral("Выбор фигур"), R::Select, FigureKind::None, 0, 0},
      {"LineSpeedButton1", QStringLiteral("Линия"), R::Create, FigureKind::Line, 1, 0},
      {"RectSpeedButton1", QStringLiteral("Прямоугольник"), R::Create, FigureKind::Rectangle, 2, 3},
      {"RoundRectSpeedButton1", QStringLiteral("Скруглённый прямоугольник"), R::Create, FigureKind::RoundRect, 4, 5},
      {"EllipseSpeedButton1", QStringLiteral("Эллипс"), R::Create, FigureKind::Ellipse, 6, 7},
      {"TriangleSpeedButton1", QStringLiteral("Треугольник"), R::Create, FigureKind::Triangle, 8, 9},
      {"SquareTriangleSpeedButton1", QStringLiteral("Прямоугольный треугольник"), R::Create, FigureKind::SquareTriangle, 10, 11},
      {"StrelkaSpeedButton1", QStringLiteral("Стрелка"), R::Create, FigureKind::Strelka, 12, 0},
      {"DoubleStrelkaSpeedButton1", QStringLiteral("Двойная стрелка"), R::Create, FigureKind::DoubleStrelka, 13, 0},
      {"RombSpeedButton1", QStringLiteral("Ромб"), R::Create, FigureKind::Romb, 14, 15},
      {"TextSpeedButton1", QStringLiteral("Текст"), R::Create, FigureKind::Text, 16, 0},
      {"PictureSpeedButton1", QStringLiteral("Картинка"), R::Create, FigureKind::Picture, 17, 0},
      {"PhotoSpeedButton1", QStringLiteral("Снимок с Web-камеры"), R::Create, FigureKind::Photo, 18, 0},
      {"TableSpeedButton1", QStringLiteral("Таблица"), R::Create, FigureKind::Table, 19, 0},
      {"PolygonSpeedButton1", QStringLiteral("Кривая"), R::Create, FigureKind::Curve, 20, 21},
      {"PipetkaSpeedButton1", QStringLiteral("Выбор цветов"), R::Pipette, FigureKind::None, kPipetteCursor, 0},
  };
  int cell = 0;
  for (const Spec& spec : specs) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(spec.name));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(spec.role == R::Select ? ArrowIcon() : ToolIcon(spec.cursor));
    b->setIconSize(QSize(19, 19));
    b->setFixedSize(26, 26);
    if (!spec.hint.isEmpty()) b->setToolTip(spec.hint);
    ToolGroup1->addButton(b);
    // Row = cell / 4 and column = cell % 4, so the 16 tools fill rows 0 to 3.
    grid->addWidget(b, cell / 4, cell % 4);
    ++cell;
    tools_.push_back(Tool{spec.role, b, spec.kind, spec.cursor, spec.filledCursor});
  }
  // These are connected only after every row has been pushed, and they capture an index rather
  // than a reference. A push_back that reallocates tools_ therefore cannot leave a lambda pointing
  // at a moved Tool.
  for (std::size_t i = 0; i < tools_.size(); ++i)
    connect(tools_[i].button, &QToolButton::clicked, this, [this, i] { hooks_.clicked(tools_[i]); });
  // The selection tool starts down, and the first row is where Current() and SelectFor() fall
  // back.
  tools_.front().button->setChecked(true);

  FigureStyleComboBox1 = new QComboBox;
  FigureStyleComboBox1->setObjectName(QStringLiteral("FigureStyleComboBox1"));
  FigureStyleComboBox1->addItem(FillStyleIcon(false), QString());
  FigureStyleComboBox1->addItem(FillStyleIcon(true), QString());
  FigureStyleComboBox1->setIconSize(QSize(28, 14));
  FigureStyleComboBox1->setCurrentIndex(0);
  // The combo's index change reaches fillChanged, but SetFilled blocks this signal, so only user
  // choices report.
  connect(FigureStyleComboBox1, &QComboBox::currentIndexChanged, this, [this] { hooks_.fillChanged(); });
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(new QLabel(QStringLiteral("Стиль")));
  styleRow->addWidget(FigureStyleComboBox1, 1);
  // After the loop, cell is 16, so the style row goes to row 16 / 4 + 1 = 5 and spans all four
  // columns.
  grid->addLayout(styleRow, cell / 4 + 1, 0, 1, 4);
}

const Tool& FigureTools::Current() const {
  // This returns the first checked button; if none is down, it falls back to the selection tool.
  for (const Tool& t : tools_)
    if (t.button->isChecked()) return t;
  return tools_.front();
}

FigureKind FigureTools::Kind() const {
  const Tool& t = Current();
  return t.role == Tool::Role::Create ? t.kind : FigureKind::None;
}

bool FigureTools::Filled() const { return FigureStyleComboBox1->currentIndex() == 1; }

QCursor FigureTools::Cursor() const {
  const Tool& t = Current();
  if (t.role == Tool::Role::Select) return QCursor(Qt::ArrowCursor);
  // For example, the rectangle tool shows cursor 3 while filled and 2 otherwise, and the line tool
  // always shows 1.
  return ToolCursor(Filled() && t.filledCursor != 0 ? t.filledCursor : t.cursor);
}

void FigureTools::SelectNone() { tools_.front().button->setChecked(true); }

void FigureTools::SelectFor(FigureKind kind) {
  QToolButton* button = tools_.front().button;
  // If several visible creation tools matched, the last one would win. Hidden tools are skipped,
  // so an unavailable kind puts the selection tool down.
  for (const Tool& t : tools_)
    if (t.role == Tool::Role::Create && t.kind == kind && !t.button->isHidden()) button = t.button;
  button->setChecked(true);
}

void FigureTools::SetFilled(bool filled) {
  {
    // The blocker lives only inside this scope, so the combo's signals work again before the
    // glyphs are redrawn.
    const QSignalBlocker block(FigureStyleComboBox1);
    FigureStyleComboBox1->setCurrentIndex(filled ? 1 : 0);
  }
  UpdateGlyphs();
}

void FigureTools::UpdateGlyphs() {
  // Every tool whose figure has a filled form shows it: most through their filled cursor, the
  // arrows and the text box through a picture of their own. Lines, pictures and tables (always
  // filled) keep theirs.
  for (const Tool& t : tools_)
    if (t.role == Tool::Role::Create)
      t.button->setIcon(Filled() && t.filledCursor != 0 ? ToolIcon(t.filledCursor) : ToolIcon(t.cursor, Filled()));
}

}  // namespace korvan
