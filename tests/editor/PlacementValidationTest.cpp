// The placement check before saving: Image and SubMenu icons must not cover one another.
#include "TestSupport.h"

#include "editor/DesignPage.h"
#include "editor/PlacementValidation.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "editor/Project.h"

#include <QObject>
#include <limits>
#include <string>
#include <gtest/gtest.h>

namespace {

// Each case is tried in both argument orders, so the result must not depend on which rectangle
// comes first. Rectangles are x, y, width, height: 100..140 and 140..180 share only the line x =
// 140, which is no overlap, while a start at 139 shares one column of interior.
TEST(RectsOverlap, SharedInteriorOnly) {
  const struct {
    QRect a, b;
    bool overlap;
  } cases[] = {
      {{100, 100, 40, 40}, {140, 100, 40, 40}, false},  // touching along an edge
      {{100, 100, 40, 40}, {139, 100, 40, 40}, true},
      {{100, 100, 40, 40}, {140, 140, 40, 40}, false},  // touching at a corner
      {{100, 100, 40, 40}, {100, 139, 40, 40}, true},
      {{100, 100, 40, 40}, {110, 110, 10, 10}, true},   // one inside the other
      {{100, 100, 40, 40}, {300, 100, 40, 40}, false},
      {{-30, -30, 40, 40}, {0, 0, 40, 40}, true},       // partly outside the page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.a.x() << "," << c.a.y() << " / " << c.b.x() << "," << c.b.y();
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap);
  }
}

// Stands in for the main window and records the pages it is asked to show.
class TMenuRequests : public QObject {
 public:
  // Menu ids in the order the project asked for them; filled only when queued events are
  // delivered.
  QList<int> MenuIDs;
};

class PlacementCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    // The connection is queued, so a request made during the check reaches MenuIDs only once
    // ProcessPostedMessages runs in Check.
    QObject::connect(&TestProject(), &TProject::showMenuRequested, &requests,
                     [this](int menuId) { requests.MenuIDs << menuId; }, Qt::QueuedConnection);
    const struct {
      int code;
      TRIconType type;
    } icons[] = {{0, ritBackground}, {1, ritCurve}, {2, rtiButton}, {12, ritImage}, {15, ritSubMenu}, {16, ritImage}};
    for (const auto& i : icons) {
      auto icon = std::make_unique<TRIconItem>();
      icon->Code = i.code;
      icon->IconType = i.type;
      icon->Width = 40;
      icon->Height = 40;
      icon->ImageFileName = QString("%1-x.bmp").arg(i.code, 3, 10, QChar('0'));
      TestProject().IconManager.Append(std::move(icon));
    }
  }
  void TearDown() override {
    ResetToBundledLibrary();
  }

  TDesignPage* AddPage(int menuId, const QString& name) {
    AddRegistryMenu(menuId, name);
    TestProject().AddDesignPage(menuId);
    return TestProject().DesignPages().back().get();
  }

  // Runs the check; returns the error shown, or empty when it passed.
  QString Check() {
    // Collects the messages the check shows instead of opening dialogs; its Errors list is read
    // below.
    TScriptedUserInterface ui;
    bool passed = false;
    // A failed check may end by throwing TAbort after showing its message, so the throw counts as
    // a failure instead of ending the test.
    try {
      passed = CheckIconPlacement(TestProject());
    } catch (const TAbort&) {
    }
    ProcessPostedMessages();
    // A pass must show no error and a failure exactly one, so the return value and the shown
    // messages are checked against each other.
    EXPECT_EQ(passed, ui.Errors.isEmpty());
    EXPECT_LE(ui.Errors.size(), 1);
    return ui.Errors.value(0);
  }

  TMenuRequests requests;
};

TEST_F(PlacementCheck, TouchingIconsPass) {
  TDesignPage* page = AddPage(3, "Main");
  // Three icons in an L shape: 15 touches 12 along x = 140 and 16 touches 12 along y = 140, so no
  // pair shares interior.
  page->AddIconItem(-1, 12, 2, 100, 100);
  page->AddIconItem(-1, 15, 2, 140, 100);
  page->AddIconItem(-1, 16, 2, 100, 140);
  EXPECT_EQ(Check(), "");
  EXPECT_TRUE(requests.MenuIDs.isEmpty());
}

TEST_F(PlacementCheck, OverlappingImageAndSubMenuStopWithThePairAndShowThePage) {
  TDesignPage* page = AddPage(3, "Main");
  page->AddIconItem(-1, 12, 2, 100, 100);
  page->AddIconItem(-1, 15, 2, 139, 100);
  // The message names both codes in page order, and the page as menu id, underscore, menu name.
  EXPECT_EQ(Check(), "Icon placement error: Icon Code 12 or 15 in the 3_Main");
  EXPECT_EQ(requests.MenuIDs, QList<int>({3}));
}

TEST_F(PlacementCheck, IconsAtTheEndsOfTheIntRangeAreComparedExactly) {
  constexpr int most = std::numeric_limits<int>::max();
  constexpr int least = std::numeric_limits<int>::min();
  // An icon at most - 39 spans most - 39 to most, so its far edge is most + 1, beyond int; the
  // expected results are those of exact arithmetic, as if nothing wrapped.
  const struct {
    int firstLeft, secondLeft;
    bool overlap;
  } cases[] = {
      {most - 39, most - 20, true},    // both reach past the largest int
      {most - 39, most - 79, false},   // side by side, touching
      {most - 39, least, false},       // the two ends of the range
      {most, least, false},
      {least, least + 39, true},
      {least, least + 40, false},
  };
  for (const auto& c : cases) {
    // Each round starts from an empty menu list and a single page 0, replaced on later rounds, so
    // icons from earlier rounds don't linger.
    FreeListObjects(TestProject().MenuList);
    AddRegistryMenu(3, "Main");
    TDesignPage* page = TestProject().DesignPages().empty() ? TestProject().AddDesignPage(3)
                                                            : TestProject().ReplaceDesignPage(0, 3);
    page->AddIconItem(-1, 12, 2, c.firstLeft, 100);
    page->AddIconItem(-1, 15, 2, c.secondLeft, 100);
    const std::string label = std::to_string(c.firstLeft) + " / " + std::to_string(c.secondLeft);
    EXPECT_EQ(ItemsOverlap(*page->ItemList()[0], *page->ItemList()[1]), c.overlap) << label;
    EXPECT_EQ(Check(), c.overlap ? "Icon placement error: Icon Code 12 or 15 in the 3_Main" : "") << label;
    // The same on the vertical axis.
    page->ItemList()[0]->Left = page->ItemList()[1]->Left = 100;
    page->ItemList()[0]->Top = c.firstLeft;
    page->ItemList()[1]->Top = c.secondLeft;
    EXPECT_EQ(ItemsOverlap(*page->ItemList()[1], *page->ItemList()[0]), c.overlap) << label;
  }
}

TEST_F(PlacementCheck, OtherKindsMayOverlapAnything) {
  TDesignPage* page = AddPage(1, "Main");
  // Background, curve, button and one image share a spot, but only one of them is an image and no
  // sub-menu is placed, so there is no pair the check compares.
  for (int code : {0, 1, 2, 12}) page->AddIconItem(-1, code, 2, 100, 100);
  EXPECT_EQ(Check(), "");
}

TEST_F(PlacementCheck, SameCodeTwiceIsNamedTwice) {
  TDesignPage* page = AddPage(1, "Main");
  page->AddIconItem(-1, 12, 2, 100, 100);
  // Two instances of one image code at 100 and 120 overlap by 20 on each axis; duplicates are
  // compared like different icons.
  page->AddIconItem(-1, 12, 2, 120, 120);
  EXPECT_EQ(Check(), "Icon placement error: Icon Code 12 or 12 in the 1_Main");
}

TEST_F(PlacementCheck, FirstPageInMenuListOrderAndFirstPairInPageOrderIsReported) {
  // Pages are added for menus 7, 5 and 2 in that order. Page 7 stays empty and page 2 has an
  // obvious overlap, yet page 5 is expected, so pages are walked in menu list order and not by id.
  AddPage(7, "Empty");
  TDesignPage* five = AddPage(5, "Five");
  TDesignPage* two = AddPage(2, "Two");
  two->AddIconItem(-1, 12, 2, 0, 0);
  two->AddIconItem(-1, 15, 2, 0, 0);
  five->AddIconItem(-1, 16, 2, 400, 400);  // overlaps nothing
  // 15 spans 0..40 and 12 spans 20..60, sharing 20..40 on both axes; 16 at 200..240 touches
  // neither.
  five->AddIconItem(-1, 15, 2, 0, 0);      // overlaps the last icon only
  five->AddIconItem(-1, 16, 2, 200, 200);
  five->AddIconItem(-1, 12, 2, 20, 20);
  // Within page 5 the earlier placed icon of the pair, 15, is named first.
  EXPECT_EQ(Check(), "Icon placement error: Icon Code 15 or 12 in the 5_Five");
  EXPECT_EQ(requests.MenuIDs, QList<int>({5}));
}

}  // namespace
