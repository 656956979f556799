/*
 * Gathers the parts of a project that the design checks read into one flat view, and names menus
 * for messages.
 */
#include "checks/CheckedProject.h"

#include "editor/Project.h"
#include "model/SharedState.h"

const TIHInterfaceItem* TCheckedProject::IHRecordOf(int iconCode) const {
  return Source->IH.FindIHItemByCode(iconCode);
}

TCheckedProject TCheckedProject::Of(const TProject& source) {
  TCheckedProject project;
  project.Source = &source;
  const QHash<int, TDesignPage*> pages = source.DesignPagesByMenuID();
  project.AllMenus.reserve(source.MenuList.size());
  project.Menus.reserve(source.MenuList.size());
  for (const auto& menu : source.MenuList) {
    project.AllMenus.push_back(menu.get());
    // A repeated MenuID still goes into AllMenus, but Menus and MenuByID keep only its first menu.
    if (project.MenuByID.contains(menu->MenuID)) continue;
    project.MenuByID.insert(menu->MenuID, menu.get());
    // A menu without a page gets nullptr, which is the QHash default value.
    project.Menus.push_back({menu.get(), pages.value(menu->MenuID)});
  }
  project.IHRecords.reserve(source.IH.IHInterfaceList.size());
  for (const auto& record : source.IH.IHInterfaceList) project.IHRecords.push_back(record.get());
  project.IconFolder = source.IconFolder();
  project.DeviceType = source.Settings.CurrentDeviceType;
  project.PageWidth = DesignPageWidth;
  project.PageHeight = source.PageHeight();
  return project;
}

QString MenuText(const TMyMenuItem& menu) { return QStringLiteral("%1_%2").arg(menu.MenuID).arg(menu.MenuName); }
