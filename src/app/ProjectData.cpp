#include "app/ProjectData.h"

#include "editor/DesignPage.h"
#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "storage/LibraryConfig.h"
#include "storage/ProjectConfig.h"

bool ProjectIsOpen() { return CurrentDesignFrame != nullptr; }

void LoadProjectData(const QString& folder) {
  ProjectPath = WithTrailingSeparator(folder);
  ReadProjectConfig(ProjectPath);
  ProjectName = LastFolderName(ProjectPath);
  LoadLibraryConfig();
  for (int i = 0; i < IconManager.ItemCount(); ++i) IconManager.GetItem(i)->LoadImage();
  UpdatePageGeometry();
}

void CreatePageData() {
  for (const auto& menu : MenuList) {
    auto page = std::make_unique<TDesignPage>(menu->MenuID);
    page->IsIHInterface = menu->IsIHInterface;
    DesignPages.push_back(std::move(page));
  }
}

void ApplyUserMenuData() {
  ReadUserMenuConfig();
  const QHash<int, TDesignPage*> pages = DesignPagesByMenuID();
  const QHash<int, TUserMenuItem*> userMenus = UserMenusByMenuID();
  for (const auto& menu : MenuList) {
    if (!userMenus.contains(menu->MenuID)) continue;
    menu->Editable = true;
    if (TDesignPage* page = pages.value(menu->MenuID)) page->SetEditable(true);
  }
}

void ActivatePageData(TDesignPage* page) {
  CurrentDesignFrame = page;
  CurrentMenuID = -1;
  if (!page) return;
  for (const auto& menu : MenuList) {
    if (menu->MenuID == page->MenuID && FindDesignPage(menu->MenuID) == page) {
      CurrentMenuID = menu->MenuID;
      break;
    }
  }
}

TDesignPage* MenuPage(int menuId) {
  const TMyMenuItem* menu = FindMenuByID(menuId);
  return menu ? FindDesignPage(menu->MenuID) : nullptr;
}

void CloseProjectData() {
  FreeListObjects(LibraryGroupList);
  FreeListObjects(OSDLayerList);
  ClearIHInterface();
  for (auto page = DesignPages.rbegin(); page != DesignPages.rend(); ++page) (*page)->Clear();
  CurrentDesignFrame = nullptr;
  while (!DesignPages.empty()) DesignPages.pop_back();  // last to first
  FreeListObjects(MenuList);
  FreeListObjects(UserMenuList);
  IconManager.ClearItemList();
}
