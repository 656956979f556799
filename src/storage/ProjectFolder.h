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

// A new project's files (New Project, Save As) are made in a staging folder of Pagewright's own
// inside the project folder and moved into place only once all of them are there, so a process
// killed part-way leaves no half project: the next look at the folder either finishes the move
// (the staging was complete) or removes the staging.
inline const QString StagingFolderName = QStringLiteral(".pagewright-staging/");

class TStagedProject {
 public:
  // Makes the project folder (and the folders missing above it), settles a staging left by an
  // earlier attempt, and makes a fresh staging folder. Throws TError naming the folder.
  explicit TStagedProject(const QString& folder);
  // Unless committed: removes the staging folder and the folders the constructor made.
  ~TStagedProject();
  TStagedProject(const TStagedProject&) = delete;
  TStagedProject& operator=(const TStagedProject&) = delete;

  // Where the project's files are written until Commit.
  QString StagingFolder() const { return FFolder + StagingFolderName; }
  // Moves the staged files into the project folder (ProjectConfig.xml, which makes the folder
  // a project, last) without replacing any file there. Throws TError naming the file that
  // cannot be moved; the next FinishStagedProject carries on.
  void Commit();

 private:
  QString FFolder;
  QStringList FCreatedFolders;  // outermost first
  bool FCommitted = false;
};

// Settles a staging folder left in a project folder by a process that stopped part-way: a
// complete one is moved into place, an incomplete one removed. Nothing there is fine.
void FinishStagedProject(const QString& folder);
