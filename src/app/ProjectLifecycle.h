#pragma once
// The operations that change which project is open or store it, driven through a view:
// the main window's menu commands call them inside RunGuarded, the command-line tool and
// the tests through THeadlessProjectView. They report with ShowError (which abandons the
// operation) and let other errors (TError) propagate.
#include "app/ProjectInfo.h"
#include "app/ProjectView.h"
#include "editor/Project.h"
#include "model/Records.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <memory>

#include <QUndoStack>

// The lock file an open project holds in its folder (host and process id inside).
inline const QString ProjectLockName = QStringLiteral(".pagewright.lock");

class TProjectLifecycle : public QObject {
  Q_OBJECT

 public:
  explicit TProjectLifecycle(IProjectView& view);
  ~TProjectLifecycle() override;

  // The open project, or nullptr when none is open. It lives from a successful open until
  // the project is closed (or another opens).
  TProject* Project() const { return FProject.get(); }
  bool ProjectIsOpen() const { return FProject != nullptr; }
  // The OSD languages of LanguageConfig.xml, read at the first activation.
  const TOwnedList<TMyLanguageItem>& LanguageList() const { return FLanguageList; }

  // The program holds a lock on the project it has open, so a second program (or user) cannot
  // open and save over it; the command line reads without locking.
  void SetLocksProjects(bool locks) { FLocksProjects = locks; }
  // The program keeps unsaved work in a recovery folder beside the project (at most a minute
  // after the first unsaved change) and offers it back when the project is opened again.
  void SetKeepsRecovery(bool keeps) { FKeepsRecovery = keeps; }
  static constexpr int AutosaveDelayMs = 60 * 1000;
  // Writes the unsaved work of the open project into its recovery folder now (what the
  // autosave timer does). A failure is shown as one status-bar warning; the work stays in memory.
  void Autosave();

  // "New Project": asks for the settings, copies the base library set of the chosen
  // device type and video standard into the new folder, writes ProjectConfig.xml and opens
  // it. A folder that already holds a project is refused before anything is closed.
  void NewProject();
  // "Open Project": lets the user pick a ProjectConfig.xml and opens its folder.
  void OpenProject();
  // Checks and loads a project folder; the open project is closed (with the save offer)
  // first. A load that fails leaves no project open and everything empty. A project that
  // opens, or is saved, is told to the view (ProjectOpenedOrSaved).
  void OpenProjectFolder(const QString& folder);
  // "Edit Project Info": stores changed settings and loads the project again. A monitor
  // project that the new screen size makes an outdoor station's is changed only after the
  // user confirmed it (MessageTexts::AskBecomeOutdoorStation); on No the settings stay.
  void EditProjectInfo();
  // "Save Project": placement validation, then every page file, as one set.
  void SaveProject();
  void SaveProject(const QString& folder);
  // "Save As Project": copies the project into another folder and continues there.
  void SaveProjectAs();
  // "Close Project": offers to save, then discards the open project.
  void CloseProject();
  // Asks "The Project data has changed,Do you want save?" (Yes, No, Cancel) when the project
  // is dirty and saves into folder on Yes; Cancel abandons the running operation (TAbort).
  void OfferSave();
  void OfferSave(const QString& folder);
  // The main window is about to close: offers the save; false when the window must stay
  // open (the save was abandoned or failed; the failure has been shown).
  bool QueryClose();
  // First activation of the main window: reads LanguageConfig.xml once.
  void FirstActivation();
  // Sets the open project's unsaved state (nothing without a project); the dirty indicator
  // follows the project's modifiedChanged.
  void SetProjectChanged(bool changed);
  // The open project's undo stack (nullptr while none is open). Its clean state is "saved".
  QUndoStack* UndoStack() const { return FProject ? &FProject->UndoStack() : nullptr; }

 signals:
  // The open project asks for the page of a menu to be shown (TProject::showMenuRequested,
  // passed on as it is emitted). The windows connect it queued and ignore a menu that the
  // project they show has no page for.
  void showMenuRequested(int menuId);

 private:
  void CloseProject(const QString& saveFolder);
  // Back to the no-project state after a load that failed.
  void DiscardProject();
  void ShowNoProject();
  // Listens to the freshly loaded project's changes and passes on its requests to show a menu.
  void WatchProjectChanges();
  // The dirty indicator shows whether the open project has unsaved changes.
  void ShowModified();
  // The place the Project Info dialog starts from: the open project's, else the last one's.
  TProjectPlace CurrentPlace() const;
  enum class TRecoveryChoice { None, Restore, Cancel };
  // Offers the unsaved work kept for a folder about to be opened.
  TRecoveryChoice AskRecovery(const QString& folder);
  // The unsaved work of the project was saved or given up: its recovery folder goes.
  void DropRecovery(const QString& folder);
  // The lock of a folder about to be opened: the one held already when it is the same
  // folder, else a new one. Refuses (ShowError) a folder another live program holds; a lock
  // left by a process that is gone is taken over. nullptr when the folder cannot hold a lock
  // file (a read-only folder opens unlocked).
  std::unique_ptr<QLockFile> TakeProjectLock(const QString& folder);

  IProjectView& FView;
  std::unique_ptr<TProject> FProject;
  // The folder and settings of the last project open (or made), offered to New Project.
  TProjectPlace FLastPlace;
  TOwnedList<TMyLanguageItem> FLanguageList;
  bool FLocksProjects = false;
  bool FKeepsRecovery = false;
  QTimer FAutosaveTimer;
  bool FAutosaveFailed = false;  // its warning is in the status bar
  std::unique_ptr<QLockFile> FLock;  // held while a project is open
  QString FLockedFolder;
  QObject FWatcher;  // receiver of the project's signals: gone with the lifecycle
  bool FActivated = false;
};
