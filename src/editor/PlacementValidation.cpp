#include "editor/PlacementValidation.h"

#include "editor/DesignPage.h"
#include "editor/OverlapSweep.h"
#include "editor/Project.h"
#include "model/Messages.h"
#include "model/SharedState.h"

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
// test and overlap: the pair a check of every icon against every other would find first.
std::optional<std::pair<const TPageItem*, const TPageItem*>> FirstOverlappingPair(const TDesignPage& page) {
  std::vector<const TPageItem*> icons;
  for (const auto& item : page.ItemList())
    if (TakesPartInOverlapTest(*item)) icons.push_back(item.get());
  const std::vector<std::pair<std::size_t, std::size_t>> pairs = OverlappingPairs(icons);
  if (pairs.empty()) return std::nullopt;
  return std::make_pair(icons[pairs.front().first], icons[pairs.front().second]);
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
