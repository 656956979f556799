/*
 * Runs the program's main window, whose client area is a stack that shows either the start picture
 * or the design area, where the library panel and the page tabs share a splitter. Every menu
 * command goes through AddCommand, which wraps it in RunGuarded and, for busy commands, an
 * hourglass; dialogs and message boxes go through TUserInputCursor, which shows the arrow while
 * they wait. Opening a project runs PresentProject, which makes one empty tab per menu; a tab's
 * page view is built only when first needed (PageViewAt), and FFrames holds those views at the
 * tabs' indices. FPagesChanging mutes DesignPagerChange while tabs are added or removed, and
 * TPagerHeldBack keeps the pager hidden during those changes. Replacing an icon or a background
 * reloads every page through ReloadIconOnAllPages and pushes an undo step.
 */
#include "app/ui/MainWindow.h"

#include "app/ProjectData.h"
#include "app/ProgramSettings.h"
#include "app/ProjectSteps.h"
#include "app/RecentProjects.h"
#include "app/ui/DragForm.h"
#include "app/ui/FindingNavigation.h"
#include "app/ui/HelpForms.h"
#include "app/ui/LibraryPanel.h"
#include "app/ui/ManageBackgroundForm.h"
#include "app/ui/ProblemsPanel.h"
#include "app/ui/ProjectInfoForm.h"
#include "app/ui/ReadableColors.h"
#include "app/ui/SelectSavePathForm.h"
#include "app/ui/StartPicture.h"
#include "checks/DesignChecks.h"
#include "editor/DesignPage.h"
#include "editor/ui/PageView.h"
#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "output/OutputConfig.h"
#include "output/PageImage.h"
#include "simulator/ui/PreviewFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QUrl>
#include <optional>
#include <utility>

namespace {

// Marks a status bar text whose colour follows the palette: true for the error colour.
constexpr const char* ErrorColourProperty = "pagewrightErrorColour";

// A status bar text in the error colour or in the bar's own, both from the window's palette
// (which the status bar shows; on a change of theme the window has it first).
void ShowAsError(QLabel* label, bool error) {
  // Only WindowText of the label's own palette changes, so its frame and background keep the
  // label's other colours.
  const QPalette bar = label->window()->palette();
  QPalette own = label->palette();
  own.setColor(QPalette::WindowText, error ? ErrorTextColour(bar) : bar.color(QPalette::WindowText));
  label->setPalette(own);
  // event() looks for this property on a PaletteChange: labels without it are left alone, and its
  // bool value picks the colour again for the new theme.
  label->setProperty(ErrorColourProperty, error);
}

// Used both for real tabs and for the placeholder size of a held-back bar, so the bar's height
// stays the same while it is held back.
constexpr int TabHeight = 30;

// The pager's tab bar: tabs 30 pixels high.
class TDesignPagerBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  // Qt lays out every tab again at each one added, shown or not, which is quadratic in the
  // pages; a held-back bar answers a placeholder size instead of measuring its tabs, and is
  // laid out once, with the measured sizes, when the last hold ends.
  void HoldBack() { ++FHeldBack; }
  // Holds nest: only the last Release, when the count reaches 0, lays the bar out again, and a bar
  // with no tabs needs no layout. TPagerHeldBack calls HoldBack and Release in pairs.
  void Release() {
    if (--FHeldBack > 0 || count() == 0) return;
    // Once the count is 0, the next layout asks tabSizeHint again and now gets the measured sizes.
    setTabText(0, tabText(0));  // the same text: only marks the layout out of date
  }

 protected:
  // Width 0 skips measuring the tab's text and icon; only the 30 pixel height is kept, so
  // held-back tabs cost nothing to lay out.
  QSize tabSizeHint(int index) const override {
    if (FHeldBack > 0) return {0, TabHeight};
    // The base class measures the width; only the height is forced to TabHeight.
    QSize size = QTabBar::tabSizeHint(index);
    size.setHeight(TabHeight);
    return size;
  }
  // Kept in step with tabSizeHint, so the elided minimum is not measured either while the bar is
  // held back.
  QSize minimumTabSizeHint(int index) const override {
    if (FHeldBack > 0) return {0, TabHeight};
    return QTabBar::minimumTabSizeHint(index);
  }

 private:
  // How many TPagerHeldBack scopes are open now; the bar answers placeholders while it is above 0.
  int FHeldBack = 0;
};

class TDesignPager : public QTabWidget {
 public:
  // The custom bar must be set before any tab is added, since setTabBar replaces the bar and its
  // tabs.
  explicit TDesignPager(QWidget* parent) : QTabWidget(parent) { setTabBar(new TDesignPagerBar(this)); }
};

// ImageList_Page's first image: the padlock that marks read-only pages.
const QIcon& ReadOnlyPageIcon() {
  // Built once on the first call and shared by every read-only tab and every read-only entry of
  // the page list.
  static const QIcon icon = [] {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 120), 1.6));
    painter.setBrush(Qt::NoBrush);
    // Drawn at 16 x 16: an outlined rounded rectangle at the top, a filled rounded body below it
    // and a small dot on the body.
    painter.drawRoundedRect(QRectF(4.5, 1.5, 7, 8), 3, 3);
    painter.setPen(QPen(QColor(150, 110, 20), 1));
    painter.setBrush(QColor(235, 190, 60));
    painter.drawRoundedRect(QRectF(2.5, 6.5, 11, 8), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 80, 10));
    painter.drawEllipse(QPointF(8, 10), 1.3, 1.3);
    return QIcon(pixmap);
  }();
  return icon;
}

// Captions show menu names unchanged: "&" is no accelerator here.
QString PageCaption(const TMyMenuItem& menu) {
  // MenuID 3 and name "Save & Exit" give "3_Save && Exit", which a tab or menu shows as "3_Save &
  // Exit". The replace works on a temporary QString, so the menu's name itself stays as it is.
  return QStringLiteral("%1_%2").arg(menu.MenuID).arg(QString(menu.MenuName).replace('&', "&&"));
}

// With a dialog open, the active window is that dialog, so a box opened from it stays on top of
// it; with no window of the program active, the main window owns the box.
QWidget* MessageOwnerWindow(QWidget* mainWindow) {
  QWidget* active = QApplication::activeWindow();
  return active ? active : mainWindow;
}

// A message box, dialog or chooser waits for the user: under a busy operation (Output
// Config asks for its destination, a save asks a question) the pointer is the arrow until
// it closes, then the hourglass returns.
class TUserInputCursor {
 public:
  // With no override cursor set, nothing changes. Otherwise the arrow is pushed onto Qt's override
  // stack, and the destructor pops only that arrow, so the hourglass below it returns.
  TUserInputCursor() : FActive(QApplication::overrideCursor() != nullptr) {
    if (FActive) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~TUserInputCursor() {
    if (FActive) QApplication::restoreOverrideCursor();
  }
  // Not copyable, so each arrow pushed is restored exactly once.
  TUserInputCursor(const TUserInputCursor&) = delete;
  TUserInputCursor& operator=(const TUserInputCursor&) = delete;

 private:
  bool FActive;
};

// Holds the pager hidden and its tab bar held back while its tabs are added or removed: a tab
// bar lays out all its tabs again at each change (quadratic in the pages), and removing the
// current tab shows the one before it, which builds that page's tool window only to free it.
class TPagerHeldBack {
 public:
  // Remembers whether the pager was shown, so the destructor does not show a pager that was hidden
  // before. A tab bar of another type is hidden but not held back.
  explicit TPagerHeldBack(QTabWidget* pager) : FPager(pager), FShown(!pager->isHidden()) {
    FPager->hide();
    if (auto* bar = dynamic_cast<TDesignPagerBar*>(FPager->tabBar())) bar->HoldBack();
  }
  // The bar is released before the pager shows again, so when it appears it is laid out once, with
  // its measured tab sizes.
  ~TPagerHeldBack() {
    if (auto* bar = dynamic_cast<TDesignPagerBar*>(FPager->tabBar())) bar->Release();
    if (FShown) FPager->show();
  }
  TPagerHeldBack(const TPagerHeldBack&) = delete;
  TPagerHeldBack& operator=(const TPagerHeldBack&) = delete;

 private:
  QTabWidget* FPager;
  bool FShown;
};

}  // namespace

// Any video standard but "NTSC", an empty one included, gives the taller 694.
int TMainWindow::MainWindowHeight(const QString& videoStandard) {
  return videoStandard == QLatin1String("NTSC") ? 598 : 694;
}

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(ApplicationTitle);
  // RunDialog always goes through this function; by default it runs the dialog modally and returns
  // its result code.
  FDialogRunner = [](QDialog& dialog) { return dialog.exec(); };
  FLifecycle.SetLocksProjects(true);
  FLifecycle.SetKeepsRecovery(true);
  // OpenIconFolder and OpenDocumentation report an error when this returns false, i.e. when no
  // program opened the URL.
  FUrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  // SetPanelShowVisible switches between its two pages: the start picture and the design area.
  FClient = new QStackedWidget(this);
  FPanelShow = new TStartPicture(FClient);
  FDesignArea = new QWidget(FClient);
  FDesignArea->setObjectName(QStringLiteral("AdvPanel1"));
  FLibrary = new TLibraryPanel(FDesignArea);
  FPageTabs = new TDesignPager(FDesignArea);
  FPageTabs->setObjectName(QStringLiteral("PageTabs"));
  FPageTabs->setTabPosition(QTabWidget::South);
  FPageTabs->setMovable(false);
  FPageTabs->setDocumentMode(true);
  // A project can have many pages; scroll buttons keep every tab reachable, since tabs are never
  // wrapped onto a second row.
  FPageTabs->setUsesScrollButtons(true);
  // Right clicks on the bar arrive as customContextMenuRequested, handled below, instead of a
  // default menu.
  FPageTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The library and the pages share the width as the user drags the splitter.
  auto* areaLayout = new QHBoxLayout(FDesignArea);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, FDesignArea);
  splitter->setObjectName(QStringLiteral("LibrarySplitter"));
  // Neither side can be dragged down to zero width, so the library cannot vanish behind the
  // splitter handle.
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(FLibrary);
  splitter->addWidget(FPageTabs);
  // When the window grows or shrinks, the pages take the change and the library keeps its width.
  splitter->setStretchFactor(1, 1);
  FLibrary->setMinimumWidth(LibraryMinimumWidth);
  // Removes any width limit, so the user may widen the library past its standard width.
  FLibrary->setMaximumWidth(QWIDGETSIZE_MAX);
  areaLayout->addWidget(splitter);
  FClient->addWidget(FPanelShow);
  FClient->addWidget(FDesignArea);
  setCentralWidget(FClient);

  // Both popups must exist before CreateMainMenu, which puts "Change Icon" into the library's
  // popup at its end.
  FPopMenuSelectMenu = new QMenu(this);
  FPopMenuSelectMenu->setObjectName(QStringLiteral("PopMenu_SelectMenu"));
  FPopupMenuLibrary = new QMenu(this);
  FPopupMenuLibrary->setObjectName(QStringLiteral("PopupMenu_Library"));
  // The order matters: CreateProblemsWindow adds its action to the View menu that CreateMainMenu
  // makes.
  CreateMainMenu();
  CreateStatusBar();
  CreateProblemsWindow();

  // The one drag image window: no owner, off-screen until a drag shows it.
  FDragWindow = new TDragForm(nullptr);
  // Parked off-screen, so it never shows before a drag moves it into view.
  FDragWindow->move(-1000, -1000);
  FLibrary->SetDragWindow(FDragWindow);

  // currentChanged also fires while tabs are added or removed; DesignPagerChange returns at once
  // then, because FPagesChanging is set.
  connect(FPageTabs, &QTabWidget::currentChanged, this,
          [this] { RunGuarded([this] { DesignPagerChange(); }); });
  connect(FPageTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    RunGuarded([&] {
      // tabAt gives -1 for the bar's empty area, so a right click there opens no menu.
      if (FPageTabs->tabBar()->tabAt(at) >= 0)
        DesignPagerTabRightClick(FPageTabs->tabBar()->mapToGlobal(at));
    });
  });
  connect(FLibrary, &TLibraryPanel::libraryPopupRequested, this,
          [this](const QPoint& at) { RunGuarded([&] { FPopupMenuLibrary->popup(at); }); });

  // Queued, so the page switch happens only after the lifecycle's handler that asked for it has
  // returned.
  connect(&FLifecycle, &TProjectLifecycle::showMenuRequested, this,
          [this](int menuId) { RunGuarded([&] { ShowMenuPage(menuId); }); }, Qt::QueuedConnection);
  // The window starts with no project: project controls hidden and the start picture shown.
  SetProjectControlsVisible(false);
  SetPanelShowVisible(true);
  // The client area below the menu is 886 x 546 until a project opens; the user may resize it.
  setMinimumSize(MinimumClientWidth, MinimumClientHeight);
  // The menu bar's height is added, so the client area below the menu gets the start size.
  resize(StartClientWidth, StartClientHeight + menuBar()->sizeHint().height());
  SetUserInterface(this);
}

TMainWindow::~TMainWindow() {
  // Unregistered only while it is still this window, so a newer window registered after it is not
  // cleared.
  if (&UserInterface() == this) SetUserInterface(nullptr);
  // The pages' widgets go before the data they show.
  FPagesChanging = true;
  FreeDesignPages();
  // The drag window has no Qt parent, so nothing else deletes it.
  delete FDragWindow;
}

// --- Menu and status bar ----------------------------------------------------------------------

QAction* TMainWindow::AddCommand(QMenu* menu, const char* name, const QString& caption,
                                   std::function<void()> command, bool busy) {
  // The action keeps its object name, and its command runs inside RunGuarded; with busy set, the
  // hourglass shows for the whole command, dialogs included, where TUserInputCursor turns it back
  // to the arrow.
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  connect(action, &QAction::triggered, this, [command = std::move(command), busy] {
    RunGuarded([&] {
      if (busy) {
        // Lives only for the command's run, so the cursor comes back on any exit from it.
        TBusyCursor hourglass;
        command();
      } else {
        command();
      }
    });
  });
  return action;
}

void TMainWindow::CreateMainMenu() {
  FMenuProject = menuBar()->addMenu(QStringLiteral("Project"));
  FMenuProject->setObjectName(QStringLiteral("Menu_Project"));
  FNewProject = AddCommand(FMenuProject, "Menu_NewProject", QStringLiteral("New Project"),
                           [this] { FLifecycle.NewProject(); });
  FNewProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  FOpenProject = AddCommand(FMenuProject, "Menu_OpenProject", QStringLiteral("Open Project"),
                            [this] { FLifecycle.OpenProject(); });
  FOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FMenuRecentProjects = FMenuProject->addMenu(QStringLiteral("Recent Projects"));
  FMenuRecentProjects->setObjectName(QStringLiteral("Menu_RecentProjects"));
  FMenuRecentProjects->setToolTipsVisible(true);
  // Rebuilt each time the submenu opens, so entries whose folder has gained or lost its project
  // show as they are now.
  connect(FMenuRecentProjects, &QMenu::aboutToShow, this, [this] { RunGuarded([this] { UpdateRecentProjectsMenu(); }); });
  // Filled once at start too, so the submenu is disabled from the beginning when the list is
  // empty.
  UpdateRecentProjectsMenu();
  FMenuProject->addSeparator();
  FEditProjectInfo = AddCommand(FMenuProject, "Menu_EditProjectInfo", QStringLiteral("Edit Project Info"),
                                [this] { FLifecycle.EditProjectInfo(); });
  FSaveProject = AddCommand(FMenuProject, "Menu_SaveProject", QStringLiteral("Save Project"),
                            [this] { FLifecycle.SaveProject(); }, true);
  FSaveProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FSaveAsProject = AddCommand(FMenuProject, "Menu_SaveAsProject", QStringLiteral("Save As Project"),
                              [this] { FLifecycle.SaveProjectAs(); });
  FCloseProject = AddCommand(FMenuProject, "Menu_CloseProject", QStringLiteral("Close Project"),
                             [this] { FLifecycle.CloseProject(); });
  FMenuProject->addSeparator();
  FManageBackground = AddCommand(FMenuProject, "Menu_ManageBackground", QStringLiteral("Manage Background"),
                                 [this] { ManageBackground(); });
  FOpenIconFolder = AddCommand(FMenuProject, "Menu_OpenIconFolder", QStringLiteral("Open Icon Folder"),
                               [this] { OpenIconFolder(); });
  FExportPageImage = AddCommand(FMenuProject, "Menu_ExportPageImage", QStringLiteral("Export Page Image..."),
                                [this] { ExportPageImage(); });

  FMenuView = menuBar()->addMenu(QStringLiteral("View"));
  FMenuView->setObjectName(QStringLiteral("Menu_View"));
  FShowToolWindow = FMenuView->addAction(QStringLiteral("Show ToolWindow"));
  FShowToolWindow->setObjectName(QStringLiteral("Menu_ShowToolWindow"));
  // Qt toggles the check before triggered fires, so ApplyToolWindowSetting already reads the new
  // state.
  FShowToolWindow->setCheckable(true);  // toggles itself when chosen
  FShowToolWindow->setChecked(true);
  connect(FShowToolWindow, &QAction::triggered, this,
          [this] { RunGuarded([this] { ApplyToolWindowSetting(); }); });
  FIconView = AddCommand(FMenuView, "Menu_IconView", QStringLiteral("Show Icon"), [this] { ToggleIconView(); });
  // Qt toggles the mark when the action is chosen; ToggleIconView sets it again from
  // FShowIconView, which keeps it unchanged when no page is current.
  FIconView->setCheckable(true);  // the check mark follows ShowIconView, set by ToggleIconView

  FMenuOutput = menuBar()->addMenu(QStringLiteral("Output"));
  FMenuOutput->setObjectName(QStringLiteral("Menu_Output"));
  FOutputConfig = AddCommand(FMenuOutput, "Menu_OutputConfig", QStringLiteral("Output Config"),
                             [this] { OutputConfigCommand(); }, true);

  FMenuHelp = menuBar()->addMenu(QStringLiteral("Help"));
  FMenuHelp->setObjectName(QStringLiteral("Menu_Help"));
  AddCommand(FMenuHelp, "Menu_KeyboardShortcuts", QStringLiteral("Keyboard Shortcuts"),
             [this] { ShowKeyboardShortcuts(); });
  AddCommand(FMenuHelp, "Menu_Documentation", QStringLiteral("Documentation"), [this] { OpenDocumentation(); })
      ->setShortcut(QKeySequence::HelpContents);
  FMenuHelp->addSeparator();
  AddCommand(FMenuHelp, "Menu_About", QStringLiteral("About Pagewright"), [this] { ShowAbout(); });

  CreateEditCommands();

  // The library's popup holds "Change Icon" only.
  FChangeIcon = AddCommand(FPopupMenuLibrary, "Menu_ChangeIcon", QStringLiteral("Change Icon"),
                           [this] { ChangeLibraryIcon(); });
}

void TMainWindow::CreateStatusBar() {
  // One width per panel: panel 6, the project name, has 0 for no minimum and takes the spare
  // width; panel 7 shows the dirty indicator.
  static constexpr int widths[StatusPanelCount] = {90, 40, 50, 50, 90, 100, 0, 80};
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->setSizeGripEnabled(false);
  for (int i = 0; i < StatusPanelCount; ++i) {
    auto* panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // Panels 0 to 5 are centred; the project name and the dirty indicator are left-aligned.
    if (i <= 5) panel->setAlignment(Qt::AlignCenter);
    if (widths[i] > 0) panel->setMinimumWidth(widths[i]);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    // Stretch 1 only for panel 6, so it alone grows with the bar.
    statusBar()->addWidget(panel, i == 6 ? 1 : 0);
    FStatusPanels[static_cast<size_t>(i)] = panel;
  }
}

QString TMainWindow::StatusPanelText(int index) const {
  // An index outside 0 to StatusPanelCount - 1 gives an empty string instead of reading past the
  // array.
  return index >= 0 && index < StatusPanelCount ? FStatusPanels[static_cast<size_t>(index)]->text()
                                                : QString();
}

void TMainWindow::UpdateStatusBar() {
  // With no project the panels keep their texts; CloseProjectView clears them.
  if (!Project()) return;
  const TProjectSettings& settings = Project()->Settings;
  // Stays empty when no language has the current ID, so the panel then shows e.g. "2_".
  QString languageName;
  for (const auto& language : FLifecycle.LanguageList())
    if (language->ID == settings.CurrentLanguage) {
      languageName = language->Name;
      break;
    }
  // E.g. screen size 7 gives "7Inch", and language 1 named "English" gives "1_English".
  const QString texts[] = {QStringLiteral("User Version"),
                           settings.CurrentSystemType,
                           settings.CurrentVideoStandard,
                           QStringLiteral("%1Inch").arg(settings.CurrentScreenSize),
                           QStringLiteral("%1_%2").arg(settings.CurrentLanguage).arg(languageName),
                           DeviceStatusText(settings.CurrentDeviceType),
                           QStringLiteral("Currently Project: ") + Project()->ProjectName};
  // Only panels 0 to 6 are set; panel 7 keeps the dirty indicator that SetDirtyIndicator wrote.
  for (int i = 0; i < 7; ++i) FStatusPanels[static_cast<size_t>(i)]->setText(texts[i]);
}

void TMainWindow::SetDirtyIndicator(const QString& text) { FStatusPanels[7]->setText(text); }

// --- The Problems window ------------------------------------------------------------------

void TMainWindow::CreateProblemsWindow() {
  FProblemsWindow = new TProblemsDock(this);
  addDockWidget(Qt::BottomDockWidgetArea, FProblemsWindow);
  // Read on every refresh, so the panel always checks the project open now, or none.
  ProblemsPanel()->ProjectSource = [this]() -> const TProject* { return Project(); };
  FShowProblems = FMenuView->addAction(QStringLiteral("Problems"));
  FShowProblems->setObjectName(QStringLiteral("Menu_Problems"));
  FShowProblems->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  FShowProblems->setCheckable(true);
  // Whether the window shows is remembered across runs, and is shown when nothing is stored.
  FShowProblems->setChecked(OpenProgramSettings()->value(SettingsKeys::ShowProblems, true).toBool());
  connect(FShowProblems, &QAction::triggered, this, [this](bool checked) {
    // triggered carries the new check state, which is stored first and then applied.
    OpenProgramSettings()->setValue(SettingsKeys::ShowProblems, checked);
    UpdateProblemsWindowVisible();
  });
  connect(FProblemsWindow, &TProblemsDock::closedByUser, this, [this] {
    // Closing the dock by hand clears the check, so View > Problems shows it again.
    FShowProblems->setChecked(false);
    OpenProgramSettings()->setValue(SettingsKeys::ShowProblems, false);
  });
  connect(ProblemsPanel(), &TProblemsPanel::findingActivated, this, [this](const TFinding& finding) {
    RunGuarded([&] {
      // A finding with no MenuID, or with a menu that has no page, does nothing; FindDesignFrame
      // builds the page's view when it is not built yet.
      if (TPageView* frame = finding.MenuID ? FindDesignFrame(*finding.MenuID) : nullptr)
        ShowFindingOnPage(*FPageTabs, *frame, finding);
    });
  });

  FProblemsCount = new QLabel(statusBar());
  FProblemsCount->setObjectName(QStringLiteral("StatusProblems"));
  FProblemsCount->setToolTip(QStringLiteral("Errors and warnings of the design checks (View > Problems)"));
  statusBar()->addPermanentWidget(FProblemsCount);
  connect(ProblemsPanel(), &TProblemsPanel::refreshed, this, [this] {
    const TProblemsPanel* panel = ProblemsPanel();
    // The count shows in the error colour when the checks failed to run or found an error;
    // warnings alone keep the bar's colour.
    const bool errors = !panel->CheckFailure().isEmpty() || CountFindings(panel->Findings(), TSeverity::Error) > 0;
    ShowAsError(FProblemsCount, errors);
    FProblemsCount->setText(panel->Summary());
  });
}

TProblemsPanel* TMainWindow::ProblemsPanel() const { return FProblemsWindow->Panel(); }

void TMainWindow::ProjectStateChanged() {
  // An open project gets a refresh scheduled; with none, the list is emptied.
  if (FLifecycle.ProjectIsOpen())
    ProblemsPanel()->ScheduleRefresh();
  else
    ProblemsPanel()->Clear();
}

void TMainWindow::UpdateProblemsWindowVisible() {
  // The View menu is there exactly while a project is shown.
  const bool visible = FMenuView->menuAction()->isVisible() && FShowProblems->isChecked();
  FProblemsWindow->setVisible(visible);
  // A few lines at first, so the page keeps its height; the user's own layout decides later.
  if (visible && !FSplitterRestored && !FProblemsWindow->property("placed").toBool()) {
    FProblemsWindow->setProperty("placed", true);
    resizeDocks({FProblemsWindow}, {ProblemsFirstHeight}, Qt::Vertical);
  }
}

// --- Visibility and placement ----------------------------------------------------------------

void TMainWindow::SetProjectControlsVisible(bool visible) {
  FLibrary->setVisible(visible);
  // The menus' visibility is set before UpdateProblemsWindowVisible, which reads the View menu's.
  FMenuView->menuAction()->setVisible(visible);
  FMenuOutput->menuAction()->setVisible(visible);
  for (QAction* item : {FSaveProject, FSaveAsProject, FCloseProject, FManageBackground,
                        FEditProjectInfo, FOpenIconFolder, FExportPageImage})
    item->setVisible(visible);
  UpdateProblemsWindowVisible();
  UpdateHistoryWindowVisible(visible);
}

void TMainWindow::UpdateHistoryWindowVisible(bool projectShown) {
  // History shows a project's steps: it goes with the project, docked or floating, and comes
  // back with the next one when it was shown.
  QDockWidget* history = FHistory ? findChild<QDockWidget*>(QStringLiteral("HistoryDock")) : nullptr;
  if (!history) return;
  if (projectShown) {
    // std::exchange reads the flag and clears it at once, so the dock comes back only for the
    // first project after it was hidden.
    if (std::exchange(FHistoryShownWithProject, false)) history->show();
  } else if (!history->isHidden()) {
    FHistoryShownWithProject = true;
    history->hide();
  }
}

void TMainWindow::ShowProjectControls() {
  SetProjectControlsVisible(true);
  // Enabled again on each showing, whatever state earlier code left it in.
  FSaveProject->setEnabled(true);
  SetPanelShowVisible(false);
}

void TMainWindow::HideProjectControls() {
  SetProjectControlsVisible(false);
  const QRect area = WorkArea();
  // Centred in the work area at the narrow width, keeping the current top and height; e.g. an area
  // at x 0, 1920 wide, with a narrow width of 1000 gives left 460.
  PlaceWindow(area.x() + (area.width() - MainWindowNarrowWidth) / 2, frameGeometry().y(),
              MainWindowNarrowWidth, frameGeometry().height());
  // Only the view state is reset, not the stored setting; ApplyRememberedIconView brings that back
  // for the next project.
  FShowIconView = false;
  FIconView->setChecked(false);
}

void TMainWindow::ShowStartPicture() { SetPanelShowVisible(true); }

void TMainWindow::SetPanelShowVisible(bool visible) {
  // The start picture covers the whole client area, status bar included; over an open
  // project (the simulator runs) it does not invite to begin one.
  FPanelShow->SetStartHintShown(!FLifecycle.ProjectIsOpen());
  // The cast gives both branches the same type, since the start picture and the design area are of
  // different classes.
  FClient->setCurrentWidget(visible ? static_cast<QWidget*>(FPanelShow) : FDesignArea);
  // The start picture covers the status bar too, so the bar shows only with the design area.
  statusBar()->setVisible(!visible);
}

bool TMainWindow::StartPictureShown() const { return FClient->currentWidget() == FPanelShow; }

QRect TMainWindow::WorkArea() const {
  // A set FWorkArea function answers first; otherwise the window's screen, then the primary
  // screen, and 1280 x 1024 when there is neither.
  if (FWorkArea) return FWorkArea();
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  return shown ? shown->availableGeometry() : QRect(0, 0, 1280, 1024);
}

void TMainWindow::PlaceWindow(int left, int top, int width, int height) {
  // A window the user maximised stays so; otherwise the default place and size, which the
  // user may change.
  if (isMaximized() || isFullScreen()) return;
  // The sizes are those of the whole window; the window manager's frame is part of them.
  const int frameWidth = frameGeometry().width() - this->width();
  const int frameHeight = frameGeometry().height() - this->height();
  // The limits are reset first, so an earlier minimum or maximum cannot stop the resize.
  setMinimumSize(MinimumClientWidth, MinimumClientHeight);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(width - frameWidth, height - frameHeight);
  move(left, top);
  // On a narrow screen the library gives up width first, so the page and its tools fit, also
  // beside the vertical scroll bar a short screen gives the page area.
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("LibrarySplitter")); splitter && !FSplitterRestored) {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The client width minus the wide width: negative when the window is narrower than the wide
    // layout needs.
    int spare = width - frameWidth - MainWindowWideWidth;
    // Once there is too little width, the scroll bar's width is taken from the library too.
    if (spare < 0) spare -= scrollBar;
    // E.g. a spare of -40 and a 15 pixel scroll bar give -55, so the library gets 155 - 55 = 100,
    // but never less than LibraryMinimumWidth nor more than 155; with spare width it stays 155.
    const int library = std::clamp(TLibraryPanel::PanelWidth + std::min(spare, 0), LibraryMinimumWidth,
                                   TLibraryPanel::PanelWidth);
    // The pages take the rest, at least 1 pixel.
    splitter->setSizes({library, std::max(width - frameWidth - library, 1)});
  }
}

void TMainWindow::ApplyToolWindowSetting() {
  const QRect area = WorkArea();
  const int height = frameGeometry().height();
  // Centred vertically at the window's current height.
  const int top = area.y() + (area.height() - height) / 2;
  if (FShowToolWindow->isChecked()) {
    // Frames not built yet (null) take the setting from PageViewAt when they are built.
    for (TPageView* frame : FFrames)
      if (frame) frame->SetToolWindowVisible(true);
    // A work area narrower than the wide width gets the whole area width from its left edge;
    // otherwise the wide window is centred.
    if (area.width() < MainWindowWideWidth)
      PlaceWindow(area.x(), top, area.width(), height);
    else
      PlaceWindow(area.x() + (area.width() - MainWindowWideWidth) / 2, top, MainWindowWideWidth, height);
  } else {
    PlaceWindow(area.x() + (area.width() - MainWindowNarrowWidth) / 2, top, MainWindowNarrowWidth, height);
    for (TPageView* frame : FFrames)
      if (frame) frame->SetToolWindowVisible(false);
  }
}

// --- Presenting and closing ------------------------------------------------------------------

void TMainWindow::PresentProject(TProject& project, const QString& folder) {
  // Nothing is painted while the project is built; TUpdatesBack turns painting back on at any exit
  // from this function.
  setUpdatesEnabled(false);
  struct TUpdatesBack {
    QWidget* Window;
    ~TUpdatesBack() { Window->setUpdatesEnabled(true); }
  } updatesBack{this};
  // The order matters: tabs come from CreateDesignPages, and ApplyUserMenus and BuildPageList work
  // on them; project controls show only once the pages exist.
  ShowUndoStack();
  FollowProjectRequests(project);
  LoadProjectView(project, folder);
  CreateDesignPages(project);
  ApplyUserMenus(project);
  BuildPageList(project);
  ApplyToolWindowSetting();
  ShowProjectControls();
  ApplyRememberedIconView();
  UpdateStatusBar();
  // A project with no menus gets no current tab and no page activation.
  if (!project.MenuList.empty()) {
    // The first tab becomes active, and page activation runs also when it was already.
    const bool wasFirst = FPageTabs->currentIndex() == 0;
    FPageTabs->setCurrentIndex(0);
    if (wasFirst) DesignPagerChange();
  }
}

void TMainWindow::LoadProjectView(TProject& project, const QString& folder) {
  // The project's data comes first, since the library panel reads its groups and icons.
  LoadProjectData(project, folder);
  FLibrary->LoadLibraryPanel(project);
  setWindowTitle(project.ProjectName);
  // Keeps the window's place and width; only the height follows the video standard.
  PlaceWindow(frameGeometry().x(), frameGeometry().y(), frameGeometry().width(),
              MainWindowHeight(project.Settings.CurrentVideoStandard));
}

void TMainWindow::CreateDesignPages(TProject& project) {
  CreatePageData(project);
  // TChangingEnd clears the flag on any exit. heldBack is declared after it, so it is destroyed
  // first, and the pager shows again while changes are still muted.
  FPagesChanging = true;
  struct TChangingEnd {
    bool& Flag;
    ~TChangingEnd() { Flag = false; }
  } changingEnd{FPagesChanging};
  const TPagerHeldBack heldBack(FPageTabs);
  // A tab per menu now; its scroll box and design page widget when the tab is first shown
  // (PageViewAt), so a large project opens without a widget per page nobody looks at.
  for (size_t i = 0; i < project.MenuList.size() && i < project.DesignPages().size(); ++i) {
    const TMyMenuItem& menu = *project.MenuList[i];
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Page_%1").arg(menu.MenuID));
    // Every tab starts with the padlock; ApplyUserMenus takes it off the editable pages.
    FPageTabs->addTab(tab, ReadOnlyPageIcon(), PageCaption(menu));
    // A null placeholder per tab, replaced by PageViewAt when the page is first shown.
    FFrames.push_back(nullptr);
  }
}

TPageView* TMainWindow::PageViewAt(size_t index) const {
  // Null for an index past the tabs, and when there is no project, no tab widget or no page at
  // that index.
  if (index >= FFrames.size()) return nullptr;
  if (FFrames[index]) return FFrames[index];
  const TProject* project = Project();
  QWidget* tab = FPageTabs->widget(static_cast<int>(index));
  if (!project || !tab || index >= project->DesignPages().size()) return nullptr;
  TDesignPage* page = project->DesignPages()[index].get();
  auto* scroll = new QScrollArea(tab);
  scroll->setObjectName(QStringLiteral("Scroll_") + tab->objectName());
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* frame = new TPageView(page);
  frame->setObjectName(page->Name());
  // The page view gets its settings as they are now: object pager height, icon view and tool
  // window visibility.
  frame->SetObjectPagerHeight(ObjectPagerHeightOf(project->Settings.CurrentVideoStandard));
  frame->ViewIcon(FShowIconView);
  frame->SetToolWindowVisible(FShowToolWindow->isChecked());
  // Only editable pages get a working tool window.
  if (page->Editable) frame->DoInitToolWindow(true);
  frame->addActions(PageCommands());  // their keys act while the page has the keyboard
  scroll->setWidget(frame);
  auto* self = const_cast<TMainWindow*>(this);  // frames are made on demand from the accessors
  connect(frame, &TPageView::zoomChanged, self, [self, frame](int percent) {
    // A page that is not current may change its zoom, but only the current page's zoom reaches the
    // status bar.
    if (frame == self->CurrentPageView()) self->ShowZoom(percent);
  });
  connect(frame, &TPageView::ihInterfaceEditRequested, self,
          [self, frame] { RunGuarded([&] { self->EditIHInterfaceOfFrame(frame); }); });
  auto* layout = new QHBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Stored, so every later call returns this same view.
  self->FFrames[index] = frame;
  return frame;
}

void TMainWindow::ApplyUserMenus(TProject& project) {
  ApplyUserMenuData(project);
  for (size_t i = 0; i < project.MenuList.size() && i < FFrames.size(); ++i) {
    // Read-only menus keep their padlock and their tool window as it was.
    if (!project.MenuList[i]->Editable) continue;
    FPageTabs->setTabIcon(static_cast<int>(i), QIcon());
    // A view built later gets its tool window from PageViewAt, which checks Editable itself.
    if (FFrames[i]) FFrames[i]->DoInitToolWindow(true);  // one made later enables its own
  }
}

void TMainWindow::BuildPageList(const TProject& project) {
  FPopMenuSelectMenu->clear();
  // Only the old items are cleared now; EnsurePageList makes the new ones from this project when
  // the list is first needed.
  FPageListProject = &project;  // its items are made when the list is first needed
}

void TMainWindow::EnsurePageList() const {
  if (!FPageListProject) return;
  // std::exchange clears the pointer first, so the items are made only once per BuildPageList.
  const TProject& project = *std::exchange(FPageListProject, nullptr);
  auto* self = const_cast<TMainWindow*>(this);  // made on demand from the accessor
  for (size_t i = 0; i < project.MenuList.size(); ++i) {
    const TMyMenuItem& menu = *project.MenuList[i];
    QAction* item = FPopMenuSelectMenu->addAction(PageCaption(menu));
    item->setCheckable(true);
    // The item of the current tab starts checked; ActivateCurrentPage and SelectPageFromList move
    // the check later.
    item->setChecked(static_cast<int>(i) == FPageTabs->currentIndex());
    if (!menu.Editable) item->setIcon(ReadOnlyPageIcon());
    const int index = static_cast<int>(i);
    // Each item selects its page by its index in MenuList, which is also its tab's index.
    connect(item, &QAction::triggered, self, [self, index] { RunGuarded([&] { self->SelectPageFromList(index); }); });
  }
}

void TMainWindow::CloseProjectView() {
  // Changes stay muted over all the steps, so clearing the library and the tabs activates no page.
  FPagesChanging = true;
  FLibrary->ClearLibrary();
  for (QLabel* panel : FStatusPanels) panel->clear();
  FPopMenuSelectMenu->clear();
  // Forgotten here, so the list is never made from a project that is closed.
  FPageListProject = nullptr;
  FreeDesignPages();
  FPagesChanging = false;
  setWindowTitle(QStringLiteral("Pagewright"));
}

void TMainWindow::FreeDesignPages() {
  // The flag is put back as it was, so a caller that set it (CloseProjectView, the destructor)
  // keeps it set.
  const bool wasChanging = FPagesChanging;
  FPagesChanging = true;
  const TPagerHeldBack heldBack(FPageTabs);
  // Removes from the last tab, so the index of every tab still in the pager stays the same.
  while (FPageTabs->count() > 0) {
    const int last = FPageTabs->count() - 1;
    // The view goes before its tab; FFrames.back() is at the same index as the last tab, and a
    // null placeholder is deleted harmlessly.
    if (static_cast<size_t>(last) < FFrames.size()) {
      delete FFrames.back();
      FFrames.pop_back();
    }
    QWidget* tab = FPageTabs->widget(last);
    FPageTabs->removeTab(last);
    delete tab;  // with its scroll box
  }
  for (TPageView* frame : FFrames) delete frame;  // frames without a tab (none normally)
  FFrames.clear();
  FPagesChanging = wasChanging;
  // The project's current page had its view freed here, so it is cleared.
  if (Project()) Project()->CurrentPage = nullptr;
}

// --- Pages ---------------------------------------------------------------------------------

TPageView* TMainWindow::FindDesignFrame(int menuId) const {
  const TProject* project = Project();
  if (!project) return nullptr;
  // The tabs are in the order of the pages.
  for (size_t i = 0; i < project->DesignPages().size() && i < FFrames.size(); ++i)
    if (project->DesignPages()[i]->MenuID == menuId) return PageViewAt(i);
  return nullptr;
}

TPageView* TMainWindow::CurrentPageView() const {
  const TDesignPage* current = Project() ? Project()->CurrentPage : nullptr;
  if (!current) return nullptr;
  // Looks only at views already built, and builds none: a page not built yet cannot be current.
  for (TPageView* frame : FFrames)
    if (frame && frame->Page() == current) return frame;
  return nullptr;
}

void TMainWindow::DesignPagerChange() {
  // Tabs change while pages are made or freed, and no page may be activated then.
  if (FPagesChanging) return;
  ActivateCurrentPage();  // sets CurrentMenuID too
  FilterLibraryByMenu();
}

void TMainWindow::ActivateCurrentPage() {
  TProject* project = Project();
  if (!project) return;
  // First cleared, so a tab with no view leaves the project with no current page.
  ActivatePageData(*project, nullptr);
  const int index = FPageTabs->currentIndex();
  // The tabs are in the order of FFrames.
  TPageView* frame = index >= 0 ? PageViewAt(static_cast<size_t>(index)) : nullptr;
  if (!frame) return;
  ActivatePageData(*project, frame->Page());
  const QList<QAction*> items = FPopMenuSelectMenu->actions();
  // The list may be empty while it is not built yet; EnsurePageList then checks the current tab
  // itself.
  for (int k = 0; k < items.size(); ++k) items[k]->setChecked(k == index);
  // The preview is made on this first activation; later activations find it and return.
  CreatePreview(frame);
  ShowZoom(frame->Zoom());
  // Gives the page the keyboard, so the page commands it holds act on it at once.
  frame->setFocus(Qt::OtherFocusReason);
}

void TMainWindow::FilterLibraryByMenu() { FLibrary->FilterLibraryByMenu(); }

void TMainWindow::SelectPageFromList(int index) {
  FPageTabs->setCurrentIndex(index);
  const QList<QAction*> items = FPopMenuSelectMenu->actions();
  // The check is set here too, since choosing the page that is already current changes no tab and
  // fires no activation.
  for (int k = 0; k < items.size(); ++k) items[k]->setChecked(k == index);
}

// Opens the page list at the point of the right click on a tab.
void TMainWindow::DesignPagerTabRightClick(const QPoint& globalPos) { PopMenu_SelectMenu()->popup(globalPos); }

void TMainWindow::CreatePreview(TPageView* frame) {
  // Made when the page is first shown, so that opening a project stays quick.
  if (frame->PreviewAreaPanel()->findChild<TPreviewFrame*>()) return;
  auto* preview = new TPreviewFrame(frame->Page(), frame->PreviewAreaPanel());
  preview->AttachChoiceButtons(frame->RB_35InchPreview(), frame->RB_5InchPreview(), frame->RB_7InchPreview());
  preview->InitPreviewChoice();
  // The project's screen size chooses the size; a size the user chose in projects of this
  // screen size wins, where the device offers it.
  const QString key = SettingsKeys::PreviewSizeFor(frame->Page()->Project().Settings.CurrentScreenSize);
  // toInt gives 0 for a missing or unreadable value, which means no stored choice.
  if (const int size = OpenProgramSettings()->value(key).toInt()) preview->ChoosePreviewSize(size);
  // The 3.5 inch button stores 4, the others 5 and 7; each click stores the size for projects of
  // this screen size.
  const std::pair<QRadioButton*, int> choices[] = {
      {frame->RB_35InchPreview(), 4}, {frame->RB_5InchPreview(), 5}, {frame->RB_7InchPreview(), 7}};
  for (const auto& [button, size] : choices)
    connect(button, &QRadioButton::clicked, this, [key, size] { OpenProgramSettings()->setValue(key, size); });
  preview->show();
}

// --- Commands --------------------------------------------------------------------------------

void TMainWindow::ToggleIconView() {
  // With no current page the setting does not change; the mark Qt toggled is put back.
  if (!CurrentPageView()) {
    FIconView->setChecked(FShowIconView);
    return;
  }
  FShowIconView = !FShowIconView;
  FIconView->setChecked(FShowIconView);
  OpenProgramSettings()->setValue(SettingsKeys::ShowIcon, FShowIconView);
  // Views built later get the setting from PageViewAt.
  for (TPageView* frame : FFrames)
    if (frame) frame->ViewIcon(FShowIconView);
}

void TMainWindow::ApplyRememberedIconView() {
  // The remembered setting, off when nothing is stored.
  FShowIconView = OpenProgramSettings()->value(SettingsKeys::ShowIcon, false).toBool();
  FIconView->setChecked(FShowIconView);
  for (TPageView* frame : FFrames)
    if (frame) frame->ViewIcon(FShowIconView);
}

void TMainWindow::OpenIconFolder() {
  if (!Project()) return;
  const QString folder = Project()->IconFolder();
  // The missing folder is reported, and a failed attempt to open it is reported too.
  if (!QFileInfo(folder).isDir()) ShowError(QStringLiteral("The icon folder %1 is missing.").arg(Native(folder)));
  if (!FUrlOpener(QUrl::fromLocalFile(folder)))
    ShowError(QStringLiteral("No program could open the icon folder %1. Open it with a file manager.").arg(Native(folder)));
}

void TMainWindow::ExportPageImage() {
  const TProject* project = Project();
  const TDesignPage* page = project ? project->CurrentPage : nullptr;
  // Only a current page whose menu is found can be exported.
  const TMyMenuItem* menu = page ? project->FindMenuByID(page->MenuID) : nullptr;
  if (!menu) return;
  // Starts in the folder used last, else in the project's folder, with a file name made from the
  // menu.
  const QString folder = RememberedFolder(SettingsKeys::ExportPageImagePlace, project->ProjectPath);
  QString file = UserInterface().ChooseSaveFile(QStringLiteral("Export Page Image"), folder + PageImageFileName(*menu),
                                                QStringLiteral("PNG image (*.png)"));
  if (file.isEmpty()) return;
  // ".png" is added only when the name has no suffix: "page3" becomes "page3.png", but "page.v2"
  // keeps its name.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".png");
  {
    // The hourglass shows only for rendering and writing, not while the user chooses the file.
    TBusyCursor busy;
    WritePngFile(file, RenderPageImage(*page, ProjectPageSize(*project)));
  }
  // Remembered only after the write, so the next export starts in this file's folder.
  RememberFolderOfFile(SettingsKeys::ExportPageImagePlace, file);
}

void TMainWindow::ChangeLibraryIcon() {
  // The entry the last right press remembered; none after the library was rebuilt.
  const TMyNavBarItem* link = FLibrary->PressedLibraryLink();
  if (!link || !Project()) return;
  const QString chosen = UserInterface().ChooseOpenFile(
      QStringLiteral("Change Icon"), RememberedFolder(SettingsKeys::ChangeIconPlace, AppPath),
      QStringLiteral("Bitmaps (*.bmp)"));
  if (chosen.isEmpty()) return;
  RememberFolderOfFile(SettingsKeys::ChangeIconPlace, chosen);
  // The library entry's bitmap file name within the project's icon folder.
  const QString target = Project()->IconFolder() + link->FileName;
  if (SamePath(chosen, target)) ShowError(MessageTexts::SameIcon);
  const TCheckedBitmap bitmap = ReadCheckedBitmap(chosen);  // whole and sound before anything is replaced
  // The new bitmap's size is checked against the icon's size recorded in the library entry.
  if (!SameSize(bitmap.Image.width(), link->IconWidth, bitmap.Image.height(), link->IconHeight))
    ShowError(MessageTexts::SizeDiffers);
  const QByteArray before = ReadRegularFile(target);  // what undo writes back, byte for byte
  WriteFileAtomically(target, bitmap.Bytes);  // a failed write is reported and leaves the old bitmap
  // Every page and the library show the new bitmap before the step is pushed.
  ReloadIconOnAllPages(target);
  // The step holds both the old and the new bytes; undo and redo write one of them and reload the
  // pages again.
  PushSavedStep(MakeReplaceFileStep(QStringLiteral("Change Icon %1").arg(link->FileName), target, before, bitmap.Bytes,
                                    [this, target] { ReloadIconOnAllPages(target); }));
}

void TMainWindow::ReloadIconOnAllPages(const QString& fileName) {
  TProject* project = Project();
  if (!project) return;
  const QString icons = project->IconFolder();
  // Every icon of the registry is loaded again from the icon folder, not only the one replaced.
  for (int i = 0; i < project->IconManager.ItemCount(); ++i) project->IconManager.GetItem(i)->LoadImage(icons);
  // The rebuild makes the library forget the entry last pressed.
  FLibrary->LoadLibraryPanel(*project);
  FLibrary->FilterLibraryByMenu();  // the rebuilt panel keeps offering the page's icons only
  // Items are matched by file name alone, without the folder.
  const QString name = QFileInfo(fileName).fileName();
  const QHash<int, TDesignPage*> pages = project->DesignPagesByMenuID();
  for (const auto& menu : project->MenuList) {
    TDesignPage* page = pages.value(menu->MenuID);
    // Menus that have no page are skipped.
    if (!page) continue;
    for (const auto& item : page->ItemList())
      if (item->RIcon && item->RIcon->ImageFileName == name) emit page->itemChanged(item.get());
    // Each page's preview is updated, whether or not it held the icon.
    page->UpdatePreview();
  }
  ProblemsPanel()->ScheduleRefresh();  // bitmap sizes and files are what some checks read
}

void TMainWindow::ChangeBackgroundOnAllPages() {
  TProject* project = Project();
  if (!project) return;
  const QHash<int, TDesignPage*> pages = project->DesignPagesByMenuID();
  for (const auto& menu : project->MenuList) {
    // Only menus whose BackgroundGroup is 0 follow the main background; the others keep theirs.
    if (menu->BackgroundGroup != 0) continue;
    if (TDesignPage* page = pages.value(menu->MenuID)) page->ChangeMainBackground();
  }
  // The current page's background is updated as well.
  if (project->CurrentPage) project->CurrentPage->UpdateBackground();
}

void TMainWindow::ManageBackground() {
  TProject* project = Project();
  if (!project) return;
  TProjectSettings& settings = project->Settings;
  const int before = settings.CurrentMainBackgroundCode;
  // The main background bitmap as it was: a Change Background in the dialog replaces it.
  const QString backgroundName = FindIconFileName(project->IconFolder(), 0);
  const QString backgroundFile = backgroundName.isEmpty() ? QString() : project->IconFolder() + backgroundName;
  const std::optional<QByteArray> oldBitmap =
      backgroundFile.isEmpty() ? std::nullopt : ReadRegularFileIfPresent(backgroundFile);
  TManageBackgroundForm form(*project, this);
  const bool accepted = RunDialog(form) == QDialog::Accepted;
  const std::optional<QByteArray> newBitmap =
      backgroundFile.isEmpty() ? std::nullopt : ReadRegularFileIfPresent(backgroundFile);
  QUndoStack* stack = FLifecycle.UndoStack();
  // Changed only when both reads have bytes and the bytes differ; a file missing before or after
  // counts as unchanged.
  const bool fileChanged = oldBitmap && newBitmap && *oldBitmap != *newBitmap;
  // A cancelled dialog never changes the pages, even when its Change Background already replaced
  // the file.
  const bool pagesChange = accepted && (before != settings.CurrentMainBackgroundCode || form.BackgroundChange());
  // With no undo stack or no page change, a replaced file gets its own step, and pages change
  // without a step.
  if (!stack || !pagesChange) {
    // The replaced bitmap alone is in the project's files already.
    if (fileChanged)
      PushSavedStep(MakeReplaceFileStep(QStringLiteral("Change Background"), backgroundFile, *oldBitmap, *newBitmap,
                                        [this, backgroundFile] { ReloadIconOnAllPages(backgroundFile); }));
    if (pagesChange) ChangeBackgroundOnAllPages();
    return;
  }
  // The replaced bitmap, the background code and every page's background: one step.
  std::unique_ptr<TFileWriteStep> file;
  if (fileChanged)
    file = MakeReplaceFileStep(QStringLiteral("Change Background"), backgroundFile, *oldBitmap, *newBitmap,
                               [this, backgroundFile] { ReloadIconOnAllPages(backgroundFile); });
  // One undo step holds the file, the background code and the pages: undoing it restores all three
  // together.
  PushStepWithFile(*stack, QStringLiteral("Manage Background"), std::move(file), [&] {
    const int after = settings.CurrentMainBackgroundCode;
    if (before != after)
      stack->push(new TProjectStep(QStringLiteral("Main Background"),
                                   [&settings, before] { settings.CurrentMainBackgroundCode = before; },
                                   [&settings, after] { settings.CurrentMainBackgroundCode = after; }));
    // Runs on every push, even when the code stayed the same, since the dialog reported a change.
    ChangeBackgroundOnAllPages();
  });
}

void TMainWindow::OutputConfigCommand() {
  const TProject* project = Project();
  if (!project) return;
  // Nobody ships files the check knows are wrong by accident.
  if (!ConfirmOutputDespiteCheckErrors(*project)) return;
  // OutputConfig gets the question for its destination as a callback; a cancelled form gives
  // Confirmed false, and the path is passed in either case.
  OutputConfig(*project, [this, project] {
    TSelectSavePathForm form(project->ProjectPath, this);
    TOutputPathChoice choice;
    // Run through RunDialog, so the pointer is the arrow over the hourglass the busy command set.
    choice.Confirmed = RunDialog(form) == QDialog::Accepted;
    choice.Path = form.Path();
    return choice;
  });
}

// --- Recent projects -----------------------------------------------------------------------

void TMainWindow::ProjectOpenedOrSaved(const QString& folder) {
  const auto settings = OpenProgramSettings();
  // Loaded, changed and saved in one go, then the menu shows the stored list.
  TRecentProjects recent = TRecentProjects::Load(*settings);
  recent.Add(folder);
  recent.Save(*settings);
  UpdateRecentProjectsMenu();
}

void TMainWindow::UpdateRecentProjectsMenu() {
  // The entries go later: the list also changes from one of its own entries.
  for (QAction* old : FMenuRecentProjects->actions()) {
    // Taken out of the menu at once, so the new list never shows beside the old one.
    FMenuRecentProjects->removeAction(old);
    old->deleteLater();
  }
  const std::vector<TRecentProjects::TEntry> entries = TRecentProjects::Load(*OpenProgramSettings()).Entries();
  FMenuRecentProjects->menuAction()->setEnabled(!entries.empty());
  bool missing = false;
  int number = 0;
  for (const TRecentProjects::TEntry& entry : entries) {
    ++number;
    // "&" in a folder name is no accelerator; the number is.
    const QString shown = QDir::toNativeSeparators(entry.Folder.size() > 1 ? entry.Folder.chopped(1) : entry.Folder);
    QAction* item = FMenuRecentProjects->addAction(
        QStringLiteral("&%1 %2").arg(number).arg(QString(shown).replace('&', QStringLiteral("&&"))));
    item->setObjectName(QStringLiteral("Menu_RecentProject%1").arg(number));
    item->setData(entry.Folder);
    // A folder without its project stays listed but disabled, and makes "Remove Missing Projects"
    // available.
    item->setEnabled(entry.HoldsProject);
    if (!entry.HoldsProject) {
      item->setToolTip(QStringLiteral("No project in %1 any more").arg(shown));
      missing = true;
    }
    const QString folder = entry.Folder;
    connect(item, &QAction::triggered, this, [this, folder] { RunGuarded([&] { OpenRecentProject(folder); }); });
  }
  // An empty list gets no separator and no commands.
  if (entries.empty()) return;
  FMenuRecentProjects->addSeparator();
  QAction* removeMissing = AddCommand(FMenuRecentProjects, "Menu_RemoveMissingProjects",
                                      QStringLiteral("Remove Missing Projects"), [this] { RemoveMissingRecentProjects(); });
  // Available only when at least one entry is missing its project.
  removeMissing->setEnabled(missing);
  AddCommand(FMenuRecentProjects, "Menu_ClearRecentProjects", QStringLiteral("Clear Recent Projects"),
             [this] { ClearRecentProjects(); });
}

void TMainWindow::OpenRecentProject(const QString& folder) { FLifecycle.OpenProjectFolder(folder); }

void TMainWindow::RemoveMissingRecentProjects() {
  const auto settings = OpenProgramSettings();
  TRecentProjects recent = TRecentProjects::Load(*settings);
  recent.RemoveMissing();
  recent.Save(*settings);
  UpdateRecentProjectsMenu();
}

void TMainWindow::ClearRecentProjects() {
  const auto settings = OpenProgramSettings();
  // Saving an empty list clears what is stored.
  TRecentProjects().Save(*settings);
  UpdateRecentProjectsMenu();
}

// --- Help --------------------------------------------------------------------------------

void TMainWindow::ShowKeyboardShortcuts() {
  // Lists the shortcuts of this window's actions.
  TKeyboardShortcutsForm form(CollectShortcuts(*this), this);
  RunDialog(form);
}

void TMainWindow::ShowAbout() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("About Pagewright"), AboutText(), QMessageBox::Ok, this);
  RunDialog(box);
}

void TMainWindow::OpenDocumentation() {
  // The documentation is looked for in the "docs" folder beside the program.
  const QString folder = AppPath + QStringLiteral("docs/");
  if (!QFileInfo(folder).isDir())
    ShowError(QStringLiteral("The documentation folder %1 is missing: it belongs beside the program.").arg(Native(folder)));
  // The missing folder is reported, and a failed attempt to open it is reported too.
  if (!FUrlOpener(QUrl::fromLocalFile(folder)))
    ShowError(QStringLiteral("No program could open the documentation folder %1. Open it with a file manager.")
                  .arg(Native(folder)));
}

// --- The lifecycle's dialogs -----------------------------------------------------------------

TProjectInfoResult TMainWindow::ShowProjectInfo(TProjectInfoMode mode, TProjectPlace& place) {
  TProjectInfoForm form(place, this);
  form.SetLanguageNameList(FLifecycle.LanguageList());
  form.SetEdit(mode == TProjectInfoMode::Edit);
  form.SetSaveAs(mode == TProjectInfoMode::SaveAs);
  TProjectInfoResult result;
  result.Accepted = RunDialog(form) == QDialog::Accepted;
  // Changed only when the form was accepted and reports a change.
  result.Changed = result.Accepted && form.Change();
  return result;
}

QString TMainWindow::ChooseProjectFile() {
  // Starts in the folder that held the project chosen last, else in the program's Project
  // folder (the program's folder while there is none), with ProjectConfig.xml proposed.
  const QString projects = AppPath + QStringLiteral("Project/");
  const QString folder =
      RememberedFolder(SettingsKeys::OpenProjectPlace, QFileInfo(projects).isDir() ? projects : AppPath);
  const QString chosen = UserInterface().ChooseOpenFile(QStringLiteral("Open Project"),
                                                        folder + QStringLiteral("ProjectConfig.xml"),
                                                        QStringLiteral("Project Config file (ProjectConfig.xml)"));
  // The file lies in the project's folder; the next choice starts among its neighbours.
  if (!chosen.isEmpty()) RememberFolder(SettingsKeys::OpenProjectPlace, QFileInfo(QFileInfo(chosen).absolutePath()).absolutePath());
  return chosen;
}

// --- The user interface ----------------------------------------------------------------------

void TMainWindow::ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, MessageTexts::Error, text, QMessageBox::Ok, MessageOwnerWindow(this));
  const TUserInputCursor arrow;
  box.exec();
}

bool TMainWindow::AskConfirm(const QString& text) {
  QMessageBox box(QMessageBox::Question, MessageTexts::Confirm, text, QMessageBox::Yes | QMessageBox::No,
                  MessageOwnerWindow(this));
  const TUserInputCursor arrow;
  // Only Yes gives true; No and closing the box give false.
  return box.exec() == QMessageBox::Yes;
}

int TMainWindow::AskChoice(const QString& text, const QStringList& answers) {
  QMessageBox box(QMessageBox::Question, MessageTexts::Confirm, text, QMessageBox::NoButton, MessageOwnerWindow(this));
  std::vector<QAbstractButton*> buttons;
  // The last answer is the one that rejects, and answers must hold at least one entry; every other
  // answer accepts.
  for (int i = 0; i < answers.size(); ++i)
    buttons.push_back(box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole));
  box.setEscapeButton(buttons.back());
  box.setDefaultButton(static_cast<QPushButton*>(buttons.back()));  // the safe answer
  const TUserInputCursor arrow;
  box.exec();
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  // Gives the index of the answer clicked; when no answer button was clicked, the last index. E.g.
  // {"Save", "Discard", "Cancel"} with Escape gives 2.
  return chosen == buttons.end() ? static_cast<int>(answers.size()) - 1 : static_cast<int>(chosen - buttons.begin());
}

void TMainWindow::ShowStatusWarning(const QString& text) {
  // A panel of its own at the right end: a passing status message would hide the others.
  auto* panel = statusBar()->findChild<QLabel*>(QStringLiteral("StatusWarning"));
  if (!panel) {
    panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("StatusWarning"));
    // Marked with the error property, so it keeps the error colour through a change of theme.
    ShowAsError(panel, true);
    statusBar()->addPermanentWidget(panel);
  }
  panel->setText(text);
  // The tooltip carries the whole text when the panel is too narrow for it.
  panel->setToolTip(text);
}

void TMainWindow::ShowInfo(const QString& text) {
  // No icon and no title: only the text.
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, MessageOwnerWindow(this));
  const TUserInputCursor arrow;
  box.exec();
}

QString TMainWindow::ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter) {
  const TUserInputCursor arrow;
  // Owned by the active window and shown with the arrow, like every chooser here.
  return QFileDialog::getOpenFileName(MessageOwnerWindow(this), caption, folder, filter);
}

QString TMainWindow::ChooseFolder(const QString& caption, const QString& folder) {
  const TUserInputCursor arrow;
  return QFileDialog::getExistingDirectory(MessageOwnerWindow(this), caption, folder);
}

QString TMainWindow::ChooseSaveFile(const QString& caption, const QString& file, const QString& filter) {
  const TUserInputCursor arrow;
  return QFileDialog::getSaveFileName(MessageOwnerWindow(this), caption, file, filter);
}

int TMainWindow::RunDialog(QDialog& dialog) const {
  const TUserInputCursor arrow;
  // Const, so accessors can run dialogs; FDialogRunner decides how the dialog runs.
  return FDialogRunner(dialog);
}

// --- The project's requests and the application hook ------------------------------------------

void TMainWindow::FollowProjectRequests(TProject& project) {
  // Queued, so each takes effect once the handler that asked has returned.
  connect(&project, &TProject::iconFileReplaced, this,
          [this](const QString& fileName) { RunGuarded([&] { ReloadIconOnAllPages(fileName); }); },
          Qt::QueuedConnection);
  connect(&project, &TProject::startPictureRequested, this,
          [this](bool shown) { RunGuarded([&] { SetPanelShowVisible(shown); }); }, Qt::QueuedConnection);
}

void TMainWindow::ShowMenuPage(int menuId) {
  if (!Project()) return;
  const TOwnedList<TMyMenuItem>& menus = Project()->MenuList;
  // The first menu with that ID picks the tab; an unknown ID changes nothing.
  for (size_t i = 0; i < menus.size(); ++i)
    if (menus[i]->MenuID == menuId) {
      FPageTabs->setCurrentIndex(static_cast<int>(i));
      return;
    }
}

bool TMainWindow::event(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    // The theme changed: the status bar's own colours follow it.
    for (auto* label : statusBar()->findChildren<QLabel*>())
      if (label->property(ErrorColourProperty).isValid()) ShowAsError(label, label->property(ErrorColourProperty).toBool());
  }
  // The first activation reads the language list; a window that is shown where nothing
  // activates windows (no window manager) reads it when first shown.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
    RunGuarded([this] { FLifecycle.FirstActivation(); });
  return QMainWindow::event(event);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // A close the lifecycle refuses keeps the window open and saves nothing.
  if (!FLifecycle.QueryClose()) {
    event->ignore();
    return;
  }
  const auto settings = OpenProgramSettings();
  // Window geometry, dock layout and the splitter's sizes are stored only for a close that goes
  // ahead.
  settings->setValue(SettingsKeys::WindowGeometry, saveGeometry());
  settings->setValue(SettingsKeys::WindowLayout, saveState());
  if (const auto* splitter = findChild<QSplitter*>(QStringLiteral("LibrarySplitter")))
    settings->setValue(SettingsKeys::LibrarySplitter, splitter->saveState());
  event->accept();
}
