#pragma once
// The data steps of presenting a project, free of widgets. The main window runs them between
// its own steps; the headless view and the command-line tool run them alone.
#include <QString>

class TDesignPage;
class TProject;

// ProjectPath := folder; ProjectConfig.xml; ProjectName; the library configuration (icon
// library, MenuConfig.xml, LayerConfig.xml, GroupConfig.xml, IHInterface.xml); the bitmaps
// of every icon.
void LoadProjectData(TProject& project, const QString& folder);
// One design page per MenuList entry, in MenuList order (IsIHInterface copied from the menu).
void CreatePageData(TProject& project);
// Reads the device type's user-menu file; the menus it lists, and their pages, become editable.
void ApplyUserMenuData(TProject& project);
// Makes a page the active one: CurrentPage and CurrentMenuID (-1 when no menu has
// that page; nullptr activates nothing).
void ActivatePageData(TProject& project, TDesignPage* page);
// The page of the first MenuList entry with that MenuID, or nullptr.
TDesignPage* MenuPage(const TProject& project, int menuId);
