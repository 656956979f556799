/*
 * Fills a project with the library configuration read from XML. Each Read function walks the
 * records of one file, builds one owned item per record and appends it to a project list, never
 * clearing what the list already holds. LoadLibraryConfig runs the icon library, menu, layer and
 * group readers in that order and the IH interface last; it does not read the user menus.
 * ReadLayerGeometry is shared with the page-file loader, and SplitAvailableIcons turns a user
 * menu's AvailableIcon text into entries.
 */
#include "storage/LibraryConfig.h"

#include "editor/Project.h"
#include "ih/IHData.h"
#include "model/Colors.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"

#include <QFileInfo>

// A single left-to-right scan: skip separators and leading blanks, then copy characters up to a
// comma or line break, with quoted stretches copied whole. Blanks inside or at the end of an entry
// are kept, so `a, "b,c" ,d` gives a, then "b,c" with its trailing space, then d.
QStringList SplitAvailableIcons(const QString& value) {
  QStringList entries;
  int i = 0;
  const int n = value.size();
  while (i < n) {
    while (i < n && (value[i] == QLatin1Char(' ') || value[i] == QLatin1Char('\r') ||
                     value[i] == QLatin1Char('\n')))
      ++i;
    QString entry;
    while (i < n && value[i] != QLatin1Char(',') && value[i] != QLatin1Char('\r') &&
           value[i] != QLatin1Char('\n')) {
      const QChar c = value[i];
      // Only the same quote character closes the stretch, so commas, line breaks and the other
      // kind of quote inside it are copied; an unclosed quote takes the rest of the value into the
      // entry.
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        entry += c;
        ++i;
        while (i < n && value[i] != c) entry += value[i++];
        if (i < n) entry += value[i++];
        continue;
      }
      entry += c;
      ++i;
    }
    if (!entry.isEmpty()) entries << entry;
    // Steps over the comma or line break that ended the entry; at the end of the value this moves
    // i past n, which also ends the loop.
    ++i;  // the separator
  }
  return entries;
}

void ReadMenuConfig(TProject& project) {
  const QString fileName = project.ProjectPath + QStringLiteral("MenuConfig.xml");
  // MenuList may already hold menus, so the check at the end compares against this count and fails
  // only when this call appended nothing.
  const size_t before = project.MenuList.size();
  // These pointers stay valid after the menus move into MenuList, since only the owning unique_ptr
  // moves, not the item it points to.
  QHash<int, const TMyMenuItem*> byId;  // the menus read so far, to find a second of one MenuID
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto menu = std::make_unique<TMyMenuItem>();
    menu->MenuID = XmlInt(node, "MenuID", fileName);
    menu->MenuName = XmlText(node, "MenuName", fileName);
    // An empty name is fine: the page file is then "5_.xml".
    RequirePlainFileNamePart(menu->MenuName, fileName, QStringLiteral("MenuName"), TEmptyPart::Allowed);
    // The MenuID names the menu's page and page file: a second menu with the same ID would
    // load that file into the first menu's page.
    if (const TMyMenuItem* first = byId.value(menu->MenuID))
      throw TError(QStringLiteral("%1: the menus \"%2\" and \"%3\" both have the MenuID %4; "
                                  "every menu needs its own MenuID.")
                       .arg(Native(fileName), first->MenuName, menu->MenuName)
                       .arg(menu->MenuID));
    // Registered only after the duplicate check, so a menu is never compared with itself.
    byId.insert(menu->MenuID, menu.get());
    menu->BackgroundGroup = XmlInt(node, "BackgroundGroup", fileName);
    menu->IsIHInterface = FlagToBool(XmlText(node, "IsIHInterface", fileName));
    menu->Editable = false;
    project.MenuList.push_back(std::move(menu));
  });
  if (project.MenuList.size() == before)
    throw TError(QStringLiteral("%1 lists no menus; a project needs at least one.").arg(Native(fileName)));
}

void ReadUserMenuConfig(TProject& project) {
  const QString fileName =
      ConfigPath + DevicePrefix(project.Settings.CurrentDeviceType) + QStringLiteral("_UserMenu.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto menu = std::make_unique<TUserMenuItem>();
    menu->MenuID = XmlInt(node, "MenuID", fileName);
    menu->AvailableIconList = SplitAvailableIcons(XmlText(node, "AvailableIcon", fileName));
    project.UserMenuList.push_back(std::move(menu));
  });
}

// Width and Height share the coordinate range of Left and Top; their sums with Left and Top are
// not checked against it.
void ReadLayerGeometry(pugi::xml_node entry, const QString& fileName, TOSDItem& layer) {
  layer.Left = XmlIntInRange(entry, "Left", fileName, SmallestPageCoordinate, LargestPageCoordinate);
  layer.Top = XmlIntInRange(entry, "Top", fileName, SmallestPageCoordinate, LargestPageCoordinate);
  layer.Width = XmlIntInRange(entry, "Width", fileName, SmallestPageCoordinate, LargestPageCoordinate);
  layer.Height = XmlIntInRange(entry, "Height", fileName, SmallestPageCoordinate, LargestPageCoordinate);
  layer.Color = XmlColor(entry, "Color", fileName);
  layer.Show = FlagToBool(XmlText(entry, "Show", fileName));
}

void ReadLayerConfig(TProject& project) {
  const QString fileName = ConfigPath + QStringLiteral("LayerConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto layer = std::make_unique<TOSDItem>();
    layer->OSDID = XmlInt(node, "OSDID", fileName);
    layer->OSDName = XmlText(node, "OSDName", fileName);
    ReadLayerGeometry(node, fileName, *layer);
    project.OSDLayerList.push_back(std::move(layer));
  });
}

void ReadGroupConfig(TProject& project) {
  const QString fileName = ConfigPath + QStringLiteral("GroupConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto group = std::make_unique<TMyLibraryGroupItem>();
    group->LibraryGroupID = XmlInt(node, "GroupID", fileName);
    group->LibraryGroupName = XmlText(node, "GroupName", fileName);
    project.LibraryGroupList.push_back(std::move(group));
  });
}

// A TError from any step propagates and leaves the lists filled by the earlier steps as they are,
// since every reader only appends.
void LoadLibraryConfig(TProject& project) {
  LoadIconLibrary(project.IconManager, project.Settings.CurrentDeviceType, project.IconFolder());
  ReadMenuConfig(project);
  ReadLayerConfig(project);
  ReadGroupConfig(project);
  // Only an indoor monitor's project has IH commands; a stray IHInterface.xml beside an outdoor
  // station's project is not its file.
  if (project.Settings.CurrentDeviceType == DeviceMonitor) project.IH.LoadIHInterface(project.ProjectPath);
}
