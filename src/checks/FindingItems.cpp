#include "checks/FindingItems.h"

#include "editor/DesignPage.h"

#include <algorithm>

std::vector<TPageItem*> ItemsOfFinding(const TDesignPage& page, const TFinding& finding) {
  std::vector<TPageItem*> items;
  for (const int code : finding.Codes) {
    std::vector<TPageItem*> placed;
    for (const auto& item : page.ItemList())
      if (item->Code() == code) placed.push_back(item.get());
    // Two icons of one code: only the one the finding points at (its corner, or the corner
    // where an overlap begins, lies inside it).
    if (placed.size() > 1 && finding.Position) {
      std::vector<TPageItem*> pointed;
      for (TPageItem* item : placed)
        if (item->Bounds().contains(*finding.Position)) pointed.push_back(item);
      if (!pointed.empty()) placed = std::move(pointed);
    }
    for (TPageItem* item : placed)
      if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  // Page order, as the grid and the layer tree list them.
  std::vector<TPageItem*> ordered;
  for (const auto& item : page.ItemList())
    if (std::find(items.begin(), items.end(), item.get()) != items.end()) ordered.push_back(item.get());
  return ordered;
}
