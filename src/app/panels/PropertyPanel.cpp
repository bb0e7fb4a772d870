// The property panel of the main window: pen, brush, fill style, text alignment and font, the
// dimension-lines toggle and "Свойства...". Each control sets what new figures are drawn with and,
// while a figure is selected, changes that figure at once.

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "app/panels/PropertyPanel.h"
#include "editing/PropertyRules.h"
#include "render/ScenePainter.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

// A combo item's picture: a sample figure drawn by the scene's own painter, so the picture shows
// exactly what the style draws.
QIcon SampleIcon(const stFigure& sample, QSize size) {
  // The sample is drawn onto an opaque white RGB32 image, with an empty scene and a default editor
  // state as the painter's context. It is drawn from a local copy, f, not from the const
  // parameter.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  stScena scene;
  EditorState state;
  stFigure f = sample;
  ScenePainter().DrawFigure(image, f, scene, state, PaintOptions{});
  return QIcon(QPixmap::fromImage(image));
}

// Narrow enough that a caption and a combo share a row of the 119-pixel tools column.
constexpr QSize kStyleIconSize(40, 14);

// A horizontal stroke along y 7, the middle of the 14-pixel icon, running from x 2 to 38.
// Dimension lines are off, so only the pen style shows. item is the combo index that
// PenStyleFromCombo turns into a style.
QIcon PenStyleIcon(int item) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(FigureKind::Line);
  f.X0 = 2;
  f.Y0 = 7;
  f.X1 = kStyleIconSize.width() - 2;
  f.Y1 = 7;
  f.ShowStrelki = false;
  f.PenStyle = PenStyleFromCombo(item);
  return SampleIcon(f, kStyleIconSize);
}

// A rectangle inset one pixel on every side (1..39 by 1..13), with VidFill set to 1 and a black
// brush colour, so each brush pattern is drawn in black on the icon's white.
QIcon BrushStyleIcon(int item) {
  stFigure f;
  f.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
  f.X0 = 1;
  f.Y0 = 1;
  f.X1 = kStyleIconSize.width() - 1;
  f.Y1 = kStyleIconSize.height() - 1;
  f.ShowStrelki = false;
  f.VidFill = 1;
  f.BrushColor = 0x000000;
  f.BrushStyle = BrushStyleFromCombo(item);
  return SampleIcon(f, kStyleIconSize);
}

// Every item is only an icon with empty text, so an item's index is the value that the
// ...FromCombo functions convert. Item 0 is current at start, and ResetStyles returns to that same
// item.
QComboBox* StyleCombo(const char* name, int items, QIcon (*icon)(int)) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  combo->setIconSize(kStyleIconSize);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (int i = 0; i < items; ++i) combo->addItem(icon(i), QString());
  combo->setCurrentIndex(0);
  return combo;
}

// A fixed 28×18 boxed frame. With autoFillBackground it paints its palette's Window colour, which
// SetPanelColor changes to show a colour.
QFrame* ColorPanel(const char* name) {
  auto* panel = new QFrame;
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Box);
  panel->setAutoFillBackground(true);
  panel->setFixedSize(28, 18);
  return panel;
}

// The palette is changed in a copy and then set back on the frame, which makes the frame show the
// new colour.
void SetPanelColor(QFrame* panel, ColorRef color) {
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  panel->setPalette(pal);
}

QToolButton* ColorButton(const char* name) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QStringLiteral("..."));
  b->setToolTip(QStringLiteral("Выбор цвета"));
  // As narrow as its three dots, so that "Толщина" fits whole in the column above the combos.
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 10);
  return b;
}

// A checkable, auto-raised button whose icon is drawn here on an 18×18 transparent pixmap.
QToolButton* AlignButton(const char* name, const QString& hint, Qt::Alignment align) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  b->setCheckable(true);
  b->setAutoRaise(true);
  // Three lines of text pushed to the button's side.
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  // Four line lengths, one per row, at y 3, 7, 11 and 15.
  const int lengths[] = {14, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int w = lengths[i];
    // Left lines start at x 2. Right lines end at x 15 (start 16 − w, last pixel x + w − 1).
    // Centred lines start at (18 − w) / 2, so w 8 starts at x 5 and ends at 12.
    const int x = align == Qt::AlignLeft ? 2 : align == Qt::AlignRight ? 16 - w : (18 - w) / 2;
    p.drawLine(x, 3 + i * 4, x + w - 1, 3 + i * 4);
  }
  // The painter is ended before the pixmap is turned into the icon, so all drawing is finished by
  // then.
  p.end();
  b->setIcon(QIcon(pm));
  return b;
}

// A caption never shrinks: the control beside it gives way instead.
QLabel* Caption(const QString& text) {
  auto* label = new QLabel(text);
  label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  return label;
}

}  // namespace

// Builds the column from top to bottom: pen group, brush group, the caller's figureTools widget,
// text group, then the arrows toggle.
PropertyPanel::PropertyPanel(SchemeDocument& doc, QWidget* figureTools, Hooks hooks, QWidget* parent)
    : QWidget(parent), doc_(doc), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("PropertyPanel1"));
  auto* tools = new QVBoxLayout(this);
  tools->setContentsMargins(0, 0, 0, 0);
  // New figures start with the document's default pen colour and take the background colour as
  // their brush colour.
  style_.PenColor = doc_.State().DefaultPenColor;
  style_.BrushColor = doc_.State().BackgroundColor;
  auto* pen = new QGroupBox(QStringLiteral("Карандаш"));
  pen->setObjectName(QStringLiteral("PenGroupBox1"));
  auto* penGrid = new QGridLayout(pen);
  penGrid->setContentsMargins(2, 2, 2, 2);
  penGrid->setSpacing(2);
  PenColorSpeedButton1 = ColorButton("PenColorSpeedButton1");
  PenColorPanel1 = ColorPanel("PenColorPanel1");
  penGrid->addWidget(Caption(QStringLiteral("Цвет")), 0, 0);
  penGrid->addWidget(PenColorPanel1, 0, 1);
  penGrid->addWidget(PenColorSpeedButton1, 0, 2);
  PenWidthUpDown1 = new QSpinBox;
  PenWidthUpDown1->setObjectName(QStringLiteral("PenWidthUpDown1"));
  PenWidthUpDown1->setRange(kMinPenWidth, kMaxPenWidth);
  PenWidthUpDown1->setSingleStep(1);
  PenWidthUpDown1->setValue(1);
  // Three digits are all it shows; its default width would clip the caption beside it.
  PenWidthUpDown1->setMinimumWidth(PenWidthUpDown1->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 24);
  penGrid->addWidget(Caption(QStringLiteral("Толщина")), 1, 0);
  // The spin box spans columns 1 and 2, under both the colour panel and the button.
  penGrid->addWidget(PenWidthUpDown1, 1, 1, 1, 2);
  PenStyleLabel1 = Caption(QStringLiteral("Стиль"));
  PenStyleLabel1->setObjectName(QStringLiteral("PenStyleLabel1"));
  PenStyleComboBox1 = StyleCombo("PenStyleComboBox1", kPenStyleItems, PenStyleIcon);
  penGrid->addWidget(PenStyleLabel1, 2, 0);
  penGrid->addWidget(PenStyleComboBox1, 2, 1, 1, 2);

  auto* brush = new QGroupBox(QStringLiteral("Кисть"));
  brush->setObjectName(QStringLiteral("BrushGroupBox1"));
  auto* brushGrid = new QGridLayout(brush);
  brushGrid->setContentsMargins(2, 2, 2, 2);
  brushGrid->setSpacing(2);
  BrushColorSpeedButton1 = ColorButton("BrushColorSpeedButton1");
  BrushColorPanel1 = ColorPanel("BrushColorPanel1");
  brushGrid->addWidget(Caption(QStringLiteral("Цвет")), 0, 0);
  brushGrid->addWidget(BrushColorPanel1, 0, 1);
  brushGrid->addWidget(BrushColorSpeedButton1, 0, 2);
  BrushStyleComboBox1 = StyleCombo("BrushStyleComboBox1", kBrushStyleItems, BrushStyleIcon);
  brushGrid->addWidget(Caption(QStringLiteral("Стиль")), 1, 0);
  brushGrid->addWidget(BrushStyleComboBox1, 1, 1, 1, 2);

  // figureTools is only placed in the layout here; the panel does not build it.
  QWidget* figure = figureTools;

  auto* text = new QGroupBox(QStringLiteral("Текст"));
  text->setObjectName(QStringLiteral("TextGroupBox1"));
  auto* textColumn = new QVBoxLayout(text);
  textColumn->setContentsMargins(2, 2, 2, 2);
  textColumn->setSpacing(2);
  TextLeftSpeedButton1 = AlignButton("TextLeftSpeedButton1", QStringLiteral("Текст по левому краю"), Qt::AlignLeft);
  TextCenterSpeedButton1 = AlignButton("TextCenterSpeedButton1", QStringLiteral("Текст по центру"), Qt::AlignHCenter);
  TextRightSpeedButton1 = AlignButton("TextRightSpeedButton1", QStringLiteral("Текст по правому краю"), Qt::AlignRight);
  // An exclusive group, so checking one alignment unchecks the other two; left is checked at
  // start.
  auto* align = new QButtonGroup(this);
  align->setExclusive(true);
  auto* alignRow = new QHBoxLayout;
  for (QToolButton* b : {TextLeftSpeedButton1, TextCenterSpeedButton1, TextRightSpeedButton1}) {
    align->addButton(b);
    alignRow->addWidget(b);
    // All three buttons share one handler, which reads the centre and right states. It is tied to
    // clicked, which setChecked does not emit, so LoadFigure can set the buttons without editing a
    // figure.
    connect(b, &QToolButton::clicked, this, &PropertyPanel::TextLeftSpeedButton1Click);
  }
  alignRow->addStretch(1);
  TextLeftSpeedButton1->setChecked(true);
  textColumn->addLayout(alignRow);
  FontSpeedButton1 = new QToolButton;
  FontSpeedButton1->setObjectName(QStringLiteral("FontSpeedButton1"));
  FontSpeedButton1->setText(QStringLiteral("Шрифт >>"));
  FontSpeedButton1->setToolTip(QStringLiteral("Шрифт текста фигуры"));
  textColumn->addWidget(FontSpeedButton1);

  ShowStrelkiCheckBox1 = new QToolButton;
  ShowStrelkiCheckBox1->setObjectName(QStringLiteral("ShowStrelkiCheckBox1"));
  ShowStrelkiCheckBox1->setToolTip(QStringLiteral("Размерные линии выделенной фигуры"));
  ShowStrelkiCheckBox1->setText(QStringLiteral("  Стрелки"));
  ShowStrelkiCheckBox1->setCheckable(true);
  // The toggle starts checked.
  ShowStrelkiCheckBox1->setChecked(true);

  for (QWidget* w : {static_cast<QWidget*>(pen), static_cast<QWidget*>(brush), figure, static_cast<QWidget*>(text),
                     static_cast<QWidget*>(ShowStrelkiCheckBox1)})
    tools->addWidget(w);

  connect(PenColorSpeedButton1, &QToolButton::clicked, this, &PropertyPanel::PenColorSpeedButton1Click);
  connect(BrushColorSpeedButton1, &QToolButton::clicked, this, &PropertyPanel::BrushColorSpeedButton1Click);
  // currentIndexChanged and valueChanged also fire on changes made from code, which is why
  // LoadFigure and ResetStyles block these signals.
  connect(PenStyleComboBox1, &QComboBox::currentIndexChanged, this, &PropertyPanel::PenStyleComboBox1Change);
  connect(BrushStyleComboBox1, &QComboBox::currentIndexChanged, this, &PropertyPanel::BrushStyleComboBox1Change);
  connect(PenWidthUpDown1, &QSpinBox::valueChanged, this, &PropertyPanel::PenWidthUpDown1Change);
  connect(FontSpeedButton1, &QToolButton::clicked, this, &PropertyPanel::FontSpeedButton1Click);
  connect(ShowStrelkiCheckBox1, &QToolButton::clicked, this, &PropertyPanel::ShowStrelkiCheckBox1Click);

  // The action belongs to the panel but is added to no widget here. It is public so a menu outside
  // the panel can hold it.
  PropertiesItem1 = new QAction(QStringLiteral("Свойства..."), this);
  PropertiesItem1->setObjectName(QStringLiteral("PropertiesItem1"));
  connect(PropertiesItem1, &QAction::triggered, this, &PropertyPanel::PropertiesItem1Click);

  // The colour panels show the starting pen and brush colours.
  ShowStyleColors();
}

void PropertyPanel::ShowStyleColors() {
  SetPanelColor(PenColorPanel1, style_.PenColor);
  SetPanelColor(BrushColorPanel1, style_.BrushColor);
}

// Colours are not read here because style_ already holds them, set by the colour handlers and
// LoadFigure. Filled comes from the hooks' callback, not from this panel.
void PropertyPanel::StyleFromPanel() {
  style_.PenWidth = PenWidthUpDown1->value();
  style_.PenStyle = PenStyleFromCombo(PenStyleComboBox1->currentIndex());
  style_.BrushStyle = BrushStyleFromCombo(BrushStyleComboBox1->currentIndex());
  style_.Filled = hooks_.filled();
}

int PropertyPanel::PenWidth() const { return PenWidthUpDown1->value(); }

// Signals are blocked, so the style handlers do not run and a selected figure keeps its styles.
void PropertyPanel::ResetStyles() {
  for (QComboBox* combo : {PenStyleComboBox1, BrushStyleComboBox1}) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(0);
  }
}

// Also repaints the colour panels, because style_ can be changed through Style() without the panel
// knowing.
void PropertyPanel::ApplyStates(const CommandStates& st) {
  PenStyleLabel1->setEnabled(st.PenStyle);
  PenStyleComboBox1->setEnabled(st.PenStyle);
  ShowStrelkiCheckBox1->setEnabled(st.ShowStrelki);
  PropertiesItem1->setEnabled(st.PropertiesEnabled);
  PropertiesItem1->setVisible(st.PropertiesShown);
  for (QToolButton* b : {TextLeftSpeedButton1, TextCenterSpeedButton1, TextRightSpeedButton1, FontSpeedButton1})
    b->setEnabled(st.TextControls);
  ShowStyleColors();
}

// The blockers stop the width and style handlers from writing the loaded values back into the
// selected figure. Once they are released, StyleFromPanel makes style_ match the figure, so the
// next new figure takes its look.
void PropertyPanel::LoadFigure(const stFigure& f) {
  {
    const QSignalBlocker b2(PenWidthUpDown1), b3(PenStyleComboBox1), b4(BrushStyleComboBox1);
    PenWidthUpDown1->setValue(f.PenWidth);
    PenStyleComboBox1->setCurrentIndex(PenStyleToCombo(f.PenStyle));
    BrushStyleComboBox1->setCurrentIndex(BrushStyleToCombo(f.BrushStyle));
  }
  style_.PenColor = f.PenColor;
  style_.BrushColor = f.BrushColor;
  ShowStyleColors();
  StyleFromPanel();
  // setChecked does not emit clicked, so neither the toggle nor the alignment buttons edit the
  // figure. TextPosition 1 checks centre, 2 checks right, and any other value checks left.
  ShowStrelkiCheckBox1->setChecked(f.ShowStrelki);
  (f.TextPosition == 1   ? TextCenterSpeedButton1
   : f.TextPosition == 2 ? TextRightSpeedButton1
                         : TextLeftSpeedButton1)
      ->setChecked(true);
}

// Runs as one document edit with SchemeChange::Figures, and the callback always returns true, even
// when set leaves every value as it was. index must be a valid index into scene.Figures; each
// caller passes a non-negative FindSelected result.
void PropertyPanel::SetSelectedFigure(int index, const std::function<void(stFigure&)>& set) {
  doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
    set(scene.Figures[static_cast<std::size_t>(index)]);
    return true;
  });
}

// The dialog opens on the current pen colour. Cancelling returns nullopt and nothing changes.
// Otherwise the colour becomes the new-figure style even with no selection, and a selected figure
// is changed too.
void PropertyPanel::PenColorSpeedButton1Click() {
  const std::optional<ColorRef> chosen = CurrentPrompter().ChooseColor(style_.PenColor);
  if (!chosen) return;
  const ColorRef color = *chosen;
  style_.PenColor = color;
  ShowStyleColors();
  const int s = doc_.FindSelected();
  if (s < 0) return;
  SetSelectedFigure(s, [&](stFigure& f) { f.PenColor = color; });
}

// The brush colour is handled the same way as the pen colour: the new-figure style always changes,
// and a selected figure changes with it.
void PropertyPanel::BrushColorSpeedButton1Click() {
  const std::optional<ColorRef> chosen = CurrentPrompter().ChooseColor(style_.BrushColor);
  if (!chosen) return;
  const ColorRef color = *chosen;
  style_.BrushColor = color;
  ShowStyleColors();
  const int s = doc_.FindSelected();
  if (s < 0) return;
  SetSelectedFigure(s, [&](stFigure& f) { f.BrushColor = color; });
}

// style_ is not touched here; StyleFromPanel reads the combo whenever it is called.
void PropertyPanel::PenStyleComboBox1Change() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  SetSelectedFigure(s, [&](stFigure& f) { f.PenStyle = PenStyleFromCombo(PenStyleComboBox1->currentIndex()); });
}

void PropertyPanel::BrushStyleComboBox1Change() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  SetSelectedFigure(s, [&](stFigure& f) { f.BrushStyle = BrushStyleFromCombo(BrushStyleComboBox1->currentIndex()); });
}

// When the figure already has this width, no edit is made, so no empty change is recorded.
void PropertyPanel::PenWidthUpDown1Change() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  const int width = PenWidthUpDown1->value();
  if (doc_.Figures()[static_cast<std::size_t>(s)].PenWidth == width) return;
  SetSelectedFigure(s, [width](stFigure& f) { f.PenWidth = width; });
}

void PropertyPanel::TextLeftSpeedButton1Click() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  // Only the centre and right states are passed on; left is what remains when neither of them is
  // checked.
  const std::uint8_t position = TextPositionFromButtons(TextCenterSpeedButton1->isChecked(), TextRightSpeedButton1->isChecked());
  SetSelectedFigure(s, [position](stFigure& f) { f.TextPosition = position; });
}

// With a figure selected, its font becomes style_.Font before the dialog opens, so even a
// cancelled dialog leaves new figures with that figure's font.
void PropertyPanel::FontSpeedButton1Click() {
  const int s = doc_.FindSelected();
  if (s >= 0) style_.Font = doc_.Figures()[static_cast<std::size_t>(s)].Font;
  stFont font = style_.Font;
  if (!CurrentPrompter().ChooseFont(font)) return;
  // Without a figure the dialog's font is still the one new figures take.
  style_.Font = font;
  if (s < 0) return;
  SetSelectedFigure(s, [&](stFigure& f) { f.Font = style_.Font; });
}

// Calls Edit directly so the callback can report a real change: std::exchange stores shown and
// returns the old flag, so the result is false when the flag already had that value.
void PropertyPanel::ShowStrelkiCheckBox1Click() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  const bool shown = ShowStrelkiCheckBox1->isChecked();
  doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
    return std::exchange(scene.Figures[static_cast<std::size_t>(s)].ShowStrelki, shown) != shown;
  });
}

// The dialog edits the selected figure's dimension-line settings taken by ArrowLinesOf. Cancelling
// leaves the figure as it was; accepting writes the settings back through ApplyArrowLines.
void PropertyPanel::PropertiesItem1Click() {
  const int s = doc_.FindSelected();
  if (s < 0) return;
  ArrowLineSettings settings = ArrowLinesOf(doc_.Figures()[static_cast<std::size_t>(s)]);
  if (!CurrentPrompter().EditArrowLines(settings)) return;
  SetSelectedFigure(s, [&](stFigure& f) { ApplyArrowLines(f, settings); });
}

}  // namespace korvan
