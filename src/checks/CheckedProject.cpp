#include "checks/CheckedProject.h"

#include "editor/DesignPage.h"
#include "ih/IHData.h"
#include "model/SharedState.h"

const TIHInterfaceItem* TCheckedProject::IHRecordOf(int iconCode) const { return FindIHItemByCode(iconCode); }

TCheckedProject TCheckedProject::OfOpenProject() {
  TCheckedProject project;
  const QHash<int, TDesignPage*> pages = DesignPagesByMenuID();
  project.AllMenus.reserve(MenuList.size());
  project.Menus.reserve(MenuList.size());
  for (const auto& menu : MenuList) {
    project.AllMenus.push_back(menu.get());
    if (project.MenuByID.contains(menu->MenuID)) continue;
    project.MenuByID.insert(menu->MenuID, menu.get());
    project.Menus.push_back({menu.get(), pages.value(menu->MenuID)});
  }
  project.IHRecords.reserve(IHInterfaceList.size());
  for (const auto& record : IHInterfaceList) project.IHRecords.push_back(record.get());
  project.IconFolder = ProjectPath + QStringLiteral("Icon/");
  project.DeviceType = CurrentDeviceType;
  project.PageWidth = DesignPageWidth;
  project.PageHeight = DesignPageHeight;
  return project;
}

QString MenuText(const TMyMenuItem& menu) { return QStringLiteral("%1_%2").arg(menu.MenuID).arg(menu.MenuName); }
