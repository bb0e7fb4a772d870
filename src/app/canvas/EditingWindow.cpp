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
#include <QScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "app/KorvanForm.h"
#include "app/CanvasWidgets.h"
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
  // The keys act from every control of the window, whether or not a menu shows the command ("Выделить
  // все", binding and unbinding have no visible main-menu item).
  addActions({Act("UndoAction1"), Act("RedoAction1"), Act("CopyFigureAction1"), Act("PasteFigureAction1"), Act("CutFigureAction1"), Act("DeleteFigureAction1"),
              Act("SelectAllItem2"), Act("PrivAction1"), Act("CancelPrivAction1"), Act("SetTopPositionItem1")});

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addActions({Act("CopyFigureAction1"), Act("PasteFigureAction1"), Act("CutFigureAction1"), Act("DeleteFigureAction1")});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({Act("PrivAction1"), Act("CancelPrivAction1")});
  PopupMenu1->addSeparator();
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TKorvanForm1::UpdateCommandStates);

  // Qt already gives focus to an edit when it is clicked, so only the window's own key handling is
  // hooked here: Esc closes the window from any of its controls.
  qApp->installEventFilter(this);
}

void TKorvanForm1::BuildEditingMenu() {
  EditMenu1 = menuBar()->addMenu(QStringLiteral("Правка"));
  EditMenu1->setObjectName(QStringLiteral("EditMenu1"));
  EditMenu1->addActions({Act("UndoAction1"), Act("RedoAction1")});
  EditMenu1->addSeparator();
  EditMenu1->addActions({Act("CopyFigureAction1"), Act("PasteFigureAction1"), Act("CutFigureAction1"), Act("DeleteFigureAction1")});
  EditMenu1->addSeparator();
  EditMenu1->addAction(Act("SetTopPositionItem1"));
}

QWidget* TKorvanForm1::BuildEditingRibbonPage() {
  EditRibbonPage1 = new QWidget;
  EditRibbonPage1->setObjectName(QStringLiteral("EditRibbonPage1"));
  auto* row = new QHBoxLayout(EditRibbonPage1);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(Group(QStringLiteral("Откат"),
                       {RibbonButton(Act("UndoAction1"), "UndoSpeedButton1"),
                        RibbonButton(Act("RedoAction1"), "RedoSpeedButton1")}));
  row->addWidget(Group(QStringLiteral("Фигура"),
                       {RibbonButton(Act("CopyFigureAction1"), "CopyFigureSpeedButton1"),
                        RibbonButton(Act("PasteFigureAction1"), "PasteFigureSpeedButton1"),
                        RibbonButton(Act("CutFigureAction1"), "CutFigureSpeedButton1"),
                        RibbonButton(Act("DeleteFigureAction1"), "DeleteFigureSpeedButton1"),
                        RibbonButton(Act("SetTopPositionItem1"), "SetTopPositionSpeedButton1")}));
  row->addStretch(1);
  return EditRibbonPage1;
}

void TKorvanForm1::FigureStyleComboBox1Change() {
  const int s = FindSelected();
  SchemeDocument::Batch batch(doc_);
  // The selected figure's fill follows the style, one undo step when it changes.
  if (s >= 0)
    doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
      std::uint8_t& fill = scene.Figures[static_cast<std::size_t>(s)].VidFill;
      const std::uint8_t wanted = tools_->Filled() ? 1 : 0;
      return std::exchange(fill, wanted) != wanted;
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
  if (ScrollBox1 && (watched == static_cast<QObject*>(PaintBox1) || watched == ScrollBox1->viewport()) &&
      CanvasViewportEvent(event))
    return true;
  // The window sees every key of its controls first, typing on the canvas included. Esc closes it
  // when released, but only after its press reached this window: the release of an Esc that
  // closed a menu or a dialog does not.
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
  if (event->type() == QEvent::KeyPress && watched == PaintBoxFocusEdit1 &&
      CanvasKeyPress(static_cast<QKeyEvent*>(event)))
    return true;
  if (event->type() == QEvent::FocusOut && watched == PaintBoxFocusEdit1) CanvasKeyboardLeft();
  return QMainWindow::eventFilter(watched, event);
}

void TKorvanForm1::FormKeyUp(int key) {
  // Closing asks "Сохранить схему?", whose event loop may delete the control the key is still
  // being delivered to (the formula grid's editor closes when the focus leaves it): close once
  // the key has been delivered.
  if (key == Qt::Key_Escape) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace korvan
