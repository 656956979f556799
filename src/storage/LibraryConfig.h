#pragma once
// The library configuration shared by every project of a device type: menus, user menus,
// OSD layers and library groups.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

struct TOSDItem;
class TMyLibraryGroupItem;
class TProject;

// Appends the menus of the project folder's "MenuConfig.xml" to the project's MenuList. Refused with a TError
// naming the file: a MenuName that could not be part of a file name (an empty one can), two
// menus with one MenuID, and a file that lists no menu (also a missing file).
void ReadMenuConfig(TProject& project);
// Appends the user menus of the project's device type's user-menu file to its UserMenuList.
void ReadUserMenuConfig(TProject& project);
// Appends the layers of LayerConfig.xml to the project's OSDLayerList.
void ReadLayerConfig(TProject& project);
// Reads a layer entry's Left, Top, Width, Height, Color and Show into the layer: the form
// LayerConfig.xml and the page files share. Positions and sizes outside
// SmallestPageCoordinate..LargestPageCoordinate are refused.
void ReadLayerGeometry(pugi::xml_node entry, const QString& fileName, TOSDItem& layer);
// Appends the library groups of GroupConfig.xml to the project's LibraryGroupList.
void ReadGroupConfig(TProject& project);
// Icon library, MenuConfig, LayerConfig, GroupConfig, IHInterface.xml, in this order, into
// the project (whose ProjectPath and settings are read already).
void LoadLibraryConfig(TProject& project);

// Splits an AvailableIcon value: entries at commas and line breaks, leading blanks,
// carriage returns and line feeds skipped, empty entries dropped; quotes open a stretch
// in which commas do not separate, the quotes staying part of the entry.
QStringList SplitAvailableIcons(const QString& value);
