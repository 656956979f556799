#include "editor/DesignPage.h"

#include "model/SharedState.h"

#include <algorithm>

TOwnedList<TDesignPage> DesignPages;

TDesignPage* FindDesignPage(int menuId) {
  const QString name = TDesignPage::PageName(menuId);
  for (const auto& page : DesignPages)
    if (page->Name() == name) return page.get();
  return nullptr;
}

TPageItem::TPageItem(TRIconItem* icon)
    : RIcon(icon), FImageType(icon ? mitIcon : mitOSD) {}

void TPageItem::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

TDesignPage::TDesignPage(int menuId, QObject* parent) : QObject(parent), MenuID(menuId) {
  setObjectName(Name());
}

TDesignPage::~TDesignPage() = default;

QString TDesignPage::PageName(int menuId) {
  return QStringLiteral("Design_Page_") + QString::number(menuId);
}

TPageItem* TDesignPage::AddIconItem(int tabIndex, int code, int layerId, int left, int top) {
  TRIconItem* entry = IconManager.GetItemByCode(code);
  if (!entry || entry->ImageFileName.isEmpty()) return nullptr;
  auto item = std::make_unique<TPageItem>(entry);
  item->LayerID = layerId;
  if (tabIndex != -1) item->TabIndex = tabIndex;
  // The size always comes from the library entry, never from a page file.
  item->SetBounds(left, top, entry->Width, entry->Height);
  TPageItem* raw = item.get();
  ItemList.push_back(std::move(item));
  TObjectGridRecord record;
  record.Code = entry->Code;
  record.Description = entry->Description;
  record.Left = raw->Left / 4;
  record.Top = raw->Top / 4;
  record.Tab = raw->TabIndex;
  record.Item = raw;
  Grid.Append(record);
  emit itemAdded(raw);
  return raw;
}

void TDesignPage::LoadBaseOSDLayer() {
  for (const auto& layer : OSDLayerList) {
    auto copy = std::make_unique<TOSDItem>(*layer);
    copy->Index = 0;
    OSDItemList.push_back(std::move(copy));
  }
}

TPageItem* TDesignPage::AddOSDImage(int osdId, int left, int top, int width, int height,
                                    TColor color, bool show) {
  auto item = std::make_unique<TPageItem>(nullptr);
  item->LayerID = osdId;
  item->SetBounds(left, top, width, height);
  item->CurrOSDColor = color;
  item->Visible = show;
  TPageItem* raw = item.get();
  LayerItems.push_back(std::move(item));
  emit itemAdded(raw);
  return raw;
}

void TDesignPage::Clear() {
  Grid.Clear();
  FreeListObjects(OSDItemList);
  SelectItemList.clear();
  while (!ItemList.empty()) {
    emit itemAboutToBeRemoved(ItemList.back().get());
    ItemList.pop_back();
  }
  emit cleared();
}

int TDesignPage::GetIconTab(const TPageItem* icon) const {
  const int row = Grid.RowOf(icon);
  return row < 0 ? -1 : Grid.Record(row).Tab;
}

void TDesignPage::UpdateImageRule(const QStringList& availableIcons) {
  for (const auto& item : ItemList)
    if (availableIcons.contains(QString::number(item->Code()))) item->CanEdit = true;
}
