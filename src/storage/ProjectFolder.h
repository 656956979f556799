#pragma once
// The project folder and the read-only base library it is made from.
#include <QString>
#include <QStringList>

// All twelve base library folders exist under AppPath + "Base/".
bool BaseLibraryExists();
// folder + "Icon" and folder + "Menu" are folders.
bool ProjectFoldersExist(const QString& folder);
// The configuration files and the project's own files are present.
bool ConfigFilesExist(const QString& folder);
// The folder holds a project already (for a project of that device type).
bool FolderHoldsProject(const QString& folder, std::uint8_t deviceType);

// What copying into a project folder did: the folders and files it created, and the files it
// could not copy, each as "target: reason".
struct TProjectCopy {
  QStringList CreatedFolders;  // outermost first
  QStringList CreatedFiles;
  QStringList Failures;

  // Removes what the copy created, files first, then the folders it made (when empty), so a
  // new attempt finds the folder as it was before.
  void Undo() const;
};

// Copies the Icon and Menu folders of source into target, creating target's folders.
// Existing target files are never overwritten; a file that cannot be read or written is
// recorded in Failures and the copy goes on. Throws TAbort without a message when a target
// folder cannot be made.
void CopyProjectFolders(const QString& source, const QString& target, TProjectCopy& copy);
TProjectCopy CopyProjectFolders(const QString& source, const QString& target);
// Copies the device type's menu list template (and for the indoor monitor the IH template)
// into target; never overwrites. Throws TError naming the file and the reason on failure.
void CopyConfigTemplates(const QString& target, std::uint8_t deviceType, TProjectCopy& copy);
