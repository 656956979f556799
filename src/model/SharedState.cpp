#include "model/SharedState.h"

#include "model/Helpers.h"

#include <QDir>
#include <QFileInfo>

QString AppPath;
QString ConfigPath;
QString BasePath;
QString ProjectPath;
QString ProjectName;

std::uint8_t CurrentDeviceType = 0;
QString CurrentSystemType;
QString CurrentVideoStandard;
int CurrentScreenSize = 0;
int CurrentLanguage = 1;
int CurrentMainBackgroundCode = 0;

TDesignPage* CurrentDesignFrame = nullptr;
int CurrentMenuID = -1;
int IHEditIconCode = -1;
bool ProjectChanged = false;
bool LibraryDragging = false;
bool ShowIconView = false;

int DesignPageHeight = 480;
int ObjectPagerHeight = 201;

TRIconManager IconManager;
TOwnedList<TMyLanguageItem> LanguageList;
TOwnedList<TMyMenuItem> MenuList;
TOwnedList<TUserMenuItem> UserMenuList;
TOwnedList<TOSDItem> OSDLayerList;
TOwnedList<TMyLibraryGroupItem> LibraryGroupList;

void UpdatePageGeometry() {
  const bool ntsc = CurrentVideoStandard == QLatin1String("NTSC");
  DesignPageHeight = ntsc ? 480 : 576;
  ObjectPagerHeight = ntsc ? 201 : 297;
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

void InitAppPaths(const QString& appFolder) {
  AppPath = WithTrailingSeparator(appFolder);
  ConfigPath = AppPath + QStringLiteral("Config/");
}

void ResetSharedState() {
  BasePath.clear();
  ProjectPath.clear();
  ProjectName.clear();
  CurrentDeviceType = 0;
  CurrentSystemType.clear();
  CurrentVideoStandard.clear();
  CurrentScreenSize = 0;
  CurrentLanguage = 1;
  CurrentMainBackgroundCode = 0;
  CurrentDesignFrame = nullptr;
  CurrentMenuID = -1;
  IHEditIconCode = -1;
  ProjectChanged = false;
  LibraryDragging = false;
  ShowIconView = false;
  DesignPageHeight = 480;
  ObjectPagerHeight = 201;
  IconManager.ClearItemList();
  FreeListObjects(LanguageList);
  FreeListObjects(MenuList);
  FreeListObjects(UserMenuList);
  FreeListObjects(OSDLayerList);
  FreeListObjects(LibraryGroupList);
}

TMyMenuItem* FindMenuByID(int menuId) {
  for (const auto& menu : MenuList)
    if (menu->MenuID == menuId) return menu.get();
  return nullptr;
}

QHash<int, TUserMenuItem*> UserMenusByMenuID() {
  QHash<int, TUserMenuItem*> menus;
  for (const auto& menu : UserMenuList)
    if (!menus.contains(menu->MenuID)) menus.insert(menu->MenuID, menu.get());
  return menus;
}

TUserMenuItem* FindUserMenu(int menuId) {
  for (const auto& menu : UserMenuList)
    if (menu->MenuID == menuId) return menu.get();
  return nullptr;
}
