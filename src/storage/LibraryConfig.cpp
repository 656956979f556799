#include "storage/LibraryConfig.h"

#include "ih/IHData.h"
#include "model/Colors.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"

#include <QFileInfo>

namespace {

// Runs `read` for every record (child element of Root) of a file; a missing file does nothing.
template <typename F>
void ForEachRecord(const QString& fileName, F&& read) {
  if (!QFileInfo::exists(fileName)) return;
  pugi::xml_document doc;
  LoadXmlFile(doc, fileName);
  for (pugi::xml_node child : XmlRoot(doc, fileName).children())
    if (child.type() == pugi::node_element) read(child);
}

}  // namespace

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
  ForEachRecord(fileName, [&](pugi::xml_node node) {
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
  ForEachRecord(fileName, [&](pugi::xml_node node) {
    auto menu = std::make_unique<TUserMenuItem>();
    menu->MenuID = XmlInt(node, "MenuID", fileName);
    menu->AvailableIconList = SplitAvailableIcons(XmlText(node, "AvailableIcon", fileName));
    UserMenuList.push_back(std::move(menu));
  });
}

void ReadLayerConfig() {
  const QString fileName = ConfigPath + QStringLiteral("LayerConfig.xml");
  ForEachRecord(fileName, [&](pugi::xml_node node) {
    auto layer = std::make_unique<TOSDItem>();
    layer->OSDID = XmlInt(node, "OSDID", fileName);
    layer->OSDName = XmlText(node, "OSDName", fileName);
    layer->Left = XmlInt(node, "Left", fileName);
    layer->Top = XmlInt(node, "Top", fileName);
    layer->Width = XmlInt(node, "Width", fileName);
    layer->Height = XmlInt(node, "Height", fileName);
    const QString color = XmlText(node, "Color", fileName);
    if (!TryTextToColor(color, layer->Color))
      throw TError(QStringLiteral("%1, %2: the attribute Color has the value \"%3\", which is not a colour")
                       .arg(fileName, XmlRecordName(node), color));
    layer->Show = XmlText(node, "Show", fileName) == QLatin1String("1");
    OSDLayerList.push_back(std::move(layer));
  });
}

void ReadGroupConfig() {
  const QString fileName = ConfigPath + QStringLiteral("GroupConfig.xml");
  ForEachRecord(fileName, [&](pugi::xml_node node) {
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
