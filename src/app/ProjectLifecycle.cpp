#include "app/ProjectLifecycle.h"

#include "app/ProjectData.h"
#include "app/Recovery.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/PlacementValidation.h"
#include "ih/IHData.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/WindowMessages.h"
#include "storage/PageFiles.h"
#include "storage/ProjectConfig.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder that holds a project, or a file that a new project's own files would collide
// with (the templates are never copied over an existing file).
bool FolderHoldsProjectFiles(const QString& folder, std::uint8_t deviceType) {
  return FolderHoldsProject(folder, deviceType) || QFileInfo::exists(folder + QStringLiteral("MenuConfig.xml")) ||
         QFileInfo::exists(folder + QStringLiteral("ProjectConfig.xml")) ||
         QFileInfo::exists(folder + QStringLiteral("IHInterface.xml"));
}

void CopyProjectFoldersOrReport(const QString& source, const QString& target, TProjectCopy& copy) {
  try {
    CopyProjectFolders(source, target, copy);
  } catch (const TAbort&) {
    ShowError(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(target)));
  }
}

// The files of the base library or the old project that did not reach the new folder, each
// with its reason (at most ten of them).
QString UncopiedFilesText(const QStringList& failures) {
  constexpr int shown = 10;
  QStringList lines = failures.mid(0, shown);
  if (failures.size() > shown) lines << QStringLiteral("... and %1 more").arg(failures.size() - shown);
  return QStringLiteral("These files could not be copied into the project folder:\n%1").arg(lines.join('\n'));
}

// Locks a project folder for this process. Refuses (ShowError, naming the holder) a folder that
// another live program holds; a lock left by a process that is gone is taken over. nullptr when
// the folder cannot hold a lock file (a read-only folder opens unlocked).
std::unique_ptr<QLockFile> LockProjectFolder(const QString& folder) {
  auto lock = std::make_unique<QLockFile>(folder + ProjectLockName);
  lock->setStaleLockTime(0);  // a lock is stale only when its process is gone, never by age
  if (lock->tryLock(0)) return lock;
  if (lock->error() != QLockFile::LockFailedError) return nullptr;
  qint64 pid = 0;
  QString host;
  QString program;
  lock->getLockInfo(&pid, &host, &program);
  ShowError(QStringLiteral("The project in %1 is open in %2 (process %3 on %4). Close it there first.")
                .arg(Native(folder), program.isEmpty() ? QStringLiteral("another program") : program)
                .arg(pid)
                .arg(host));
}

// Shown once Save As is over, as an error box that does not abandon anything.
void ReportUncopiedFiles(const QStringList& failures) {
  if (!failures.isEmpty()) UserInterface().ShowErrorBox(UncopiedFilesText(failures));
}

}  // namespace

void TProjectLifecycle::NewProject() {
  if (!BaseLibraryExists()) ShowError(MessageTexts::BaseLoadFailed);
  TProjectPlace place = CurrentPlace();
  if (!FView.ShowProjectInfo(TProjectInfoMode::New, place).Accepted) return;
  const QString folder = place.ProjectPath;
  if (FolderHoldsProjectFiles(folder, place.Settings.CurrentDeviceType)) ShowError(MessageTexts::ProjectExists);
  // A project being made elsewhere holds its lock.
  if (QFileInfo::exists(folder + ProjectLockName)) LockProjectFolder(folder);
  CloseProject();  // the save offer writes into the previous project's folder
  FLastPlace = place;
  const QString base = GetBaseFolder(place.Settings);
  TBusyCursor busy;
  // A new project is made whole or not at all: a half-made one would only be refused as
  // "already a project" by the next attempt.
  TProjectCopy copy;
  try {
    CopyProjectFoldersOrReport(base, folder, copy);
    if (!copy.Failures.isEmpty())
      ShowError(UncopiedFilesText(copy.Failures) +
                QStringLiteral("\n\nNo project was created in %1.").arg(QDir::toNativeSeparators(folder)));
    CopyConfigTemplates(folder, place.Settings.CurrentDeviceType, copy);
    WriteProjectConfig(folder, place.Settings);
    copy.CreatedFiles << folder + QStringLiteral("ProjectConfig.xml");
  } catch (...) {
    copy.Undo();
    throw;
  }
  OpenProjectFolder(folder);
}

TProjectLifecycle::TProjectLifecycle(IProjectView& view) : FView(view) {
  FAutosaveTimer.setSingleShot(true);
  FAutosaveTimer.setInterval(AutosaveDelayMs);
  QObject::connect(&FAutosaveTimer, &QTimer::timeout, &FWatcher, [this] { Autosave(); });
}

TProjectLifecycle::~TProjectLifecycle() = default;

TProjectPlace TProjectLifecycle::CurrentPlace() const {
  return FProject ? TProjectPlace{FProject->ProjectPath, FProject->Settings} : FLastPlace;
}

void TProjectLifecycle::OpenProject() {
  const QString file = FView.ChooseProjectFile();
  if (file.isEmpty()) return;
  const QString folder = WithTrailingSeparator(QFileInfo(file).absolutePath());
  if (!folder.isEmpty()) OpenProjectFolder(folder);
}

void TProjectLifecycle::OpenProjectFolder(const QString& folderPath) {
  const QString folder = WithTrailingSeparator(folderPath);
  if (!(ProjectFoldersExist(folder) && ConfigFilesExist(folder)))
    ShowError(MessageTexts::BaseLoadFailed);
  TBusyCursor busy;
  std::unique_ptr<QLockFile> lock = FLocksProjects ? TakeProjectLock(folder) : nullptr;
  TRecoveryChoice recovery = TRecoveryChoice::None;
  try {
    // A save cut short by a crash is finished first, so the pages load as one set.
    CompletePendingFileSet(folder, {QStringLiteral("Menu/"), QStringLiteral("Icon/")});
    if (FKeepsRecovery) recovery = AskRecovery(folder);
    if (recovery == TRecoveryChoice::Cancel) throw TAbort();
    if (FProject)
      CloseProject();
    else
      FView.CloseProjectView();  // what a load that failed may have left behind
  } catch (...) {
    if (lock && SamePath(FLockedFolder, folder)) FLock = std::move(lock);  // still open: still ours
    throw;
  }
  FLock = std::move(lock);
  FLockedFolder = folder;
  const bool restore = recovery == TRecoveryChoice::Restore;
  FProject = std::make_unique<TProject>();
  try {
    FView.PresentProject(*FProject, folder);
    // Restored work is the recovery folder's pages, shown as unsaved changes.
    LoadPageFiles(*FProject, restore ? RecoveryFolder(folder) : folder);
  } catch (...) {
    DiscardProject();
    throw;
  }
  FLastPlace = CurrentPlace();
  WatchProjectChanges();
  SetProjectChanged(restore);
  FView.ProjectOpenedOrSaved(folder);
}

void TProjectLifecycle::EditProjectInfo() {
  if (!FProject) return;
  TProjectPlace place = CurrentPlace();
  const TProjectInfoResult result = FView.ShowProjectInfo(TProjectInfoMode::Edit, place);
  if (!result.Accepted || !result.Changed) return;
  // The 4-inch screen makes a monitor project an outdoor station's, which changes far more
  // than the screen: the user confirms it before anything is written or reloaded.
  if (FProject->Settings.CurrentDeviceType == DeviceMonitor &&
      place.Settings.CurrentDeviceType == DeviceOutdoorStation && !AskConfirm(MessageTexts::AskBecomeOutdoorStation))
    return;
  TBusyCursor busy;
  try {
    WriteProjectConfig(place.ProjectPath, place.Settings);
    OpenProjectFolder(place.ProjectPath);
  } catch (...) {
    if (FProject) {
      // The reload did not happen (its save offer was abandoned): the open project keeps
      // the settings it was loaded with, in memory and in its file.
      RunGuarded([this] { WriteProjectConfig(FProject->ProjectPath, FProject->Settings); });
    }
    throw;
  }
}

void TProjectLifecycle::SaveProject() {
  if (FProject) SaveProject(FProject->ProjectPath);
}

void TProjectLifecycle::SaveProject(const QString& folder) {
  if (!FProject) return;
  TBusyCursor busy;
  CheckIconPlacement(*FProject);  // a placement error abandons the save before any file is touched
  WritePageFiles(*FProject, folder);
  SetProjectChanged(false);
  DropRecovery(FProject->ProjectPath);
  FView.ProjectOpenedOrSaved(WithTrailingSeparator(folder));
}

void TProjectLifecycle::SaveProjectAs() {
  if (!FProject) return;
  TProjectPlace place = CurrentPlace();
  if (!FView.ShowProjectInfo(TProjectInfoMode::SaveAs, place).Accepted) return;
  const QString folder = place.ProjectPath;
  if (FolderHoldsProjectFiles(folder, place.Settings.CurrentDeviceType)) ShowError(MessageTexts::ProjectExists);
  TBusyCursor busy;
  TProjectCopy copy;
  const QStringList& uncopied = copy.Failures;
  try {
    CopyProjectFoldersOrReport(FProject->ProjectPath, folder, copy);
    CopyConfigTemplates(folder, place.Settings.CurrentDeviceType, copy);
    // The IH commands travel with the project: the copy gets the records as they are,
    // not the library's template.
    if (place.Settings.CurrentDeviceType == DeviceMonitor) FProject->IH.SaveIHInterface(folder);
    WriteProjectConfig(folder, place.Settings);
    WritePageFiles(*FProject, folder);
    DropRecovery(FProject->ProjectPath);  // the work is saved, in the new folder
  } catch (...) {
    ReportUncopiedFiles(uncopied);  // the project stays open in its own folder
    throw;
  }
  try {
    // A still dirty project gets the save offer once more; Yes saves into the copy, the
    // folder the work continues in, never into the original.
    CloseProject(folder);
    OpenProjectFolder(folder);
  } catch (...) {
    ReportUncopiedFiles(uncopied);
    throw;
  }
  ReportUncopiedFiles(uncopied);
}

void TProjectLifecycle::CloseProject() {
  if (FProject) CloseProject(FProject->ProjectPath);
}

void TProjectLifecycle::CloseProject(const QString& saveFolder) {
  if (!FProject) return;
  OfferSave(saveFolder);
  DiscardProject();
}

void TProjectLifecycle::OfferSave() {
  if (FProject) OfferSave(FProject->ProjectPath);
}

void TProjectLifecycle::OfferSave(const QString& folder) {
  if (!FProject || !FProject->IsModified()) return;
  // Cancel (and Esc) keeps the project open as it is: the running close, open or new is abandoned.
  switch (UserInterface().AskChoice(MessageTexts::AskSave, MessageTexts::SaveChoiceAnswers())) {
    case 0: SaveProject(folder); return;
    case 1: DropRecovery(FProject->ProjectPath); return;  // the user gives the unsaved work up
    default: throw TAbort();
  }
}

void TProjectLifecycle::Autosave() {
  if (!FKeepsRecovery || !FProject || !FProject->IsModified()) return;
  try {
    WriteRecovery(*FProject);
    UserInterface().ShowStatusWarning(QString());
  } catch (const std::exception& error) {
    // One line in the status bar, not a dialog a minute: the work stays in memory.
    UserInterface().ShowStatusWarning(QStringLiteral("Unsaved work could not be kept: %1").arg(QString::fromUtf8(error.what())));
  }
}

TProjectLifecycle::TRecoveryChoice TProjectLifecycle::AskRecovery(const QString& folder) {
  const QString recoveryFolder = RecoveryFolder(folder);
  if (!PathIsPresent(recoveryFolder)) return TRecoveryChoice::None;
  // A recovery that cannot be read is reported by the error and kept, never deleted.
  CompletePendingFileSet(recoveryFolder, {QStringLiteral("Menu/")});
  const QDateTime written = PendingRecoveryTime(folder);
  if (!written.isValid()) {  // saved since: nothing to offer
    RemoveRecovery(folder);
    return TRecoveryChoice::None;
  }
  const QString when = written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  switch (UserInterface().AskChoice(QStringLiteral("This project has unsaved work from %1. Restore it?").arg(when),
                                    {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Cancel")})) {
    case 0: return TRecoveryChoice::Restore;
    case 1:
      RemoveRecovery(folder);
      return TRecoveryChoice::None;
    default: return TRecoveryChoice::Cancel;
  }
}

void TProjectLifecycle::DropRecovery(const QString& folder) {
  FAutosaveTimer.stop();
  if (!FKeepsRecovery) return;
  try {
    RemoveRecovery(folder);
  } catch (const TError& error) {
    // The save (or the close) has happened; a leftover recovery must not undo it. Next time the
    // project opens, a recovery older than its files is dropped without a question.
    UserInterface().ShowStatusWarning(error.text());
  }
}

bool TProjectLifecycle::QueryClose() {
  return RunGuarded([this] { OfferSave(); });
}

void TProjectLifecycle::FirstActivation() {
  if (FActivated) return;
  FActivated = true;
  ReadLanguageConfig(FLanguageList);
}

void TProjectLifecycle::SetProjectChanged(bool changed) {
  if (FProject) FProject->SetModified(changed);
  ShowModified();
}

void TProjectLifecycle::ShowModified() {
  FView.SetDirtyIndicator(FProject && FProject->IsModified() ? NotSavedText : QString());
  FView.ProjectStateChanged();
}

void TProjectLifecycle::WatchProjectChanges() {
  FProject->RecordHistory();  // from now on every page operation is a step that can be undone
  QObject::connect(FProject.get(), &TProject::modifiedChanged, &FWatcher, [this] { ShowModified(); });
  QObject::connect(FProject.get(), &TProject::contentChanged, &FWatcher, [this] {
    FView.ProjectStateChanged();
    // Kept at most a minute after the first unsaved change, however busy the user is.
    if (FKeepsRecovery && !FAutosaveTimer.isActive()) FAutosaveTimer.start();
  });
}

void TProjectLifecycle::DiscardProject() {
  FView.CloseProjectView();
  FProject.reset();
  ShowNoProject();
}

std::unique_ptr<QLockFile> TProjectLifecycle::TakeProjectLock(const QString& folder) {
  if (FLock && SamePath(FLockedFolder, folder)) return std::move(FLock);
  return LockProjectFolder(folder);
}

void TProjectLifecycle::ShowNoProject() {
  FAutosaveTimer.stop();
  FLock.reset();
  FLockedFolder.clear();
  FView.HideProjectControls();
  FView.ShowStartPicture();
  ShowModified();
}
