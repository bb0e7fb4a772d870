// The measure panel of the figure row: the selected figure's length, height and name, with its
// area and perimeter; the context menu of the length and height edits; and the two commands that
// send a formula or a value to the estimate program.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

#include "app/KorvanForm.h"
#include "editing/PropertyRules.h"
#include "formula/ExchangeFile.h"
#include "formula/FigureMeasures.h"
#include "formula/NamingRules.h"
#include "support/Prompter.h"
#include "support/ZString.h"

namespace korvan {
namespace {

// Hands the events of the objects it watches to a handler of the window.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
      : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

 private:
  std::function<bool(QObject*, QEvent*)> handler_;
};

QLabel* NamedLabel(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QLineEdit* NamedEdit(const char* name, int width) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFixedWidth(width);
  edit->setEnabled(false);
  return edit;
}

// A sunken caption showing a value.
QLabel* ValuePanel(const char* name) {
  auto* panel = NamedLabel(name, QString());
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setFixedWidth(80);
  return panel;
}

QAction* MenuItem(QObject* owner, const char* name, const QString& caption, const QKeySequence& shortcut) {
  auto* item = new QAction(caption, owner);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(shortcut);
  // The edit's own keys do the work while it has the focus; the shortcut is shown in the menu only.
  item->setShortcutContext(Qt::WidgetShortcut);
  return item;
}

bool IsCtrlDelete(const QKeyEvent* key) {
  return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The window colour of an edit, or red for a refused name.
void SetEditColor(QLineEdit* edit, bool refused) {
  const QColor color = refused ? QColor(0xFF, 0x00, 0x00) : QApplication::palette(edit).color(QPalette::Base);
  if (edit->palette().color(QPalette::Base) == color) return;
  QPalette pal = edit->palette();
  pal.setColor(QPalette::Base, color);
  edit->setPalette(pal);
}

}  // namespace

QWidget* TKorvanForm1::BuildMeasurePanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("MeasurePanel1"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);

  NameFiguraLabel = NamedLabel("NameFiguraLabel", QStringLiteral("Имя фигуры"));
  NameFiguraEdit1 = NamedEdit("NameFiguraEdit1", 140);
  WFigureLabel1 = NamedLabel("WFigureLabel1", QStringLiteral("Длина"));
  WFigureEdit1 = NamedEdit("WFigureEdit1", 70);
  HFigureLabel1 = NamedLabel("HFigureLabel1", QStringLiteral("Высота"));
  HFigureEdit1 = NamedEdit("HFigureEdit1", 70);
  AreaLabel1 = NamedLabel("AreaLabel1", QStringLiteral("Площадь"));
  AreaFigurePanel1 = ValuePanel("AreaFigurePanel1");
  PerimetrLabel1 = NamedLabel("PerimetrLabel1", QStringLiteral("Периметр"));
  PerimetrFigurePanel1 = ValuePanel("PerimetrFigurePanel1");
  for (QLabel* label : {NameFiguraLabel, WFigureLabel1, HFigureLabel1, AreaLabel1, PerimetrLabel1})
    label->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{NameFiguraLabel, NameFiguraEdit1, WFigureLabel1, WFigureEdit1,
                                                    HFigureLabel1, HFigureEdit1, AreaLabel1, AreaFigurePanel1,
                                                    PerimetrLabel1, PerimetrFigurePanel1})
    row->addWidget(w);

  connect(WFigureEdit1, &QLineEdit::textChanged, this, &TKorvanForm1::WFigureEdit1Change);
  connect(HFigureEdit1, &QLineEdit::textChanged, this, &TKorvanForm1::HFigureEdit1Change);

  // Keys and focus of the three edits: a comma typed as a point, the recalculation after each key
  // of the length and height, the undo step when one is entered, and Enter in the name edit.
  auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) return false;
    const bool measure = edit == WFigureEdit1 || edit == HFigureEdit1;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // The edit menu's "Удалить" owns Ctrl+Del here, before the window's figure deletion.
        if (measure && IsCtrlDelete(static_cast<QKeyEvent*>(event))) {
          event->accept();
          return true;
        }
        return false;
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (measure && IsCtrlDelete(key)) {
          TextDeleteItem1Click();
          return true;
        }
        if (measure && key->text() == QStringLiteral(",")) {
          edit->insert(QStringLiteral("."));
          return true;
        }
        if (edit == NameFiguraEdit1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
          NameFiguraEdit1KeyDown(13);
          return true;
        }
        return false;
      }
      case QEvent::KeyRelease:
        if (measure) WFigureEdit1KeyUp();
        return false;
      case QEvent::FocusIn: {
        // Coming back from a menu or from another window is no new entry into the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        if (edit == WFigureEdit1) WFigureEdit1Enter();
        if (edit == HFigureEdit1) HFigureEdit1Enter();
        return false;
      }
      default:
        return false;
    }
  });
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1}) edit->installEventFilter(hook);
  MeasureEditHook = hook;

  EditPopupMenu1 = new QMenu(this);
  EditPopupMenu1->setObjectName(QStringLiteral("EditPopupMenu1"));
  TextUndoItem1 = MenuItem(EditPopupMenu1, "TextUndoItem1", QStringLiteral("Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  TextCopyItem1 = MenuItem(EditPopupMenu1, "TextCopyItem1", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
  TextPasteItem1 = MenuItem(EditPopupMenu1, "TextPasteItem1", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
  TextCutItem1 = MenuItem(EditPopupMenu1, "TextCutItem1", QStringLiteral("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
  TextDeleteItem1 = MenuItem(EditPopupMenu1, "TextDeleteItem1", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  TextSelectAllItem1 = MenuItem(EditPopupMenu1, "TextSelectAllItem1", QStringLiteral("Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A));
  EditPopupMenu1->addActions({TextUndoItem1, TextCopyItem1, TextPasteItem1, TextCutItem1, TextDeleteItem1,
                              TextSelectAllItem1});
  connect(TextUndoItem1, &QAction::triggered, this, &TKorvanForm1::TextUndoItem1Click);
  connect(TextCopyItem1, &QAction::triggered, this, &TKorvanForm1::TextCopyItem1Click);
  connect(TextPasteItem1, &QAction::triggered, this, &TKorvanForm1::TextPasteItem1Click);
  connect(TextCutItem1, &QAction::triggered, this, &TKorvanForm1::TextCutItem1Click);
  connect(TextDeleteItem1, &QAction::triggered, this, &TKorvanForm1::TextDeleteItem1Click);
  connect(TextSelectAllItem1, &QAction::triggered, this, &TKorvanForm1::TextSelectAllItem1Click);
  connect(EditPopupMenu1, &QMenu::aboutToShow, this, &TKorvanForm1::EditPopupMenu1Popup);
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1}) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& pos) { EditPopupMenu1->popup(edit->mapToGlobal(pos)); });
  }

  // Sending to the estimate program; offered only when the editor was started by it.
  AddFormulaInSmetaItem1 = new QAction(QStringLiteral("Добавить формулу в смету"), this);
  AddFormulaInSmetaItem1->setObjectName(QStringLiteral("AddFormulaInSmetaItem1"));
  connect(AddFormulaInSmetaItem1, &QAction::triggered, this, &TKorvanForm1::AddFormulaInSmetaItem1Click);
  AddValueInSmetatem1 = new QAction(QStringLiteral("Добавить значение в смету"), this);
  AddValueInSmetatem1->setObjectName(QStringLiteral("AddValueInSmetatem1"));
  connect(AddValueInSmetatem1, &QAction::triggered, this, &TKorvanForm1::AddValueInSmetatem1Click);
  AddFormulaInSmetaSpeedButton1 = new QToolButton;
  AddFormulaInSmetaSpeedButton1->setObjectName(QStringLiteral("AddFormulaInSmetaSpeedButton1"));
  AddFormulaInSmetaSpeedButton1->setText(QStringLiteral("Формулу в смету"));
  AddFormulaInSmetaSpeedButton1->setToolTip(QStringLiteral("Добавить формулу в смету"));
  connect(AddFormulaInSmetaSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::AddFormulaInSmetaItem1Click);
  AddValueInSmetaSpeedButton1 = new QToolButton;
  AddValueInSmetaSpeedButton1->setObjectName(QStringLiteral("AddValueInSmetaSpeedButton1"));
  AddValueInSmetaSpeedButton1->setText(QStringLiteral("Значение в смету"));
  AddValueInSmetaSpeedButton1->setToolTip(QStringLiteral("Добавить значение в смету"));
  connect(AddValueInSmetaSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::AddValueInSmetatem1Click);
  for (QAction* a : {AddFormulaInSmetaItem1, AddValueInSmetatem1}) a->setVisible(doc_.Link().Linked());
  for (QToolButton* b : {AddFormulaInSmetaSpeedButton1, AddValueInSmetaSpeedButton1}) {
    b->setVisible(doc_.Link().Linked());
    b->setEnabled(false);
    row->addWidget(b);
  }
  return panel;
}

void TKorvanForm1::ShowAreaAndPerimeter(const stFigure& figure) {
  AreaFigurePanel1->setText(QStringLiteral(" ") + AreaText(figure, doc_.State()));
  PerimetrFigurePanel1->setText(QStringLiteral(" ") + PerimeterText(figure, doc_.State()));
}

void TKorvanForm1::WFigureEdit1Change() {
  const int s = FindSelected();
  if (s < 0) {
    UpdateCommandStates();
    return;
  }
  // Part of the step taken when the edit was entered.
  const double width = StrtodText(WFigureEdit1->text());
  doc_.Change(SchemeChange::Measures,
              [&](stScena& scene, FormulaGrid&) { scene.Figures[static_cast<std::size_t>(s)].Width = width; });
}

void TKorvanForm1::HFigureEdit1Change() {
  const int s = FindSelected();
  if (s < 0) {
    UpdateCommandStates();
    return;
  }
  const double height = StrtodText(HFigureEdit1->text());
  doc_.Change(SchemeChange::Measures,
              [&](stScena& scene, FormulaGrid&) { scene.Figures[static_cast<std::size_t>(s)].Height = height; });
}

void TKorvanForm1::WFigureEdit1Enter() { doc_.TakeStep(); }

void TKorvanForm1::HFigureEdit1Enter() { WFigureEdit1Enter(); }

void TKorvanForm1::WFigureEdit1KeyUp() {
  // What is being typed in the edit stays as typed.
  typingMeasures_ = true;
  {
    SchemeDocument::Batch batch(doc_);
    RecalculateAll(true);
    doc_.Notify(SchemeChange::Figures);
  }
  typingMeasures_ = false;
}

void TKorvanForm1::NameFiguraEdit1KeyDown(int key) {
  if (key != 13) return;
  const int s = FindSelected();
  if (s < 0) return;
  const QString name = NameFiguraEdit1->text().trimmed();
  const bool renamed = doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Rows,
                                 [&](stScena& scene, FormulaGrid& rows) {
                                   return RenameFigure(scene.Figures[static_cast<std::size_t>(s)], name, rows,
                                                       doc_.Naming());
                                 });
  SetEditColor(NameFiguraEdit1, !renamed);
}

void TKorvanForm1::ShowFigureMeasures(const stFigure& figure) {
  // Set from code, so the change handlers do not write the shown texts back into the figure.
  {
    const QSignalBlocker bw(WFigureEdit1), bh(HFigureEdit1), bn(NameFiguraEdit1);
    const QString width = ZString::FormatNumber(figure.Width);
    const QString height = ZString::FormatNumber(figure.Height);
    if (WFigureEdit1->text() != width) WFigureEdit1->setText(width);
    if (HFigureEdit1->text() != height) HFigureEdit1->setText(height);
    if (NameFiguraEdit1->text() != figure.Name) NameFiguraEdit1->setText(figure.Name);
  }
  SetEditColor(NameFiguraEdit1, false);
  ShowAreaAndPerimeter(figure);
}

void TKorvanForm1::ClearFigureMeasures() {
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1}) {
    const QSignalBlocker block(edit);
    edit->clear();
  }
  AreaFigurePanel1->clear();
  PerimetrFigurePanel1->clear();
  SetEditColor(NameFiguraEdit1, false);
}

QLineEdit* TKorvanForm1::ActiveMeasureEdit() const {
  QWidget* focused = QApplication::focusWidget();
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1})
    if (focused == edit) return edit;
  return nullptr;
}

void TKorvanForm1::EditPopupMenu1Popup() {
  QLineEdit* edit = ActiveMeasureEdit();
  if (edit == nullptr) return;
  TextCutItem1->setEnabled(edit->hasSelectedText());
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  TextPasteItem1->setEnabled(clip != nullptr && clip->hasText());
  TextUndoItem1->setEnabled(edit->isUndoAvailable());
}

void TKorvanForm1::TextUndoItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->undo();
}

void TKorvanForm1::TextCopyItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->copy();
}

void TKorvanForm1::TextPasteItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->paste();
}

void TKorvanForm1::TextCutItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->cut();
}

void TKorvanForm1::TextDeleteItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit(); edit != nullptr && edit->hasSelectedText()) edit->del();
}

void TKorvanForm1::TextSelectAllItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->selectAll();
}

void TKorvanForm1::AddFormulaInSmetaItem1Click() { SendToSmeta(1); }

void TKorvanForm1::AddValueInSmetatem1Click() { SendToSmeta(2); }

void TKorvanForm1::SendToSmeta(int column) {
  // Without an estimate program there is nobody to send to.
  if (!doc_.Link().Linked()) return;
  const SendResult result = korvan::SendToSmeta(column, FormulaStringGrid1->currentRow(), doc_.Rows(), doc_.Naming(),
                                                doc_.HasChanges(), [this] { return SaveCurrentScheme(); });
  switch (result) {
    case SendResult::Sent:
      close();
      return;
    case SendResult::WriteFailed:
      // The estimate program would find no answer: the window stays open so the user can retry.
      CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не удалось записать файл обмена: ") + doc_.Link().SmetaFileArg);
      return;
    case SendResult::Refused:
    case SendResult::NotSaved:
    case SendResult::SaveFailed:
      return;
  }
}

}  // namespace korvan
