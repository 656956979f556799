// The overlap sweep of the placement-overlap rule against the plain comparison of every pair,
// on layouts that stress its edges: touching icons, icons of no width or height, sizes below
// zero, icons at the ends of the int range, one icon over all others, a column sharing one
// horizontal extent.
#include "editor/OverlapSweep.h"
#include "editor/DesignPage.h"
#include "editor/PlacementValidation.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using TPairs = std::vector<std::pair<std::size_t, std::size_t>>;

// A rectangle as the test hands it to an item; Width and Height may be zero or below zero.
struct TBox {
  int Left, Top, Width, Height;
};

// The reference answer is ItemsOverlap on every pair i < j, listed by ascending i and then j. The
// sweep's result is compared in this order.
TPairs EveryPairCompared(const std::vector<const TPageItem*>& icons) {
  TPairs pairs;
  for (std::size_t i = 0; i < icons.size(); ++i)
    for (std::size_t j = i + 1; j < icons.size(); ++j)
      if (ItemsOverlap(*icons[i], *icons[j])) pairs.emplace_back(i, j);
  return pairs;
}

// Copies each box into a fresh TPageItem and keeps the items alive while both computations run. It
// stores the reference pairs in *compared and returns what OverlappingPairs finds on the same
// items.
TPairs SweptPairs(const std::vector<TBox>& boxes, TPairs* compared) {
  std::vector<std::unique_ptr<TPageItem>> items;
  std::vector<const TPageItem*> icons;
  for (const TBox& box : boxes) {
    items.push_back(std::make_unique<TPageItem>(nullptr));
    TPageItem& item = *items.back();
    item.Left = box.Left;
    item.Top = box.Top;
    item.Width = box.Width;
    item.Height = box.Height;
    icons.push_back(&item);
  }
  *compared = EveryPairCompared(icons);
  return OverlappingPairs(icons);
}

TEST(OverlapSweep, FindsThePairsInTheOrderOfComparingEveryPair) {
  constexpr int Min = std::numeric_limits<int>::min();
  constexpr int Max = std::numeric_limits<int>::max();
  // A fixed seed, so the three random layouts are the same on every run and any failure repeats.
  std::mt19937 random(20240611);
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const struct {
    const char* Name;
    std::function<std::vector<TBox>()> Layout;
    bool SomeOverlap;
  } cases[] = {
      {"no icon", [] { return std::vector<TBox>{}; }, false},
      {"icons touching along edges and corners, one over the middle",
       [] {
         std::vector<TBox> boxes;
         for (int row = 0; row < 5; ++row)
           for (int column = 0; column < 5; ++column) boxes.push_back({column * 40, row * 40, 40, 40});
         // The extra box spans 60 to 100 on both axes and covers the corner shared by four cells
         // at (80, 80). Neighbouring cells only share edges, so the way touching is counted is
         // checked against ItemsOverlap as well.
         boxes.push_back({60, 60, 40, 40});
         return boxes;
       },
       true},
      {"the same place twice, and a point inside, on the edge and at the corner of an icon",
       [] {
         // The layout holds two boxes on the same place, and zero-sized points inside the box, on
         // its edge at (10, 20) and on its corner at (30, 30). It also has a zero-width line and a
         // zero-height line crossing the box, and the inside point again.
         return std::vector<TBox>{{10, 10, 20, 20}, {10, 10, 20, 20}, {15, 15, 0, 0}, {10, 20, 0, 0},
                                  {30, 30, 0, 0},   {15, 0, 0, 40},   {0, 15, 40, 0}, {15, 15, 0, 0}};
       },
       true},
      {"sizes below zero", [] { return std::vector<TBox>{{50, 50, -20, -20}, {25, 25, 10, 10}, {40, 40, -5, 30}, {0, 0, 100, 100}}; },
       true},
      {"icons at the ends of the int range",
       [] {
         // Left plus Width of the first box is about twice the int maximum, so that edge cannot be
         // summed in int. The third box runs from the int minimum to -1, and the fifth box, -1 to
         // 1, reaches across zero.
         return std::vector<TBox>{{Max, Max, Max, Max}, {Max - 5, Max - 5, 10, 10}, {Min, Min, Max, Max},
                                  {Min, Min, 1, 1},     {-1, -1, 2, 2},            {Min + 1, Min, 0, 5}};
       },
       true},
      {"one tall icon beside a column of icons that share its horizontal extent",
       [] {
         std::vector<TBox> boxes{{0, 0, 20, 5000}};
         // Each column box is 20 high and the boxes are 25 apart, so they never meet each other.
         // All of them lie within the tall box's height of 0 to 5000. Those at left 10 cross its
         // right edge at 20, while those at left 20 only touch it.
         for (int row = 0; row < 200; ++row) boxes.push_back({row % 2 ? 10 : 20, row * 25, 20, 20});
         return boxes;
       },
       true},
      {"many small icons crowded into a small area",
       [&] {
         std::vector<TBox> boxes;
         // There are 400 boxes up to 30 across inside a square of about 330 pixels, which gives
         // many overlaps. A size of 0 can be drawn too.
         for (int k = 0; k < 400; ++k) boxes.push_back({uniform(0, 300), uniform(0, 300), uniform(0, 30), uniform(0, 30)});
         return boxes;
       },
       true},
      {"icons of any size anywhere on a page file's coordinates",
       [&] {
         std::vector<TBox> boxes;
         // Positions span the signed 16-bit range. Sizes start at -50, so some boxes have extents
         // below zero.
         for (int k = 0; k < 400; ++k)
           boxes.push_back({uniform(-32768, 32767), uniform(-32768, 32767), uniform(-50, 3000), uniform(-50, 3000)});
         return boxes;
       },
       true},
      {"icons on a grid of 8 pixels, sized in steps of 8",
       [&] {
         std::vector<TBox> boxes;
         // Positions and sizes in multiples of 8 make many boxes share edges exactly, and a size
         // factor of 0 gives boxes of no width or height.
         for (int k = 0; k < 400; ++k)
           boxes.push_back({8 * uniform(0, 30), 8 * uniform(0, 30), 8 * uniform(0, 4), 8 * uniform(0, 4)});
         return boxes;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPairs compared;
    const TPairs swept = SweptPairs(c.Layout(), &compared);
    // The sweep must return the very same pairs in the same order, not just the same set.
    EXPECT_EQ(swept, compared);
    // Guards each layout: a case meant to overlap that produced no pair would test nothing of the
    // sweep.
    EXPECT_EQ(!compared.empty(), c.SomeOverlap) << "the layout does not test what it says";
  }
}

}  // namespace
