// The editing rules of a design page, on the page's data; the popup entries and the
// inspector values the page's selection decides are read from the views that keep them.
#include "EditorFixture.h"

#include "editor/ui/PageView.h"
#include "editor/ui/ObjectPropertyList.h"
#include "ih/IHData.h"

using Messages = std::vector<std::pair<int, qintptr>>;

// Adds nothing to TEditorTest. AddIcon, MakePage, Place, TakeMessages, ChangeData and ShowMenu
// reach these tests through EditorFixture.h.
class DesignPageTest : public TEditorTest {};

// --- Library drop ----------------------------------------------------------------------------

TEST_F(DesignPageTest, DropPositionSnapsDownAndKeepsTheIconInsideRightAndBottom) {
  // Each case gives a cursor, an icon size and the expected top-left on a page 720 pixels wide,
  // whose height is passed as 480.
  struct Case {
    QPoint cursor;
    QSize size;
    QPoint expected;
  };
  // The cursor is first rounded down to the 4-pixel grid: (7, 9) becomes (4, 8). An icon running
  // past the right or bottom edge is then moved back to end there: (700, 12) at width 40 would end
  // at 740, so x becomes 720 - 40 = 680. Only the far edges are enforced, so an 800-wide icon
  // lands at 720 - 800 = -80.
  const Case cases[] = {
      {{701, 13}, {40, 40}, {680, 12}},  // snapped to (700, 12), then pulled left
      {{7, 9}, {40, 40}, {4, 8}},
      {{100, 470}, {40, 40}, {100, 440}},  // pulled up on the 480-line page
      {{0, 0}, {800, 40}, {-80, 0}},       // no clamping at the left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDesignPage::GetDropPosition(c.cursor, c.size, 480), c.expected)
        << c.cursor.x() << "," << c.cursor.y();
}

// The drop at (701, 13) goes through the same snap and pull as the first GetDropPosition case,
// giving (680, 12).
TEST_F(DesignPageTest, DroppedIconHasTab15IsMovableSelectedAndMarksTheProjectChanged) {
  AddIcon(3, 40, 40);
  auto page = MakePage();
  // A selection made beforehand shows that the drop replaces it rather than adding to it.
  TPageItem* other = Place(*page, 3, 0, 0);
  page->SelectImageItem(other, false);

  TPageItem* icon = page->DropLibraryIcon(3, 701, 13);

  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Bounds(), QRect(680, 12, 40, 40));
  // A dropped icon gets tab 15, and the page's tab lookup agrees with the item's own field.
  EXPECT_EQ(icon->TabIndex, 15);
  EXPECT_EQ(page->GetIconTab(icon), 15);
  EXPECT_TRUE(icon->CanEdit);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{icon});
  EXPECT_FALSE(other->Selected);
  // Dropped icons are appended, so they come last in ItemList.
  EXPECT_EQ(page->ItemList().back().get(), icon);
  EXPECT_FALSE(TestProject().IsModified());  // the page alone belongs to no project's list
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed
}

// Codes 10 and 20 sit at library positions 0 and 1. A lookup by position would fail for 20 and
// would find an icon for 1.
TEST_F(DesignPageTest, DropFindsTheIconByItsCodeNotByItsPlaceInTheLibrary) {
  AddIcon(10, 20, 20);
  AddIcon(20, 30, 30);
  auto page = MakePage();
  TPageItem* icon = page->DropLibraryIcon(20, 100, 100);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Code(), 20);
  EXPECT_EQ(icon->Width, 30);
  EXPECT_EQ(page->DropLibraryIcon(1, 100, 100), nullptr);  // position 1 is no code here
  EXPECT_EQ(page->ItemList().size(), 1u);
}

// Code 300 is in the library, but the grid cannot hold it. The test requires the throw to leave
// the item list, the grid and the message queue untouched, so the check that throws must come
// before anything is added.
TEST_F(DesignPageTest, AnIconCodeTheGridCannotHoldPlacesNothing) {
  AddIcon(300, 20, 20);
  auto page = MakePage();
  EXPECT_THROW(page->DropLibraryIcon(300, 100, 100), TError);
  EXPECT_TRUE(page->ItemList().empty());
  EXPECT_EQ(page->Grid.RecordCount(), 0);
  EXPECT_TRUE(TakeMessages().empty());
}

// --- Selection -------------------------------------------------------------------------------

TEST_F(DesignPageTest, SelectionDecidesWhichPopupEntriesShow) {
  // Icon 1 has call ID "12", icon 2 a call ID that is not a number, and icon 3 becomes an IH icon
  // through the TIHInterfaceItem with IconCode 3 added to the project's IH list.
  AddIcon(1, 40, 40, ritSubMenu, "Link", "12");
  AddIcon(2, 40, 40, ritImage, "NoLink", "abc");
  AddIcon(3, 40, 40, rtiButton, "Lamp", "0");
  auto ih = std::make_unique<TIHInterfaceItem>();
  ih->IconCode = 3;
  TestProject().IH.IHInterfaceList.push_back(std::move(ih));

  // Each case places one icon on a fresh page, presses it with or without Ctrl, and reads which
  // popup entries the page view offers.
  struct Case {
    int code;
    bool ihPage;
    bool ctrl;
    bool alignment, link, ihEntry;
  };
  const Case cases[] = {
      {1, false, false, false, true, false},  // a call ID above 0 links
      {2, false, false, false, false, false},  // a call ID that is no number does not
      {3, true, false, false, false, true},    // an IH icon on an IH page
      {3, false, false, false, false, false},  // an IH icon elsewhere
      {1, true, true, true, false, false},     // Ctrl: alignment, never link or IH
  };
  for (const Case& c : cases) {
    auto page = MakePage();
    page->IsIHInterface = c.ihPage;
    TPageItem* icon = Place(*page, c.code, 0, 0);
    // The view exists before the selection is made, so its entries must reflect selection changes
    // made after it was built.
    const TPageView frame(page.get());
    page->SelectImageItem(icon, c.ctrl);
    const TPopupEntries& entries = frame.PopupEntries();
    EXPECT_EQ(entries.Alignment, c.alignment) << c.code;
    EXPECT_EQ(entries.LinkMenu, c.link) << c.code;
    EXPECT_EQ(entries.IHInterface, c.ihEntry) << c.code;
  }
}

TEST_F(DesignPageTest, CtrlTogglesAndAPlainPressKeepsAGroup) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* a = Place(*page, 1, 0, 0);
  TPageItem* b = Place(*page, 1, 40, 0);
  TPageItem* c = Place(*page, 1, 80, 0);
  // A plain press starts the group with a, and the Ctrl presses add b and c in that order.
  page->SelectImageItem(a, false);
  page->SelectImageItem(b, true);
  page->SelectImageItem(c, true);
  EXPECT_EQ(page->SelectItemList(), (std::vector<TPageItem*>{a, b, c}));

  page->SelectImageItem(b, false);  // already selected: the group stays for a drag
  EXPECT_EQ(page->SelectItemList().size(), 3u);

  page->SelectImageItem(b, true);  // Ctrl on a selected icon removes it
  EXPECT_EQ(page->SelectItemList(), (std::vector<TPageItem*>{a, c}));
  EXPECT_FALSE(b->Selected);

  // A plain press on an unselected icon replaces the whole group with that icon alone.
  page->SelectImageItem(b, false);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{b});
  EXPECT_FALSE(a->Selected);
  EXPECT_FALSE(c->Selected);
}

// A plain press, a Ctrl press and a press on grid row 0, which is the background's own row, all
// leave it unselected.
TEST_F(DesignPageTest, BackgroundIconsAreNeverSelected) {
  AddIcon(0, 720, 480, ritBackground, "Back");
  auto page = MakePage();
  TPageItem* background = Place(*page, 0, 0, 0);
  page->SelectImageItem(background, false);
  page->SelectImageItem(background, true);
  page->SelectGridRow(0);
  EXPECT_TRUE(page->SelectItemList().empty());
  EXPECT_FALSE(background->Selected);
}

// --- Mouse moves and release snapping ----------------------------------------------------------

TEST_F(DesignPageTest, MoveSelectedMovesOnlyMovableIcons) {
  // Place's fifth argument decides whether the icon can be moved: true gives a movable icon, false
  // a fixed one.
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* movable = Place(*page, 1, 100, 100, true);
  TPageItem* fixed = Place(*page, 1, 200, 100, false);
  page->SelectImageItem(movable, true);
  page->SelectImageItem(fixed, true);
  // The delta (-150, 7) is applied as given, with no snap or edge check: 100 - 150 = -50.
  page->MoveSelected(movable, -150, 7);
  EXPECT_EQ(movable->Bounds().topLeft(), QPoint(-50, 107));  // nothing holds it in the page
  EXPECT_EQ(fixed->Bounds().topLeft(), QPoint(200, 100));
}

// Each case maps a start position to the position after release, for a 40x40 icon on a 720x480
// page.
TEST_F(DesignPageTest, ReleaseSnapsAndClampsEverySelectedIcon) {
  AddIcon(1, 40, 40);
  struct Case {
    QPoint from, to;
  };
  // (6, 10) rounds down to (4, 8). Negative positions are pulled to 0, and 13 rounds down to 12.
  // (703, 450) rounds to (700, 448) and is pulled back to 720 - 40 = 680 and 480 - 40 = 440. (100,
  // 100) is on the grid and inside the page, so it stays put.
  const Case cases[] = {
      {{6, 10}, {4, 8}},      {{-3, -5}, {0, 0}},     {{703, 450}, {680, 440}},
      {{-9, 13}, {0, 12}},    {{100, 100}, {100, 100}},
  };
  for (const Case& c : cases) {
    auto page = MakePage();
    TPageItem* icon = Place(*page, 1, c.from.x(), c.from.y(), false);  // fixed icons snap too
    page->SelectImageItem(icon, false);
    EXPECT_EQ(page->SnapSelectionToGrid(), c.to);
    EXPECT_EQ(icon->Bounds().topLeft(), c.to);
    const TObjectGridRecord& row = page->Grid.Record(0);
    // Grid rows show device units, a quarter of the pixel position: 680 / 4 = 170.
    EXPECT_EQ(QPoint(row.Left, row.Top), c.to / 4);
  }
  EXPECT_EQ(TakeMessages(), Messages(4, ChangeData()));  // one per icon that the snap moved
}

TEST_F(DesignPageTest, AnIconLargerThanThePageEndsAtTheOrigin) {
  AddIcon(1, 800, 600);
  auto page = MakePage();
  // Pulling back would give 720 - 800 = -80 and 480 - 600 = -120. The expected (0, 0) means the
  // left and top limits are applied after, and win over, the right and bottom ones.
  TPageItem* icon = Place(*page, 1, 10, 10);
  page->SelectImageItem(icon, false);
  page->SnapSelectionToGrid();
  EXPECT_EQ(icon->Bounds().topLeft(), QPoint(0, 0));
}

// --- Keyboard ------------------------------------------------------------------------------

TEST_F(DesignPageTest, ArrowKeysStepOnlyWhileTheIconStaysInsideThePage) {
  AddIcon(1, 40, 40);
  struct Case {
    QPoint from;
    int key;
    QPoint to;
  };
  // Each key moves the icon 4 pixels, one grid step. A step is refused if it would carry the 40x40
  // icon past an edge it is inside of: 676 + 4 = 680 ends at 720 and is taken, while 684 would end
  // at 724 and is not.
  const Case cases[] = {
      {{0, 100}, Qt::Key_Left, {0, 100}},      // never to Left -4
      {{4, 100}, Qt::Key_Left, {0, 100}},
      {{680, 100}, Qt::Key_Right, {680, 100}},  // never past the right edge (724)
      {{676, 100}, Qt::Key_Right, {680, 100}},
      {{100, 0}, Qt::Key_Up, {100, 0}},
      {{100, 440}, Qt::Key_Down, {100, 440}},
      {{100, 436}, Qt::Key_Down, {100, 440}},
      {{-8, 100}, Qt::Key_Right, {-4, 100}},  // outside already: steps back in are taken
  };
  for (const Case& c : cases) {
    auto page = MakePage();
    TPageItem* icon = Place(*page, 1, c.from.x(), c.from.y());
    page->SelectImageItem(icon, false);
    page->HandleKeyRelease(c.key);
    EXPECT_EQ(icon->Bounds().topLeft(), c.to) << c.from.x() << "," << c.from.y() << " key " << c.key;
    // The grid row follows in device units, for example 440 / 4 = 110.
    EXPECT_EQ(QPoint(page->Grid.Record(0).Left, page->Grid.Record(0).Top), c.to / 4);
    // A refused step still posts one change, just as a taken one does.
    EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
  }
}

TEST_F(DesignPageTest, AnArrowKeyWithNothingSelectedStillMarksTheProjectChanged) {
  auto page = MakePage();
  page->HandleKeyRelease(Qt::Key_Up);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
}

// a is selected first, so it moves to 104 before the fixed b stops the key. The move of a is kept,
// yet row 0 still shows 100 / 4 = 25 and no change is posted.
TEST_F(DesignPageTest, AFixedIconStopsTheKeyMoveWithoutRefreshOrMessage) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* a = Place(*page, 1, 100, 100, true);
  TPageItem* b = Place(*page, 1, 200, 100, false);
  page->SelectImageItem(a, true);
  page->SelectImageItem(b, true);
  page->HandleKeyRelease(Qt::Key_Right);
  EXPECT_EQ(a->Left, 104);
  EXPECT_EQ(b->Left, 200);
  EXPECT_EQ(page->Grid.Record(0).Left, 25);  // the grid was not refreshed
  EXPECT_TRUE(TakeMessages().empty());
}

// MakePage(false) gives a page that cannot be edited: neither the arrows nor Delete touch it, and
// nothing is posted.
TEST_F(DesignPageTest, AReadOnlyPageIgnoresKeys) {
  AddIcon(1, 20, 20);
  auto page = MakePage(false);
  TPageItem* icon = Place(*page, 1, 100, 100, true);
  page->SelectImageItem(icon, false);
  page->HandleKeyRelease(Qt::Key_Left);
  page->HandleKeyRelease(Qt::Key_Delete);
  EXPECT_EQ(icon->Left, 100);
  EXPECT_EQ(page->ItemList().size(), 1u);
  EXPECT_TRUE(TakeMessages().empty());
}

// Two selection orders of the same three icons, one of them fixed. The expected counts fit a walk
// from the last selected icon that stops at the first fixed one: a, b, fixed meets the fixed icon
// at once and deletes nothing, while fixed, a, b deletes b and a.
TEST_F(DesignPageTest, DeleteStopsAtAFixedIcon) {
  AddIcon(1, 20, 20);
  struct Case {
    bool fixedFirst;
    size_t remaining;
  };
  for (const Case c : {Case{false, 3u}, Case{true, 1u}}) {
    auto page = MakePage();
    TPageItem* fixed = Place(*page, 1, 0, 0, false);
    TPageItem* a = Place(*page, 1, 40, 0);
    TPageItem* b = Place(*page, 1, 80, 0);
    const std::vector<TPageItem*> order = c.fixedFirst ? std::vector{fixed, a, b} : std::vector{a, b, fixed};
    page->SelectImageItem(order[0], false);
    page->SelectImageItem(order[1], true);
    page->SelectImageItem(order[2], true);
    // Drops the messages caused by setup, so only those of the Delete are checked.
    TakeMessages();

    page->HandleKeyRelease(Qt::Key_Delete);

    EXPECT_EQ(page->ItemList().size(), c.remaining);
    EXPECT_EQ(page->Grid.RecordCount(), static_cast<int>(c.remaining));
    // In both orders the fixed icon, placed first, stays first in the item list and keeps row 0.
    EXPECT_EQ(page->ItemList().front().get(), fixed);
    EXPECT_EQ(page->Grid.Record(0).Item, fixed);
    // The icons deleted before the fixed one are a change, told like every other.
    EXPECT_EQ(TakeMessages(), c.fixedFirst ? Messages{ChangeData()} : Messages{});
  }
}

// Only the middle icon at x 40 remains, so its row shows 40 / 4 = 10, and the deleted selection
// leaves nothing selected.
TEST_F(DesignPageTest, DeletingMovableIconsRemovesTheirRowsAndPostsAChange) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* a = Place(*page, 1, 0, 0);
  Place(*page, 1, 40, 0);
  TPageItem* c = Place(*page, 1, 80, 0);
  page->SelectImageItem(a, false);
  page->SelectImageItem(c, true);
  page->HandleKeyRelease(Qt::Key_Delete);
  ASSERT_EQ(page->ItemList().size(), 1u);
  EXPECT_EQ(page->Grid.RecordCount(), 1);
  EXPECT_EQ(page->Grid.Record(0).Left, 10);
  EXPECT_TRUE(page->SelectItemList().empty());
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
}

// --- Edge alignment --------------------------------------------------------------------------

TEST_F(DesignPageTest, EdgeAlignmentLinesUpTheSelection) {
  // Icon 1 is 40x20 at (100, 40) and fixed; icon 2 is 60x30 at (200, 100). Each direction lines
  // both icons up on the selection's outermost edge on that side.
  AddIcon(1, 40, 20, ritImage, "Low");
  AddIcon(2, 60, 30, ritImage, "High");
  struct Case {
    int direction;
    QPoint first, second;
  };
  // Up takes the smallest top, 40. Down takes the largest bottom, 100 + 30 = 130, so the 20-high
  // icon moves to 110. Left takes the smallest left, 100. Right takes the largest right, 200 + 60
  // = 260, so the 40-wide icon moves to 220.
  const Case cases[] = {
      {Qt::Key_Up, {100, 40}, {200, 40}},
      {Qt::Key_Down, {100, 110}, {200, 100}},  // bottom edge 130 for both
      {Qt::Key_Left, {100, 40}, {100, 100}},
      {Qt::Key_Right, {220, 40}, {200, 100}},  // right edge 260 for both
  };
  for (const Case& c : cases) {
    auto page = MakePage();
    TPageItem* first = Place(*page, 1, 100, 40, false);  // alignment ignores CanEdit
    TPageItem* second = Place(*page, 2, 200, 100);
    page->SelectImageItem(first, true);
    page->SelectImageItem(second, true);
    page->AlignSelectedEdges(c.direction);
    EXPECT_EQ(first->Bounds().topLeft(), c.first) << c.direction;
    EXPECT_EQ(second->Bounds().topLeft(), c.second) << c.direction;
    // Row 1 belongs to the second icon: after Right it shows (200, 100) / 4 = (50, 25).
    EXPECT_EQ(QPoint(page->Grid.Record(1).Left, page->Grid.Record(1).Top), c.second / 4);
  }
  EXPECT_EQ(TakeMessages(), Messages(4, ChangeData()));  // one per alignment that moved icons
}

// --- Object grid -----------------------------------------------------------------------------

TEST_F(DesignPageTest, GridAndInspectorShowDeviceUnits) {
  // A 42x22 icon at (100, 50). Device units are pixels divided by 4 with the remainder dropped, so
  // 42 gives 10, 22 gives 5, 100 gives 25 and 50 gives 12.
  AddIcon(5, 42, 22, rtiButton, "Door", "7", 3);
  auto page = MakePage();
  const TObjectPropertyList inspector(page.get());
  // With nothing selected, the inspector shows ten zeros, one for each property row.
  EXPECT_EQ(inspector.ObjectPropertyValues(), QStringList(10, "0"));
  TPageItem* icon = Place(*page, 5, 100, 50, true, 4, 3);
  const TObjectGridRecord& row = page->Grid.Record(0);
  EXPECT_EQ(row.Code, 5);
  EXPECT_EQ(row.Description, "Door");
  EXPECT_EQ(row.Left, 25);
  EXPECT_EQ(row.Top, 12);
  EXPECT_EQ(row.Tab, 4);
  page->SelectImageItem(icon, false);
  // The file name uses the code padded to three places, and the call ID "7" comes just before the
  // device-unit width, height, left and top.
  EXPECT_EQ(inspector.ObjectPropertyValues(),
            QStringList({"5", "Door", "005-Door.bmp", "Button", "3", "7", "10", "5", "25", "12"}));
  // The static ObjectPropertyValuesOf builds the same list straight from the item, with no
  // inspector involved.
  EXPECT_EQ(TDesignPage::ObjectPropertyValuesOf(*icon), inspector.ObjectPropertyValues());
}

TEST_F(DesignPageTest, TabEditsAreHeldToZeroToFifteen) {
  AddIcon(1, 20, 20);
  struct Case {
    QString text;
    int tab;
  };
  // Typed tabs are held to 0 to 15: "20" becomes 15 and "-3" becomes 0, while values in range pass
  // unchanged.
  const Case cases[] = {{"10", 10}, {"20", 15}, {"-3", 0}, {"15", 15}};
  for (const Case& c : cases) {
    auto page = MakePage();
    TPageItem* icon = Place(*page, 1, 0, 0, true, 5);
    EXPECT_TRUE(page->EditGridTab(0, c.text));
    EXPECT_EQ(page->Grid.Record(0).Tab, c.tab) << c.text.toStdString();
    EXPECT_EQ(icon->TabIndex, c.tab);
    EXPECT_EQ(page->GetIconTab(icon), c.tab);
    EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // posted when the edit begins
  }
}

TEST_F(DesignPageTest, AnIconWithoutTabCannotGetOneAndTextsMustBeIntegers) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  // A tab of -1 marks an icon that has none. Editing it returns false and posts nothing.
  TPageItem* none = Place(*page, 1, 0, 0, true, -1);
  TPageItem* five = Place(*page, 1, 40, 0, true, 5);
  EXPECT_FALSE(page->EditGridTab(0, "3"));
  EXPECT_EQ(none->TabIndex, -1);
  EXPECT_EQ(page->Grid.Record(0).Tab, -1);
  EXPECT_TRUE(TakeMessages().empty());

  // Text that is not a number throws TError. The grid must then leave edit mode with the old tab 5
  // kept on both the row and the icon.
  EXPECT_THROW(page->EditGridTab(1, "abc"), TError);
  EXPECT_EQ(page->Grid.Record(1).Tab, 5);
  EXPECT_EQ(five->TabIndex, 5);
  EXPECT_FALSE(page->Grid.Editing());
}

// Both icons share code 5, so rows have to map to icon objects, not to codes. Selecting row 1,
// editing its tab and deleting must all reach the second icon only.
TEST_F(DesignPageTest, EveryRowBelongsToItsOwnIconAlsoForOneCode) {
  AddIcon(5, 20, 20);
  auto page = MakePage();
  TPageItem* first = Place(*page, 5, 0, 0, true, 1);
  TPageItem* second = Place(*page, 5, 40, 0, true, 2);

  page->SelectGridRow(0);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{first});
  page->SelectGridRow(1);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{second});

  page->EditGridTab(1, "9");
  EXPECT_EQ(second->TabIndex, 9);
  EXPECT_EQ(first->TabIndex, 1);
  EXPECT_EQ(page->GetIconTab(first), 1);
  EXPECT_EQ(page->GetIconTab(second), 9);

  page->HandleKeyRelease(Qt::Key_Delete);  // deletes the second icon and its own row
  ASSERT_EQ(page->Grid.RecordCount(), 1);
  EXPECT_EQ(page->Grid.Record(0).Item, first);
  EXPECT_EQ(page->Grid.Record(0).Tab, 1);
}

TEST_F(DesignPageTest, GridClickOffersTheLinkAndKeepsTheIHEntry) {
  AddIcon(1, 20, 20, ritSubMenu, "Link", "1");
  auto page = MakePage();
  Place(*page, 1, 0, 0);
  const TPageView frame(page.get());
  page->SelectGridRow(0);
  EXPECT_TRUE(frame.PopupEntries().LinkMenu);
  EXPECT_FALSE(frame.PopupEntries().Alignment);

  auto readOnly = MakePage(false);
  Place(*readOnly, 1, 0, 0);
  readOnly->SelectGridRow(0);
  EXPECT_TRUE(readOnly->SelectItemList().empty());
}

TEST_F(DesignPageTest, DraggingARowOntoAnotherMovesItsIconBeforeIt) {
  AddIcon(1, 20, 20, ritImage, "A");
  AddIcon(2, 20, 20, ritImage, "B");
  AddIcon(3, 20, 20, ritImage, "C");
  // Lists the codes of the page's items in ItemList order, to check the reordering.
  auto codes = [](const TDesignPage& page) {
    std::vector<int> result;
    for (const auto& item : page.ItemList()) result.push_back(item->Code());
    return result;
  };
  auto page = MakePage();
  Place(*page, 1, 0, 0, true, 7);
  Place(*page, 2, 40, 0, true, 8);
  Place(*page, 3, 80, 0, true, 9);

  EXPECT_FALSE(page->DropGridRow(1, 1));  // onto itself
  EXPECT_EQ(codes(*page), (std::vector{1, 2, 3}));

  // Row 1 (code 2) dropped on row 0 moves before it, so 1, 2, 3 becomes 2, 1, 3. The grid's
  // current row follows to 0.
  EXPECT_TRUE(page->DropGridRow(1, 0));
  EXPECT_EQ(codes(*page), (std::vector{2, 1, 3}));
  EXPECT_EQ(page->Grid.Record(0).Code, 2);
  EXPECT_EQ(page->Grid.Record(0).Tab, 8);  // tab numbers stay with their icons
  EXPECT_EQ(page->Grid.CurrentRow(), 0);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed

  // A page that cannot be edited refuses the drop.
  auto readOnly = MakePage(false);
  Place(*readOnly, 1, 0, 0);
  Place(*readOnly, 2, 40, 0);
  EXPECT_FALSE(readOnly->DropGridRow(1, 0));
}

// Row 0 holds the background, which can be neither dragged nor dropped elsewhere, so it stays
// first.
TEST_F(DesignPageTest, ABackgroundRowIsNotReordered) {
  AddIcon(0, 720, 480, ritBackground, "Back");
  AddIcon(1, 20, 20);
  auto page = MakePage();
  Place(*page, 0, 0, 0);
  Place(*page, 1, 0, 0);
  EXPECT_FALSE(page->CanDragGridRow(0));
  EXPECT_FALSE(page->DropGridRow(0, 1));
  EXPECT_TRUE(page->ItemList().front()->IsBackground());
}

// --- Inspector -------------------------------------------------------------------------------

TEST_F(DesignPageTest, TypedPositionsMustKeepTheIconStrictlyInside) {
  AddIcon(1, 40, 40);
  struct Case {
    int row;
    QString text;
    QPoint to;
  };
  // Left and Top are typed in device units, multiplied by 4, and accepted only if the icon ends
  // strictly inside the 720x480 page: 169 gives 676, and 676 + 40 = 716 < 720. Negative,
  // non-numeric, empty and overflowing texts are refused, as are other rows, each leaving the icon
  // at (100, 100).
  const Case cases[] = {
      {TDesignPage::PropertyRowLeft, "170", {100, 100}},  // 680 + 40 is not < 720
      {TDesignPage::PropertyRowLeft, "169", {676, 100}},
      {TDesignPage::PropertyRowTop, "110", {100, 100}},   // 440 + 40 is not < 480
      {TDesignPage::PropertyRowTop, "109", {100, 436}},
      {TDesignPage::PropertyRowLeft, "-1", {100, 100}},
      {TDesignPage::PropertyRowLeft, "1a", {100, 100}},
      {TDesignPage::PropertyRowLeft, "", {100, 100}},
      {TDesignPage::PropertyRowLeft, "99999999999999", {100, 100}},
      {0, "5", {100, 100}},  // only Left and Top are typed in
  };
  for (const Case& c : cases) {
    auto page = MakePage();
    TPageItem* icon = Place(*page, 1, 100, 100);
    page->SelectImageItem(icon, false);
    page->ApplyTypedValue(c.row, c.text);
    EXPECT_EQ(icon->Bounds().topLeft(), c.to) << c.text.toStdString();
    EXPECT_EQ(QPoint(page->Grid.Record(0).Left, page->Grid.Record(0).Top), c.to / 4);
  }
  EXPECT_EQ(TakeMessages(), Messages(2, ChangeData()));  // one per accepted position
}

TEST_F(DesignPageTest, TypedPositionGoesToTheFirstSelectedIconOfAnEditablePage) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* first = Place(*page, 1, 100, 100);
  TPageItem* second = Place(*page, 1, 200, 100);
  page->SelectImageItem(first, true);
  page->SelectImageItem(second, true);
  // Only the first selected icon takes the value: 10 device units are 40 pixels.
  EXPECT_TRUE(page->ApplyTypedValue(TDesignPage::PropertyRowLeft, "10"));
  EXPECT_EQ(first->Left, 40);
  EXPECT_EQ(second->Left, 200);

  auto readOnly = MakePage(false);
  TPageItem* icon = Place(*readOnly, 1, 100, 100);
  readOnly->SelectImageItem(icon, false);
  // A page that cannot be edited returns false and leaves the icon alone.
  EXPECT_FALSE(readOnly->ApplyTypedValue(TDesignPage::PropertyRowLeft, "10"));
  EXPECT_EQ(icon->Left, 100);
}

// --- Popup commands --------------------------------------------------------------------------

TEST_F(DesignPageTest, GoToLinkMenuAsksForTheMenuOfTheOnlySelectedIconsCallID) {
  // ShowMenu(12) is the message asking for the menu named by the icon's call ID "12".
  AddIcon(1, 20, 20, ritSubMenu, "Link", "12");
  AddIcon(2, 20, 20, ritSubMenu, "None", "0");
  auto page = MakePage();
  TPageItem* link = Place(*page, 1, 0, 0);
  TPageItem* none = Place(*page, 2, 40, 0);
  page->SelectImageItem(link, false);
  page->GoToLinkMenu();
  EXPECT_EQ(TakeMessages(), (Messages{ShowMenu(12)}));

  // Ctrl adds none, so two icons are selected and the command does nothing.
  page->SelectImageItem(none, true);  // two selected: nothing
  page->GoToLinkMenu();
  page->SelectImageItem(none, false);
  page->GoToLinkMenu();  // call ID 0: nothing
  EXPECT_TRUE(TakeMessages().empty());
}

// Preparing fails with nothing or with two icons selected. With exactly one selected,
// IHEditIconCode reports its code, 7.
TEST_F(DesignPageTest, EditIHInterfaceNeedsExactlyOneIcon) {
  AddIcon(7, 20, 20);
  auto page = MakePage();
  TPageItem* a = Place(*page, 7, 0, 0);
  TPageItem* b = Place(*page, 7, 40, 0);
  EXPECT_FALSE(page->PrepareIHInterfaceEdit());
  page->SelectImageItem(a, false);
  EXPECT_TRUE(page->PrepareIHInterfaceEdit());
  EXPECT_EQ(page->IHEditIconCode(), 7);
  page->SelectImageItem(b, true);
  EXPECT_FALSE(page->PrepareIHInterfaceEdit());
}

// --- Layers, rules and background --------------------------------------------------------------

TEST_F(DesignPageTest, AppliedLayersGiveRectanglesForPositiveIDs) {
  // Builds a 200x100 layer at (left, 80) with the given ID and Show flag.
  auto layer = [](int id, int left, bool show) {
    auto item = std::make_unique<TOSDItem>();
    item->OSDID = id;
    item->OSDName = QStringLiteral("Layer %1").arg(id);
    item->Left = left;
    item->Top = 80;
    item->Width = 200;
    item->Height = 100;
    item->Show = show;
    return item;
  };
  // ID 0 gets no rectangle, so only layers 3 and 4 appear, in list order. Show becomes the
  // rectangle's Visible.
  TestProject().OSDLayerList.push_back(layer(0, 0, true));
  TestProject().OSDLayerList.push_back(layer(3, 40, false));
  TestProject().OSDLayerList.push_back(layer(4, 60, true));
  auto page = MakePage();
  // The page loads the project's layers before ApplyOSDLayers builds their rectangles.
  page->LoadBaseOSDLayer();
  page->ApplyOSDLayers();
  page->ApplyOSDLayers();  // again: the rectangles are replaced, not doubled
  ASSERT_EQ(page->LayerItems().size(), 2u);
  const TPageItem& hidden = *page->LayerItems()[0];
  EXPECT_EQ(hidden.ImageType(), mitOSD);
  EXPECT_EQ(hidden.LayerID, 3);
  EXPECT_EQ(hidden.Bounds(), QRect(40, 80, 200, 100));
  EXPECT_FALSE(hidden.Visible);
  EXPECT_TRUE(page->LayerItems()[1]->Visible);
}

TEST_F(DesignPageTest, AnIconMovesToAnotherLayerOfAnEditablePageOnly) {
  auto layer = std::make_unique<TOSDItem>();
  layer->OSDID = 4;
  TestProject().OSDLayerList.push_back(std::move(layer));
  AddIcon(1, 20, 20);
  auto page = MakePage();
  page->LoadBaseOSDLayer();
  TPageItem* icon = Place(*page, 1, 0, 0, false, 1, 2);
  // Only layer 4 was loaded into the page, so layer 5 is unknown there and the move fails.
  EXPECT_FALSE(page->MoveIconToLayer(icon, 5));  // no such layer on the page
  EXPECT_TRUE(page->MoveIconToLayer(icon, 4));   // CanEdit is not consulted
  EXPECT_EQ(icon->LayerID, 4);
  // With Editable turned off, the same move is refused. Only the one accepted move posts a change.
  page->Editable = false;
  EXPECT_FALSE(page->MoveIconToLayer(icon, 4));
  EXPECT_FALSE(TestProject().IsModified());  // the page alone belongs to no project's list
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed
}

// The rule lists codes as text. "7" matches code 7 and makes that fixed icon movable, while "07"
// alone matches nothing, so a zero-padded entry is not read as 7. An icon that is already movable
// stays movable.
TEST_F(DesignPageTest, ImageRuleMatchesCodesWrittenWithoutLeadingZeros) {
  AddIcon(7, 20, 20);
  AddIcon(8, 20, 20);
  auto page = MakePage();
  TPageItem* seven = Place(*page, 7, 0, 0, false);
  TPageItem* eight = Place(*page, 8, 0, 0, true);
  page->UpdateImageRule({"07", "7"});
  EXPECT_TRUE(seven->CanEdit);
  EXPECT_TRUE(eight->CanEdit);  // never made fixed
  auto other = MakePage();
  TPageItem* padded = Place(*other, 7, 0, 0, false);
  other->UpdateImageRule({"07"});
  EXPECT_FALSE(padded->CanEdit);
}

// The first item takes its code from Settings.CurrentMainBackgroundCode, and its grid row follows
// with the new description. An unknown code leaves the icon as it was.
TEST_F(DesignPageTest, BackgroundChangeGivesTheFirstIconTheNewEntry) {
  AddIcon(0, 720, 480, ritBackground, "Old");
  AddIcon(9, 720, 480, ritBackground, "New");
  auto page = MakePage();
  TPageItem* background = Place(*page, 0, 0, 0);
  TestProject().Settings.CurrentMainBackgroundCode = 9;
  page->ChangeMainBackground();
  EXPECT_EQ(background->Code(), 9);
  EXPECT_EQ(page->Grid.Record(0).Code, 9);
  EXPECT_EQ(page->Grid.Record(0).Description, "New");

  TestProject().Settings.CurrentMainBackgroundCode = 42;  // unknown: the icon keeps its entry
  page->ChangeMainBackground();
  EXPECT_EQ(background->Code(), 9);
}

// A default TOSDItem is enough to give the page one layer copy, so Clear must empty OSDItemList as
// well as the items, the selection and the grid.
TEST_F(DesignPageTest, ClearEmptiesIconsGridSelectionAndLayerCopies) {
  TestProject().OSDLayerList.push_back(std::make_unique<TOSDItem>());
  AddIcon(1, 20, 20);
  auto page = MakePage();
  page->LoadBaseOSDLayer();
  page->SelectImageItem(Place(*page, 1, 0, 0), false);
  page->Clear();
  EXPECT_TRUE(page->ItemList().empty());
  EXPECT_TRUE(page->SelectItemList().empty());
  EXPECT_TRUE(page->OSDItemList().empty());
  EXPECT_EQ(page->Grid.RecordCount(), 0);
}
