#include "app/Recovery.h"

#include "editor/Project.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "storage/PageFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The stamp file holding the UTC time the recovery pages were written.
const QString StampName = QStringLiteral("written");

// The newest time of the files a save writes.
QDateTime NewestProjectFileTime(const QString& projectFolder) {
  // A save writes ProjectConfig.xml and the files in Menu/; the newest of their times is what the
  // recovery stamp must beat.
  QDateTime newest = QFileInfo(projectFolder + QStringLiteral("ProjectConfig.xml")).lastModified();
  for (const QString& name : ListFolderFiles(projectFolder + QStringLiteral("Menu/"))) {
    const QDateTime time = QFileInfo(projectFolder + QStringLiteral("Menu/") + name).lastModified();
    if (time > newest) newest = time;
  }
  return newest;
}

}  // namespace

QString RecoveryFolder(const QString& projectFolder) { return projectFolder + RecoveryFolderName; }

void WriteRecovery(const TProject& project) {
  const QString folder = RecoveryFolder(project.ProjectPath);
  CreateOwnFolder(folder);
  CreateOwnFolder(folder + QStringLiteral("Menu/"));
  WritePageFiles(project, folder);
  // The stamp goes last, after the pages, so the time it records is no earlier than theirs.
  WriteFileAtomically(folder + StampName,
                      QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + '\n');
}

QDateTime PendingRecoveryTime(const QString& projectFolder) {
  const std::optional<QByteArray> stamp = ReadRegularFileIfPresent(RecoveryFolder(projectFolder) + StampName);
  if (!stamp) return {};
  // trimmed drops the newline that WriteRecovery appends after the time.
  const QDateTime written = QDateTime::fromString(QString::fromUtf8(stamp->trimmed()), Qt::ISODateWithMs);
  if (!written.isValid())
    throw TError(QStringLiteral("%1: the time of the unsaved work cannot be read")
                     .arg(Native(RecoveryFolder(projectFolder) + StampName)));
  // A stamp that is equal to or older than the newest project file counts as stale: written at
  // 10:05 with a save at 10:07 gives an invalid time.
  return written > NewestProjectFileTime(projectFolder) ? written : QDateTime();
}

void RemoveRecovery(const QString& projectFolder) {
  // Folders written before the marker existed carry the time stamp instead.
  RemoveOwnFolder(RecoveryFolder(projectFolder), StampName);
}
