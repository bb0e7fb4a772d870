// The main window: construction of its regions and its life from start to close.

#include "app/KorvanForm.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/CanvasWidgets.h"
#include "app/formula/FormulaGrid.h"
#include "app/formula/FormulaTablePanel.h"
#include "app/library/SchemeListPanel.h"
#include "app/QtPrompter.h"
#include "app/ToolCursors.h"
#include "app/canvas/FigureTools.h"
#include "app/panels/MeasurePanel.h"
#include "app/panels/PropertyPanel.h"
#include "formula/ExchangeFile.h"
#include "library/HelpTopics.h"
#include "library/RecoveryCopy.h"
#include "library/SchemeLibrary.h"
#include "render/ViewZoom.h"
#include "model/SchemeFile.h"
#include "support/Prompter.h"
#include "support/ZDirFile.h"

namespace korvan {
namespace {

// A captioned group of the ribbon holding tool buttons side by side, in rows of at most columns
// (0: one row), so that a long group stays narrow enough for a laptop's screen.
QGroupBox* RibbonGroup(const QString& caption, std::initializer_list<QAction*> actions, int columns = 0) {
  auto* box = new QGroupBox(caption);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(2);
  int i = 0;
  for (QAction* a : actions) {
    auto* b = new QToolButton;
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(b, columns > 0 ? i / columns : 0, columns > 0 ? i % columns : i);
    ++i;
  }
  return box;
}

QWidget* RibbonPage(std::initializer_list<QGroupBox*> groups) {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  for (QGroupBox* g : groups) row->addWidget(g);
  row->addStretch(1);
  return page;
}

// A ribbon page scrolls sideways when the window is narrower than its groups, so the widest
// page does not set the window's minimum width.
QWidget* Scrollable(QWidget* page) {
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidget(page);
  area->setFixedHeight(page->sizeHint().height() + area->horizontalScrollBar()->sizeHint().height());
  return area;
}

}  // namespace

TKorvanForm1::TKorvanForm1(const Environment& env, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("KorvanForm1"));
  // Message boxes over this window, unless a prompter is in force already (a test's).
  if (!InstalledPrompter()) {
    prompter_ = std::make_unique<QtPrompter>(this);
    InstallPrompter(prompter_.get());
  }

  // Title and the editor's folders, created as needed.
  setWindowTitle(doc_.State().Title);
  QApplication::setApplicationDisplayName(QString());
  Args = ParseCommandLine(env.arguments);
  userDataDir_ = env.userDataDir;
  Folders = ResolveEditorFolders(env.executableDir, env.userDataDir, Args);
  SetHelpFile(Folders.HelpFile, doc_.State().Title);
  doc_.State().SettingsFile = Folders.SettingsFile;
  doc_.State().ShemaFolder = Folders.ShemaFolder;
  // The estimate program's exchange file is read once and removed, so that a stale one is never
  // taken for its answer.
  doc_.Link().SmetaFileArg = Args.SmetaFileArg;
  if (doc_.Link().Linked() && QFileInfo::exists(doc_.Link().SmetaFileArg)) {
    // Something that is no readable file (a pipe, a folder) is told and left where it is.
    if (QString reason; ReadExchangeFile(doc_.Link().SmetaFileArg, doc_.Link(), &reason))
      QFile::remove(doc_.Link().SmetaFileArg);
    else
      exchangeProblem_ = QStringLiteral("Файл обмена не прочитан: ") + doc_.Link().SmetaFileArg + QLatin1Char('\n') + reason;
  }

  // The tool cursors first: the tool buttons show pieces of them.
  RegisterToolCursors();
  BuildActions();
  BuildMenus();
  BuildRibbon();
  auto* central = new QWidget;
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(BuildToolsPanel());
  auto* split = new QSplitter(Qt::Vertical);
  split->setObjectName(QStringLiteral("CanvasSplitter1"));
  split->setChildrenCollapsible(false);
  splitter_ = split;
  split->addWidget(BuildCanvas());
  split->addWidget(BuildBottomPanel());
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  // The grid panel as low as its rows allow (five formula rows), the canvas the rest.
  split->setSizes({10000, split->widget(1)->minimumSizeHint().height()});
  auto* right = new QWidget;
  auto* rows = new QVBoxLayout(right);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(bsRibbon1);
  rows->addWidget(split, 1);
  columns->addWidget(right, 1);
  setCentralWidget(central);
  BuildStatusBar();

  // The scene bitmap at its largest size; resized when a scheme is opened.
  SceneBitmap = QImage(doc_.State().MaxImageWidth, doc_.State().MaxImageHeight, QImage::Format_RGB32);
  if (SceneBitmap.isNull()) {
    CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не хватает оперативной памяти!"));
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  }
  // Wide enough to show the widest ribbon page whole where the screen allows.
  int ribbonWidth = 0;
  for (int i = 0; i < bsRibbon1->count(); ++i)
    if (auto* area = qobject_cast<QScrollArea*>(bsRibbon1->widget(i)))
      ribbonWidth = std::max(ribbonWidth, area->widget()->sizeHint().width());
  // Never larger than the screen's free area, less what the window manager's frame takes.
  int width = 1280, height = 860;
  if (const QScreen* s = screen()) {
    const QRect free = s->availableGeometry();
    width = std::min(std::max(width, Panel1->width() + ribbonWidth), free.width() - kWindowSideFrameAllowance);
    height = std::min(height, free.height() - kWindowFrameAllowance);
  }
  resize(width, height);
  NameKeysInHints();
  RestoreWindowState();
  connect(&doc_, &SchemeDocument::Changed, this, &TKorvanForm1::DocumentChanged);
  // A change waits at most recoveryDelayMs for its copy: the timer starts with the first change
  // after a copy and is not restarted by the next ones, so steady editing still gets copies.
  recoveryFolder_ = env.userDataDir;
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setSingleShot(true);
  recoveryTimer_->setInterval(env.recoveryDelayMs);
  connect(recoveryTimer_, &QTimer::timeout, this, &TKorvanForm1::WriteRecoveryCopy);
  connect(&doc_, &SchemeDocument::Changed, this, [this] {
    if (!recoveryFolder_.isEmpty() && doc_.HasChanges() && !recoveryTimer_->isActive()) recoveryTimer_->start();
  });
}

TKorvanForm1::~TKorvanForm1() {
  FormDestroy();
  // The widgets are torn down after this body, and their focus changes must not reach handlers
  // of a window whose own fields are already gone.
  qApp->removeEventFilter(this);
  QObject::disconnect(qApp, nullptr, this, nullptr);
  if (measures_) measures_->Detach();
  if (formula_) formula_->Detach();
  if (prompter_ && InstalledPrompter() == prompter_.get()) InstallPrompter(nullptr);
}

void TKorvanForm1::BuildActions() {
  BuildActionTable();
  Act("GridItem1")->setChecked(doc_.State().GridEnabled);
  Act("LupaItem1")->setChecked(doc_.State().LupaEnabled);
  // "+" is a shifted key on most keyboards: Ctrl with the key "=" under it zooms in as well.
  Act("ZoomInItem1")->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  // Redo answers Ctrl+Y as well, as in most editors.
  Act("RedoAction1")->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  BuildEditingActions();
  BuildTableMenu(PopupMenu1);
  BuildPictureMenu(PopupMenu1);
}

void TKorvanForm1::BuildMenus() {
  QMenu* scheme = menuBar()->addMenu(QStringLiteral("Схема"));
  scheme->setObjectName(QStringLiteral("ShemaMenu1"));
  scheme->addActions({Act("MakeShemaItem1"), Act("SaveShemaItem1"), Act("DeleteShemaItem1")});
  scheme->addSeparator();
  scheme->addActions({Act("OpenShemaItem1"), Act("SaveAsItem1"), Act("AddShemaInLisItem1")});
  scheme->addSeparator();
  scheme->addAction(Act("SaveAsBitmapItem1"));
  scheme->addAction(Act("CopyToClipboardItem1"));
  scheme->addActions({Act("ExportPdfItem1"), Act("ExportSvgItem1")});
  scheme->addSeparator();
  scheme->addAction(Act("PrintItem1"));
  scheme->addSeparator();
  scheme->addAction(Act("SettingsItems1"));
  scheme->addSeparator();
  scheme->addAction(Act("ExitItem1"));

  BuildEditingMenu();
  EditMenu1->insertAction(Act("SetTopPositionItem1"), Act("ClearAllItem1"));
  EditMenu1->insertSeparator(Act("SetTopPositionItem1"));

  QMenu* tools = menuBar()->addMenu(QStringLiteral("Инструменты"));
  tools->setObjectName(QStringLiteral("ToolsMenu1"));
  tools->addAction(Act("LupaItem1"));
  tools->addAction(Act("GridItem1"));
  tools->addSeparator();
  tools->addActions({Act("ZoomInItem1"), Act("ZoomOutItem1"), Act("ZoomResetItem1"), Act("ZoomFitItem1")});

  QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
  help->setObjectName(QStringLiteral("HelpMenu1"));
  help->addActions({Act("HelpItem1"), Act("ReadmeItem1"), Act("AboutItem1")});
}

void TKorvanForm1::BuildRibbon() {
  bsRibbon1 = new QTabWidget;
  bsRibbon1->setObjectName(QStringLiteral("bsRibbon1"));
  bsRibbon1->setDocumentMode(true);
  bsRibbon1->addTab(
      Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Текущая схема"), {Act("MakeShemaItem1"), Act("SaveShemaItem1"), Act("DeleteShemaItem1"),
                                                                              Act("ExitItem1")}, 2),
                  RibbonGroup(QStringLiteral("Параметры"), {Act("SettingsItems1")}),
                  RibbonGroup(QStringLiteral("Импорт/экспорт"), {Act("OpenShemaItem1"), Act("SaveAsItem1"), Act("AddShemaInLisItem1"),
                                                                 Act("PrintItem1"), Act("SaveAsBitmapItem1"),
                                                                 Act("CopyToClipboardItem1"), Act("ExportPdfItem1"),
                                                                 Act("ExportSvgItem1")}, 3),
                  BuildSchemeListGroup()})),
      QStringLiteral("Схема"));
  QWidget* editPage = BuildEditingRibbonPage();
  static_cast<QBoxLayout*>(editPage->layout())->insertWidget(2, RibbonGroup(QStringLiteral("Схема"), {Act("ClearAllItem1")}));
  bsRibbon1->addTab(Scrollable(editPage), QStringLiteral("Правка"));
  bsRibbon1->addTab(Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Сервис"), {Act("LupaItem1"), Act("GridItem1")}),
                                           RibbonGroup(QStringLiteral("Вид"), {Act("ZoomInItem1"), Act("ZoomOutItem1"),
                                                                              Act("ZoomResetItem1"), Act("ZoomFitItem1")})})),
                    QStringLiteral("Инструменты"));
  bsRibbon1->addTab(Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Документация"), {Act("HelpItem1")}),
                                           RibbonGroup(QStringLiteral("Информация"), {Act("AboutItem1"), Act("ReadmeItem1")})})),
                    QStringLiteral("Справка"));
  bsRibbon1->setCurrentIndex(0);
  NameLibraryRibbonButtons();
}

QWidget* TKorvanForm1::BuildToolsPanel() {
  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedWidth(119);
  // The narrow column takes a point less than the window so that its captions fit whole.
  QFont small = Panel1->font();
  if (small.pointSizeF() > 8) small.setPointSizeF(small.pointSizeF() - 1);
  Panel1->setFont(small);
  auto* column = new QVBoxLayout(Panel1);
  column->setContentsMargins(2, 2, 2, 2);

  ToolsPanel1 = new QWidget;
  ToolsPanel1->setObjectName(QStringLiteral("ToolsPanel1"));
  auto* tools = new QVBoxLayout(ToolsPanel1);
  tools->setContentsMargins(0, 0, 0, 0);
  auto* lupaFrame = new QFrame;
  lupaFrame->setFrameShape(QFrame::StyledPanel);
  LupaPanel1 = lupaFrame;
  LupaPanel1->setObjectName(QStringLiteral("LupaPanel1"));
  LupaPanel1->setFixedSize(116, 103);
  auto* lupa = new QVBoxLayout(LupaPanel1);
  lupa->setContentsMargins(1, 1, 1, 1);
  LupaPaintBox1 = new MagnifierWidget(this);
  lupa->addWidget(LupaPaintBox1);
  LupaPanel1->setVisible(doc_.State().LupaEnabled);
  FigureTools::Hooks toolHooks;
  toolHooks.clicked = [this](const Tool& tool) {
    if (tool.role == Tool::Role::Select)
      NoneSpeedButton1Click();
    else
      LineSpeedButton1Click();
  };
  toolHooks.fillChanged = [this] { FigureStyleComboBox1Change(); };
  tools_ = new FigureTools(std::move(toolHooks));
  PropertyPanel::Hooks hooks;
  hooks.filled = [this] { return tools_->Filled(); };
  properties_ = new PropertyPanel(doc_, tools_, std::move(hooks));
  tools->addWidget(properties_);
  // "Свойства..." stands above the table submenu when that is already on the menu.
  QAction* before = TableItem1 != nullptr && PopupMenu1->actions().contains(TableItem1) ? TableItem1 : nullptr;
  PopupMenu1->insertAction(before, properties_->PropertiesItem1);

  // Runs for the whole life of in-place editing; its ticks repaint and blink the caret.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TKorvanForm1::Timer1Timer);
  tools->addStretch(1);
  tools->addWidget(LupaPanel1);
  column->addWidget(ToolsPanel1, 1);

  HideToolsPanelSpeedButton1 = new QToolButton;
  HideToolsPanelSpeedButton1->setObjectName(QStringLiteral("HideToolsPanelSpeedButton1"));
  HideToolsPanelSpeedButton1->setText(QStringLiteral("<"));
  HideToolsPanelSpeedButton1->setToolTip(QStringLiteral("Скрыть панель"));
  HideToolsPanelSpeedButton1->setAutoRaise(true);
  connect(HideToolsPanelSpeedButton1, &QToolButton::clicked, this, &TKorvanForm1::HideToolsPanelSpeedButton1Click);
  column->addWidget(HideToolsPanelSpeedButton1, 0, Qt::AlignLeft | Qt::AlignBottom);
  column->addWidget(BuildCanvasFocusEdit());
  return Panel1;
}

QWidget* TKorvanForm1::BuildCanvas() {
  ImagePanel1 = new QWidget;
  ImagePanel1->setObjectName(QStringLiteral("ImagePanel1"));
  auto* layout = new QVBoxLayout(ImagePanel1);
  layout->setContentsMargins(0, 0, 0, 0);
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->setBackgroundRole(QPalette::Window);
  QPalette pal = ScrollBox1->palette();
  pal.setColor(QPalette::Window, ToQColor(0xEFEFEF));
  ScrollBox1->setPalette(pal);
  ScrollBox1->setAutoFillBackground(true);
  PaintBox1 = new CanvasWidget(this);
  ScrollBox1->setWidget(PaintBox1);
  ScrollBox1->setWidgetResizable(false);
  layout->addWidget(ScrollBox1);
  // A scroll moves the scene under a mouse that stood still: the coordinates, the hover cursor and
  // a drag in progress follow as after a move.
  for (QScrollBar* bar : {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, &TKorvanForm1::FollowMouseAfterScroll);
  return ImagePanel1;
}

QWidget* TKorvanForm1::BuildBottomPanel() {
  Panel4 = new QWidget;
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* column = new QVBoxLayout(Panel4);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);

  auto* panel5 = new QWidget;
  panel5->setObjectName(QStringLiteral("Panel5"));
  auto* figureRow = new QHBoxLayout(panel5);
  figureRow->setContentsMargins(0, 0, 0, 0);
  figureRow->addWidget(new QLabel(QStringLiteral("Фигуры:")));
  FigureComboBox1 = new QComboBox;
  FigureComboBox1->setObjectName(QStringLiteral("FigureComboBox1"));
  FigureComboBox1->setMinimumWidth(200);
  // Sized once from a length of text, not from its items: sizing to the items measures every figure
  // name of the scheme open at the first show (100,000 names of a large scheme cost a third of a
  // second), and a long name would widen the window past the screen.
  FigureComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FigureComboBox1->setMinimumContentsLength(20);
  connect(FigureComboBox1, &QComboBox::activated, this, &TKorvanForm1::FigureComboBox1Change);
  MeasurePanel::Hooks hooks;
  hooks.typed = [this] {
    SchemeDocument::Batch batch(doc_);
    RecalculateAll(true);
    doc_.Notify(SchemeChange::Figures);
  };
  hooks.currentRow = [this] { return FormulaStringGrid1->currentRow(); };
  hooks.save = [this] { return SaveCurrentScheme(); };
  hooks.sent = [this] { close(); };
  hooks.acceptTyped = [this] { return AcceptTypedEdits(); };
  measures_ = new MeasurePanel(doc_, std::move(hooks));
  figureRow->insertWidget(0, measures_);
  figureRow->addWidget(FigureComboBox1);
  figureRow->addStretch(1);
  column->addWidget(panel5);

  FormulaTablePanel::Hooks formulaHooks;
  formulaHooks.statesChanged = [this] { UpdateCommandStates(); };
  formulaHooks.schemeChosen = [this] { return schemeList_ == nullptr || schemeList_->Chosen(); };
  formula_ = new FormulaTablePanel(doc_, std::move(formulaHooks), measures_->AddValueInSmetatem1,
                                   measures_->AddFormulaInSmetaItem1);
  FormulaStringGrid1 = formula_->GridWidget();
  // However the splitter is dragged, the grid shows its header and five rows.
  FormulaStringGrid1->setMinimumHeight(FormulaStringGrid1->horizontalHeader()->sizeHint().height() +
                                       5 * FormulaStringGrid1->verticalHeader()->defaultSectionSize() +
                                       2 * FormulaStringGrid1->frameWidth());
  column->addWidget(formula_, 1);
  return Panel4;
}

void TKorvanForm1::BuildStatusBar() {
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  bsSkinStatusPanel1 = new QLabel;
  bsSkinStatusPanel1->setObjectName(QStringLiteral("bsSkinStatusPanel1"));
  bsSkinStatusPanel1->setMinimumWidth(160);
  bsSkinStatusPanel2 = new QLabel;
  bsSkinStatusPanel2->setObjectName(QStringLiteral("bsSkinStatusPanel2"));
  bsSkinStatusPanel2->setMinimumWidth(160);
  bsSkinStatusPanel3 = new QLabel;
  bsSkinStatusPanel3->setObjectName(QStringLiteral("bsSkinStatusPanel3"));
  statusBar()->addWidget(bsSkinStatusPanel1);
  statusBar()->addWidget(bsSkinStatusPanel2);
  statusBar()->addWidget(bsSkinStatusPanel3, 1);
  ZoomLabel1 = new QLabel(ZoomText(zoom_));
  ZoomLabel1->setObjectName(QStringLiteral("ZoomLabel1"));
  ZoomLabel1->setToolTip(QStringLiteral("Масштаб"));
  statusBar()->addPermanentWidget(ZoomLabel1);
}

FormulaGrid TKorvanForm1::FormulaRowsFromGrid() const {
  FormulaGrid rows;
  for (int r = 0; r < FormulaStringGrid1->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < 3; ++c) {
      const QTableWidgetItem* item = FormulaStringGrid1->item(r, c);
      row << (item ? item->text() : QString());
    }
    rows << row;
  }
  return rows;
}

void TKorvanForm1::UpdateWindowTitle() {
  // A scheme opened from outside the folder says which file it is.
  const QString name = SchemeTitleName(doc_.State().ShemaFile, doc_.State().ShemaFolder);
  setWindowTitle((name.isEmpty() ? QString() : QStringLiteral("[*]") + name + QStringLiteral(" — ")) +
                 doc_.State().Title);
  setWindowModified(doc_.HasChanges());
}

void TKorvanForm1::FollowMouseAfterScroll() {
  const QPoint at = PaintBox1->mapFromGlobal(QCursor::pos());
  if (!ScrollBox1->viewport()->rect().contains(ScrollBox1->viewport()->mapFromGlobal(QCursor::pos())) ||
      !PaintBox1->rect().contains(at))
    return;
  const QPoint p = CanvasToScene(at);
  Image1MouseMove(QGuiApplication::keyboardModifiers(), p.x(), p.y());
}

void TKorvanForm1::DocumentChanged(SchemeChanges what) {
  if (destroyed_) return;
  viewCurrent_ = false;
  // Any other change ends the arrow keys' step: the next repeat takes a step of its own.
  if (!nudging_) nudgeMerges_ = false;
  // Another scheme: nothing shown of the last one's figures stays (mouse point, size, magnifier,
  // measure row, typing in place).
  if (what & SchemeChange::Opened) {
    Timer1->stop();
    textStepPending_ = false;
    bsSkinStatusPanel1->clear();
    bsSkinStatusPanel2->clear();
    LupaPaintBox1->Clear();
    ClearFigureMeasures();
  }
  UpdateWindowTitle();
  // Typing in place paints its figure itself, key by key.
  if (what == SchemeChanges(SchemeChange::FigureText)) return;
  if (what & SchemeChange::Canvas) ResizeSceneBitmap();
  // A large scheme's first frame shows the canvas sooner when the hidden rest of it (and the long
  // figure list) waits until that frame is out.
  if ((what & SchemeChange::Opened) && doc_.Figures().size() >= kPartFirstFigures) {
    shownPartFirst_ = true;
    figureListPending_ = true;
  }
  if (what & (SchemeChanges(SchemeChange::Figures) | SchemeChange::Selection | SchemeChange::Canvas)) {
    if (const ListReshape* reshape = doc_.ReshapedFigures())
      RedrawScene(measures_->Typing() ? 0 : 1, &doc_.ReshapeTouched(), reshape);
    else
      RedrawScene(measures_->Typing() ? 0 : 1, doc_.TouchedFigures());
  }
  // Typed measures show in the dimension lines once the typing pauses (the key's release repaints);
  // until then the measure row shows their area and perimeter itself.
  UpdateCommandStates();
}

void TKorvanForm1::FormCreate() {
  if (!exchangeProblem_.isEmpty()) {
    CurrentPrompter().Warn(doc_.State().Title, exchangeProblem_);
    exchangeProblem_.clear();
  }
  FillShemaList();
  // The scheme named on the command line, else the one open when the window last closed, while it
  // is still one of the folder's.
  const QString wanted = !Args.SchemeFileArg.isEmpty() ? Args.SchemeFileArg : lastScheme_;
  QStringList items;
  for (int i = 0; i < ShemaList()->count(); ++i) items << ShemaList()->itemText(i);
  if (const int item = StartSchemeItem(items, doc_.State().ShemaFolder, wanted); item >= 0)
    ShemaList()->setCurrentIndex(item);
  if (ShemaList()->currentIndex() >= 0)
    doc_.State().ShemaFile =
        SchemePathForItem(doc_.State().ShemaFolder, ShemaList()->currentText(), doc_.State().ShemaExt);
  OpenCurrentScheme();
}

void TKorvanForm1::OpenCurrentScheme() {
  // What the next new figure is drawn with.
  NewFigureStyle& style = properties_->Style();
  style.PenColor = doc_.State().DefaultPenColor;
  style.BrushColor = doc_.State().BackgroundColor;
  style.Font = NewFigureStyle::DefaultNewFigureFont();
  properties_->ShowStyleColors();
  SchemeDocument::Batch batch(doc_);
  doc_.Reset();
  LoadSettings(doc_.State().SettingsFile);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  doc_.Load(doc_.State().ShemaFile);
  QGuiApplication::restoreOverrideCursor();
  // A scheme of another format has been told by the reader; a file that could not be read at all
  // is told here, so that the empty scheme shown is not taken for its content.
  if (!doc_.UnreadFile().isEmpty() && !doc_.LoadProblem().isEmpty())
    CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не удалось прочитать схему: ") + doc_.UnreadFile() +
                                                   QLatin1Char('\n') + doc_.LoadProblem());
  OfferRecoveryCopy();
}

void TKorvanForm1::WriteRecoveryCopy() {
  if (recoveryFolder_.isEmpty() || !doc_.HasChanges()) return;
  // Never over the scheme itself, and a failure costs nothing but the copy.
  doc_.WriteCopy(RecoveryCopyPath(recoveryFolder_, doc_.State().ShemaFile));
}

void TKorvanForm1::DropRecoveryCopy() {
  recoveryTimer_->stop();
  if (!recoveryFolder_.isEmpty()) RemoveRecoveryCopy(recoveryFolder_, doc_.State().ShemaFile);
}

void TKorvanForm1::OfferRecoveryCopy() {
  const QString scheme = doc_.State().ShemaFile;
  if (recoveryFolder_.isEmpty() || !RecoveryCopyNewer(recoveryFolder_, scheme)) return;
  const QString name = QFileInfo(scheme).completeBaseName();
  if (CurrentPrompter().Confirm(doc_.State().Title,
                                QStringLiteral("Восстановить несохранённые изменения схемы «") + name + QStringLiteral("»?")) &&
      doc_.LoadRecovered(RecoveryCopyPath(recoveryFolder_, scheme), scheme))
    return;
  RemoveRecoveryCopy(recoveryFolder_, scheme);
}

void TKorvanForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      if (activateOnReturn_) FormActivate();
    } else {
      // Coming back from another program is no new start: the user's click on a control (a cell,
      // the name edit) keeps the focus it gives. Nor is a message, part of the command that asked
      // it, which puts the focus where its answer needs it. Coming back from a dialog of this
      // program (active by now) is.
      const QWidget* now = QApplication::activeWindow();
      activateOnReturn_ = now != nullptr && qobject_cast<const QMessageBox*>(now) == nullptr;
    }
  }
  QMainWindow::changeEvent(event);
}

void TKorvanForm1::FormActivate() {
  // Outline figures, solid pen and brush for the next new figure; set from code, so no figure changes.
  tools_->SetFilled(false);
  properties_->ResetStyles();
  bsRibbon1->setFocus();
}

bool TKorvanForm1::AcceptTypedEdits() {
  return measures_->CommitTypedName() && formula_->AcceptTypedName();
}

bool TKorvanForm1::FormCloseQuery() {
  // Written on every attempt, also one the user then cancels.
  SaveSettings(doc_.State().SettingsFile);
  return MayLeaveScheme();
}

bool TKorvanForm1::MayLeaveScheme() {
  if (!AcceptTypedEdits()) return false;
  if (doc_.HasChanges()) {
    // Cancel, or a save that failed, keeps the scheme open with its changes and histories.
    switch (CurrentPrompter().Ask(doc_.State().Title, QStringLiteral("Сохранить схему?"))) {
      case Answer::Cancel:
        return false;
      case Answer::No:
        break;
      case Answer::Yes:
        if (!SaveCurrentScheme()) return false;
        break;
    }
  }
  // Leaving is the user's choice: whatever was not saved, its recovery copy goes.
  DropRecoveryCopy();
  return true;
}

bool TKorvanForm1::SaveCurrentScheme() { return SaveSchemeTo(doc_.State().ShemaFile); }

bool TKorvanForm1::SaveSchemeTo(const QString& target, SchemeDocument::SaveTarget kind) {
  if (!AcceptTypedEdits()) return false;
  QString path = target;
  // What is open is not the scheme of a file that could not be read: that file is never written
  // over unasked, the scheme goes to another file the user picks.
  if (!doc_.UnreadFile().isEmpty() && QFileInfo(path) == QFileInfo(doc_.UnreadFile())) {
    if (!CurrentPrompter().Confirm(doc_.State().Title, QStringLiteral("Файл схемы \"") + path +
                                                           QStringLiteral("\" не удалось прочитать, сохранение заменило бы "
                                                                          "его. Сохранить схему в другой файл?")))
      return false;
    path = CurrentPrompter().SaveFileName(QStringLiteral("Сохранить схему"), doc_.State().ShemaFolder,
                                          doc_.State().ShemaExt.mid(1),
                                          QStringLiteral("Схема (*") + doc_.State().ShemaExt + QLatin1Char(')'));
    if (path.isEmpty()) return false;
  }
  // A scheme read in part would lose, over its own file, everything that was not read.
  if (kind == SchemeDocument::SaveTarget::OwnFile && doc_.ReadInPart() &&
      QFileInfo(path) == QFileInfo(doc_.State().ShemaFile) &&
      !CurrentPrompter().Confirm(doc_.State().Title, doc_.ReadReport().Notice() +
                                                         QStringLiteral("\nСохранение заменит файл схемы, и "
                                                                        "непрочитанное будет потеряно. Сохранить?")))
    return false;
  // In a shared folder another estimator may have saved the scheme meanwhile.
  if (kind == SchemeDocument::SaveTarget::OwnFile && doc_.ChangedOnDisk(path) &&
      !CurrentPrompter().Confirm(doc_.State().Title, QStringLiteral("Файл схемы изменён другой программой. Перезаписать?")))
    return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const SchemeDocument::SaveResult result = doc_.Save(path, kind);
  QGuiApplication::restoreOverrideCursor();
  if (!result.Saved) {
    CurrentPrompter().Warn(doc_.State().Title,
                           QStringLiteral("Не удалось сохранить схему: ") + path + QStringLiteral("\n") + result.Problem);
    return false;
  }
  if (kind == SchemeDocument::SaveTarget::OwnFile) DropRecoveryCopy();
  statusBar()->showMessage(kind == SchemeDocument::SaveTarget::OwnFile ? QStringLiteral("Схема сохранена")
                                                                       : QStringLiteral("Схема сохранена в ") + path,
                           kStatusMessageMs);
  if (path != target && kind == SchemeDocument::SaveTarget::OwnFile) {
    // The scheme now lives in the file the user picked; the list shows it when it is one of the folder's.
    EditorState& state = doc_.State();
    state.ShemaFile = path;
    FillShemaList();
    schemeList_->SelectPath(path, [&state](const QString& item) {
      return SchemePathForItem(state.ShemaFolder, item, state.ShemaExt);
    });
  }
  // The scheme is safe, but the estimate program must learn that its file is missing.
  if (!result.Exchanged)
    CurrentPrompter().Warn(doc_.State().Title,
                           QStringLiteral("Не удалось записать файл обмена: ") + doc_.Link().SmetaFileArg);
  return true;
}

void TKorvanForm1::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    SaveWindowState();
    event->accept();
  } else {
    event->ignore();
  }
}

namespace {
// The per-user file that keeps the window's place and the last scheme between runs.
QString WindowStateFile(const QString& userDataDir) {
  return userDataDir.isEmpty() ? QString() : QDir(userDataDir).filePath(QStringLiteral("window.ini"));
}
}  // namespace

void TKorvanForm1::RestoreWindowState() {
  const QString file = WindowStateFile(userDataDir_);
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  QSettings memory(file, QSettings::IniFormat);
  restoreGeometry(memory.value(QStringLiteral("Window/Geometry")).toByteArray());
  splitter_->restoreState(memory.value(QStringLiteral("Window/Splitter")).toByteArray());
  lastScheme_ = memory.value(QStringLiteral("Window/LastScheme")).toString();
}

void TKorvanForm1::SaveWindowState() {
  const QString file = WindowStateFile(userDataDir_);
  if (file.isEmpty() || !QDir().mkpath(userDataDir_)) return;
  QSettings memory(file, QSettings::IniFormat);
  memory.setValue(QStringLiteral("Window/Geometry"), saveGeometry());
  memory.setValue(QStringLiteral("Window/Splitter"), splitter_->saveState());
  memory.setValue(QStringLiteral("Window/LastScheme"), doc_.State().ShemaFile);
}

void TKorvanForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  QObject::disconnect(&doc_, nullptr, this, nullptr);
  SceneBitmap = QImage();
}

void TKorvanForm1::HideToolsPanelSpeedButton1Click() {
  const bool show = ToolsPanel1->isHidden();
  ToolsPanel1->setVisible(show);
  if (show) {
    Panel1->setFixedWidth(119);
    HideToolsPanelSpeedButton1->setText(QStringLiteral("<"));
    HideToolsPanelSpeedButton1->setToolTip(QStringLiteral("Скрыть панель"));
  } else {
    Panel1->setFixedWidth(12);
    HideToolsPanelSpeedButton1->setText(QStringLiteral(">"));
    HideToolsPanelSpeedButton1->setToolTip(QStringLiteral("Показать панель"));
  }
}

void TKorvanForm1::GridSpeedButton1Click() {
  doc_.State().GridEnabled = Act("GridItem1")->isChecked();
  RedrawScene(1);
}

void TKorvanForm1::LupaSpeedButton1Click() {
  doc_.State().LupaEnabled = Act("LupaItem1")->isChecked();
  LupaPanel1->setVisible(doc_.State().LupaEnabled);
}

// The property panel's handlers under the window's names.
NewFigureStyle& TKorvanForm1::Style() { return properties_->Style(); }
void TKorvanForm1::FontToDialog(const stFont& font) { properties_->Style().Font = font; }
stFont TKorvanForm1::FontFromDialog() const { return properties_->Style().Font; }
void TKorvanForm1::PenColorSpeedButton1Click() { properties_->PenColorSpeedButton1Click(); }
void TKorvanForm1::BrushColorSpeedButton1Click() { properties_->BrushColorSpeedButton1Click(); }
void TKorvanForm1::PenStyleComboBox1Change() { properties_->PenStyleComboBox1Change(); }
void TKorvanForm1::BrushStyleComboBox1Change() { properties_->BrushStyleComboBox1Change(); }
void TKorvanForm1::PenWidthUpDown1Change() { properties_->PenWidthUpDown1Change(); }
void TKorvanForm1::TextLeftSpeedButton1Click() { properties_->TextLeftSpeedButton1Click(); }
void TKorvanForm1::FontSpeedButton1Click() { properties_->FontSpeedButton1Click(); }
void TKorvanForm1::ShowStrelkiCheckBox1Click() { properties_->ShowStrelkiCheckBox1Click(); }
void TKorvanForm1::PropertiesItem1Click() { properties_->PropertiesItem1Click(); }

// The measure row's handlers under the window's names.
void TKorvanForm1::WFigureEdit1Change() { measures_->WFigureEdit1Change(); }
void TKorvanForm1::HFigureEdit1Change() { measures_->HFigureEdit1Change(); }
void TKorvanForm1::WFigureEdit1Enter() { measures_->WFigureEdit1Enter(); }
void TKorvanForm1::HFigureEdit1Enter() { measures_->WFigureEdit1Enter(); }
void TKorvanForm1::WFigureEdit1KeyUp() { measures_->WFigureEdit1KeyUp(); }
void TKorvanForm1::NameFiguraEdit1KeyDown(int key) { measures_->NameFiguraEdit1KeyDown(key); }
void TKorvanForm1::ShowFigureMeasures(const stFigure& figure) { measures_->ShowFigureMeasures(figure); }
void TKorvanForm1::ClearFigureMeasures() { measures_->ClearFigureMeasures(); }
void TKorvanForm1::EditPopupMenu1Popup() { measures_->EditPopupMenu1Popup(); }
void TKorvanForm1::TextUndoItem1Click() { measures_->TextUndoItem1Click(); }
void TKorvanForm1::TextCopyItem1Click() { measures_->TextCopyItem1Click(); }
void TKorvanForm1::TextPasteItem1Click() { measures_->TextPasteItem1Click(); }
void TKorvanForm1::TextCutItem1Click() { measures_->TextCutItem1Click(); }
void TKorvanForm1::TextDeleteItem1Click() { measures_->TextDeleteItem1Click(); }
void TKorvanForm1::TextSelectAllItem1Click() { measures_->TextSelectAllItem1Click(); }
void TKorvanForm1::AddFormulaInSmetaItem1Click() { measures_->SendToSmeta(1); }
void TKorvanForm1::AddValueInSmetatem1Click() { measures_->SendToSmeta(2); }
void TKorvanForm1::SendToSmeta(int column) { measures_->SendToSmeta(column); }

// The formula table's handlers under the window's names.
QMenu* TKorvanForm1::FormulaPopupMenu() const { return formula_->PopupMenu(); }
FormulaStringGrid* TKorvanForm1::FormulaGridWidget() const { return formula_->GridWidget(); }
void TKorvanForm1::FormulaStringGrid1GetEditText(int row, int column) { formula_->FormulaStringGrid1GetEditText(row, column); }
void TKorvanForm1::FormulaStringGrid1SetEditText(int row, int column, const QString& text) {
  formula_->FormulaStringGrid1SetEditText(row, column, text);
}
void TKorvanForm1::FormulaStringGrid1KeyDown(int key) { formula_->FormulaStringGrid1KeyDown(key); }
void TKorvanForm1::FormulaStringGrid1Exit() { formula_->FormulaStringGrid1Exit(); }
void TKorvanForm1::FormulaStringGrid1SelectCell(int row, int column) { formula_->FormulaStringGrid1SelectCell(row, column); }
bool TKorvanForm1::FormulaNameAcceptable(int row) { return formula_->FormulaNameAcceptable(row); }
void TKorvanForm1::RecalculateAll(bool showMessages) { formula_->RecalculateAll(showMessages); }
void TKorvanForm1::RecalculateRow(int row, bool showMessages) { formula_->RecalculateRow(row, showMessages); }
void TKorvanForm1::UpdateFormulaStatus(int row) { formula_->UpdateFormulaStatus(row); }
bool TKorvanForm1::ValidateFormulaName(int row, bool showMessages) { return formula_->ValidateFormulaName(row, showMessages); }
void TKorvanForm1::InsertIntoFormula(const QString& text, int position) { formula_->InsertIntoFormula(text, position); }
void TKorvanForm1::InsertMeasure(int kind, int position) { formula_->InsertMeasure(kind, position); }
void TKorvanForm1::AddInFormulaAreaFormulaItem1Click() { formula_->AddInFormulaAreaFormulaItem1Click(); }
void TKorvanForm1::AddInFormulaAreaValueItem1Click() { formula_->AddInFormulaAreaValueItem1Click(); }
void TKorvanForm1::AddInFormulaPerimetrFormulaItem1Click() { formula_->AddInFormulaPerimetrFormulaItem1Click(); }
void TKorvanForm1::AddInFormulaPerimetrValueItem1Click() { formula_->AddInFormulaPerimetrValueItem1Click(); }
void TKorvanForm1::AddInFormulaWidthItem1Click() { formula_->AddInFormulaWidthItem1Click(); }
void TKorvanForm1::AddInFormulaHeightItem1Click() { formula_->AddInFormulaHeightItem1Click(); }
void TKorvanForm1::AddFormulaItem1Click() { formula_->AddFormulaItem1Click(); }
void TKorvanForm1::DeleteFormulaItem1Click() { formula_->DeleteFormulaItem1Click(); }
void TKorvanForm1::CopyFormulaItem1Click() { formula_->CopyFormulaItem1Click(); }
void TKorvanForm1::CutFormulaItem1Click() { formula_->CutFormulaItem1Click(); }
void TKorvanForm1::PasteFormulaItem1Click() { formula_->PasteFormulaItem1Click(); }
void TKorvanForm1::SelectFormulaItem1Click() { formula_->SelectFormulaItem1Click(); }
void TKorvanForm1::AddInFormulaPlusItem1Click(QAction* item) { formula_->AddInFormulaPlusItem1Click(item); }
void TKorvanForm1::SubMenu1Click(QAction* item) { formula_->SubMenu1Click(item); }
void TKorvanForm1::FormulaSGPopupMenu1Popup() { formula_->FormulaSGPopupMenu1Popup(); }

}  // namespace korvan
