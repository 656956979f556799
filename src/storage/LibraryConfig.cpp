#include "storage/LibraryConfig.h"

#include "ih/IHData.h"
#include "model/Colors.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"

#include <QFileInfo>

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
    ++i;  // the separator
  }
  return entries;
}

void ReadMenuConfig() {
  const QString fileName = ProjectPath + QStringLiteral("MenuConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto menu = std::make_unique<TMyMenuItem>();
    menu->MenuID = XmlInt(node, "MenuID", fileName);
    menu->MenuName = XmlText(node, "MenuName", fileName);
    RequirePlainFileNamePart(menu->MenuName, fileName, QStringLiteral("MenuName"));
    menu->BackgroundGroup = XmlInt(node, "BackgroundGroup", fileName);
    menu->IsIHInterface = FlagToBool(XmlText(node, "IsIHInterface", fileName));
    menu->Editable = false;
    MenuList.push_back(std::move(menu));
  });
}

void ReadUserMenuConfig() {
  const QString fileName =
      ConfigPath + DevicePrefix(CurrentDeviceType) + QStringLiteral("_UserMenu.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto menu = std::make_unique<TUserMenuItem>();
    menu->MenuID = XmlInt(node, "MenuID", fileName);
    menu->AvailableIconList = SplitAvailableIcons(XmlText(node, "AvailableIcon", fileName));
    UserMenuList.push_back(std::move(menu));
  });
}

void ReadLayerGeometry(pugi::xml_node entry, const QString& fileName, TOSDItem& layer) {
  layer.Left = XmlInt(entry, "Left", fileName);
  layer.Top = XmlInt(entry, "Top", fileName);
  layer.Width = XmlInt(entry, "Width", fileName);
  layer.Height = XmlInt(entry, "Height", fileName);
  layer.Color = XmlColor(entry, "Color", fileName);
  layer.Show = FlagToBool(XmlText(entry, "Show", fileName));
}

void ReadLayerConfig() {
  const QString fileName = ConfigPath + QStringLiteral("LayerConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto layer = std::make_unique<TOSDItem>();
    layer->OSDID = XmlInt(node, "OSDID", fileName);
    layer->OSDName = XmlText(node, "OSDName", fileName);
    ReadLayerGeometry(node, fileName, *layer);
    OSDLayerList.push_back(std::move(layer));
  });
}

void ReadGroupConfig() {
  const QString fileName = ConfigPath + QStringLiteral("GroupConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node node) {
    auto group = std::make_unique<TMyLibraryGroupItem>();
    group->LibraryGroupID = XmlInt(node, "GroupID", fileName);
    group->LibraryGroupName = XmlText(node, "GroupName", fileName);
    LibraryGroupList.push_back(std::move(group));
  });
}

void LoadLibraryConfig() {
  LoadIconLibrary();
  ReadMenuConfig();
  ReadLayerConfig();
  ReadGroupConfig();
  LoadIHInterface();
}
