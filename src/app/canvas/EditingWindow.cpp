// The canvas editing part of the main window: its commands with their captions and keys, the
// "Правка" menu and ribbon page, the canvas' context menu, the figure tools, and the keys the
// window takes before any control.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/KorvanForm.h"
#include "app/ToolCursors.h"
#include "support/NamedObjects.h"

namespace korvan {
namespace {

// The button shows the action's icon text, its caption on the ribbon.
QToolButton* RibbonButton(QAction* action, const char* name) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(name));
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  return b;
}

QGroupBox* Group(const QString& caption, std::initializer_list<QToolButton*> buttons) {
  auto* box = new QGroupBox(caption);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  for (QToolButton* b : buttons) row->addWidget(b);
  return box;
}

// The glyph of a tool cursor (its lower right square) as the button's picture.
QIcon ToolIcon(int cursor) { return QIcon(ToolCursor(cursor).pixmap().copy(12, 12, 19, 19)); }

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

QIcon FillStyleIcon(bool filled) {
  QPixmap pm(28, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(filled ? QBrush(Qt::darkGray) : Qt::NoBrush);
  p.drawRect(2, 2, 23, 9);
  return QIcon(pm);
}

// The canvas' keyboard edit must not claim the window's editing keys (Ctrl+Z, Ctrl+C, ...) for
// itself: they act on figures while the canvas has the keyboard.
class CanvasFocusEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      e->ignore();
      return true;
    }
    return QLineEdit::event(e);
  }
};

}  // namespace

void TKorvanForm1::BuildEditingActions() {
  UndoAction1 = NamedAction(this, "UndoAction1", QStringLiteral("Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  RedoAction1 =
      NamedAction(this, "RedoAction1", QStringLiteral("Вернуть"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  CopyFigureAction1 =
      NamedAction(this, "CopyFigureAction1", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
  PasteFigureAction1 =
      NamedAction(this, "PasteFigureAction1", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
  CutFigureAction1 =
      NamedAction(this, "CutFigureAction1", QStringLiteral("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
  DeleteFigureAction1 =
      NamedAction(this, "DeleteFigureAction1", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  SelectAllItem2 =
      NamedAction(this, "SelectAllItem2", QStringLiteral("Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A));
  PrivAction1 = NamedAction(this, "PrivAction1", QStringLiteral("Привязать"), QKeySequence(Qt::Key_F2));
  CancelPrivAction1 =
      NamedAction(this, "CancelPrivAction1", QStringLiteral("Отвязать"), QKeySequence(Qt::CTRL | Qt::Key_F2));
  SetTopPositionItem1 = NamedAction(this, "SetTopPositionItem1", QStringLiteral("Поместить поверх всех"));
  SetTopPositionItem1->setIconText(QStringLiteral("Поверх всех"));

  connect(UndoAction1, &QAction::triggered, this, &TKorvanForm1::UndoSpeedButton1Click);
  connect(RedoAction1, &QAction::triggered, this, &TKorvanForm1::RedoSpeedButton1Click);
  connect(CopyFigureAction1, &QAction::triggered, this, &TKorvanForm1::CopyFigureItem1Click);
  connect(PasteFigureAction1, &QAction::triggered, this, &TKorvanForm1::PasteFigureItem1Click);
  connect(CutFigureAction1, &QAction::triggered, this, &TKorvanForm1::CutFigureItem1Click);
  connect(DeleteFigureAction1, &QAction::triggered, this, &TKorvanForm1::DeleteFigureItem1Click);
  connect(SelectAllItem2, &QAction::triggered, this, &TKorvanForm1::SelectAllItem1Click);
  connect(PrivAction1, &QAction::triggered, this, &TKorvanForm1::PrivItem1Click);
  connect(CancelPrivAction1, &QAction::triggered, this, &TKorvanForm1::CancelPrivItem1Click);
  connect(SetTopPositionItem1, &QAction::triggered, this, &TKorvanForm1::SetTopPositionSpeedButton1Click);

  // The keys act from every control of the window, whether or not a menu shows the command ("Выделить
  // все", binding and unbinding have no visible main-menu item).
  addActions({UndoAction1, RedoAction1, CopyFigureAction1, PasteFigureAction1, CutFigureAction1, DeleteFigureAction1,
              SelectAllItem2, PrivAction1, CancelPrivAction1, SetTopPositionItem1});

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addActions({CopyFigureAction1, PasteFigureAction1, CutFigureAction1, DeleteFigureAction1});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({PrivAction1, CancelPrivAction1});
  PopupMenu1->addSeparator();
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TKorvanForm1::UpdateCommandStates);

  // Qt already gives focus to an edit when it is clicked, so only the window's own key handling is
  // hooked here: Esc closes the window from any of its controls.
  qApp->installEventFilter(this);
}

void TKorvanForm1::BuildEditingMenu() {
  EditMenu1 = menuBar()->addMenu(QStringLiteral("Правка"));
  EditMenu1->setObjectName(QStringLiteral("EditMenu1"));
  EditMenu1->addActions({UndoAction1, RedoAction1});
  EditMenu1->addSeparator();
  EditMenu1->addActions({CopyFigureAction1, PasteFigureAction1, CutFigureAction1, DeleteFigureAction1});
  EditMenu1->addSeparator();
  EditMenu1->addAction(SetTopPositionItem1);
}

QWidget* TKorvanForm1::BuildEditingRibbonPage() {
  EditRibbonPage1 = new QWidget;
  EditRibbonPage1->setObjectName(QStringLiteral("EditRibbonPage1"));
  auto* row = new QHBoxLayout(EditRibbonPage1);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(Group(QStringLiteral("Откат"),
                       {RibbonButton(UndoAction1, "UndoSpeedButton1"),
                        RibbonButton(RedoAction1, "RedoSpeedButton1")}));
  row->addWidget(Group(QStringLiteral("Фигура"),
                       {RibbonButton(CopyFigureAction1, "CopyFigureSpeedButton1"),
                        RibbonButton(PasteFigureAction1, "PasteFigureSpeedButton1"),
                        RibbonButton(CutFigureAction1, "CutFigureSpeedButton1"),
                        RibbonButton(DeleteFigureAction1, "DeleteFigureSpeedButton1"),
                        RibbonButton(SetTopPositionItem1, "SetTopPositionSpeedButton1")}));
  row->addStretch(1);
  return EditRibbonPage1;
}

QWidget* TKorvanForm1::BuildFigureToolsGroup() {
  auto* box = new QGroupBox(QStringLiteral("Фигура"));
  box->setObjectName(QStringLiteral("FigureGroupBox1"));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  ToolGroup1 = new QButtonGroup(this);
  ToolGroup1->setExclusive(true);

  struct ToolSpec {
    QToolButton** button;
    const char* name;
    QString hint;
    QIcon icon;
  };
  const ToolSpec tools[] = {
      {&NoneSpeedButton1, "NoneSpeedButton1", QString(), ArrowIcon()},
      {&LineSpeedButton1, "LineSpeedButton1", QString(), ToolIcon(1)},
      {&RectSpeedButton1, "RectSpeedButton1", QString(), ToolIcon(2)},
      {&RoundRectSpeedButton1, "RoundRectSpeedButton1", QString(), ToolIcon(4)},
      {&EllipseSpeedButton1, "EllipseSpeedButton1", QString(), ToolIcon(6)},
      {&TriangleSpeedButton1, "TriangleSpeedButton1", QString(), ToolIcon(8)},
      {&SquareTriangleSpeedButton1, "SquareTriangleSpeedButton1", QString(), ToolIcon(10)},
      {&StrelkaSpeedButton1, "StrelkaSpeedButton1", QString(), ToolIcon(12)},
      {&DoubleStrelkaSpeedButton1, "DoubleStrelkaSpeedButton1", QString(), ToolIcon(13)},
      {&RombSpeedButton1, "RombSpeedButton1", QString(), ToolIcon(14)},
      {&TextSpeedButton1, "TextSpeedButton1", QStringLiteral("Текст"), ToolIcon(16)},
      {&PictureSpeedButton1, "PictureSpeedButton1", QStringLiteral("Картинка"), ToolIcon(17)},
      {&PhotoSpeedButton1, "PhotoSpeedButton1", QStringLiteral("Снимок с Web-камеры"), ToolIcon(18)},
      {&TableSpeedButton1, "TableSpeedButton1", QStringLiteral("Таблица"), ToolIcon(19)},
      {&PolygonSpeedButton1, "PolygonSpeedButton1", QStringLiteral("Кривая"), ToolIcon(20)},
      {&PipetkaSpeedButton1, "PipetkaSpeedButton1", QStringLiteral("Выбор цветов"), ToolIcon(22)},
  };
  int cell = 0;
  for (const ToolSpec& t : tools) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(t.name));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(t.icon);
    b->setIconSize(QSize(19, 19));
    b->setFixedSize(26, 26);
    if (!t.hint.isEmpty()) b->setToolTip(t.hint);
    ToolGroup1->addButton(b);
    *t.button = b;
    grid->addWidget(b, cell / 4, cell % 4);
    ++cell;
    if (b == NoneSpeedButton1)
      connect(b, &QToolButton::clicked, this, &TKorvanForm1::NoneSpeedButton1Click);
    else
      connect(b, &QToolButton::clicked, this, &TKorvanForm1::LineSpeedButton1Click);
  }
  NoneSpeedButton1->setChecked(true);
  creationTools_ = {
      {LineSpeedButton1, FigureKind::Line, 1, 0},
      {RectSpeedButton1, FigureKind::Rectangle, 2, 3},
      {RoundRectSpeedButton1, FigureKind::RoundRect, 4, 5},
      {EllipseSpeedButton1, FigureKind::Ellipse, 6, 7},
      {TriangleSpeedButton1, FigureKind::Triangle, 8, 9},
      {SquareTriangleSpeedButton1, FigureKind::SquareTriangle, 10, 11},
      {RombSpeedButton1, FigureKind::Romb, 14, 15},
      {StrelkaSpeedButton1, FigureKind::Strelka, 12, 0},
      {DoubleStrelkaSpeedButton1, FigureKind::DoubleStrelka, 13, 0},
      {TextSpeedButton1, FigureKind::Text, 16, 0},
      {PictureSpeedButton1, FigureKind::Picture, 17, 0},
      {PhotoSpeedButton1, FigureKind::Photo, 18, 0},
      {TableSpeedButton1, FigureKind::Table, 19, 0},
      {PolygonSpeedButton1, FigureKind::Curve, 20, 21},
  };

  FigureStyleComboBox1 = new QComboBox;
  FigureStyleComboBox1->setObjectName(QStringLiteral("FigureStyleComboBox1"));
  FigureStyleComboBox1->addItem(FillStyleIcon(false), QString());
  FigureStyleComboBox1->addItem(FillStyleIcon(true), QString());
  FigureStyleComboBox1->setIconSize(QSize(28, 14));
  FigureStyleComboBox1->setCurrentIndex(0);
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(new QLabel(QStringLiteral("Стиль")));
  styleRow->addWidget(FigureStyleComboBox1, 1);
  grid->addLayout(styleRow, cell / 4 + 1, 0, 1, 4);
  return box;
}

void TKorvanForm1::FigureStyleComboBox1Change() {
  const int s = FindSelected();
  SchemeDocument::Batch batch(doc_);
  // The fill follows the style without an undo step of its own.
  if (s >= 0)
    doc_.Change(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
      scene.Figures[static_cast<std::size_t>(s)].VidFill = FigureStyleComboBox1->currentIndex() == 1 ? 1 : 0;
    });
  UpdateToolGlyphs();
  PaintBoxFocusEdit1->setFocus();
  doc_.Notify(SchemeChange::Figures);
}

void TKorvanForm1::UpdateToolGlyphs() {
  // The shape tools show an outline or a filled picture; tools without a filled form keep theirs.
  const bool filled = FigureStyleComboBox1->currentIndex() == 1;
  for (const CreationToolEntry& t : creationTools_)
    t.button->setIcon(ToolIcon(filled && t.filledCursor != 0 ? t.filledCursor : t.cursor));
}

QWidget* TKorvanForm1::BuildCanvasFocusEdit() {
  PaintBoxFocusEdit1 = new CanvasFocusEdit;
  PaintBoxFocusEdit1->setObjectName(QStringLiteral("PaintBoxFocusEdit1"));
  PaintBoxFocusEdit1->setFixedSize(0, 1);
  PaintBoxFocusEdit1->setFrame(false);
  return PaintBoxFocusEdit1;
}

void TKorvanForm1::CanvasContextMenu(const QPoint& globalPos) {
  if (canvasMenuEnabled_) PopupMenu1->popup(globalPos);
}

bool TKorvanForm1::eventFilter(QObject* watched, QEvent* event) {
  // The window sees every key of its controls first. Esc closes it when released, but only after
  // its press reached this window: the release of an Esc that closed a menu or a dialog does not.
  if (event->type() == QEvent::KeyPress && watched == PaintBoxFocusEdit1 &&
      CanvasKeyPress(static_cast<QKeyEvent*>(event)))
    return true;
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && widget && widget->window() == this) {
      if (event->type() == QEvent::KeyPress) {
        escapePressed_ = true;
      } else if (escapePressed_) {
        escapePressed_ = false;
        FormKeyUp(Qt::Key_Escape);
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TKorvanForm1::FormKeyUp(int key) {
  // Closing asks "Сохранить схему?", whose event loop may delete the control the key is still
  // being delivered to (the formula grid's editor closes when the focus leaves it): close once
  // the key has been delivered.
  if (key == Qt::Key_Escape) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace korvan
