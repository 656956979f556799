#include "editor/OverlapSweep.h"

#include "editor/DesignPage.h"
#include "editor/PlacementValidation.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <set>

namespace {

// An icon's extent on one axis as an open interval in doubled coordinates: centre 2 * start +
// size, half-length the size. Two icons whose extents on both axes intersect are candidates;
// every pair ItemsOverlap accepts is one (it compares the doubled centres against the sum of
// the sizes), and for sizes of 0 and above the two tests agree. A size of 0 is a single
// point, which intersects an interval that holds it inside.
struct TSpan {
  qint64 Lo = 0;
  qint64 Hi = 0;
};

TSpan SpanOf(qint64 start, qint64 size) {
  const qint64 centre = 2 * start + size;
  const qint64 half = std::llabs(size);
  return {centre - half, centre + half};
}

// The icons the sweep line crosses, by their vertical extent, for the question "which of them
// hold the point y": a segment tree over the distinct lower ends of every extent. An extent
// [Lo, Hi) is kept in the nodes that together cover the lower ends it holds; the nodes on the
// way from the root to the leaf of y hold exactly the extents that hold y.
class TStabbingTree {
 public:
  explicit TStabbingTree(std::vector<qint64> lowerEnds) : FEnds(std::move(lowerEnds)) {
    std::sort(FEnds.begin(), FEnds.end());
    FEnds.erase(std::unique(FEnds.begin(), FEnds.end()), FEnds.end());
    FLeaves = 1;
    while (FLeaves < FEnds.size()) FLeaves *= 2;
    FNodes.resize(2 * FLeaves);
  }

  void Insert(int icon, TSpan span, std::vector<std::pair<std::size_t, std::size_t>>& places) {
    std::size_t first = LeafOf(span.Lo);
    std::size_t last = static_cast<std::size_t>(std::lower_bound(FEnds.begin(), FEnds.end(), span.Hi) - FEnds.begin());
    // The canonical nodes of the leaves first .. last - 1, bottom up.
    for (first += FLeaves, last += FLeaves; first < last; first /= 2, last /= 2) {
      if (first & 1) Add(first++, icon, places);
      if (last & 1) Add(--last, icon, places);
    }
  }

  // Removes an icon from the nodes it was inserted into; `placesOf` gives the (node, index)
  // places of any icon, and the icon moved into a freed slot has its place updated.
  void Remove(int icon, std::vector<std::vector<std::pair<std::size_t, std::size_t>>>& placesOf) {
    for (const auto& [node, index] : placesOf[static_cast<std::size_t>(icon)]) {
      std::vector<int>& list = FNodes[node];
      const int moved = list.back();
      list[index] = moved;
      list.pop_back();
      if (moved == icon) continue;
      for (auto& place : placesOf[static_cast<std::size_t>(moved)])
        if (place.first == node) place.second = index;
    }
    placesOf[static_cast<std::size_t>(icon)].clear();
  }

  // Calls found(icon) for every icon whose extent holds y; y must be a lower end.
  template <typename F>
  void Stab(qint64 y, F&& found) const {
    for (std::size_t node = LeafOf(y) + FLeaves; node >= 1; node /= 2)
      for (const int icon : FNodes[node]) found(icon);
  }

 private:
  std::size_t LeafOf(qint64 lowerEnd) const {
    return static_cast<std::size_t>(std::lower_bound(FEnds.begin(), FEnds.end(), lowerEnd) - FEnds.begin());
  }
  void Add(std::size_t node, int icon, std::vector<std::pair<std::size_t, std::size_t>>& places) {
    places.emplace_back(node, FNodes[node].size());
    FNodes[node].push_back(icon);
  }

  std::vector<qint64> FEnds;
  std::size_t FLeaves = 1;
  std::vector<std::vector<int>> FNodes;
};

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> OverlappingPairs(const std::vector<const TPageItem*>& icons) {
  const std::size_t count = icons.size();
  std::vector<TSpan> xs(count);
  std::vector<TSpan> ys(count);
  std::vector<qint64> lowerEnds(count);
  for (std::size_t i = 0; i < count; ++i) {
    xs[i] = SpanOf(icons[i]->Left, icons[i]->Width);
    ys[i] = SpanOf(icons[i]->Top, icons[i]->Height);
    lowerEnds[i] = ys[i].Lo;
  }
  std::vector<int> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    return xs[ua].Lo != xs[ub].Lo ? xs[ua].Lo < xs[ub].Lo : a < b;
  });

  // The icons the sweep line crosses: by the end of their horizontal extent (to let them go),
  // in the stabbing tree, and by the lower end of their vertical extent.
  using TEnd = std::pair<qint64, int>;
  std::priority_queue<TEnd, std::vector<TEnd>, std::greater<>> byRightEnd;
  TStabbingTree crossing(std::move(lowerEnds));
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> places(count);
  std::set<std::pair<qint64, int>> byTop;

  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  auto candidate = [&](int a, int b) {
    const std::size_t i = static_cast<std::size_t>(std::min(a, b));
    const std::size_t j = static_cast<std::size_t>(std::max(a, b));
    if (ItemsOverlap(*icons[i], *icons[j])) pairs.emplace_back(i, j);
  };
  for (const int icon : order) {
    const auto self = static_cast<std::size_t>(icon);
    const TSpan x = xs[self];
    const TSpan y = ys[self];
    // An icon whose horizontal extent ends where this one begins cannot meet it, nor any later one.
    while (!byRightEnd.empty() && byRightEnd.top().first <= x.Lo) {
      const int gone = byRightEnd.top().second;
      byRightEnd.pop();
      crossing.Remove(gone, places);
      byTop.erase({ys[static_cast<std::size_t>(gone)].Lo, gone});
    }
    // The crossing icons that meet this one vertically: those that begin above it (or level
    // with it) and reach past its top, and those that begin below its top and above its bottom.
    crossing.Stab(y.Lo, [&](int other) { candidate(other, icon); });
    for (auto it = byTop.upper_bound({y.Lo, std::numeric_limits<int>::max()}); it != byTop.end() && it->first < y.Hi;
         ++it)
      candidate(it->second, icon);
    byRightEnd.emplace(x.Hi, icon);
    crossing.Insert(icon, y, places[self]);
    byTop.emplace(y.Lo, icon);
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}
