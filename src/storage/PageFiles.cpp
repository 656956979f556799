#include "storage/PageFiles.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "model/Colors.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"
#include "storage/LibraryConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <string_view>
#include <vector>

namespace {

// A page file read once: the layer entries are the elements before the first element
// named Icon, the icon entries that element and every element after it, whatever its name.
// A file without an Icon element has neither.
struct TPageFileContent {
  pugi::xml_document Doc;
  std::vector<pugi::xml_node> Layers;
  std::vector<pugi::xml_node> Icons;
};

// False when the file does not exist; throws TError naming the file when it exists but cannot
// be read (an unreadable page is an error, never an empty page).
bool ReadPageFile(const QString& fileName, TPageFileContent& content) {
  if (!LoadXmlFileIfPresent(content.Doc, fileName)) return false;
  std::vector<pugi::xml_node> before;
  bool inIcons = false;
  for (pugi::xml_node child : XmlRoot(content.Doc, fileName).children()) {
    if (child.type() != pugi::node_element) continue;
    if (!inIcons && std::string_view(child.name()) == "Icon") inIcons = true;
    (inIcons ? content.Icons : before).push_back(child);
  }
  if (inIcons) content.Layers = std::move(before);
  return true;
}

// Every layer of the page that an entry names takes the entry's geometry, colour and
// visibility; an entry naming no layer of the page is ignored.
void LoadMenuOSDLayer(TDesignPage& page, const TPageFileContent& content, const QString& fileName) {
  for (const pugi::xml_node entry : content.Layers) {
    const int osdId = XmlInt(entry, "OSDID", fileName);
    for (const auto& layer : page.OSDItemList()) {
      if (layer->OSDID == osdId) ReadLayerGeometry(entry, fileName, *layer);
    }
  }
}

void LoadItemListByName(TDesignPage& page, const TPageFileContent& content, const QString& fileName) {
  for (const pugi::xml_node entry : content.Icons) {
    const int code = XmlInt(entry, "Code", fileName);
    const int layerId = XmlInt(entry, "LayerID", fileName);
    const int left = XmlIntInRange(entry, "Left", fileName, SmallestPageCoordinate, LargestPageCoordinate);
    const int top = XmlIntInRange(entry, "Top", fileName, SmallestPageCoordinate, LargestPageCoordinate);
    const int tabIndex = XmlInt(entry, "TabIndex", fileName);
    page.AddIconItem(tabIndex, code, layerId, left, top);  // unknown codes place nothing
  }
  page.UpdatePreview();
}

// LoadOSDLayer with the file already read (content is null when there is no file).
void LoadLayers(TDesignPage& page, const TPageFileContent* content, const QString& fileName) {
  page.LoadBaseOSDLayer();
  if (content) LoadMenuOSDLayer(page, *content, fileName);
  page.ApplyOSDLayers();  // rectangles and layer tree
}

}  // namespace

QString PageFileName(const QString& folder, const TMyMenuItem& menu) {
  const QString fileName = QString::number(menu.MenuID) + QLatin1Char('_') + menu.MenuName +
                           QStringLiteral(".xml");
  RequirePlainFileNamePart(menu.MenuName, folder + QStringLiteral("Menu/") + fileName,
                           QStringLiteral("MenuName"), TEmptyPart::Allowed);
  return folder + QStringLiteral("Menu/") + fileName;
}

QByteArray PageFileBytes(const TDesignPage& page) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  for (const auto& layer : page.OSDItemList()) {
    pugi::xml_node osd = root.append_child("OSD");
    XmlSetInt(osd, "OSDID", layer->OSDID);
    XmlSetInt(osd, "Left", layer->Left);
    XmlSetInt(osd, "Top", layer->Top);
    XmlSetInt(osd, "Width", layer->Width);
    XmlSetInt(osd, "Height", layer->Height);
    XmlSetText(osd, "Color", ColorToText(layer->Color));
    XmlSetText(osd, "Show", BoolToFlag(layer->Show));
  }
  for (const auto& item : page.ItemList()) {
    pugi::xml_node icon = root.append_child("Icon");
    XmlSetInt(icon, "TabIndex", page.GetIconTab(item.get()));  // this icon's own grid row
    XmlSetInt(icon, "Code", item->Code());
    XmlSetInt(icon, "Left", item->Left);
    XmlSetInt(icon, "Top", item->Top);
    XmlSetInt(icon, "LayerID", item->LayerID);
  }
  return XmlToBytes(doc);
}

void WritePageFiles(const TProject& project, const QString& folder) {
  TFileSetWriter files(folder);  // journalled: the pages are replaced as a whole, even by a crash
  QSet<QString> written;
  QStringList emptied;
  const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
  for (const auto& menu : project.MenuList) {
    const TDesignPage* page = pages.value(menu->MenuID);
    if (!page) continue;  // nothing was read for it, so nothing is written or removed
    if (page->ItemList().empty()) {
      // A page without icons has no file: the one it had goes once the new files are in place.
      // A MenuName that cannot be a file name part names no file that could be there.
      if (IsPlainFileNamePart(menu->MenuName, TEmptyPart::Allowed)) emptied << PageFileName(folder, *menu);
      continue;
    }
    const QString fileName = PageFileName(folder, *menu);
    files.Add(fileName, PageFileBytes(*page));
    written.insert(fileName);
  }
  // Only the files of the project's own menus: any other *.xml in Menu/ (a colleague's page
  // kept aside, a file of a menu that is not configured) was never read, and stays.
  for (const QString& fileName : emptied)
    if (!written.contains(fileName)) files.Remove(fileName);
  files.Commit();
}

void LoadPageFiles(TProject& project, const QString& folder) {
  const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
  const QHash<int, TUserMenuItem*> userMenus = project.UserMenusByMenuID();
  for (const auto& menu : project.MenuList) {
    TDesignPage* page = pages.value(menu->MenuID);
    if (!page) continue;
    const QString fileName = PageFileName(folder, *menu);
    TPageFileContent content;
    const bool exists = ReadPageFile(fileName, content);  // read once for layers and icons
    const TDesignPage::TLoadBatch batch(*page);  // the views follow the whole page once
    LoadLayers(*page, exists ? &content : nullptr, fileName);
    if (exists) LoadItemListByName(*page, content, fileName);
    if (const TUserMenuItem* userMenu = userMenus.value(menu->MenuID))
      page->UpdateImageRule(userMenu->AvailableIconList);
  }
}

void LoadOSDLayer(TDesignPage* page, const QString& fileName) {
  TPageFileContent content;
  const bool exists = !fileName.isEmpty() && ReadPageFile(fileName, content);
  LoadLayers(*page, exists ? &content : nullptr, fileName);
}
