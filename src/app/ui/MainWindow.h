#pragma once
// The application's only top-level window: the main menu, the "Library" panel, the tab pager
// with one design page per menu, the status bar and the start picture. It is the project
// lifecycle's view, the user interface (message boxes and choosers) and the receiver of the
// open project's requests (show a menu, a replaced bitmap, the start picture).
#include "app/ProjectLifecycle.h"
#include "app/ProjectView.h"
#include "model/Messages.h"

#include <QMainWindow>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QScrollArea;
class QUndoCommand;
class QUndoGroup;
class QUrl;
class QStackedWidget;
class QTabWidget;
class TPageView;
class TDesignPage;
class TDragForm;
class TLibraryPanel;
class TProblemsDock;
class TProblemsPanel;
class TStartPicture;

inline const QString ApplicationTitle = QStringLiteral("Pagewright 1.0(User Version)");

class TMainWindow : public QMainWindow, public IProjectView, public IUserInterface {
  Q_OBJECT
 public:
  static constexpr int MainWindowNarrowWidth = 892;
  static constexpr int MainWindowWideWidth = 1300;
  static constexpr int StartClientWidth = 886;
  static constexpr int StartClientHeight = 546;
  static constexpr int StatusPanelCount = 8;
  // The smallest the user may make the window's client area and the library.
  static constexpr int MinimumClientWidth = 640;
  static constexpr int MinimumClientHeight = 480;
  static constexpr int LibraryMinimumWidth = 110;
  // The Problems panel's height the first time it shows (a handful of findings).
  static constexpr int ProblemsFirstHeight = 110;
  // 598 for an NTSC project, 694 otherwise.
  // The window height for pages of a video standard.
  static int MainWindowHeight(const QString& videoStandard);

  explicit TMainWindow(QWidget* parent = nullptr);
  ~TMainWindow() override;

  TProjectLifecycle& Lifecycle() { return FLifecycle; }
  // The open project, or nullptr.
  TProject* Project() const { return FLifecycle.Project(); }

  // --- The lifecycle's view ---
  TProjectInfoResult ShowProjectInfo(TProjectInfoMode mode, TProjectPlace& place) override;
  QString ChooseProjectFile() override;
  void PresentProject(TProject& project, const QString& folder) override;
  void CloseProjectView() override;
  void HideProjectControls() override;
  void ShowStartPicture() override;
  void SetDirtyIndicator(const QString& text) override;
  // Puts the project at the top of the recent projects.
  void ProjectOpenedOrSaved(const QString& folder) override;
  // The Problems panel checks the project again a moment later, or empties when none is open.
  void ProjectStateChanged() override;

  // --- The user interface: message boxes owned by the active window, file dialogs ---
  void ShowErrorBox(const QString& text) override;
  bool AskConfirm(const QString& text) override;
  int AskChoice(const QString& text, const QStringList& answers) override;
  void ShowStatusWarning(const QString& text) override;
  void ShowInfo(const QString& text) override;
  QString ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
  QString ChooseFolder(const QString& caption, const QString& folder) override;
  QString ChooseSaveFile(const QString& caption, const QString& file, const QString& filter) override;

  // --- Presenting a project ---
  // ProjectPath, ProjectConfig.xml, the library configuration and the library panel, title
  // and window height.
  void LoadProjectView(TProject& project, const QString& folder);
  void ShowProjectControls();
  // Panels 0 to 6 from the project settings.
  void UpdateStatusBar();
  // One tab ("Page_N"), scroll box ("Scroll_Page_N") and design page ("Design_Page_N") per menu.
  void CreateDesignPages(TProject& project);
  // Reads the user menus; their pages become editable and their tabs lose the read-only image.
  void ApplyUserMenus(TProject& project);
  // The page list popup: one item per menu, with the tab's image, made when the list is
  // first shown or asked for (EnsurePageList).
  void BuildPageList(const TProject& project);
  void EnsurePageList() const;

  // --- Pages ---
  // Page activation: runs whenever the active tab changes.
  void DesignPagerChange();
  void ActivateCurrentPage();
  void FilterLibraryByMenu();
  // Makes the tab of the page list item at `index` the active one.
  void SelectPageFromList(int index);
  // Frees every design page, scroll box and tab, last to first.
  void FreeDesignPages();
  // The design page widget of a menu, made when first asked for (nullptr: no such menu).
  TPageView* FindDesignFrame(int menuId) const;
  // The widget of the tab at a position, made when first asked for.
  TPageView* PageViewAt(size_t index) const;
  // The Edit menu's commands on the page's icons (Delete, Select All): their shortcuts belong
  // to each page widget.
  QList<QAction*> PageCommands() const;
  TPageView* CurrentPageView() const;
  // History with a project shown or not: hidden with the project, back with the next one.
  void UpdateHistoryWindowVisible(bool projectShown);

  // --- Commands ---
  // "Show ToolWindow": every page's tool window and the window's width and place.
  void ApplyToolWindowSetting();
  void ToggleIconView();
  // "Open Icon Folder": the project's Icon folder in the desktop's file manager; a missing
  // folder, or no program to open it, is reported naming the folder.
  void OpenIconFolder();
  // "Change Icon" on the entry last pressed in the library.
  void ChangeLibraryIcon();
  // Rebuilds the library panel from freshly loaded bitmaps and repaints every placed icon
  // that shows the bitmap file `fileName` (a path; its file name part counts).
  void ReloadIconOnAllPages(const QString& fileName);
  // Gives every page of background group 0 the main background.
  void ChangeBackgroundOnAllPages();
  // "Manage Background": the background manager dialog and what its OK means.
  void ManageBackground();
  // "Output Config" with the output path dialog as the destination.
  void OutputConfigCommand();
  // "Export Page Image...": the current page as the device shows it, saved as a PNG file the
  // user chooses (proposed: "<MenuID>_<MenuName>.png" in the folder used last, else the
  // project's folder).
  void ExportPageImage();

  // --- Recent projects (Project > Recent Projects) ---
  // Rebuilds the menu from the stored list, newest first: one entry per folder, greyed out
  // when the folder no longer holds a project, then "Remove Missing Projects" and "Clear
  // Recent Projects". The menu is disabled while the list is empty. Runs whenever the menu
  // opens and after every change of the list.
  void UpdateRecentProjectsMenu();
  // Opens a listed project as Open Project does.
  void OpenRecentProject(const QString& folder);
  void RemoveMissingRecentProjects();
  void ClearRecentProjects();

  // --- Help ---
  // "Keyboard Shortcuts": the shortcuts of the window's actions, read from the actions.
  void ShowKeyboardShortcuts();
  // "About Pagewright": name, version, Qt version and licence.
  void ShowAbout();
  // "Documentation": opens the docs folder beside the program in the desktop's file manager;
  // a missing folder, or no program to open it, is reported naming the folder.
  void OpenDocumentation();

  // --- Seams for tests and the benchmark ---
  // The screen's work area used to place the window (the primary screen's by default).
  void SetWorkAreaProvider(std::function<QRect()> provider) { FWorkArea = std::move(provider); }
  QRect WorkArea() const;
  // Runs a modal dialog and returns its result (QDialog::exec by default). While the dialog
  // waits for the user, a busy operation's hourglass gives way to the arrow.
  void SetDialogRunner(std::function<int(QDialog&)> runner) { FDialogRunner = std::move(runner); }
  int RunDialog(QDialog& dialog) const;
  // Hands a folder or file to the desktop (QDesktopServices::openUrl by default); false when
  // no program took it.
  void SetUrlOpener(std::function<bool(const QUrl&)> opener) { FUrlOpener = std::move(opener); }

  // --- Parts of the window ---
  TStartPicture* Panel_Show() const { return FPanelShow; }
  TLibraryPanel* Panel_Left() const { return FLibrary; }
  QTabWidget* PageTabs() const { return FPageTabs; }
  QMenu* PopMenu_SelectMenu() const {
    EnsurePageList();
    return FPopMenuSelectMenu;
  }
  QMenu* PopupMenu_Library() const { return FPopupMenuLibrary; }
  TDragForm* DragWindow() const { return FDragWindow; }
  QString StatusPanelText(int index) const;
  bool StartPictureShown() const;
  QMenu* Menu_Project() const { return FMenuProject; }
  QMenu* Menu_View() const { return FMenuView; }
  QMenu* Menu_Output() const { return FMenuOutput; }
  QMenu* Menu_RecentProjects() const { return FMenuRecentProjects; }
  QMenu* Menu_Help() const { return FMenuHelp; }
  QAction* Menu_NewProject() const { return FNewProject; }
  QAction* Menu_OpenProject() const { return FOpenProject; }
  QAction* Menu_EditProjectInfo() const { return FEditProjectInfo; }
  QAction* Menu_SaveProject() const { return FSaveProject; }
  QAction* Menu_SaveAsProject() const { return FSaveAsProject; }
  QAction* Menu_CloseProject() const { return FCloseProject; }
  QAction* Menu_ManageBackground() const { return FManageBackground; }
  QAction* Menu_OpenIconFolder() const { return FOpenIconFolder; }
  QAction* Menu_ExportPageImage() const { return FExportPageImage; }
  QAction* Menu_ShowToolWindow() const { return FShowToolWindow; }
  QAction* Menu_IconView() const { return FIconView; }
  QAction* Menu_OutputConfig() const { return FOutputConfig; }
  QAction* Menu_ChangeIcon() const { return FChangeIcon; }
  QMenu* Menu_Edit() const { return FMenuEdit; }
  QAction* Menu_Undo() const { return FUndo; }
  QAction* Menu_Redo() const { return FRedo; }
  QAction* Menu_Delete() const { return FDelete; }
  QAction* Menu_SelectAll() const { return FSelectAll; }
  QAction* Menu_History() const { return FHistory; }
  QAction* Menu_EditIHInterface() const { return FEditIHInterface; }
  QAction* Menu_Simulator() const { return FSimulator; }
  QAction* Menu_Exit() const { return FExit; }
  // View > Problems and the floating window beneath the main window that holds the panel.
  QAction* Menu_Problems() const { return FShowProblems; }
  TProblemsDock* ProblemsWindow() const { return FProblemsWindow; }
  TProblemsPanel* ProblemsPanel() const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMainMenu();
  // Edit (Undo, Redo, Delete, Select All), View > History, Edit IH Interface, Simulator and
  // Exit: MainWindowEdit.cpp.
  void CreateEditCommands();
  // The open project's undo stack becomes the one Edit and History show.
  void ShowUndoStack();
  // Enables the commands that need a page, a selection or IH icons.
  void UpdateEditCommands();
  void EditIHInterfaceOfPage();
  // Opens the IH editor for a frame's page (its only selected icon); the Problems panel
  // follows, as the IH commands are written at once, not marked unsaved.
  void EditIHInterfaceOfFrame(TPageView* frame);
  void RunSimulatorOfPage();
  // Pushes a step whose change is already in the project's files (a replaced bitmap): a
  // saved project stays saved.
  void PushSavedStep(std::unique_ptr<QUndoCommand> step);
  // The current page's zoom in the status bar.
  void ShowZoom(int percent);
  void CreateStatusBar();
  QAction* AddCommand(QMenu* menu, const char* name, const QString& caption,
                      std::function<void()> command, bool busy = false);
  void SetProjectControlsVisible(bool visible);
  // Places the window frame at (left, top) with a fixed size.
  void PlaceWindow(int left, int top, int width, int height);
  void SetPanelShowVisible(bool visible);
  void DesignPagerTabRightClick(const QPoint& globalPos);
  void CreatePreview(TPageView* frame);
  // The open project asked for the page of a menu (queued): its tab becomes the current one;
  // a menu without a page is ignored.
  void ShowMenuPage(int menuId);
  // The open project's requests that only a window answers, connected when it is presented.
  void FollowProjectRequests(TProject& project);
  // The dock and splitter layout the user left (ProgramStart restores the geometry).
 public:
  void RestoreLayout();

 private:
  // View > Show Icon as the user last left it, when a project opens.
  void ApplyRememberedIconView();
  // The Problems window, View > Problems and the status bar's count of errors and warnings.
  void CreateProblemsWindow();
  // Shown while the window shows a project and View > Problems is checked.
  void UpdateProblemsWindowVisible();

  TProjectLifecycle FLifecycle{*this};
  std::function<QRect()> FWorkArea;
  std::function<int(QDialog&)> FDialogRunner;
  std::function<bool(const QUrl&)> FUrlOpener;

  QStackedWidget* FClient = nullptr;
  TStartPicture* FPanelShow = nullptr;
  QWidget* FDesignArea = nullptr;  // AdvPanel1: library and pager
  TLibraryPanel* FLibrary = nullptr;
  QTabWidget* FPageTabs = nullptr;
  std::vector<TPageView*> FFrames;  // MenuList order
  bool FShowIconView = false;  // "Show Icon", applied to every page
  bool FPagesChanging = false;         // no page activation while tabs are made or freed
  QMenu* FPopMenuSelectMenu = nullptr;
  mutable const TProject* FPageListProject = nullptr;  // the project whose page list waits
  QMenu* FPopupMenuLibrary = nullptr;
  TDragForm* FDragWindow = nullptr;
  std::array<QLabel*, StatusPanelCount> FStatusPanels{};

  QMenu* FMenuProject = nullptr;
  QMenu* FMenuView = nullptr;
  QMenu* FMenuOutput = nullptr;
  QMenu* FMenuRecentProjects = nullptr;
  QMenu* FMenuHelp = nullptr;
  QAction* FNewProject = nullptr;
  QAction* FOpenProject = nullptr;
  QAction* FEditProjectInfo = nullptr;
  QAction* FSaveProject = nullptr;
  QAction* FSaveAsProject = nullptr;
  QAction* FCloseProject = nullptr;
  QAction* FManageBackground = nullptr;
  QAction* FOpenIconFolder = nullptr;
  QAction* FExportPageImage = nullptr;
  QAction* FShowToolWindow = nullptr;
  QAction* FIconView = nullptr;
  QAction* FOutputConfig = nullptr;
  QAction* FChangeIcon = nullptr;
  QMenu* FMenuEdit = nullptr;
  QUndoGroup* FUndoGroup = nullptr;
  QAction* FUndo = nullptr;
  QAction* FRedo = nullptr;
  QAction* FDelete = nullptr;
  QAction* FSelectAll = nullptr;
  QAction* FHistory = nullptr;
  bool FHistoryShownWithProject = false;  // hidden when the project went
  QAction* FEditIHInterface = nullptr;
  QAction* FSimulator = nullptr;
  QAction* FExit = nullptr;
  bool FSplitterRestored = false;  // the user's layout from the last run
  QAction* FShowProblems = nullptr;
  TProblemsDock* FProblemsWindow = nullptr;
  QLabel* FProblemsCount = nullptr;
};
