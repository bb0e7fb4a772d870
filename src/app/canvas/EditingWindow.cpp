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
#include "app/canvas/FigureTools.h"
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

void TKorvanForm1::FigureStyleComboBox1Change() {
  const int s = FindSelected();
  SchemeDocument::Batch batch(doc_);
  // The fill follows the style without an undo step of its own.
  if (s >= 0)
    doc_.Change(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
      scene.Figures[static_cast<std::size_t>(s)].VidFill = tools_->Filled() ? 1 : 0;
    });
  UpdateToolGlyphs();
  PaintBoxFocusEdit1->setFocus();
  doc_.Notify(SchemeChange::Figures);
}

void TKorvanForm1::UpdateToolGlyphs() { tools_->UpdateGlyphs(); }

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
