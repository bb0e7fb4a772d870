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

#include "app/KorvanForm.h"
#include "editing/PropertyRules.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

// A combo item's picture: a sample figure drawn by the scene's own painter, so the picture shows
// exactly what the style draws.
QIcon SampleIcon(const stFigure& sample, QSize size) {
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

QComboBox* StyleCombo(const char* name, int items, QIcon (*icon)(int)) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  combo->setIconSize(kStyleIconSize);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (int i = 0; i < items; ++i) combo->addItem(icon(i), QString());
  combo->setCurrentIndex(0);
  return combo;
}

QFrame* ColorPanel(const char* name) {
  auto* panel = new QFrame;
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Box);
  panel->setAutoFillBackground(true);
  panel->setFixedSize(28, 18);
  return panel;
}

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
  const int lengths[] = {14, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int w = lengths[i];
    const int x = align == Qt::AlignLeft ? 2 : align == Qt::AlignRight ? 16 - w : (18 - w) / 2;
    p.drawLine(x, 3 + i * 4, x + w - 1, 3 + i * 4);
  }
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

void TKorvanForm1::BuildPropertyPanel(QVBoxLayout* tools) {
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

  QWidget* figure = BuildFigureToolsGroup();

  auto* text = new QGroupBox(QStringLiteral("Текст"));
  text->setObjectName(QStringLiteral("TextGroupBox1"));
  auto* textColumn = new QVBoxLayout(text);
  textColumn->setContentsMargins(2, 2, 2, 2);
  textColumn->setSpacing(2);
  TextLeftSpeedButton1 = AlignButton("TextLeftSpeedButton1", QStringLiteral("Текст по левому краю"), Qt::AlignLeft);
  TextCenterSpeedButton1 = AlignButton("TextCenterSpeedButton1", QStringLiteral("Текст по центру"), Qt::AlignHCenter);
  TextRightSpeedButton1 = AlignButton("TextRightSpeedButton1", QStringLiteral("Текст по правому краю"), Qt::AlignRight);
  auto* align = new QButtonGroup(this);
  align->setExclusive(true);
  auto* alignRow = new QHBoxLayout;
  for (QToolButton* b : {TextLeftSpeedButton1, TextCenterSpeedButton1, TextRightSpeedButton1}) {
    align->addButton(b);
    alignRow->addWidget(b);
    connect(b, &QToolButton::clicked, this, &TKorvanForm1::TextLeftSpeedButton1Click);
  }
  alignRow->addStretch(1);
  TextLeftSpeedButton1->setChecked(true);
  textColumn->addLayout(alignRow);
  FontSpeedButton1 = new QToolButton;
  FontSpeedButton1->setObjectName(QStringLiteral("FontSpeedButton1"));
  FontSpeedButton1->setText(QStringLiteral("Шрифт >>"));
  textColumn->addWidget(FontSpeedButton1);

  ShowStrelkiCheckBox1 = new QToolButton;
  ShowStrelkiCheckBox1->setObjectName(QStringLiteral("ShowStrelkiCheckBox1"));
  ShowStrelkiCheckBox1->setText(QStringLiteral("  Стрелки"));
  ShowStrelkiCheckBox1->setCheckable(true);
  ShowStrelkiCheckBox1->setChecked(true);

  for (QWidget* w : {static_cast<QWidget*>(pen), static_cast<QWidget*>(brush), figure, static_cast<QWidget*>(text),
                     static_cast<QWidget*>(ShowStrelkiCheckBox1)})
    tools->addWidget(w);

  connect(PenColorSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::PenColorSpeedButton1Click);
  connect(BrushColorSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::BrushColorSpeedButton1Click);
  connect(PenStyleComboBox1, &QComboBox::currentIndexChanged, this, &TKorvanForm1::PenStyleComboBox1Change);
  connect(BrushStyleComboBox1, &QComboBox::currentIndexChanged, this, &TKorvanForm1::BrushStyleComboBox1Change);
  connect(PenWidthUpDown1, &QSpinBox::valueChanged, this, &TKorvanForm1::PenWidthUpDown1Change);
  connect(FigureStyleComboBox1, &QComboBox::currentIndexChanged, this, &TKorvanForm1::FigureStyleComboBox1Change);
  connect(FontSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::FontSpeedButton1Click);
  connect(ShowStrelkiCheckBox1, &QToolButton::clicked, this, &TKorvanForm1::ShowStrelkiCheckBox1Click);

  PropertiesItem1 = new QAction(QStringLiteral("Свойства..."), this);
  PropertiesItem1->setObjectName(QStringLiteral("PropertiesItem1"));
  connect(PropertiesItem1, &QAction::triggered, this, &TKorvanForm1::PropertiesItem1Click);
  // "Свойства..." stands above the table submenu when that is already on the menu.
  QAction* before = TableItem1 != nullptr && PopupMenu1->actions().contains(TableItem1) ? TableItem1 : nullptr;
  PopupMenu1->insertAction(before, PropertiesItem1);

  // Runs for the whole life of in-place editing; its ticks repaint and blink the caret.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TKorvanForm1::Timer1Timer);

  ShowStyleColors();
}

void TKorvanForm1::ShowStyleColors() {
  SetPanelColor(PenColorPanel1, Style.PenColor);
  SetPanelColor(BrushColorPanel1, Style.BrushColor);
}

void TKorvanForm1::StyleFromPanel() {
  Style.PenWidth = PenWidthUpDown1->value();
  Style.PenStyle = PenStyleFromCombo(PenStyleComboBox1->currentIndex());
  Style.BrushStyle = BrushStyleFromCombo(BrushStyleComboBox1->currentIndex());
  Style.Filled = FigureStyleComboBox1->currentIndex() == 1;
}

void TKorvanForm1::PenColorSpeedButton1Click() {
  const std::optional<ColorRef> chosen = CurrentPrompter().ChooseColor(Style.PenColor);
  if (!chosen) return;
  const ColorRef color = *chosen;
  Style.PenColor = color;
  ShowStyleColors();
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].PenColor = color;
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::BrushColorSpeedButton1Click() {
  const std::optional<ColorRef> chosen = CurrentPrompter().ChooseColor(Style.BrushColor);
  if (!chosen) return;
  const ColorRef color = *chosen;
  Style.BrushColor = color;
  ShowStyleColors();
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].BrushColor = color;
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::PenStyleComboBox1Change() {
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].PenStyle = PenStyleFromCombo(PenStyleComboBox1->currentIndex());
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::BrushStyleComboBox1Change() {
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].BrushStyle = BrushStyleFromCombo(BrushStyleComboBox1->currentIndex());
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::PenWidthUpDown1Change() {
  const int s = FindSelected();
  if (s < 0) return;
  stFigure& f = Scene.Figures[static_cast<std::size_t>(s)];
  if (f.PenWidth == PenWidthUpDown1->value()) return;
  PushUndo();
  f.PenWidth = PenWidthUpDown1->value();
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::FigureStyleComboBox1Change() {
  const int s = FindSelected();
  if (s >= 0) Scene.Figures[static_cast<std::size_t>(s)].VidFill = FigureStyleComboBox1->currentIndex() == 1 ? 1 : 0;
  UpdateToolGlyphs();
  PaintBoxFocusEdit1->setFocus();
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::TextLeftSpeedButton1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].TextPosition =
      TextPositionFromButtons(TextCenterSpeedButton1->isChecked(), TextRightSpeedButton1->isChecked());
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::FontSpeedButton1Click() {
  const int s = FindSelected();
  if (s >= 0) FontToDialog(Scene.Figures[static_cast<std::size_t>(s)].Font);
  stFont font = FontFromDialog();
  if (!CurrentPrompter().ChooseFont(font)) return;
  // Without a figure the dialog's font is still the one new figures take.
  FontToDialog(font);
  if (s < 0) return;
  PushUndo();
  Scene.Figures[static_cast<std::size_t>(s)].Font = FontFromDialog();
  RedrawScene(1);
  UpdateCommandStates();
}

void TKorvanForm1::ShowStrelkiCheckBox1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  Scene.Figures[static_cast<std::size_t>(s)].ShowStrelki = ShowStrelkiCheckBox1->isChecked();
  RedrawScene(1);
}

void TKorvanForm1::PropertiesItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  ArrowLineSettings settings = ArrowLinesOf(Scene.Figures[static_cast<std::size_t>(s)]);
  if (!CurrentPrompter().EditArrowLines(settings)) return;
  PushUndo();
  ApplyArrowLines(Scene.Figures[static_cast<std::size_t>(s)], settings);
  RedrawScene(1);
  UpdateCommandStates();
}

}  // namespace korvan
