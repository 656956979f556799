#pragma once
// The process-wide state: fixed folders, the open project's folder and settings, the
// run-time state and the registries of the project model. Plain data, one UI thread.
// Every folder path ends with "/" and file names are appended to it directly.
#include "model/IconRegistry.h"
#include "model/Records.h"

#include <QString>
#include <cstdint>

class TDesignPage;

// Folders.
extern QString AppPath;
extern QString ConfigPath;
extern QString BasePath;
extern QString ProjectPath;
extern QString ProjectName;

// Project settings (stored in ProjectConfig.xml).
extern std::uint8_t CurrentDeviceType;  // 0 indoor monitor, 1 outdoor station
extern QString CurrentSystemType;       // "AT" or "DT"
extern QString CurrentVideoStandard;    // "NTSC" or "PAL"
extern int CurrentScreenSize;           // 4, 5 or 7
extern int CurrentLanguage;             // 1-based position in LanguageList
extern int CurrentMainBackgroundCode;

// Run-time state.
extern TDesignPage* CurrentDesignFrame;  // the active design page; a project is open while set
extern int CurrentMenuID;
extern int IHEditIconCode;
extern bool ProjectChanged;
extern bool LibraryDragging;
extern bool ShowIconView;

// Page geometry, set each time a project is presented.
constexpr int DesignPageWidth = 720;
extern int DesignPageHeight;
extern int ObjectPagerHeight;
// Sets DesignPageHeight and ObjectPagerHeight from CurrentVideoStandard.
void UpdatePageGeometry();

// Registries.
extern TRIconManager IconManager;
extern TOwnedList<TMyLanguageItem> LanguageList;
extern TOwnedList<TMyMenuItem> MenuList;
extern TOwnedList<TUserMenuItem> UserMenuList;
extern TOwnedList<TOSDItem> OSDLayerList;
extern TOwnedList<TMyLibraryGroupItem> LibraryGroupList;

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
// Back to the start-up values: settings, run-time state and every registry emptied.
// Folders AppPath and ConfigPath stay.
void ResetSharedState();
