#pragma once
// The editor's main window: a view of the open scheme (SchemeDocument) and the glue from its
// controls to the document's changes. Its handlers live in the sub-folders of src/app by region.

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/SchemeDocument.h"
#include "document/SchemeExport.h"
#include "library/StartupPaths.h"
#include "editing/FigureEditing.h"
#include "formula/FormulaTable.h"
#include "formula/FormulaTypes.h"
#include "model/EditorState.h"
#include "model/Scene.h"
#include "render/ScenePainter.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QKeyEvent;
class QSpinBox;
class QSplitter;
class QTimer;
class QVBoxLayout;
class QLineEdit;
class QMenu;
class QGroupBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace korvan {

class CanvasWidget;
class MeasurePanel;
class PropertyPanel;
class FigureTools;
class SchemeListPanel;
class FormulaStringGrid;
class MagnifierWidget;
class FormulaTablePanel;
class Prompter;
class QtPrompter;

// How long the status bar tells what just happened.
inline constexpr int kStatusMessageMs = 4000;
// What a window manager's title bar and borders take beyond the window's own size, at most.
inline constexpr int kWindowFrameAllowance = 40;
// From this many figures an opened scheme's first frame paints the part it shows before the rest.
inline constexpr std::size_t kPartFirstFigures = 5000;
inline constexpr int kWindowSideFrameAllowance = 16;

class TKorvanForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Where the window finds its files; tests pass temporary folders.
  struct Environment {
    QString executableDir;  // the program's folder, with or without a trailing "/"
    QString userDataDir;    // the per-user fallback when the program's folder is read-only
    QStringList arguments;  // the command line without the program name
    int recoveryDelayMs = 30000;  // the longest a change waits for its recovery copy
  };

  explicit TKorvanForm1(const Environment& env, QWidget* parent = nullptr);
  ~TKorvanForm1() override;

  // Start-up after construction: lists the schemes and opens the first (FormCreate).
  void FormCreate();
  // Resets the window and loads ShemaFile.
  void OpenCurrentScheme();

  // Repaints the whole scene into SceneBitmap and onto the canvas; refreshMeasures also refreshes
  // the measure panel from the selected figures.
  // With touched (the figures a change named), only what they covered and cover is repainted;
  // with a reshape as well, the change also removed and appended figures as it says.
  void RedrawScene(int refreshMeasures, const std::vector<int>* touched = nullptr,
                   const ListReshape* reshape = nullptr);
  void RefreshFigureList(const std::vector<int>* touched, const ListReshape* reshape = nullptr);
  // The repaint after the caret blinked or moved, or typing changed the selected figures' texts.
  void RedrawSelected();
  // Full repaints of the scene so far: what one user action costs is read from it.
  int RedrawCount() const { return redrawCount_; }
  // Size of SceneBitmap follows ImageWidth x ImageHeight.
  void ResizeSceneBitmap();
  // The magnifier shows the bitmap round scene point (x, y).
  void DrawMagnifier(int x, int y);
  // Widget coordinates of the canvas to scene pixels: the one mapping every mouse action goes
  // through, whatever the zoom.
  QPoint CanvasToScene(const QPointF& widgetPos) const;

  // ---- Zoom and the view of the canvas (src/app/canvas/SceneView.cpp) ----
  double Zoom() const { return zoom_; }
  // Sets the zoom (kept within the steps' range); the scene point under anchor (a point of the
  // canvas' viewport, its centre when not given) stays where it is.
  void SetZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
  void ZoomInItem1Click();
  void ZoomOutItem1Click();
  void ZoomResetItem1Click();
  void ZoomFitItem1Click();
  // The canvas is shown through a view (zoomed, or on a high-density screen) rather than as the
  // scene image itself.
  bool ViewedCanvas() const;
  // The visible part of the canvas painted through the view into ViewImage(); writes the scene back
  // as a full repaint does. After an edit that named its figures, while the view stands as it was
  // painted, only what they covered and cover is repainted. Returns the canvas rectangle (widget
  // coordinates) that changed.
  QRect PaintView(const std::vector<int>* touched = nullptr, const ListReshape* reshape = nullptr);
  // The canvas was scrolled, zoomed or resized: the visible part painted again, from the figures
  // that reach it alone while the view's painter has seen every change of the scheme.
  void PaintMovedView();
  // What a scroll, zoom or resize changed for the view's painter: no figure while it has seen every
  // change of the scheme, otherwise unknown (a whole repaint).
  const std::vector<int>* ViewMoveChanges() const;
  // Whether the painted view holds the canvas rectangle (widget coordinates) as it should look now.
  bool ViewCovers(const QRect& rect) const;
  const QImage& ViewImage() const { return viewImage_; }
  QPoint ViewTopLeft() const { return viewArea_.topLeft(); }
  // The part of the canvas widget the viewport shows.
  QRect VisibleCanvasRect() const;
  // ---- end of zoom ----

  // The scene's picture leaving the program, at 1:1 and without selection marks or the caret.
  void SaveAsBitmapItem1Click();
  void CopyToClipboardItem1Click();
  // Printing with a preview, and the pages as PDF and the drawing as SVG (src/app/library/PrintCommands.cpp).
  void PrintItem1Click();
  void ExportPdfItem1Click();
  void ExportSvgItem1Click();
  PagesOptions PrintedPagesOptions() const;
  // Writes the picture to path (BMP, PNG or JPEG by its extension; defaultSuffix is added to a name
  // without one of these); a failure is told to the user and returns false.
  bool SaveSceneImageTo(QString path, const QString& defaultSuffix);

  void GridSpeedButton1Click();
  void LupaSpeedButton1Click();
  void HideToolsPanelSpeedButton1Click();

  // Scheme library, settings file and auxiliary dialogs (src/library).
  // Refills ShemaComboBox1 from ShemaFolder and selects item 0.
  // The scheme list read again from the folder, the open scheme still selected (when the list drops).
  void RefreshShemaList();
  void FillShemaList();
  // Offers to save the open scheme, then opens path. False when the scheme could not be saved:
  // the switch is then given up and the scheme stays open with its changes.
  bool SwitchScheme(const QString& path);
  // True when a new name was accepted and its (empty) scheme opened.
  bool CreateNewShema();
  void SaveShemaItem1Click();
  void MakeShemaItem1Click();
  void ExitItem1Click();
  void AddShemaToList();
  void DeleteShema();
  void OpenExternalShema();
  void SaveExternalShema();
  void ClearShema();
  // The typed name without trailing blanks, or nothing when the user cancelled.
  std::optional<QString> AskShemaName(const QString& name);
  void ShemaComboBox1Select(int index);
  // The settings file into the state and the switches of the window; false when it is missing.
  bool LoadSettings(const QString& path);
  bool SaveSettings(const QString& path);
  void ShowSettingsDialog();
  void ShowAbout();
  // The program's README beside the help.
  void OpenReadme();
  void ShowHelp();
  QComboBox* ShemaList() const;

  // The open scheme: scene, rows, state, histories, clipboard, estimate link.
  SchemeDocument& Document() { return doc_; }
  const SchemeDocument& Document() const { return doc_; }
  CommandLineArgs Args;
  EditorFolders Folders;
  QImage SceneBitmap;
  PaintOptions PaintState;  // mouse and caret state that changes what is painted

  // ---- Canvas editing (src/editing) ----
  // Mouse on the canvas, scene coordinates.
  void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void Image1DblClick(Qt::KeyboardModifiers shift = Qt::NoModifier);
  void PaintBox1Click();
  // Tools.
  void LineSpeedButton1Click();
  void NoneSpeedButton1Click();
  void SetToolCursor();
  // The kind the creation tool down makes, FigureKind::None for the selection tool and the pipette.
  FigureKind ToolKind() const;
  bool PipetteDown() const;
  // Selection.
  int FindSelected() const;
  void DeselectAll();
  int PickFigure(int x, int y);
  void UpdateHoverCursor(int x, int y);
  void SelectAllItem1Click();
  void FigureComboBox1Change();
  // Binding.
  void PrivItem1Click();
  void CancelPrivItem1Click();
  // History.
  void PushUndo();
  void DropNewestUndo();
  void UndoSpeedButton1Click();
  void RedoSpeedButton1Click();
  // Figure clipboard, deletion, order.
  void CopyFigureItem1Click();
  void PasteFigureItem1Click();
  void CutFigureItem1Click();
  void DeleteFigureItem1Click();
  void SetTopPositionSpeedButton1Click();
  void BringToFront();
  // Enabled states of the commands, and the panel of the selected figure.
  void UpdateCommandStates();
  void ShowFigureProperties(int index);
  // The scene bitmap follows the scene's size, then redraw and command states.
  void ImagePanel1Resize();

  // What a new figure is drawn with (the property panel's).
  NewFigureStyle& Style();
  DragState Drag;            // the drag in progress
  int MouseX = 0, MouseY = 0;  // last mouse position over the canvas
  // The canvas' context menu and the commands on it, the "Правка" menu and ribbon page; other
  // subsystems add their items to these.
  QMenu* PopupMenu1 = nullptr;
  QMenu* EditMenu1 = nullptr;
  QWidget* EditRibbonPage1 = nullptr;
  // ---- end of canvas editing ----

  // ---- Tables (src/figures/TableMenu.cpp) ----
  // Cuts the new figure index into the cells the table dialog asks for; false when cancelled.
  bool CreateTableCells(int index);
  // The "Таблица" menu of the canvas is shown for a table cell only.
  void UpdateTableCommandStates();
  void AddTableColumnLeftItem1Click();
  void AddTableColumnRightItem1Click();
  void AddTableRowTopItem1Click();
  void AddTableRowBottomItem1Click();
  void DeleteTableColumnItem1Click();
  void DeleteTableRowItem1Click();
  void DeleteTableItem1Click();
  void TablePropertiesItem1Click();
  // ---- end of tables ----

  // ---- Pictures and camera snapshots (src/figures/PictureMenu.cpp) ----
  // The selected picture figure takes a BMP or JPEG file the user chooses, or a camera frame.
  // False when cancelled or failed, the old picture then kept. One undo step, except for a
  // figure being drawn, whose press already took the step (newFigure).
  bool LoadPicture(int index, bool newFigure = false);
  bool TakePhoto(int index, bool newFigure = false);
  // The picture of figure index, one undo step except for a figure being drawn (newFigure).
  void SetPicture(int index, QImage picture, bool newFigure);
  void LoadPicturesItem1Click();
  void PhotoWebItem1Click();
  void ViewPictiureItem1Click();
  void SetOrignialSizeItem1Click();
  // ---- end of pictures ----

  // ---- Property panel, figure properties and in-place text editing (src/editing/PropertyPanel.cpp,
  // src/editing/TextEditingWindow.cpp) ----
  void PenColorSpeedButton1Click();
  void BrushColorSpeedButton1Click();
  void PenStyleComboBox1Change();
  void BrushStyleComboBox1Change();
  void PenWidthUpDown1Change();
  void FigureStyleComboBox1Change();
  void TextLeftSpeedButton1Click();
  void FontSpeedButton1Click();
  void ShowStrelkiCheckBox1Click();
  void PropertiesItem1Click();
  void UpdateToolGlyphs();
  // FontDialog1's font, the one new figures take.
  void FontToDialog(const stFont& font);
  stFont FontFromDialog() const;
  // In-place text editing of the selected figure.
  void StartTextEditing();
  void Timer1Timer();
  // Editing is active: a figure is selected, Timer1 runs and the canvas' focus edit has the focus.
  bool TextEditingActive() const;
  // The keys of in-place editing; each returns whether it took the key.
  bool FormKeyPress(const QString& text);
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
  // A key of in-place editing on figure index of scene: the caret moves or a character goes;
  // true when the text changed.
  bool TextEditingKey(stScena& scene, std::size_t index, int key, Qt::KeyboardModifiers shift);
  // Runs type (true when it changed the text) as typing in place, inside the editing's step.
  void TypeInPlace(const std::function<bool(stScena& scene)>& type);
  // A double click started the editing and no key has changed the text yet: no step is taken.
  bool textStepPending_ = false;
  QTimer* Timer1 = nullptr;  // runs exactly while text is edited in place
  int Timer1Tag = 0;         // blink phase: 1 shows the caret
  // ---- end of property panel ----

  // ---- Measure panel and sending to the estimate program (src/app/panels/MeasurePanel.cpp) ----
  // The panel's handlers under the names the window has always had.
  void WFigureEdit1Change();
  void HFigureEdit1Change();
  void WFigureEdit1Enter();
  void HFigureEdit1Enter();
  void WFigureEdit1KeyUp();
  void NameFiguraEdit1KeyDown(int key);
  void ShowFigureMeasures(const stFigure& figure);
  void ClearFigureMeasures();
  void EditPopupMenu1Popup();
  void TextUndoItem1Click();
  void TextCopyItem1Click();
  void TextPasteItem1Click();
  void TextCutItem1Click();
  void TextDeleteItem1Click();
  void TextSelectAllItem1Click();
  // The formula (column 1) or value (column 2) of the grid's current row sent to the estimate
  // program; the window closes once the exchange file holds it.
  void AddFormulaInSmetaItem1Click();
  void AddValueInSmetatem1Click();
  void SendToSmeta(int column);
  // ---- end of measure panel ----

  // ---- Formula table, its commands and its menu (src/app/formula/FormulaTablePanel.cpp) ----
  // The panel's handlers under the names the window has always had.
  // Grid events; rows and columns are the grid's (row 0 is the first formula row).
  void FormulaStringGrid1GetEditText(int row, int column);
  void FormulaStringGrid1SetEditText(int row, int column, const QString& text);
  void FormulaStringGrid1KeyDown(int key);
  void FormulaStringGrid1Exit();
  void FormulaStringGrid1SelectCell(int row, int column);
  // Painting's check of a name cell: the checks of ValidateFormulaName, never a message, no rename.
  bool FormulaNameAcceptable(int row);
  // The table operations over the grid.
  void RecalculateAll(bool showMessages);
  void RecalculateRow(int row, bool showMessages);
  void UpdateFormulaStatus(int row);
  bool ValidateFormulaName(int row, bool showMessages);
  void InsertIntoFormula(const QString& text, int position);
  void InsertMeasure(int kind, int position);
  // The measure commands (F3, Ctrl+F3, F4, Ctrl+F4, F5, F6).
  void AddInFormulaAreaFormulaItem1Click();
  void AddInFormulaAreaValueItem1Click();
  void AddInFormulaPerimetrFormulaItem1Click();
  void AddInFormulaPerimetrValueItem1Click();
  void AddInFormulaWidthItem1Click();
  void AddInFormulaHeightItem1Click();
  // The grid's menu and the buttons above the grid.
  void AddFormulaItem1Click();
  void DeleteFormulaItem1Click();
  void CopyFormulaItem1Click();
  void CutFormulaItem1Click();
  void PasteFormulaItem1Click();
  void SelectFormulaItem1Click();
  void AddInFormulaPlusItem1Click(QAction* item);
  void SubMenu1Click(QAction* item);
  void FormulaSGPopupMenu1Popup();
  QMenu* FormulaPopupMenu() const;
  FormulaStringGrid* FormulaGridWidget() const;
  // ---- end of formula table ----

  // The scene image at 1:1 as it stands now (repainted first when the canvas showed a view since).
  // The scene image, brought up to date. With needed (the part a paint event shows) and a large
  // scheme just opened, only that part is painted now and the rest right after.
  const QImage& SceneImage(const QRect& needed = QRect());
  QTableWidget* FormulaTableWidget() const { return FormulaStringGrid1; }
  // The formula rows as the grid shows them (below the header): what the user sees of the
  // document's rows.
  FormulaGrid FormulaRowsFromGrid() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class CanvasWidget;

  // Window construction, by region.
  void BuildActions();
  // The commands of the window's table (WindowActions.cpp), found by their object names.
  void BuildActionTable();
  QAction* Act(const char* name) const;
  void NameKeysInHints();
  QHash<QString, QAction*> actions_;
  void BuildMenus();
  void BuildRibbon();
  QWidget* BuildToolsPanel();
  QWidget* BuildCanvas();
  QWidget* BuildBottomPanel();
  void BuildStatusBar();

  // Saves the open scheme and writes the exchange file; a failure is told to the user.
  bool SaveCurrentScheme();
  // The same to path, which need not be ShemaFile; a copy leaves the scheme counting as changed.
  bool SaveSchemeTo(const QString& path, SchemeDocument::SaveTarget kind = SchemeDocument::SaveTarget::OwnFile);
  // The figure name and the formula name being typed are accepted, as Enter accepts them, before
  // anything saves, closes, switches or sends; false when one was refused (its reason shown).
  bool AcceptTypedEdits();
  bool FormCloseQuery();
  // The open scheme may be left (closed or switched from): typed names accepted, and when it has
  // changes, "Сохранить схему?" answered No or Yes with a save that worked; its recovery copy goes.
  bool MayLeaveScheme();
  void FormActivate();
  // "<scheme> — Korvan", with "*" before the name while it has unsaved changes.
  void UpdateWindowTitle();
  // The window's size, place and splitter, and the last scheme opened, kept per user.
  void RestoreWindowState();
  void SaveWindowState();
  QString userDataDir_;
  QString lastScheme_;
  QSplitter* splitter_ = nullptr;
  // The next activation runs FormActivate: the first one, and each after another window of this
  // program had been active.
  bool activateOnReturn_ = true;
  // Why the estimate program's exchange file could not be read, told once the window starts.
  QString exchangeProblem_;
  // Recovery copies of the open scheme while it has unsaved changes (src/library/RecoveryCopy).
  QString recoveryFolder_;
  QTimer* recoveryTimer_ = nullptr;
  void WriteRecoveryCopy();
  // The open scheme's copy is no longer wanted: it was saved, or left by the user's choice.
  void DropRecoveryCopy();
  // After opening: a copy newer than the scheme's file is offered back.
  void OfferRecoveryCopy();
  void FormDestroy();

  // ---- Tables (src/figures/TableMenu.cpp) ----
  void BuildTableMenu(QMenu* popup);
  // Runs command on the selected cell as one undo step; false (and no step) when it changed nothing.
  bool RunTableCommand(const std::function<bool(std::vector<stFigure>&, int)>& command);
  // A cell is selected and the user answers Yes to text.
  bool AskTableQuestion(const QString& text);
  QStringList NewFigureNamesFor(int count);
  QMenu* TableMenu1 = nullptr;
  QAction* TableItem1 = nullptr;
  // ---- end of tables ----

  // ---- Pictures (src/figures/PictureMenu.cpp) ----
  // The "Картинка" submenu, placed before the table submenu of popup.
  void BuildPictureMenu(QMenu* popup);
  QMenu* LoadPictItem1 = nullptr;
  // ---- end of pictures ----

  // ---- Canvas editing (src/editing) ----
  void BuildEditingActions();
  void BuildEditingMenu();
  QWidget* BuildEditingRibbonPage();
  QWidget* BuildCanvasFocusEdit();
  void CanvasContextMenu(const QPoint& globalPos);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void FormKeyUp(int key);
  // Discards the new figure index drawn by the press in progress, with the snapshot of its press.
  void DiscardNewFigure(int index);
  // The step a new figure of some tools needs at its release beyond its corners; false when it
  // was cancelled or failed, the figure then being discarded.
  bool CompleteNewFigure(int index);
  // Colour of the scene bitmap's pixel, when (x, y) lies on it.
  std::optional<ColorRef> SceneColorAt(int x, int y);
  // The selection, creation and pipette tools and the fill style.
  FigureTools* tools_ = nullptr;
  QLineEdit* PaintBoxFocusEdit1 = nullptr;
  bool canvasMenuEnabled_ = true;  // PopupMenu1 is the canvas' context menu (not while the pipette is the tool)
  bool escapePressed_ = false;     // an Esc press reached this window; its release closes it
  // ---- end of canvas editing ----

  // Scheme library and auxiliary dialogs (src/library).
  QGroupBox* BuildSchemeListGroup();
  // Names the ribbon buttons of the library's commands after their controls.
  void NameLibraryRibbonButtons();
  // The new name typed for CreateNewShema and AddShemaToList, asked again while it is taken or
  // unsafe; nothing when cancelled or empty.
  std::optional<QString> AskNewSchemeName();
  // Selects the item name, adding it at the end when the list has none.
  void SelectSchemeItem(const QString& name);

  // The property panel of the tools column.
  PropertyPanel* properties_ = nullptr;
  // Whether the caret is drawn at the next paint.
  bool CaretBlinkOn() const;
  // A key reaching the canvas' focus edit; true when in-place editing or the selected figure took it.
  bool CanvasKeyPress(QKeyEvent* event);
  // The canvas' focus edit lost the keyboard.
  void CanvasKeyboardLeft();
  // After a scroll, what a mouse move over the canvas would do at the cursor's new scene point.
  void FollowMouseAfterScroll();
  // Keys for the selected figure while the canvas has the keyboard and nothing is typed in place:
  // Delete removes it, the arrows move it (Shift: 10 pixels). True when the key was taken.
  bool CanvasFigureKey(QKeyEvent* event);
  // Typing in place stops; the figure stays selected.
  void EndTextEditing();
  // Typing goes on in the next (previous) cell of the selected cell's table, when there is one.
  void EditNeighbourCell(bool forward);
  // An arrow key held down merges its repeats into the step its first press took, while no other
  // change came between.
  bool nudgeMerges_ = false;
  bool nudging_ = false;

  // The measure row of the bottom panel.
  MeasurePanel* measures_ = nullptr;
  // The formula table of the bottom panel.
  FormulaTablePanel* formula_ = nullptr;
  // ---- end of formula table ----

  // The one place the window follows the document: what changed is shown again, then the states
  // of the commands are set.
  void DocumentChanged(SchemeChanges what);

  SchemeDocument doc_;
  std::unique_ptr<QtPrompter> prompter_;
  ScenePainter painter_;

  // Controls, named as the object names they carry.
  QTabWidget* bsRibbon1 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* ToolsPanel1 = nullptr;
  QToolButton* HideToolsPanelSpeedButton1 = nullptr;
  QWidget* LupaPanel1 = nullptr;
  MagnifierWidget* LupaPaintBox1 = nullptr;
  QWidget* ImagePanel1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* ZoomLabel1 = nullptr;
  double zoom_ = 1;
  QImage viewImage_;        // the visible part of the canvas through the view
  QRect viewArea_;          // the canvas rectangle it shows; empty when it must be painted again
  bool sceneImageStale_ = false;  // SceneBitmap lags behind the view
  // While it lags only in these figures (every change since named its figures), they are all a
  // read of it repaints.
  std::optional<std::vector<int>> staleFigures_;
  // The view has a painter of its own: each painter repaints only what changed in the image it
  // painted last, and the magnifier reads the 1:1 image between the view's repaints.
  ScenePainter viewPainter_;
  // viewPainter_ has painted every change of the scheme (false from a change until the view is
  // painted again), so the figures it indexed are the figures as they stand.
  bool viewCurrent_ = false;
  // A large scheme was just opened: its first frame paints what it shows first, and the figure
  // list is filled after it.
  bool shownPartFirst_ = false;
  bool figureListPending_ = false;
  void CompleteAfterFirstFrame();
  int redrawCount_ = 0;
  // Drags of the view with the middle button and the wheel over the canvas.
  bool CanvasViewportEvent(QEvent* event);
  QPoint panStart_;
  QPoint panScroll_;
  bool panning_ = false;
  int wheelZoomRest_ = 0;   // wheel turn toward the next zoom step
  CanvasWidget* PaintBox1 = nullptr;
  QWidget* Panel4 = nullptr;
  QComboBox* FigureComboBox1 = nullptr;
  QTableWidget* FormulaStringGrid1 = nullptr;
  QLabel* bsSkinStatusPanel1 = nullptr;
  QLabel* bsSkinStatusPanel2 = nullptr;
  QLabel* bsSkinStatusPanel3 = nullptr;


  // Scheme library and auxiliary dialogs (src/library).
  SchemeListPanel* schemeList_ = nullptr;

  bool destroyed_ = false;
};

}  // namespace korvan
