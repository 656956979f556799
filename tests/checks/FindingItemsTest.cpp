// The icons of a page a finding is about, as the Problems panel selects them.
#include "TestSupport.h"

#include "checks/FindingItems.h"
#include "editor/DesignPage.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Fixture whose page holds three icon items in the order 11, 12, 11, so item list indices 0, 1 and
// 2 match the Items column of the cases below.
class FindingItems : public ::testing::Test {
 protected:
  // Icon 11 at 100,100 and 500,100, icon 12 at 300,100 between them; all 40 x 40.
  void SetUp() override {
    ResetToBundledLibrary();
    AddRegistryIcon(11, ritImage, 40, 40);
    AddRegistryIcon(12, ritImage, 40, 40);
    page = std::make_unique<TDesignPage>(TestProject(), 1);
    // Each item spans left to left+40 and 100 to 140. The page is made with ID 1, which is the
    // MenuID each finding carries.
    for (const auto& [code, left] : {std::pair{11, 100}, {12, 300}, {11, 500}})
      ASSERT_TRUE(page->AddIconItem(0, code, 2, left, 100));
  }
  void TearDown() override {
    page.reset();
    ResetToBundledLibrary();
  }

  std::unique_ptr<TDesignPage> page;
};

TEST_F(FindingItems, NamedCodesInPageOrderAndOfACodePlacedTwiceTheOneThePositionIsIn) {
  struct TCase {
    const char* Name;
    std::vector<int> Codes;
    std::optional<QPoint> Position;
    std::vector<int> Items;  // indices into the page's item list
  };
  // Worked cases: 510,120 lies inside only the icon at 500..540, so only item 2. Point 0,0 is in
  // neither icon, so both placements of code 11 stay. For codes {12, 11}, 100,100 picks item 0 out
  // of the two 11s, and the result follows page order, not the order the codes are named.
  const TCase cases[] = {
      {"no codes: the page as a whole", {}, QPoint(100, 100), {}},
      {"a code placed once", {12}, std::nullopt, {1}},
      {"a code placed twice, the position in the second", {11}, QPoint(510, 120), {2}},
      {"a code placed twice, no position", {11}, std::nullopt, {0, 2}},
      {"a code placed twice, the position in neither", {11}, QPoint(0, 0), {0, 2}},
      {"codes named against page order", {12, 11}, QPoint(100, 100), {0, 1}},
      {"a code not on the page", {99}, std::nullopt, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFinding finding;
    finding.MenuID = 1;
    finding.Codes = c.Codes;
    finding.Position = c.Position;
    std::vector<TPageItem*> expected;
    // Expected values are the page's own item pointers, so the comparison checks identity and
    // order, not equal copies.
    for (const int k : c.Items) expected.push_back(page->ItemList()[static_cast<size_t>(k)].get());
    EXPECT_EQ(ItemsOfFinding(*page, finding), expected);
  }
}
