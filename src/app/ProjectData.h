#pragma once
// The data steps of presenting and closing a project, free of widgets. The main window runs
// them between its own steps; the headless view and the command-line tool run them alone.
#include <QString>

class TDesignPage;

// A project is open exactly while a design page is active (CurrentDesignFrame is set).
bool ProjectIsOpen();

// ProjectPath := folder; ProjectConfig.xml; ProjectName; the library configuration (icon
// library, MenuConfig.xml, LayerConfig.xml, GroupConfig.xml, IHInterface.xml); the bitmaps
// of every icon; the page geometry for the project's video standard.
void LoadProjectData(const QString& folder);
// One design page per MenuList entry, in MenuList order, into DesignPages (IsIHInterface
// copied from the menu).
void CreatePageData();
// Reads the device type's user-menu file; the menus it lists, and their pages, become editable.
void ApplyUserMenuData();
// Makes a page the active one: CurrentDesignFrame and CurrentMenuID (-1 when no menu has
// that page; nullptr activates nothing).
void ActivatePageData(TDesignPage* page);
// The page of the first MenuList entry with that MenuID, or nullptr.
TDesignPage* MenuPage(int menuId);
// Empties what a project load filled: LibraryGroupList, OSDLayerList, IHInterfaceList, the
// pages (each cleared, then freed, last to first; CurrentDesignFrame := none), MenuList,
// UserMenuList and IconManager. The project settings, ProjectPath and ProjectName stay.
void CloseProjectData();
