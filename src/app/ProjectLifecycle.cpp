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
#include "storage/PageFiles.h"
#include "storage/ProjectConfig.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

// A folder that holds a project, or a file that a new project's own files would collide
// with (the templates are never copied over an existing file; an outdoor station's project
// has no IHInterface.xml).
bool FolderHoldsProjectFiles(const QString& folder, std::uint8_t deviceType) {
  return FolderHoldsProject(folder, deviceType) || QFileInfo::exists(folder + QStringLiteral("MenuConfig.xml")) ||
         QFileInfo::exists(folder + QStringLiteral("ProjectConfig.xml")) ||
         (deviceType != DeviceOutdoorStation && QFileInfo::exists(folder + QStringLiteral("IHInterface.xml")));
}

// Copies into the staging folder of projectFolder; a folder that cannot be made is reported
// by the project folder's name.
void CopyProjectFoldersOrReport(const QString& source, const QString& staging, const QString& projectFolder,
                                TProjectCopy& copy) {
  try {
    CopyProjectFolders(source, staging, copy);
  } catch (const TAbort&) {
    ShowError(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(projectFolder)));
  }
}

TStagedProject StageProjectOrReport(const QString& folder) {
  try {
    return TStagedProject(folder);
  } catch (const TError& error) {
    ShowError(QStringLiteral("The folder %1 cannot be created.\n\n%2").arg(QDir::toNativeSeparators(folder), error.text()));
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

// The lock file a lock may read: a small regular file (a FIFO would hang the read, a link to a
// device would never end). Anything else in its place was not written by a lock and is
// removed, which touches nothing but that entry of the project folder.
constexpr qint64 LargestLockFile = 4096;
void RemoveForeignLockFile(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return;
  if (S_ISREG(info.st_mode) && info.st_size <= LargestLockFile) return;
  if (S_ISDIR(info.st_mode) || ::unlink(QFile::encodeName(path).constData()) != 0)
    ShowError(QStringLiteral("%1 is not a lock file Pagewright wrote and cannot be removed: %2")
                  .arg(Native(path), SystemErrorText(S_ISDIR(info.st_mode) ? EISDIR : errno)));
}

// Locks a project folder for this process. Refuses (ShowError, naming the holder) a folder that
// another live program on this machine holds; a lock left by a process that is gone is taken
// over. A lock of another machine cannot be checked (the folder may have been copied or zipped
// while open there): the user may open the project anyway after a warning. nullptr when the
// folder cannot hold a lock file (a read-only folder opens unlocked).
std::unique_ptr<QLockFile> LockProjectFolder(const QString& folder) {
  RemoveForeignLockFile(folder + ProjectLockName);
  auto lock = std::make_unique<QLockFile>(folder + ProjectLockName);
  lock->setStaleLockTime(0);  // a lock is stale only when its process is gone, never by age
  if (lock->tryLock(0)) return lock;
  if (lock->error() != QLockFile::LockFailedError) return nullptr;
  qint64 pid = 0;
  QString host;
  QString program;
  lock->getLockInfo(&pid, &host, &program);
  const QString holder = QStringLiteral("%1 (process %2 on %3)")
                             .arg(program.isEmpty() ? QStringLiteral("another program") : program)
                             .arg(pid)
                             .arg(host);
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
    const QString question =
        QStringLiteral("The project in %1 is marked as open in %2. Pagewright cannot tell from here whether it is "
                       "still open there; it may have been copied or zipped while it was open.\n\n"
                       "If it is still open there, saving in both places overwrites the other's work. Open it anyway?")
            .arg(Native(folder), holder);
    if (UserInterface().AskChoice(question, {QStringLiteral("Open Anyway"), QStringLiteral("Cancel")}) != 0) throw TAbort();
    if (lock->removeStaleLockFile() && lock->tryLock(0)) return lock;
  }
  ShowError(QStringLiteral("The project in %1 is open in %2. Close it there first.").arg(Native(folder), holder));
}

// True when a live process on this machine holds the project's lock: a set it writes, or a file
// it replaces, is its business, so a reader leaves the folder's journals and temporaries alone.
bool ProjectIsHeldElsewhere(const QString& folder) {
  const QString path = folder + ProjectLockName;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > LargestLockFile)
    return false;
  QLockFile lock(path);
  qint64 pid = 0;
  QString host;
  QString program;
  if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0 || host != QSysInfo::machineHostName()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The names an output folder can have (such as DTP70100), of any settings the project had.
bool IsOutputFolderName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^(AT|DT)[NP][457][0-9]{2}00$"));
  return pattern.match(name).hasMatch();
}

// Finishes the sets a process stopped part-way left in a project folder: its pages, and the
// device files of its output folders.
void CompletePendingProjectSets(const QString& folder, bool projectIsOurs) {
  if (projectIsOurs || !ProjectIsHeldElsewhere(folder))
    CompletePendingFileSet(folder, {QStringLiteral("Menu/"), QStringLiteral("Icon/")});
  // An output folder's sets are guarded by its own set lock.
  for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
    if (IsOutputFolderName(name)) CompletePendingFileSet(folder + name + QLatin1Char('/'));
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
  FinishStagedProject(folder);  // an earlier attempt that stopped part-way
  if (FolderHoldsProjectFiles(folder, place.Settings.CurrentDeviceType)) ShowError(MessageTexts::ProjectExists);
  // A project being made elsewhere holds its lock.
  if (QFileInfo::exists(folder + ProjectLockName)) LockProjectFolder(folder);
  CloseProject();  // the save offer writes into the previous project's folder
  FLastPlace = place;
  const QString base = GetBaseFolder(place.Settings);
  TBusyCursor busy;
  // A new project is made whole or not at all: a half-made one would only be refused as
  // "already a project" by the next attempt.
  {
    TStagedProject staged = StageProjectOrReport(folder);
    const QString staging = staged.StagingFolder();
    TProjectCopy copy;
    CopyProjectFoldersOrReport(base, staging, folder, copy);
    if (!copy.Failures.isEmpty())
      ShowError(UncopiedFilesText(copy.Failures) +
                QStringLiteral("\n\nNo project was created in %1.").arg(QDir::toNativeSeparators(folder)));
    CopyConfigTemplates(staging, place.Settings.CurrentDeviceType, copy);
    WriteProjectConfig(staging, place.Settings);
    staged.Commit();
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
  FinishStagedProject(folder);  // a new project, or a Save As, that stopped part-way
  // Pagewright writes and removes files in these without asking: a link would take that outside.
  for (const QString& own : {QStringLiteral("Menu/"), QStringLiteral("Icon/"), RecoveryFolderName})
    RequireRealFolder(folder + own);
  if (!(ProjectFoldersExist(folder) && ConfigFilesExist(folder)))
    ShowError(MessageTexts::BaseLoadFailed);
  TBusyCursor busy;
  std::unique_ptr<QLockFile> lock = FLocksProjects ? TakeProjectLock(folder) : nullptr;
  const bool reopening = FProject && SamePath(FProject->ProjectPath, folder);
  TRecoveryChoice recovery = TRecoveryChoice::None;
  try {
    // The project open again is closed (with its save offer) before anything of its folder is
    // looked at: the close settles its recovery folder, which must not be offered back.
    if (reopening) CloseProject();
    // A save cut short by a crash is finished first, so the pages load as one set.
    CompletePendingProjectSets(folder, lock != nullptr);
    if (FKeepsRecovery) recovery = AskRecovery(folder);
    if (recovery == TRecoveryChoice::Cancel) throw TAbort();
    if (FProject)
      CloseProject();
    else
      FView.CloseProjectView();  // what a load that failed may have left behind
  } catch (...) {
    if (lock && FProject && SamePath(FLockedFolder, folder)) FLock = std::move(lock);  // still open: still ours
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
  // Overlapping icons are reported before any file is touched; the user may save them anyway
  // (the work is kept, and the overlap stays a finding of the design checks).
  if (const std::optional<TPlacementProblem> problem = FindIconPlacementProblem(*FProject)) {
    emit FProject->showMenuRequested(problem->MenuID);
    if (UserInterface().AskChoice(problem->Text + QStringLiteral("\n\nSave anyway?"),
                                  {QStringLiteral("Save Anyway"), QStringLiteral("Cancel")}) != 0)
      throw TAbort();
  }
  TBusyCursor busy;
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
  FinishStagedProject(folder);  // an earlier attempt that stopped part-way
  if (FolderHoldsProjectFiles(folder, place.Settings.CurrentDeviceType)) ShowError(MessageTexts::ProjectExists);
  TBusyCursor busy;
  TProjectCopy copy;
  const QStringList& uncopied = copy.Failures;
  try {
    // The copy is made whole in a staging folder and moved into place at the end, so a
    // failure (or a kill) never leaves half a project behind.
    TStagedProject staged = StageProjectOrReport(folder);
    const QString staging = staged.StagingFolder();
    CopyProjectFoldersOrReport(FProject->ProjectPath, staging, folder, copy);
    CopyConfigTemplates(staging, place.Settings.CurrentDeviceType, copy);
    // The IH commands travel with the project: the copy gets the records as they are,
    // not the library's template.
    if (place.Settings.CurrentDeviceType == DeviceMonitor) FProject->IH.SaveIHInterface(staging);
    WriteProjectConfig(staging, place.Settings);
    WritePageFiles(*FProject, staging);
    staged.Commit();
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
    if (FAutosaveFailed) UserInterface().ShowStatusWarning(QString());  // only its own warning goes
    FAutosaveFailed = false;
  } catch (const std::exception& error) {
    // One line in the status bar, not a dialog a minute: the work stays in memory.
    UserInterface().ShowStatusWarning(QStringLiteral("Unsaved work could not be kept: %1").arg(QString::fromUtf8(error.what())));
    FAutosaveFailed = true;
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
  QObject::connect(FProject.get(), &TProject::showMenuRequested, this, &TProjectLifecycle::showMenuRequested);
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
