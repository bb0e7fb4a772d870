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
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "app/panels/MeasurePanel.h"
#include "dialogs/SchemeTextValidator.h"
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
  SchemeTextValidator::Guard(edit);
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

MeasurePanel::MeasurePanel(SchemeDocument& doc, Hooks hooks, QWidget* parent)
    : QWidget(parent), doc_(doc), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("MeasurePanel1"));
  auto* row = new QHBoxLayout(this);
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

  connect(NameFiguraEdit1, &QLineEdit::textEdited, this, [this] { nameTyped_ = true; });
  connect(WFigureEdit1, &QLineEdit::textChanged, this, &MeasurePanel::WFigureEdit1Change);
  connect(HFigureEdit1, &QLineEdit::textChanged, this, &MeasurePanel::HFigureEdit1Change);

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
      case QEvent::FocusOut: {
        // A name typed and left by Tab or a click is kept as Enter keeps it. Menus and other
        // windows only borrow the focus. Accepted once the focus has settled, so that a refusal's
        // message does not open in the middle of the focus change.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (edit == NameFiguraEdit1 && nameTyped_ && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
          QTimer::singleShot(0, this, [this] { CommitTypedName(); });
        return false;
      }
      case QEvent::FocusIn: {
        // Coming back from a menu or from another window is no new entry into the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        if (measure) WFigureEdit1Enter();
        return false;
      }
      default:
        return false;
    }
  });
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1}) edit->installEventFilter(hook);
  editHook_ = hook;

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
  connect(TextUndoItem1, &QAction::triggered, this, &MeasurePanel::TextUndoItem1Click);
  connect(TextCopyItem1, &QAction::triggered, this, &MeasurePanel::TextCopyItem1Click);
  connect(TextPasteItem1, &QAction::triggered, this, &MeasurePanel::TextPasteItem1Click);
  connect(TextCutItem1, &QAction::triggered, this, &MeasurePanel::TextCutItem1Click);
  connect(TextDeleteItem1, &QAction::triggered, this, &MeasurePanel::TextDeleteItem1Click);
  connect(TextSelectAllItem1, &QAction::triggered, this, &MeasurePanel::TextSelectAllItem1Click);
  connect(EditPopupMenu1, &QMenu::aboutToShow, this, &MeasurePanel::EditPopupMenu1Popup);
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1}) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& pos) { EditPopupMenu1->popup(edit->mapToGlobal(pos)); });
  }

  // Sending to the estimate program; offered only when the editor was started by it.
  AddFormulaInSmetaItem1 = new QAction(QStringLiteral("Добавить формулу в смету"), this);
  AddFormulaInSmetaItem1->setObjectName(QStringLiteral("AddFormulaInSmetaItem1"));
  connect(AddFormulaInSmetaItem1, &QAction::triggered, this, [this] { SendToSmeta(1); });
  AddValueInSmetatem1 = new QAction(QStringLiteral("Добавить значение в смету"), this);
  AddValueInSmetatem1->setObjectName(QStringLiteral("AddValueInSmetatem1"));
  connect(AddValueInSmetatem1, &QAction::triggered, this, [this] { SendToSmeta(2); });
  AddFormulaInSmetaSpeedButton1 = new QToolButton;
  AddFormulaInSmetaSpeedButton1->setObjectName(QStringLiteral("AddFormulaInSmetaSpeedButton1"));
  AddFormulaInSmetaSpeedButton1->setText(QStringLiteral("Формулу в смету"));
  AddFormulaInSmetaSpeedButton1->setToolTip(QStringLiteral("Добавить формулу в смету"));
  connect(AddFormulaInSmetaSpeedButton1, &QToolButton::clicked, this, [this] { SendToSmeta(1); });
  AddValueInSmetaSpeedButton1 = new QToolButton;
  AddValueInSmetaSpeedButton1->setObjectName(QStringLiteral("AddValueInSmetaSpeedButton1"));
  AddValueInSmetaSpeedButton1->setText(QStringLiteral("Значение в смету"));
  AddValueInSmetaSpeedButton1->setToolTip(QStringLiteral("Добавить значение в смету"));
  connect(AddValueInSmetaSpeedButton1, &QToolButton::clicked, this, [this] { SendToSmeta(2); });
  for (QAction* a : {AddFormulaInSmetaItem1, AddValueInSmetatem1}) a->setVisible(doc_.Link().Linked());
  for (QToolButton* b : {AddFormulaInSmetaSpeedButton1, AddValueInSmetaSpeedButton1}) {
    b->setVisible(doc_.Link().Linked());
    b->setEnabled(false);
    row->addWidget(b);
  }

  // While the length or height is typed, only its area and perimeter follow at once.
  connect(&doc_, &SchemeDocument::Changed, this, [this](SchemeChanges what) {
    if (editHook_ == nullptr || what & (SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection) ||
        !(what & SchemeChange::Measures))
      return;
    if (const int s = doc_.FindSelected(); s >= 0) ShowAreaAndPerimeter(doc_.Figures()[static_cast<std::size_t>(s)]);
  });
}

// The document may be gone already (it is a member of the window, whose widgets go after it); its
// connections to the panel went with it.
MeasurePanel::~MeasurePanel() {
  delete editHook_;
  editHook_ = nullptr;
}

void MeasurePanel::Detach() {
  delete editHook_;
  editHook_ = nullptr;
  disconnect(&doc_, nullptr, this, nullptr);
}

void MeasurePanel::SetFigureSelected(bool selected) {
  for (QWidget* w : std::initializer_list<QWidget*>{WFigureLabel1, WFigureEdit1, HFigureLabel1, HFigureEdit1,
                                                    NameFiguraLabel, NameFiguraEdit1, AreaLabel1, PerimetrLabel1})
    w->setEnabled(selected);
  if (!selected) ClearFigureMeasures();
}

void MeasurePanel::ShowAreaAndPerimeter(const stFigure& figure) {
  AreaFigurePanel1->setText(QStringLiteral(" ") + AreaText(figure, doc_.State()));
  PerimetrFigurePanel1->setText(QStringLiteral(" ") + PerimeterText(figure, doc_.State()));
}

void MeasurePanel::SetMeasure(bool width, const QString& text) {
  const int s = doc_.FindSelected();
  if (s < 0) {
    doc_.Notify(SchemeChange::Measures);
    return;
  }
  const double value = StrtodText(text);
  const stFigure& shown = doc_.Figures()[static_cast<std::size_t>(s)];
  const double old = width ? shown.Width : shown.Height;
  // The step of typing in the edit waits for the first measure that differs: entering the edit,
  // or typing "2." after "2", changes nothing and must not make closing ask.
  if (measureStepPending_ && !(value == old || (std::isnan(value) && std::isnan(old)))) {
    measureStepPending_ = false;
    doc_.TakeStep();
  }
  doc_.Change(SchemeChange::Measures, [&](stScena& scene, FormulaGrid&) {
    stFigure& f = scene.Figures[static_cast<std::size_t>(s)];
    (width ? f.Width : f.Height) = value;
  });
}

void MeasurePanel::WFigureEdit1Change() { SetMeasure(true, WFigureEdit1->text()); }

void MeasurePanel::HFigureEdit1Change() { SetMeasure(false, HFigureEdit1->text()); }

void MeasurePanel::WFigureEdit1Enter() { measureStepPending_ = true; }

void MeasurePanel::WFigureEdit1KeyUp() {
  // What is being typed in the edit stays as typed.
  typing_ = true;
  hooks_.typed();
  typing_ = false;
}

void MeasurePanel::NameFiguraEdit1KeyDown(int key) {
  if (key != 13) return;
  const int s = doc_.FindSelected();
  if (s < 0) return;
  nameTyped_ = false;
  RenameFigureTo(s, NameFiguraEdit1->text());
}

bool MeasurePanel::CommitTypedName() {
  if (!nameTyped_ || editHook_ == nullptr) return true;
  nameTyped_ = false;
  // The figure whose name the edit showed, also when the selection has moved on since.
  const std::vector<stFigure>& figures = doc_.Figures();
  int s = doc_.FindSelected();
  if (s < 0 || figures[static_cast<std::size_t>(s)].Guid != nameFigureGuid_) {
    s = -1;
    if (!nameFigureGuid_.isEmpty())
      for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i].Guid == nameFigureGuid_) s = static_cast<int>(i);
  }
  if (s < 0) return true;
  return RenameFigureTo(s, NameFiguraEdit1->text());
}

bool MeasurePanel::RenameFigureTo(int index, const QString& text) {
  const QString name = text.trimmed();
  // The figure's own name again is no change and no undo step.
  if (name == doc_.Figures()[static_cast<std::size_t>(index)].Name) {
    SetEditColor(NameFiguraEdit1, false);
    return true;
  }
  const bool renamed = doc_.Edit(SchemeChanges(SchemeChange::Figures) | SchemeChange::Rows,
                                 [&](stScena& scene, FormulaGrid& rows) {
                                   return RenameFigure(scene.Figures[static_cast<std::size_t>(index)], name, rows,
                                                       doc_.Naming());
                                 });
  SetEditColor(NameFiguraEdit1, !renamed);
  return renamed;
}

void MeasurePanel::ShowFigureMeasures(const stFigure& figure) {
  // Set from code, so the change handlers do not write the shown texts back into the figure.
  {
    const QSignalBlocker bw(WFigureEdit1), bh(HFigureEdit1), bn(NameFiguraEdit1);
    const QString width = ZString::FormatNumber(figure.Width);
    const QString height = ZString::FormatNumber(figure.Height);
    if (WFigureEdit1->text() != width) WFigureEdit1->setText(width);
    if (HFigureEdit1->text() != height) HFigureEdit1->setText(height);
    // A name being typed for this figure stays until it is accepted or left.
    if (nameTyped_ && figure.Guid == nameFigureGuid_) {
      ShowAreaAndPerimeter(figure);
      return;
    }
    nameTyped_ = false;
    nameFigureGuid_ = figure.Guid;
    if (NameFiguraEdit1->text() != figure.Name) NameFiguraEdit1->setText(figure.Name);
  }
  SetEditColor(NameFiguraEdit1, false);
  ShowAreaAndPerimeter(figure);
}

void MeasurePanel::ClearFigureMeasures() {
  nameTyped_ = false;
  nameFigureGuid_.clear();
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1}) {
    const QSignalBlocker block(edit);
    edit->clear();
  }
  AreaFigurePanel1->clear();
  PerimetrFigurePanel1->clear();
  SetEditColor(NameFiguraEdit1, false);
}

QLineEdit* MeasurePanel::ActiveMeasureEdit() const {
  QWidget* focused = QApplication::focusWidget();
  for (QLineEdit* edit : {WFigureEdit1, HFigureEdit1, NameFiguraEdit1})
    if (focused == edit) return edit;
  return nullptr;
}

void MeasurePanel::EditPopupMenu1Popup() {
  QLineEdit* edit = ActiveMeasureEdit();
  if (edit == nullptr) return;
  TextCutItem1->setEnabled(edit->hasSelectedText());
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  TextPasteItem1->setEnabled(clip != nullptr && clip->hasText());
  TextUndoItem1->setEnabled(edit->isUndoAvailable());
}

void MeasurePanel::TextUndoItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->undo();
}

void MeasurePanel::TextCopyItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->copy();
}

void MeasurePanel::TextPasteItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->paste();
}

void MeasurePanel::TextCutItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->cut();
}

void MeasurePanel::TextDeleteItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit(); edit != nullptr && edit->hasSelectedText()) edit->del();
}

void MeasurePanel::TextSelectAllItem1Click() {
  if (QLineEdit* edit = ActiveMeasureEdit()) edit->selectAll();
}


void MeasurePanel::SendToSmeta(int column) {
  // Without an estimate program there is nobody to send to.
  if (!doc_.Link().Linked()) return;
  if (!hooks_.acceptTyped()) return;
  const SendResult result = korvan::SendToSmeta(column, hooks_.currentRow(), doc_.Rows(), doc_.Naming(),
                                                doc_.HasChanges(), hooks_.save);
  switch (result) {
    case SendResult::Sent:
      hooks_.sent();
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
