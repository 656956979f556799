/*
 * Reads and stores remembered folders in the user's native QSettings, opening fresh settings on
 * each call. Stored folders are absolute, cleaned and end with a separator. A read falls back when
 * the stored path is missing or is no longer a folder.
 */
#include "app/ProgramSettings.h"

#include "app/ProgramArguments.h"
#include "model/Helpers.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<QSettings> OpenProgramSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, ProgramName, ProgramName);
}

QString RememberedFolder(const QString& key, const QString& fallback) {
  const QString folder = OpenProgramSettings()->value(key).toString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return fallback;
  return WithTrailingSeparator(folder);
}

void RememberFolder(const QString& key, const QString& folder) {
  if (folder.isEmpty()) return;
  // cleanPath removes "." and ".." parts, so equal folders are stored the same way.
  OpenProgramSettings()->setValue(key, WithTrailingSeparator(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
}

void RememberFolderOfFile(const QString& key, const QString& file) {
  if (!file.isEmpty()) RememberFolder(key, QFileInfo(file).absolutePath());
}
