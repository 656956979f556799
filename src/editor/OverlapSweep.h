#pragma once
// Finding every overlapping pair of icons of a page without comparing every icon with every
// other: a sweep across the page from left to right that keeps the icons the sweep line
// crosses, indexed by their vertical extent. Its cost grows with n log n for n icons, plus the
// pairs it finds.
#include <cstddef>
#include <utility>
#include <vector>

class TPageItem;

// Every pair (i, j), i < j, of positions in `icons` whose icons overlap (ItemsOverlap), sorted
// by i and then j: the pairs, and their order, of a loop over every i and every j after it.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingPairs(const std::vector<const TPageItem*>& icons);
