// The main window: construction of its regions and its life from start to close.

#include "app/KorvanForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/CanvasWidgets.h"
#include "app/formula/FormulaWindow.h"
#include "app/QtPrompter.h"
#include "app/ToolCursors.h"
#include "formula/ExchangeFile.h"
#include "library/SchemeLibrary.h"
#include "model/SchemeFile.h"
#include "support/Prompter.h"
#include "support/ZDirFile.h"

namespace korvan {
namespace {

// A captioned group of the ribbon holding tool buttons side by side.
QGroupBox* RibbonGroup(const QString& caption, std::initializer_list<QAction*> actions) {
  auto* box = new QGroupBox(caption);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  for (QAction* a : actions) {
    auto* b = new QToolButton;
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    row->addWidget(b);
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
  // 1. Every field of the state starts at its initial value (EditorState's initialisers).
  setObjectName(QStringLiteral("KorvanForm1"));
  // Message boxes over this window, unless a prompter is in force already (a test's).
  if (!InstalledPrompter()) {
    prompter_ = std::make_unique<QtPrompter>(this);
    InstallPrompter(prompter_.get());
  }

  // 3. Title, paths; 4 and 7. the editor's folders, created as needed.
  setWindowTitle(State.Title);
  QApplication::setApplicationDisplayName(QString());
  Args = ParseCommandLine(env.arguments);
  Folders = ResolveEditorFolders(env.executableDir, env.userDataDir, Args);
  State.SettingsFile = Folders.SettingsFile;
  State.ShemaFolder = Folders.ShemaFolder;
  // 8. The estimate program's exchange file is read once and removed, so that a stale one is never
  // taken for its answer.
  Link.SmetaFileArg = Args.SmetaFileArg;
  if (Link.Linked() && QFileInfo::exists(Link.SmetaFileArg)) {
    ReadExchangeFile(Link.SmetaFileArg, Link);
    QFile::remove(Link.SmetaFileArg);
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
  split->addWidget(BuildCanvas());
  split->addWidget(BuildBottomPanel());
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  split->setSizes({560, 144});
  auto* right = new QWidget;
  auto* rows = new QVBoxLayout(right);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(bsRibbon1);
  rows->addWidget(split, 1);
  columns->addWidget(right, 1);
  setCentralWidget(central);
  BuildStatusBar();

  // 9. The scene bitmap at its largest size; resized when a scheme is opened.
  SceneBitmap = QImage(State.MaxImageWidth, State.MaxImageHeight, QImage::Format_RGB32);
  if (SceneBitmap.isNull()) {
    CurrentPrompter().Warn(State.Title, QStringLiteral("Не хватает оперативной памяти!"));
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  }
  // Wide enough to show the widest ribbon page whole where the screen allows; never below 1280.
  int ribbonWidth = 0;
  for (int i = 0; i < bsRibbon1->count(); ++i)
    if (auto* area = qobject_cast<QScrollArea*>(bsRibbon1->widget(i)))
      ribbonWidth = std::max(ribbonWidth, area->widget()->sizeHint().width());
  int width = 1280;
  if (const QScreen* s = screen())
    width = std::max(width, std::min(Panel1->width() + ribbonWidth, s->availableGeometry().width()));
  resize(width, 860);
}

TKorvanForm1::~TKorvanForm1() {
  FormDestroy();
  // The widgets are torn down after this body, and their focus changes must not reach handlers
  // of a window whose own fields are already gone.
  qApp->removeEventFilter(this);
  QObject::disconnect(qApp, nullptr, this, nullptr);
  delete MeasureEditHook;
  MeasureEditHook = nullptr;
  if (prompter_ && InstalledPrompter() == prompter_.get()) InstallPrompter(nullptr);
}

void TKorvanForm1::BuildActions() {
  SaveAsBitmapItem1 = new QAction(QStringLiteral("Сохранить как рисунок..."), this);
  SaveAsBitmapItem1->setObjectName(QStringLiteral("SaveAsBitmapItem1"));
  SaveAsBitmapItem1->setIconText(QStringLiteral("Сохранить как рисунок"));
  connect(SaveAsBitmapItem1, &QAction::triggered, this, &TKorvanForm1::SaveAsBitmapItem1Click);

  CopyToClipboardItem1 = new QAction(QStringLiteral("Сохранить рисунок в буфере обмена"), this);
  CopyToClipboardItem1->setObjectName(QStringLiteral("CopyToClipboardItem1"));
  CopyToClipboardItem1->setIconText(QStringLiteral("Рисунок в буфер обмена"));
  connect(CopyToClipboardItem1, &QAction::triggered, this, &TKorvanForm1::CopyToClipboardItem1Click);

  GridItem1 = new QAction(QStringLiteral("Сетка"), this);
  GridItem1->setObjectName(QStringLiteral("GridItem1"));
  GridItem1->setCheckable(true);
  GridItem1->setChecked(State.GridEnabled);
  connect(GridItem1, &QAction::triggered, this, &TKorvanForm1::GridSpeedButton1Click);

  LupaItem1 = new QAction(QStringLiteral("Лупа"), this);
  LupaItem1->setObjectName(QStringLiteral("LupaItem1"));
  LupaItem1->setCheckable(true);
  LupaItem1->setChecked(State.LupaEnabled);
  connect(LupaItem1, &QAction::triggered, this, &TKorvanForm1::LupaSpeedButton1Click);

  ExitItem1 = new QAction(QStringLiteral("Выход"), this);
  ExitItem1->setObjectName(QStringLiteral("ExitItem1"));
  connect(ExitItem1, &QAction::triggered, this, &QWidget::close);

  BuildLibraryActions();
  BuildEditingActions();
  BuildTableMenu(PopupMenu1);
  BuildPictureMenu(PopupMenu1);
}

void TKorvanForm1::BuildMenus() {
  QMenu* scheme = menuBar()->addMenu(QStringLiteral("Схема"));
  scheme->setObjectName(QStringLiteral("ShemaMenu1"));
  scheme->addActions({MakeShemaItem1, SaveShemaItem1, DeleteShemaItem1});
  scheme->addSeparator();
  scheme->addActions({OpenShemaItem1, SaveAsItem1, AddShemaInLisItem1});
  scheme->addSeparator();
  scheme->addAction(SaveAsBitmapItem1);
  scheme->addAction(CopyToClipboardItem1);
  scheme->addSeparator();
  scheme->addAction(SettingsItems1);
  scheme->addSeparator();
  scheme->addAction(ExitItem1);

  BuildEditingMenu();
  EditMenu1->insertAction(SetTopPositionItem1, ClearAllItem1);
  EditMenu1->insertSeparator(SetTopPositionItem1);

  QMenu* tools = menuBar()->addMenu(QStringLiteral("Инструменты"));
  tools->setObjectName(QStringLiteral("ToolsMenu1"));
  tools->addAction(LupaItem1);
  tools->addAction(GridItem1);

  QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
  help->setObjectName(QStringLiteral("HelpMenu1"));
  help->addActions({HelpItem1, AboutItem1});
}

void TKorvanForm1::BuildRibbon() {
  bsRibbon1 = new QTabWidget;
  bsRibbon1->setObjectName(QStringLiteral("bsRibbon1"));
  bsRibbon1->setDocumentMode(true);
  bsRibbon1->addTab(
      Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Текущая схема"), {MakeShemaItem1, SaveShemaItem1, DeleteShemaItem1}),
                  RibbonGroup(QStringLiteral("Параметры"), {SettingsItems1}),
                  RibbonGroup(QStringLiteral("Импорт/экспорт"), {OpenShemaItem1, SaveAsItem1, AddShemaInLisItem1,
                                                                 SaveAsBitmapItem1, CopyToClipboardItem1}),
                  BuildShemaListGroup()})),
      QStringLiteral("Схема"));
  QWidget* editPage = BuildEditingRibbonPage();
  static_cast<QBoxLayout*>(editPage->layout())->insertWidget(2, RibbonGroup(QStringLiteral("Схема"), {ClearAllItem1}));
  bsRibbon1->addTab(Scrollable(editPage), QStringLiteral("Правка"));
  bsRibbon1->addTab(Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Сервис"), {LupaItem1, GridItem1})})),
                    QStringLiteral("Инструменты"));
  bsRibbon1->addTab(Scrollable(RibbonPage({RibbonGroup(QStringLiteral("Документация"), {HelpItem1}),
                                           RibbonGroup(QStringLiteral("Информация"), {AboutItem1, WebPageItem1})})),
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
  LupaPanel1->setVisible(State.LupaEnabled);
  BuildPropertyPanel(tools);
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
  return ImagePanel1;
}

QWidget* TKorvanForm1::BuildBottomPanel() {
  Panel4 = new QWidget;
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel4->setMinimumHeight(144);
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
  connect(FigureComboBox1, &QComboBox::activated, this, &TKorvanForm1::FigureComboBox1Change);
  figureRow->insertWidget(0, BuildMeasurePanel());
  figureRow->addWidget(FigureComboBox1);
  figureRow->addStretch(1);
  column->addWidget(panel5);

  BuildFormulaRegion(column);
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

void TKorvanForm1::SetFormulaRowsToGrid(const FormulaGrid& rows) { ApplyFormulaRows(rows); }

void TKorvanForm1::FormCreate() {
  FillShemaList();
  if (ShemaComboBox1->currentIndex() >= 0)
    State.ShemaFile = SchemePathForItem(State.ShemaFolder, ShemaComboBox1->currentText(), State.ShemaExt);
  OpenCurrentScheme();
}

void TKorvanForm1::OpenCurrentScheme() {
  // What the next new figure is drawn with.
  Style.PenColor = State.DefaultPenColor;
  Style.BrushColor = State.BackgroundColor;
  Style.Font = NewFigureStyle::DefaultNewFigureFont();
  ShowStyleColors();
  Table.OldNameFormula = stOldNameFormula{};
  ClearScene(Scene);
  FormulaGrid rows;
  ResetFormulaTable(rows, Table, Scene.Figures, State, Link);
  LoadSettings(State.SettingsFile);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  LoadShemaFile(State.ShemaFile, Scene, rows, State, MakeSchemeLoadHooks(State, Link));
  QGuiApplication::restoreOverrideCursor();
  SetFormulaRowsToGrid(rows);
  korvan::UpdateFormulaStatus(rows, Table.CurrentRow, Scene.Figures, State, Table);
  FormulaPanel1->setText(Table.Status);
  ResizeSceneBitmap();
  RedrawScene(1);
  UndoList.clear();
  RedoList.clear();
  UpdateCommandStates();
  State.Modified = false;
}

void TKorvanForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

void TKorvanForm1::FormActivate() {
  // Outline figures, solid pen and brush for the next new figure; set from code, so no figure changes.
  for (QComboBox* combo : {FigureStyleComboBox1, PenStyleComboBox1, BrushStyleComboBox1}) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(0);
  }
  bsRibbon1->setFocus();
}

bool TKorvanForm1::FormCloseQuery() {
  // Written on every attempt, also one the user then cancels.
  SaveSettings(State.SettingsFile);
  if (UndoList.empty() && !State.Modified) return true;
  switch (CurrentPrompter().Ask(State.Title, QStringLiteral("Сохранить схему?"))) {
    case Answer::Cancel:
      return false;
    case Answer::No:
      return true;
    case Answer::Yes:
      break;
  }
  // Closing after a failed save would lose the work; the user decides again.
  return SaveCurrentScheme();
}

bool TKorvanForm1::SaveCurrentScheme() { return SaveShemaTo(State.ShemaFile); }

bool TKorvanForm1::SaveShemaTo(const QString& path) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const FormulaGrid rows = FormulaRowsFromGrid();
  const bool saved = SaveShemaFile(path, Scene, rows, State);
  const bool exchanged =
      !saved || WriteExchangeFile(Link.SmetaFileArg, Link.SmetaNormaFormula, Scene.Figures, rows, State, Link);
  QGuiApplication::restoreOverrideCursor();
  if (!saved) {
    CurrentPrompter().Warn(State.Title, QStringLiteral("Не удалось сохранить схему: ") + path);
    return false;
  }
  // The scheme is safe; the histories go as after any save, but the estimate program must learn
  // that its file is missing.
  UndoList.clear();
  RedoList.clear();
  State.Modified = false;
  if (!exchanged)
    CurrentPrompter().Warn(State.Title, QStringLiteral("Не удалось записать файл обмена: ") + Link.SmetaFileArg);
  return true;
}

void TKorvanForm1::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TKorvanForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ClearScene(Scene);
  UndoList.clear();
  RedoList.clear();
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
  State.GridEnabled = GridItem1->isChecked();
  RedrawScene(1);
}

void TKorvanForm1::LupaSpeedButton1Click() {
  State.LupaEnabled = LupaItem1->isChecked();
  LupaPanel1->setVisible(State.LupaEnabled);
}

}  // namespace korvan
