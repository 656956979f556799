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
// The folder holds a project already (for the current device type).
bool FolderHoldsProject(const QString& folder);

// Copies the Icon and Menu folders of source into target, creating target's folders.
// Existing target files are never overwritten. Returns the files that could not be copied
// (their target names); throws TAbort without a message when a target folder cannot be made.
QStringList CopyProjectFolders(const QString& source, const QString& target);
// Copies the device type's menu list template (and for the indoor monitor the IH template)
// into target; never overwrites. True when the last copy attempted succeeded.
bool CopyConfigTemplates(const QString& target);
// Deletes every page file (*.xml) of folder + "Menu/"; always true.
bool DeletePageFiles(const QString& folder);
