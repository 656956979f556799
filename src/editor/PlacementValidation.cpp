#include "editor/PlacementValidation.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The distance of the centres against half the sizes, on one axis, doubled so that it
// stays in integers. 64-bit, so starts and sizes anywhere in the int range add up exactly.
bool AxisOverlaps(qint64 startA, qint64 sizeA, qint64 startB, qint64 sizeB) {
  return std::llabs((2 * startA + sizeA) - (2 * startB + sizeB)) < sizeA + sizeB;
}

}  // namespace

bool TakesPartInOverlapTest(const TPageItem& item) {
  return item.RIcon && (item.RIcon->IconType == ritImage || item.RIcon->IconType == ritSubMenu);
}

bool RectsOverlap(const QRect& a, const QRect& b) {
  return AxisOverlaps(a.x(), a.width(), b.x(), b.width()) &&
         AxisOverlaps(a.y(), a.height(), b.y(), b.height());
}

bool ItemsOverlap(const TPageItem& a, const TPageItem& b) {
  // From the item's own values: a QRect keeps the right edge, Left + Width - 1, as an int,
  // which overflows for an item near the end of the int range.
  return AxisOverlaps(a.Left, a.Width, b.Left, b.Width) && AxisOverlaps(a.Top, a.Height, b.Top, b.Height);
}

QString PlacementErrorText(int codeA, int codeB, const TMyMenuItem& menu) {
  return QStringLiteral("Icon placement error: Icon Code %1 or %2 in the %3_%4")
      .arg(codeA)
      .arg(codeB)
      .arg(menu.MenuID)
      .arg(menu.MenuName);
}

namespace {

// The first two icons of a page, in the order of its item list, that take part in the overlap
// test and overlap: the pair a check of every icon against every other would find first. The
// icons are swept by their left edge, so a page of thousands of icons costs n log n.
std::optional<std::pair<const TPageItem*, const TPageItem*>> FirstOverlappingPair(const TDesignPage& page) {
  std::vector<std::pair<size_t, const TPageItem*>> items;  // list position, icon
  for (const auto& item : page.ItemList())
    if (TakesPartInOverlapTest(*item)) items.emplace_back(items.size(), item.get());
  // Icons without a size of at least zero are compared with every icon.
  auto regular = [](const TPageItem* item) { return item->Width >= 0 && item->Height >= 0; };
  std::vector<std::pair<size_t, const TPageItem*>> sorted;
  for (const auto& entry : items)
    if (regular(entry.second)) sorted.push_back(entry);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second->Left < b.second->Left; });
  std::optional<std::pair<size_t, size_t>> best;
  auto consider = [&](size_t a, size_t b) {
    const std::pair<size_t, size_t> pair = std::minmax(a, b);
    if (!best || pair < *best) best = pair;
  };
  for (size_t i = 0; i < sorted.size(); ++i) {
    const qint64 right = qint64(sorted[i].second->Left) + sorted[i].second->Width;
    for (size_t j = i + 1; j < sorted.size() && sorted[j].second->Left < right; ++j)
      if (ItemsOverlap(*sorted[i].second, *sorted[j].second)) consider(sorted[i].first, sorted[j].first);
  }
  for (const auto& odd : items) {
    if (regular(odd.second)) continue;
    for (const auto& other : items)
      if (other.first != odd.first && ItemsOverlap(*odd.second, *other.second)) consider(odd.first, other.first);
  }
  if (!best) return std::nullopt;
  return std::make_pair(items[best->first].second, items[best->second].second);
}

}  // namespace

std::optional<TPlacementProblem> FindIconPlacementProblem(const TProject& project) {
  const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
  for (const auto& menu : project.MenuList) {
    const TDesignPage* page = pages.value(menu->MenuID);
    if (!page) continue;
    if (const auto pair = FirstOverlappingPair(*page))
      return TPlacementProblem{menu->MenuID, PlacementErrorText(pair->first->Code(), pair->second->Code(), *menu)};
  }
  return std::nullopt;
}

bool CheckIconPlacement(TProject& project) {
  if (const std::optional<TPlacementProblem> problem = FindIconPlacementProblem(project)) {
    emit project.showMenuRequested(problem->MenuID);
    ShowError(problem->Text);
  }
  return true;
}
