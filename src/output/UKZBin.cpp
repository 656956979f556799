#include "output/UKZBin.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <array>
#include <vector>

namespace {

// Values that do not fit their byte are stored as their low byte (two's complement).
char LowByte(int value) { return static_cast<char>(value & 0xFF); }
// Pixels to device units of 4 pixels, truncated toward zero (-5 gives -1), as a low byte.
char Units(int pixels) { return LowByte(pixels / 4); }

void AppendLayerEntry(QByteArray& out, const TOSDItem& layer) {
  out.append(LowByte((layer.OSDID - 1) * 16 + 15));
  out.append(layer.Show ? '\x01' : '\x00');
  out.append(Units(layer.Left));
  out.append(Units(layer.Top));
  out.append(Units(layer.Width));
  out.append(Units(layer.Height));
}

void AppendIconEntry(QByteArray& out, const QHash<const TPageItem*, int>& tabs, const TPageItem& icon) {
  // Low nibble the tab order (15 for backgrounds), high nibble the 0-based layer.
  const int tab = icon.IsBackground() ? 15 : (tabs.value(&icon, -1) & 0xFF);
  const int layer = icon.LayerID & 0xFF;
  out.append(LowByte(tab | ((layer - 1) * 16 & 0xFF)));
  out.append(LowByte(icon.Code()));
  out.append(Units(icon.Left));
  out.append(Units(icon.Top));
  out.append(Units(icon.Width));
  out.append(Units(icon.Height));
}

bool BelongsToPage(const TIHInterfaceItem& record, const TDesignPage& page) {
  return record.MenuID == page.MenuID && PageHasIcon(page, record.IconCode);
}

// The IH header and blocks of one IH page.
void AppendIHSection(QByteArray& out, const TProject& project, const TDesignPage& page) {
  std::vector<const TIHInterfaceItem*> records;
  for (const auto& record : project.IH.IHInterfaceList)
    if (BelongsToPage(*record, page)) records.push_back(record.get());
  out.append(LowByte(static_cast<int>(records.size())));
  out.append('\x00');
  for (const TIHInterfaceItem* record : records) {
    out.append(LowByte(record->IconCode));
    for (const QString& name : IHTypeCommands(record->IHType)) {
      const QByteArray command = EncodeIHCommand(project.IH.CurrentIHHeadData, *record, name);
      // A command the record lacks still takes its 16 bytes, so the addresses stay true.
      out.append(command.isEmpty() ? QByteArray(UKZFormat::CommandSize, '\0') : command);
    }
  }
}

// The page and the menu of each MenuID 0..99 that goes into the file, looked up in one pass:
// the first menu of a MenuID decides, and the first page named after it (pages are named by
// MenuID alone). A page is used only when it holds an icon.
struct TOutputPage {
  const TDesignPage* Page = nullptr;
  const TMyMenuItem* Menu = nullptr;
};

std::array<TOutputPage, UKZFormat::MenuCount> OutputPages(const TProject& project) {
  std::array<TOutputPage, UKZFormat::MenuCount> pages{};
  auto inRange = [](int menuId) { return menuId >= 0 && menuId < UKZFormat::MenuCount; };
  for (const auto& menu : project.MenuList)
    if (inRange(menu->MenuID) && !pages[menu->MenuID].Menu) pages[menu->MenuID].Menu = menu.get();
  for (const auto& page : project.DesignPages())
    if (inRange(page->MenuID) && !pages[page->MenuID].Page) pages[page->MenuID].Page = page.get();
  for (TOutputPage& entry : pages)
    if (!entry.Menu || !entry.Page || entry.Page->ItemList().empty()) entry = {};
  return pages;
}

}  // namespace

const TDesignPage* FindOutputPage(const TProject& project, int menuId) {
  return menuId >= 0 && menuId < UKZFormat::MenuCount ? OutputPages(project)[menuId].Page : nullptr;
}

QHash<const TPageItem*, int> PageIconTabs(const TDesignPage& page) {
  QHash<const TPageItem*, int> tabs;
  tabs.reserve(page.Grid.RecordCount());
  for (int row = 0; row < page.Grid.RecordCount(); ++row) {
    const TObjectGridRecord& record = page.Grid.Record(row);
    if (record.Item && !tabs.contains(record.Item)) tabs.insert(record.Item, record.Tab);
  }
  return tabs;
}

bool PageHasIcon(const TDesignPage& page, int iconCode) {
  for (const auto& item : page.ItemList())
    if (item->RIcon && item->RIcon->Code == iconCode) return true;
  return false;
}

QByteArray EncodeIHCommand(const QByteArray& head, const TIHInterfaceItem& record, const QString& cmdName) {
  const TIHCmd* command = record.FindCmd(cmdName);
  if (!command) return {};
  QByteArray bytes = IHCommandString(head, record.IconCode, cmdName, command->Cmd);
  bytes.append(QByteArray(UKZFormat::CommandSize - bytes.size(), '\0'));
  return bytes;
}

QByteArray BuildUKZBin(const TProject& project) {
  if (project.MenuList.empty()) return {};
  QByteArray directory;
  QByteArray data;
  directory.reserve(UKZFormat::DirectorySize);
  const auto outputPages = OutputPages(project);
  for (const auto& [page, menu] : outputPages) {
    if (!page) {
      directory.append(QByteArray(UKZFormat::DirectoryEntrySize, '\xFF'));
      continue;
    }
    // A page's address is where its data begins; it wraps modulo 65536 like the device's counter.
    const auto address = static_cast<std::uint16_t>(UKZFormat::DirectorySize + data.size());
    directory.append('\x55');
    directory.append(LowByte(address));
    directory.append(LowByte(address >> 8));
    directory.append(LowByte(static_cast<int>(page->ItemList().size())));

    for (const auto& layer : page->OSDItemList()) AppendLayerEntry(data, *layer);
    const QHash<const TPageItem*, int> tabs = PageIconTabs(*page);
    for (const auto& icon : page->ItemList()) AppendIconEntry(data, tabs, *icon);
    if (menu->IsIHInterface) AppendIHSection(data, project, *page);
  }
  return directory + data;
}

bool WriteUKZBin(const TProject& project, const QString& folder) {
  // Built completely before the file is touched: a failure leaves any earlier file as it was.
  return WriteUKZBytes(folder, BuildUKZBin(project));
}

bool WriteUKZBytes(const QString& folder, const QByteArray& bytes) {
  if (bytes.isEmpty()) return false;
  WriteFileAtomically(folder + QStringLiteral("UKZ.BIN"), bytes);
  return true;
}
