/*
 * Checks whether the base library, a project's folders and the configuration files are present,
 * and creates new projects. The copy functions record each folder and file they create in a
 * TProjectCopy, so Undo can remove exactly those. TStagedProject gathers a project's files in a
 * staging folder inside the target; Commit writes a completion marker and then moves the files
 * into place. FinishStagedProject, run by the constructor before a new staging is made, completes
 * a staging an earlier run left with the marker and removes one left without it.
 */
#include "storage/ProjectFolder.h"

#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }
// Anything present that is not a folder counts as a file.
bool IsFile(const QString& path) { return QFileInfo::exists(path) && !QFileInfo(path).isDir(); }

}  // namespace

bool BaseLibraryExists() {
  static const char* const folders[] = {
      "ID/NTSC", "ID/PAL", "ID/NTSC/Icon", "ID/NTSC/Menu", "ID/PAL/Icon", "ID/PAL/Menu",
      "OD/NTSC", "OD/PAL", "OD/NTSC/Icon", "OD/NTSC/Menu", "OD/PAL/Icon", "OD/PAL/Menu"};
  const QString base = AppPath + QStringLiteral("Base/");
  for (const char* folder : folders)
    if (!IsFolder(base + QLatin1String(folder))) return false;
  return true;
}

bool ProjectFoldersExist(const QString& folder) {
  return IsFolder(folder + QStringLiteral("Icon")) && IsFolder(folder + QStringLiteral("Menu"));
}

// All eight shared files and the project's own two are required, but only one of the two user-menu
// files.
bool ConfigFilesExist(const QString& folder) {
  static const char* const configFiles[] = {
      "LanguageConfig.xml", "GroupConfig.xml",   "ID_IconConfig.xml", "ID_IHInterface.xml",
      "LayerConfig.xml",    "ID_MenuConfig.xml", "OD_IconConfig.xml", "OD_MenuConfig.xml"};
  for (const char* name : configFiles)
    if (!IsFile(ConfigPath + QLatin1String(name))) return false;
  if (!IsFile(folder + QStringLiteral("ProjectConfig.xml")) ||
      !IsFile(folder + QStringLiteral("MenuConfig.xml")))
    return false;
  return IsFile(ConfigPath + QStringLiteral("ID_UserMenu.xml")) ||
         IsFile(ConfigPath + QStringLiteral("OD_UserMenu.xml"));
}

// Any one of the four entries counts as a project; a device type other than the outdoor station
// also needs IHInterface.xml.
bool FolderHoldsProject(const QString& folder, std::uint8_t deviceType) {
  const bool anything = IsFolder(folder + QStringLiteral("Icon")) ||
                        IsFolder(folder + QStringLiteral("Menu")) ||
                        IsFile(folder + QStringLiteral("MenuConfig.xml")) ||
                        IsFile(folder + QStringLiteral("ProjectConfig.xml"));
  if (!anything) return false;
  if (deviceType == DeviceOutdoorStation) return true;
  return IsFile(folder + QStringLiteral("IHInterface.xml"));
}

namespace {

// Makes a folder and the missing ones above it, recording each it made.
bool MakeFolder(const QString& folder, TProjectCopy& copy) {
  // Missing paths are collected outermost first before mkpath runs: for /a/b/c with only /a
  // present, missing becomes /a/b then /a/b/c.
  QStringList missing;
  for (QString path = QDir::cleanPath(folder); !path.isEmpty() && !QFileInfo::exists(path);) {
    missing.prepend(path);
    const QString parent = QFileInfo(path).path();
    // At a root the parent equals the path, which ends the walk.
    if (parent == path) break;
    path = parent;
  }
  if (!QDir().mkpath(folder) || !IsFolder(folder)) return false;
  copy.CreatedFolders << missing;
  return true;
}

// Copies one file that must not exist at the target; a failure throws TError with the reason.
void CopyNewFile(const QString& from, const QString& to, TProjectCopy& copy) {
  CreateFileExclusively(to, ReadRegularFile(from));
  copy.CreatedFiles << to;
}

}  // namespace

// Files go first and folders innermost first, because QDir::rmdir removes only empty folders;
// failures are ignored.
void TProjectCopy::Undo() const {
  for (auto file = CreatedFiles.crbegin(); file != CreatedFiles.crend(); ++file) QFile::remove(*file);
  for (auto folder = CreatedFolders.crbegin(); folder != CreatedFolders.crend(); ++folder) QDir().rmdir(*folder);
}

void CopyProjectFolders(const QString& source, const QString& target, TProjectCopy& copy) {
  for (const char* sub : {"Icon", "Menu"}) {
    const QString targetFolder = target + QLatin1String(sub) + QLatin1Char('/');
    // A folder that cannot be made aborts the whole copy, while a file that fails is only recorded
    // in Failures and the copy goes on.
    if (!MakeFolder(targetFolder, copy)) throw TAbort();
    const QString sourceFolder = source + QLatin1String(sub) + QLatin1Char('/');
    try {
      for (const QString& name : ListFolderFiles(sourceFolder)) {
        // Such a file is not recorded, so Undo never removes it.
        if (PathIsPresent(targetFolder + name)) continue;  // an existing file is kept as it is
        try {
          CopyNewFile(sourceFolder + name, targetFolder + name, copy);
        } catch (const TError& error) {
          copy.Failures << error.text();
        }
      }
    } catch (const TError& error) {  // the source folder cannot be listed
      copy.Failures << error.text();
    }
  }
}

TProjectCopy CopyProjectFolders(const QString& source, const QString& target) {
  TProjectCopy copy;
  CopyProjectFolders(source, target, copy);
  return copy;
}

// Unlike in CopyProjectFolders, a failed copy here throws out of the function.
void CopyConfigTemplates(const QString& target, std::uint8_t deviceType, TProjectCopy& copy) {
  const QString prefix = DevicePrefix(deviceType);
  CopyNewFile(ConfigPath + prefix + QStringLiteral("_MenuConfig.xml"), target + QStringLiteral("MenuConfig.xml"), copy);
  if (deviceType == DeviceOutdoorStation) return;
  CopyNewFile(ConfigPath + QStringLiteral("ID_IHInterface.xml"), target + QStringLiteral("IHInterface.xml"), copy);
}

namespace {

// Written into a staging folder once every file of the project is in it.
const QString StagingCompleteName = QStringLiteral("complete");

void MoveStagedFiles(const QString& folder) {
  // Runs both from Commit and for a complete staging left by an earlier run, so it can meet a
  // staging whose files were in part already moved.
  MoveFolderContentInto(folder + StagingFolderName, folder, {QStringLiteral("ProjectConfig.xml")},
                        {OwnFolderMarkerName, StagingCompleteName});
  RemoveOwnFolder(folder + StagingFolderName);  // what the folder had already stays as it was
}

}  // namespace

void FinishStagedProject(const QString& folder) {
  const QString staging = folder + StagingFolderName;
  RequireRealFolder(staging);
  if (!QFileInfo(staging).isDir()) return;
  // The marker is written only once every file was staged, so its absence means the staging is
  // incomplete and is thrown away.
  if (PathIsPresent(staging + StagingCompleteName))
    MoveStagedFiles(folder);
  else
    RemoveOwnFolder(staging);
}

TStagedProject::TStagedProject(const QString& folder) : FFolder(WithTrailingSeparator(folder)) {
  for (QString path = QDir::cleanPath(QFileInfo(FFolder).absoluteFilePath()); !PathIsPresent(path);) {
    FCreatedFolders.prepend(path);
    const QString parent = QFileInfo(path).path();
    if (parent == path) break;
    path = parent;
  }
  // A throwing constructor runs no destructor, so the folders it created are removed here before
  // rethrowing.
  try {
    CreateFolders(FFolder);
    FinishStagedProject(FFolder);
    CreateOwnFolder(StagingFolder());
  } catch (...) {
    for (auto created = FCreatedFolders.crbegin(); created != FCreatedFolders.crend(); ++created) QDir().rmdir(*created);
    throw;
  }
}

TStagedProject::~TStagedProject() {
  if (FCommitted) return;
  try {
    RemoveOwnFolder(StagingFolder());
  } catch (const TError&) {
    // Left for the next attempt, which removes an incomplete staging first.
  }
  // rmdir removes only empty folders, so these stay when the staging could not be removed.
  for (auto created = FCreatedFolders.crbegin(); created != FCreatedFolders.crend(); ++created) QDir().rmdir(*created);
}

void TStagedProject::Commit() {
  // The marker goes in before the move: from then on a crash leaves a staging that the next
  // FinishStagedProject completes instead of discarding, and FCommitted keeps the destructor from
  // removing it if the move throws.
  WriteFileAtomically(StagingFolder() + StagingCompleteName, QByteArray());
  FCommitted = true;  // from here on the staging is finished, never thrown away
  MoveStagedFiles(FFolder);
}
