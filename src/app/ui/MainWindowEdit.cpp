// The main window's editing commands: Edit (Undo, Redo, Delete, Select All), View > History
// and the zoom, and the menu entries of commands otherwise reached by right-click or
// double-click (Edit IH Interface, Simulator), and Exit.
#include "app/ui/MainWindow.h"

#include "app/ProgramSettings.h"
#include "app/ui/ProblemsPanel.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/ui/PageView.h"
#include "ih/IHData.h"
#include "ih/ui/IHInterfaceForm.h"
#include "model/SharedState.h"
#include "simulator/ui/PreviewFrame.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

void TMainWindow::CreateEditCommands() {
  FUndoGroup = new QUndoGroup(this);
  FMenuEdit = new QMenu(QStringLiteral("Edit"), this);
  FMenuEdit->setObjectName(QStringLiteral("Menu_Edit"));
  menuBar()->insertMenu(FMenuView->menuAction(), FMenuEdit);

  // The texts name the step: "Undo Move 3 Icons".
  FUndo = FUndoGroup->createUndoAction(this, QStringLiteral("Undo"));
  FUndo->setObjectName(QStringLiteral("Menu_Undo"));
  FUndo->setShortcut(QKeySequence::Undo);
  FRedo = FUndoGroup->createRedoAction(this, QStringLiteral("Redo"));
  FRedo->setObjectName(QStringLiteral("Menu_Redo"));
  FRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  FMenuEdit->addAction(FUndo);
  FMenuEdit->addAction(FRedo);
  // A step that cannot be taken (a file it must write back) leaves the history during the undo
  // or redo, and after a redo the stack does not say so: the commands and the History panel
  // catch up with it after each one.
  for (QAction* command : {FUndo, FRedo})
    connect(command, &QAction::triggered, this, [this] {
      QUndoStack* stack = FUndoGroup->activeStack();
      FUndoGroup->setActiveStack(nullptr);
      FUndoGroup->setActiveStack(stack);
    });
  FMenuEdit->addSeparator();
  FDelete = AddCommand(FMenuEdit, "Menu_Delete", QStringLiteral("Delete"), [this] {
    if (TPageView* frame = CurrentPageView()) frame->HandleKeyRelease(Qt::Key_Delete);
  });
  FDelete->setShortcut(QKeySequence::Delete);
  FSelectAll = AddCommand(FMenuEdit, "Menu_SelectAll", QStringLiteral("Select All"), [this] {
    if (TPageView* frame = CurrentPageView(); frame && frame->Page()) frame->Page()->SelectAllIcons();
  });
  FSelectAll->setShortcut(QKeySequence::SelectAll);
  // The page's commands act on icons by key only while the page itself has the keyboard: in
  // the object grid, the inspector or any other field the same keys do what they do there.
  // Each page widget takes them as it is made (PageViewAt); from the menu they act on the page
  // shown, wherever the keyboard is.
  for (QAction* command : PageCommands()) command->setShortcutContext(Qt::WidgetShortcut);
  FMenuEdit->addSeparator();
  FEditIHInterface = AddCommand(FMenuEdit, "Menu_EditIHInterface", QStringLiteral("Edit IH Interface..."),
                                [this] { EditIHInterfaceOfPage(); });
  FEditIHInterface->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  connect(FMenuEdit, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });

  FMenuView->addSeparator();
  const std::tuple<const char*, QString, QKeySequence, void (TPageView::*)()> zooms[] = {
      {"Menu_ZoomIn", QStringLiteral("Zoom In"), QKeySequence::ZoomIn, &TPageView::ZoomIn},
      {"Menu_ZoomOut", QStringLiteral("Zoom Out"), QKeySequence::ZoomOut, &TPageView::ZoomOut},
      {"Menu_ZoomReset", QStringLiteral("Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0), nullptr}};
  for (const auto& [name, caption, keys, zoom] : zooms) {
    AddCommand(FMenuView, name, caption, [this, zoom = zoom] {
      TPageView* frame = CurrentPageView();
      if (!frame) return;
      if (zoom)
        (frame->*zoom)();
      else
        frame->SetZoom(100);
    })->setShortcut(keys);
  }
  FMenuView->addSeparator();
  auto* historyDock = new QDockWidget(QStringLiteral("History"), this);
  historyDock->setObjectName(QStringLiteral("HistoryDock"));
  auto* historyView = new QUndoView(FUndoGroup, historyDock);
  historyView->setObjectName(QStringLiteral("HistoryView"));
  historyView->setEmptyLabel(QStringLiteral("<opened>"));
  historyDock->setWidget(historyView);
  addDockWidget(Qt::RightDockWidgetArea, historyDock);
  historyDock->hide();
  // Shown the first time floating at the window's right edge: docked, it would take its
  // width from the page and its tools. Where the user puts it later is remembered.
  connect(historyDock, &QDockWidget::visibilityChanged, this, [this, historyDock](bool visible) {
    if (!visible || historyDock->property("placed").toBool()) return;
    historyDock->setProperty("placed", true);
    if (!FSplitterRestored) {  // no layout of the user's yet
      historyDock->setFloating(true);
      historyDock->setGeometry(QRect(geometry().topRight() - QPoint(280, -60), QSize(260, 360)));
    }
  });
  FHistory = historyDock->toggleViewAction();
  FHistory->setObjectName(QStringLiteral("Menu_History"));
  FHistory->setText(QStringLiteral("History"));
  FHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  FMenuView->addAction(FHistory);

  FSimulator = AddCommand(FMenuOutput, "Menu_Simulator", QStringLiteral("Simulator"), [this] { RunSimulatorOfPage(); });
  FSimulator->setShortcut(QKeySequence(Qt::Key_F5));

  FMenuProject->addSeparator();
  FExit = AddCommand(FMenuProject, "Menu_Exit", QStringLiteral("Exit"), [this] { close(); });
  FExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  FExit->setMenuRole(QAction::QuitRole);

  // The other commands of the menus get a shortcut each, so every menu shows one beside every
  // command. None may repeat another: Qt ignores a shortcut two actions share.
  const std::pair<QAction*, QKeySequence> shortcuts[] = {
      {FEditProjectInfo, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {FSaveAsProject, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {FCloseProject, QKeySequence(Qt::CTRL | Qt::Key_W)},
      {FManageBackground, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {FOpenIconFolder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
      {FExportPageImage, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
      {FShowToolWindow, QKeySequence(Qt::CTRL | Qt::Key_T)},
      {FIconView, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
      {FOutputConfig, QKeySequence(Qt::Key_F9)},
      {FMenuHelp->findChild<QAction*>(QStringLiteral("Menu_KeyboardShortcuts")), QKeySequence(Qt::CTRL | Qt::Key_Slash)},
      {FMenuHelp->findChild<QAction*>(QStringLiteral("Menu_About")), QKeySequence(Qt::CTRL | Qt::Key_F1)},
  };
  for (const auto& [action, keys] : shortcuts)
    if (action) action->setShortcut(keys);
}

QList<QAction*> TMainWindow::PageCommands() const { return {FDelete, FSelectAll}; }

void TMainWindow::RestoreLayout() {
  const auto settings = OpenProgramSettings();
  restoreState(settings->value(SettingsKeys::WindowLayout).toByteArray());
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("LibrarySplitter")))
    FSplitterRestored = splitter->restoreState(settings->value(SettingsKeys::LibrarySplitter).toByteArray());
  // The layout holds the panels as they were with the last project: without one they wait.
  UpdateProblemsWindowVisible();
  UpdateHistoryWindowVisible(FLifecycle.ProjectIsOpen());
}

void TMainWindow::ShowUndoStack() {
  QUndoStack* stack = FLifecycle.UndoStack();
  if (!stack) return;
  FUndoGroup->addStack(stack);
  FUndoGroup->setActiveStack(stack);
}

void TMainWindow::PushSavedStep(std::unique_ptr<QUndoCommand> step) {
  if (TProject* project = FLifecycle.Project()) project->PushSavedStep(std::move(step));
}

void TMainWindow::ShowZoom(int percent) {
  auto* panel = statusBar()->findChild<QLabel*>(QStringLiteral("ZoomPanel"));
  if (!panel) {
    panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("ZoomPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(50);
    panel->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(panel);
  }
  panel->setText(QStringLiteral("%1 %").arg(percent));
}

void TMainWindow::UpdateEditCommands() {
  const TPageView* frame = CurrentPageView();
  const TDesignPage* page = frame ? frame->Page() : nullptr;
  const bool hasIH = page && page->IsIHInterface &&
                     std::any_of(page->ItemList().begin(), page->ItemList().end(), [page](const auto& item) {
                       return item->IsIcon() && page->Project().IH.IsIHIcon(item->Code());
                     });
  FEditIHInterface->setEnabled(hasIH);
  FDelete->setEnabled(page && page->Editable && !page->SelectItemList().empty());
  FSelectAll->setEnabled(page != nullptr);
}

void TMainWindow::EditIHInterfaceOfPage() {
  TPageView* frame = CurrentPageView();
  TDesignPage* page = frame ? frame->Page() : nullptr;
  if (!page || !page->IsIHInterface) return;
  // The editor opens for the selected IH icon; without one, the page's first IH icon becomes
  // the selection.
  const TIHInterfaceTable& ih = page->Project().IH;
  const bool selected = page->SelectItemList().size() == 1 && ih.IsIHIcon(page->SelectItemList().front()->Code());
  for (size_t i = 0; !selected && i < page->ItemList().size(); ++i)
    if (TPageItem* item = page->ItemList()[i].get(); item->IsIcon() && ih.IsIHIcon(item->Code())) {
      page->SelectImageItem(item, false);
      break;
    }
  if (page->IHEditIconCode() < 0) return;
  EditIHInterfaceOfFrame(frame);
}

void TMainWindow::EditIHInterfaceOfFrame(TPageView* frame) {
  if (frame->Page()) DoEditIHInterface(*frame->Page(), frame);
  ProblemsPanel()->ScheduleRefresh();  // IH commands are written at once, not marked unsaved
}

void TMainWindow::RunSimulatorOfPage() {
  TPageView* frame = CurrentPageView();
  if (!frame) return;
  if (auto* preview = frame->PreviewAreaPanel()->findChild<TPreviewFrame*>()) preview->RunSimulator();
}
