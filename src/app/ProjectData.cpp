/*
 * The data steps of opening a project, meant to run in the order given: load settings, library and
 * bitmaps; create one page per menu; mark user menus and their pages editable; activate a page.
 * Each step works on what the earlier ones built. None of them reads the page files.
 */
#include "app/ProjectData.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Helpers.h"
#include "storage/LibraryConfig.h"
#include "storage/ProjectConfig.h"

void LoadProjectData(TProject& project, const QString& folder) {
  project.ProjectPath = WithTrailingSeparator(folder);
  ReadProjectConfig(project.ProjectPath, project.Settings);
  // The project name comes from the folder's last component, not from ProjectConfig.xml.
  project.ProjectName = LastFolderName(project.ProjectPath);
  LoadLibraryConfig(project);
  const QString icons = project.IconFolder();
  // Bitmaps are loaded only after the library configuration, because the icon list comes from it.
  for (int i = 0; i < project.IconManager.ItemCount(); ++i) project.IconManager.GetItem(i)->LoadImage(icons);
}

void CreatePageData(TProject& project) {
  for (const auto& menu : project.MenuList) project.AddDesignPage(menu->MenuID)->IsIHInterface = menu->IsIHInterface;
}

void ApplyUserMenuData(TProject& project) {
  ReadUserMenuConfig(project);
  const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
  const QHash<int, TUserMenuItem*> userMenus = project.UserMenusByMenuID();
  for (const auto& menu : project.MenuList) {
    // Menus absent from the user-menu file are left as they are, not set to non-editable.
    if (!userMenus.contains(menu->MenuID)) continue;
    menu->Editable = true;
    if (TDesignPage* page = pages.value(menu->MenuID)) page->SetEditable(true);
  }
}

void ActivatePageData(TProject& project, TDesignPage* page) {
  project.CurrentPage = page;
  project.CurrentMenuID = -1;
  if (!page) return;
  for (const auto& menu : project.MenuList) {
    // Both the id and the page must match: a page that is not the one registered for its MenuID
    // leaves CurrentMenuID at -1.
    if (menu->MenuID == page->MenuID && project.FindDesignPage(menu->MenuID) == page) {
      project.CurrentMenuID = menu->MenuID;
      break;
    }
  }
}

TDesignPage* MenuPage(const TProject& project, int menuId) {
  const TMyMenuItem* menu = project.FindMenuByID(menuId);
  return menu ? project.FindDesignPage(menu->MenuID) : nullptr;
}
