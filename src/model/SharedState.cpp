/*
 * Defines the program-wide folder variables and the small lookups the header declares: page and
 * object pager heights by video standard, the device-type texts, and the search for the bundled
 * library's folder. Nothing here reads a project; the only file-system access is in
 * LibraryFolderOfProgram.
 */
#include "model/SharedState.h"

#include "model/Helpers.h"

#include <QDir>
#include <QFileInfo>

QString AppPath;
QString ConfigPath;
// Only the exact, case-sensitive text "NTSC" gives 480, so "ntsc", "PAL" or an empty standard all
// give 576.
int PageHeightOf(const QString& videoStandard) {
  return videoStandard == QLatin1String("NTSC") ? 480 : 576;
}

int ObjectPagerHeightOf(const QString& videoStandard) {
  return videoStandard == QLatin1String("NTSC") ? 201 : 297;
}

QString DeviceTypeText(std::uint8_t deviceType) {
  return deviceType == DeviceOutdoorStation ? QStringLiteral("OutdoorStation")
                                            : QStringLiteral("Monitor");
}

QString DevicePrefix(std::uint8_t deviceType) {
  return deviceType == DeviceOutdoorStation ? QStringLiteral("OD") : QStringLiteral("ID");
}

QString DeviceStatusText(std::uint8_t deviceType) {
  return deviceType == DeviceOutdoorStation ? QStringLiteral("Outdoor Staion")
                                            : QStringLiteral("Monitor");
}

QString InstalledLibraryRelativePath() { return QStringLiteral(PAGEWRIGHT_LIBRARY_FROM_PROGRAM); }

// The folder beside the program is checked first, so a build's bin folder wins over an install.
// For example, "/opt/app/bin" with a relative path "../lib" first tries "/opt/app/bin/", then the
// cleaned "/opt/app/lib/".
QString LibraryFolderOfProgram(const QString& programFolder) {
  const auto holdsLibrary = [](const QString& folder) {
    return QFileInfo(folder + QStringLiteral("Base")).isDir() && QFileInfo(folder + QStringLiteral("Config")).isDir();
  };
  const QString beside = WithTrailingSeparator(programFolder);
  if (holdsLibrary(beside)) return beside;
  const QString installed = WithTrailingSeparator(QDir::cleanPath(beside + InstalledLibraryRelativePath()));
  if (holdsLibrary(installed)) return installed;
  return beside;
}

// ConfigPath is built from AppPath, so both stay in step. For example, "/x" gives "/x/" and
// "/x/Config/".
void InitAppPaths(const QString& appFolder) {
  AppPath = WithTrailingSeparator(appFolder);
  ConfigPath = AppPath + QStringLiteral("Config/");
}
