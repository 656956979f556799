#pragma once
// What is program-wide: the program's folders, the page geometry and the device type texts.
// Every folder path ends with "/" and file names are appended to it directly.
#include <QString>
#include <cstdint>

// The program's folders: the bundled library (Base/, Config/, docs/) and its Config/ folder.
// Set once at start-up by InitAppPaths; everything of an open project lives in its TProject.
extern QString AppPath;
extern QString ConfigPath;

// Page geometry: every page is 720 pixels wide; the height follows the video standard.
constexpr int DesignPageWidth = 720;
// 480 for "NTSC", 576 for any other standard (an empty one counts as PAL).
int PageHeightOf(const QString& videoStandard);
// The object pager's height beside a page of that standard: 201 (NTSC) or 297.
int ObjectPagerHeightOf(const QString& videoStandard);

// Device type texts.
constexpr std::uint8_t DeviceMonitor = 0;
constexpr std::uint8_t DeviceOutdoorStation = 1;
QString DeviceTypeText(std::uint8_t deviceType);  // "Monitor" / "OutdoorStation"
QString DevicePrefix(std::uint8_t deviceType);    // "ID" / "OD"
QString DeviceStatusText(std::uint8_t deviceType);  // "Monitor" / "Outdoor Staion"

// Sets AppPath (the folder of the bundled library: Base/, Config/ and docs/) and ConfigPath.
void InitAppPaths(const QString& appFolder);
// Where an installed program's library lies, relative to the program's folder, such as
// "../share/pagewright" (from the build's install folders).
QString InstalledLibraryRelativePath();
// The folder for InitAppPaths of a program in programFolder: the program's own folder when
// it holds Base/ and Config/ (the build's bin folder), else the installed place
// programFolder + "/" + InstalledLibraryRelativePath() when that holds them, else the
// program's own folder (so that messages name the place beside the program). Ends with "/".
QString LibraryFolderOfProgram(const QString& programFolder);
