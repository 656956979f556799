#pragma once
// Unsaved page edits kept beside the project, so that a crash or a power cut loses at most the
// last minute of work. The recovery folder holds what Save would write into Menu/ and the time
// it was written; nothing else reads it, and Save or a close without saving removes it.
#include <QDateTime>
#include <QString>

class TProject;

inline const QString RecoveryFolderName = QStringLiteral(".pagewright-recovery/");

// projectFolder + RecoveryFolderName.
QString RecoveryFolder(const QString& projectFolder);
// Writes a project's pages into its recovery folder (one set, as Save writes them) and then
// the time. Throws TError naming the file that cannot be written, or the folder when a link
// stands in its place; the project's own files are never touched.
void WriteRecovery(const TProject& project);
// When the recovery folder was written, if it holds work newer than the project's own files;
// an invalid time otherwise (no folder, or one a later save made stale).
QDateTime PendingRecoveryTime(const QString& projectFolder);
// Removes the recovery folder; a missing one is fine. Throws TError when it stays, and when it
// is a link or holds files Pagewright did not write (it is left as it is then).
void RemoveRecovery(const QString& projectFolder);
