// The design page widget driven like a user drives it: mouse, keys, drops, popup commands,
// the tool window's grid, inspector and layer tree, and what the page paints.
#include "EditorFixture.h"

#include "ih/IHData.h"

#include "editor/ui/PageView.h"
#include "editor/ui/IconItemView.h"
#include "editor/ui/OSDLayerTree.h"
#include "editor/ui/ObjectGridView.h"
#include "editor/ui/ObjectPropertyList.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <optional>

using Messages = std::vector<std::pair<int, qintptr>>;

// Each test shows at most one frame, through Show. The fixture owns that frame and destroys it in
// TearDown.
class PageViewTest : public TEditorTest {
 protected:
  // A shown, active frame for a page.
  TPageView& Show(TDesignPage& page, bool toolWindow = false) {
    // Assigning FFrame destroys any frame shown before, so a loop can show a new page in each
    // round.
    FFrame = std::make_unique<TPageView>(&page);
    // Whether the tool window shows is set before the first show, so the size hint taken next
    // already counts it.
    FFrame->SetToolWindowVisible(toolWindow);
    // The size hint is 720 wide without the tool window and 720 + 408 with it.
    FFrame->resize(FFrame->sizeHint());
    FFrame->show();
    // Once the frame is exposed, isVisible on its menu entries and panels gives real answers, and
    // QTest mouse events reach the frame.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FFrame.get()));
    FFrame->activateWindow();
    return *FFrame;
  }

  // Paints the widget into an RGB32 image of its own size, so pixel checks never read the screen.
  static QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
  }

  // A drag that enters the widget at a point and is dropped there.
  static void DragAndDrop(QWidget* target, QPoint at, QMimeData& mime) {
    // Enter, move and drop are sent with sendEvent, so the drop is handled before this returns.
    // Each event offers both the copy and the move action.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  // Types a text into a cell the way a user does: F2 on the cell, the text, Return. False
  // when the cell opened no editor; the keys then go to the view itself.
  static bool TryTypeIntoCell(QAbstractItemView* view, const QModelIndex& cell, const QString& text) {
    // Focus and the current index decide where F2 goes; F2 opens an editor on the cell if the cell
    // has one.
    view->setFocus();
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // An editor that opens takes the focus. If the focus is still on the view, or on nothing, no
    // editor opened.
    const bool opened = editor && editor != view;
    if (!opened) editor = view;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text after the key
    return opened;
  }

  // A failed ASSERT ends only this helper, and the calling test goes on with its next check.
  static void TypeIntoCell(QAbstractItemView* view, const QModelIndex& cell, const QString& text) {
    ASSERT_TRUE(TryTypeIntoCell(view, cell, text)) << "no editor opened";
  }

  void TearDown() override {
    // The frame is destroyed before the base TearDown removes the log's posted events and resets
    // the library.
    FFrame.reset();
    TEditorTest::TearDown();
  }

  std::unique_ptr<TPageView> FFrame;
};

// --- Library drop ----------------------------------------------------------------------------

TEST_F(PageViewTest, ALibraryDropPlacesTheIconSnappedAndInsideThePage) {
  AddIcon(4, 40, 40);
  auto page = MakePage();
  TPageView& frame = Show(*page);

  QMimeData mime;
  // The icon code travels as the bytes "4" under the page's icon mime type.
  mime.setData(TPageView::IconCodeMimeType, "4");
  // A drop at (701, 13) has its x held to 720 - 40 = 680, so the 40-pixel icon ends inside the
  // page, and its y of 13 snaps down to 12.
  DragAndDrop(&frame, {701, 13}, mime);

  ASSERT_EQ(page->ItemList().size(), 1u);
  const TPageItem* icon = page->ItemList().front().get();
  EXPECT_EQ(icon->Bounds(), QRect(680, 12, 40, 40));
  // A dropped icon gets tab 15, can be moved, and becomes the only selection.
  EXPECT_EQ(icon->TabIndex, 15);
  EXPECT_TRUE(icon->CanEdit);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{page->ItemList().front().get()});
  // The frame has made a view for the new icon.
  EXPECT_NE(frame.ImageOf(icon), nullptr);
  EXPECT_FALSE(TestProject().IsModified());  // the page alone belongs to no project's list
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed

  // A drop on the tool window side or without an icon code places nothing.
  EXPECT_EQ(frame.DropIconAt(99, {10, 10}), nullptr);
  // The same "4" as plain text, without the icon mime type, must place nothing.
  QMimeData text;
  text.setText("4");
  DragAndDrop(&frame, {100, 100}, text);
  EXPECT_EQ(page->ItemList().size(), 1u);
}

TEST_F(PageViewTest, ADropBesideThePageAreaLandsAtItsEdgeButNotOnTheToolWindow) {
  AddIcon(4, 40, 40);
  auto page = MakePage();
  TPageView& frame = Show(*page);
  frame.resize(1000, 600);  // the frame fills a scroll box larger than the page
  QMimeData mime;
  mime.setData(TPageView::IconCodeMimeType, "4");
  // The point (900, 550) lies right of and below the 720 x 480 page. The icon lands at 720 - 40 =
  // 680 and 480 - 40 = 440.
  DragAndDrop(&frame, {900, 550}, mime);
  ASSERT_EQ(page->ItemList().size(), 1u);
  EXPECT_EQ(page->ItemList().front()->Bounds(), QRect(680, 440, 40, 40));

  frame.SetToolWindowVisible(true);
  frame.resize(1200, 600);
  // With the tool window shown, a drop on its centre places nothing, even when the code is valid.
  DragAndDrop(&frame, frame.Panel_ToolWindow()->geometry().center(), mime);
  EXPECT_EQ(page->ItemList().size(), 1u);
}

// --- Mouse -----------------------------------------------------------------------------------

TEST_F(PageViewTest, DraggingMovesTheSelectionAndReleaseSnapsIt) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* icon = Place(*page, 1, 100, 100);
  TPageItem* partner = Place(*page, 1, 200, 100);
  TPageView& frame = Show(*page);
  // The partner is selected first; the Ctrl press on the other icon then adds it, so the two are
  // dragged together.
  page->SelectImageItem(partner, false);

  // The press at (110, 110) falls inside the first icon; the move to (131, 125) is 21 to the right
  // and 15 down.
  QTest::mousePress(&frame, Qt::LeftButton, Qt::ControlModifier, {110, 110});
  QTest::mouseMove(&frame, {131, 125});
  EXPECT_EQ(icon->Bounds().topLeft(), QPoint(121, 115));  // nothing snaps while held
  EXPECT_EQ(partner->Bounds().topLeft(), QPoint(221, 115));
  EXPECT_EQ(page->Grid.Record(0).Left, 25);  // the grid waits for the release
  QTest::mouseRelease(&frame, Qt::LeftButton, Qt::ControlModifier, {131, 125});

  // On release both icons snap down to a multiple of 4: 121 becomes 120 and 115 becomes 112. The
  // grid stores positions in units of 4, so 120 / 4 = 30 and 112 / 4 = 28.
  EXPECT_EQ(icon->Bounds().topLeft(), QPoint(120, 112));
  EXPECT_EQ(partner->Bounds().topLeft(), QPoint(220, 112));
  EXPECT_EQ(page->Grid.Record(0).Left, 30);
  EXPECT_EQ(page->Grid.Record(1).Top, 28);
  // After the release, the icon's view no longer counts the button as held.
  EXPECT_FALSE(frame.ImageOf(icon)->MDown());
  EXPECT_EQ(TakeMessages(), (Messages{ChangeData(), ChangeData()}));  // the move, then the snap
}

TEST_F(PageViewTest, AClickSnapsEvenAnIconThatCannotMove) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  // A fixed icon at left 6, which is not on the 4-pixel grid.
  TPageItem* icon = Place(*page, 1, 6, 100, false);
  TPageView& frame = Show(*page);
  QTest::mousePress(&frame, Qt::LeftButton, {}, {10, 110});
  QTest::mouseMove(&frame, {30, 130});
  EXPECT_EQ(icon->Left, 6);  // not movable: the drag does nothing
  QTest::mouseRelease(&frame, Qt::LeftButton, {}, {30, 130});
  // The release snaps 6 down to 4 even though the drag could not move the icon.
  EXPECT_EQ(icon->Left, 4);
  EXPECT_TRUE(icon->Selected);
  // The click gives the frame the keyboard focus.
  EXPECT_TRUE(frame.hasFocus() || frame.window()->focusWidget() == &frame);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed
}

TEST_F(PageViewTest, AReadOnlyPageSelectsWithARedFrameButIgnoresDragsAndKeys) {
  AddIcon(1, 40, 40);
  auto page = MakePage(false);
  TPageItem* icon = Place(*page, 1, 100, 100, true);
  // Neither the page nor the icon allows editing.
  icon->CanEdit = false;
  TPageView& frame = Show(*page);
  QTest::mousePress(&frame, Qt::LeftButton, {}, {110, 110});
  QTest::mouseMove(&frame, {150, 150});
  QTest::mouseRelease(&frame, Qt::LeftButton, {}, {150, 150});
  QTest::keyRelease(&frame, Qt::Key_Right);
  QTest::keyRelease(&frame, Qt::Key_Delete);

  EXPECT_EQ(icon->Bounds().topLeft(), QPoint(100, 100));
  EXPECT_EQ(page->ItemList().size(), 1u);
  EXPECT_TRUE(icon->Selected);
  // A selected icon that cannot move gets a red frame; (100, 121) lies on its left edge.
  EXPECT_EQ(Render(frame).pixelColor(100, 121), QColor(255, 0, 0));
  // On a read-only page the grid and the layer tree are disabled, and nothing above posted a
  // change.
  EXPECT_FALSE(frame.Grid_Object()->isEnabled());
  EXPECT_FALSE(frame.OSDLayerTree()->isEnabled());
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PageViewTest, AnIconReachingBeyondThePageAreaShowsThereAndCanBePicked) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  // 700 + 40 reaches 20 pixels past the right edge of the 720-wide page.
  TPageItem* icon = Place(*page, 1, 700, 100);  // as a page file may place it
  TPageView& frame = Show(*page);
  frame.resize(1000, 600);  // the frame fills a scroll box larger than the page
  const QImage image = Render(frame);
  int grey = 0;
  // Column 739 is the icon's last pixel column, past the page's right edge.
  for (int y = 102; y < 138; ++y) grey += image.pixelColor(739, y) == QColor(128, 128, 128);
  EXPECT_GT(grey, 5);  // its dotted frame beyond the page's right edge

  QTest::mouseClick(&frame, Qt::LeftButton, {}, {730, 120});
  EXPECT_TRUE(icon->Selected);
  // The click at (730, 120) past the page edge still hits the icon, and its release pulls the icon
  // back to 720 - 40 = 680.
  EXPECT_EQ(icon->Left, 680);  // the release brings it inside
}

TEST_F(PageViewTest, TheWheelDoesNotScrollThePage) {
  auto page = MakePage();
  QScrollArea scroll;
  // The scroll area takes ownership of the frame through setWidget.
  auto* frame = new TPageView(page.get());
  frame->resize(frame->sizeHint());
  scroll.setWidget(frame);
  scroll.resize(300, 200);
  scroll.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
  // One downward wheel notch sent straight to the frame.
  QWheelEvent wheel(QPointF(50, 50), frame->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(frame, &wheel);
  // The frame accepts the wheel event, so it never reaches the scroll area and the scroll bar
  // stays at 0.
  EXPECT_TRUE(wheel.isAccepted());
  EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);
}

// --- Keys ------------------------------------------------------------------------------------

TEST_F(PageViewTest, KeyReleasesMoveAndDeleteTheSelection) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* edge = Place(*page, 1, 0, 100);
  TPageView& frame = Show(*page);
  // The click selects the icon, and TakeMessages then drops the notice the click posted.
  QTest::mouseClick(&frame, Qt::LeftButton, {}, {10, 110});
  TakeMessages();

  QTest::keyRelease(&frame, Qt::Key_Left);  // at the edge: no step to -4
  EXPECT_EQ(edge->Left, 0);
  QTest::keyRelease(&frame, Qt::Key_Right);
  EXPECT_EQ(edge->Left, 4);
  // The inspector shows left in units of 4, so 4 / 4 = 1.
  EXPECT_EQ(frame.ObjectPropertyList()->Value(TDesignPage::PropertyRowLeft), "1");
  // Two notices: the blocked Left and the Right each post one, just as an arrow with nothing
  // selected does.
  EXPECT_EQ(TakeMessages(), (Messages{ChangeData(), ChangeData()}));

  QTest::keyRelease(&frame, Qt::Key_Delete);
  EXPECT_TRUE(page->ItemList().empty());
  // The frame has dropped the deleted icon's view as well.
  EXPECT_EQ(frame.ImageCount(), 0);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
}

TEST_F(PageViewTest, DeleteKeepsTheIconsFromAFixedOneOn) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* fixed = Place(*page, 1, 0, 0, false);
  Place(*page, 1, 40, 0);
  Place(*page, 1, 80, 0);
  TPageView& frame = Show(*page);
  const QPoint fixedAt(10, 10), aAt(50, 10), bAt(90, 10);
  QTest::mouseClick(&frame, Qt::LeftButton, {}, aAt);
  // Here the fixed icon is Ctrl-clicked last, and the Delete release then removes nothing.
  QTest::mouseClick(&frame, Qt::LeftButton, Qt::ControlModifier, fixedAt);  // fixed icon last
  QTest::keyRelease(&frame, Qt::Key_Delete);
  EXPECT_EQ(page->ItemList().size(), 3u);

  QTest::mouseClick(&frame, Qt::LeftButton, {}, bAt);
  QTest::mouseClick(&frame, Qt::LeftButton, Qt::ControlModifier, bAt);  // Ctrl removes it again
  // Clicked in this order, with the fixed icon first, Delete removes the other two and only the
  // fixed icon stays.
  for (QPoint at : {fixedAt, aAt, bAt})  // fixed icon first
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::ControlModifier, at);
  ASSERT_EQ(page->SelectItemList().size(), 3u);
  TakeMessages();
  QTest::keyRelease(&frame, Qt::Key_Delete);
  ASSERT_EQ(page->ItemList().size(), 1u);
  EXPECT_EQ(page->ItemList().front().get(), fixed);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // the two deleted icons are a change
}

// Even with no icon selected, an arrow release posts one change notice.
TEST_F(PageViewTest, AnArrowKeyWithNothingSelectedPostsAChange) {
  auto page = MakePage();
  TPageView& frame = Show(*page);
  frame.setFocus();
  QTest::keyRelease(&frame, Qt::Key_Down);
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
}

TEST_F(PageViewTest, KeysReleasedInTheToolWindowDoNotMoveIcons) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* icon = Place(*page, 1, 100, 100);
  TPageView& frame = Show(*page, true);
  QTest::mouseClick(&frame, Qt::LeftButton, {}, {110, 110});
  frame.Grid_Object()->setFocus();
  // The key goes to the grid, which holds the focus, so the selected icon stays at 100.
  QTest::keyRelease(frame.Grid_Object(), Qt::Key_Left);
  EXPECT_EQ(icon->Left, 100);
}

// --- Popup -----------------------------------------------------------------------------------

TEST_F(PageViewTest, CtrlSelectionOffersAlignmentAndTheEntriesAct) {
  // The low icon is 40 x 20 at (100, 40); the high icon is 40 x 30 at (200, 100).
  AddIcon(1, 40, 20, ritImage, "Low");
  AddIcon(2, 40, 30, ritImage, "High");
  auto page = MakePage();
  TPageItem* low = Place(*page, 1, 100, 40);
  TPageItem* high = Place(*page, 2, 200, 100);
  TPageView& frame = Show(*page);
  EXPECT_FALSE(frame.Menu_LeftAlignment()->isVisible());

  // A Ctrl-click on the low icon alone already shows the four alignment entries, while the link,
  // IH and ordering entries stay hidden.
  QTest::mouseClick(&frame, Qt::LeftButton, Qt::ControlModifier, {110, 50});
  for (QAction* entry : {frame.Menu_LeftAlignment(), frame.Menu_RightAlignment(),
                         frame.Menu_TopAlignment(), frame.Menu_BottomAlignment()})
    EXPECT_TRUE(entry->isVisible()) << entry->text().toStdString();
  EXPECT_FALSE(frame.Menu_LinkMenu()->isVisible());
  EXPECT_FALSE(frame.Menu_IHInterface()->isVisible());
  EXPECT_FALSE(frame.Menu_BringtoFront()->isVisible());
  EXPECT_FALSE(frame.Menu_SendToBack()->isVisible());

  QTest::mouseClick(&frame, Qt::LeftButton, Qt::ControlModifier, {210, 110});
  // Bottom alignment moves the low icon so that its bottom meets the high icon's: 100 + 30 - 20 =
  // 110. Top alignment then sets its top to 100.
  frame.Menu_BottomAlignment()->trigger();
  EXPECT_EQ(low->Top, 110);
  EXPECT_EQ(high->Top, 100);
  frame.Menu_TopAlignment()->trigger();
  EXPECT_EQ(low->Top, 100);
  EXPECT_EQ(high->Top, 100);
  EXPECT_EQ(TakeMessages(), Messages(2, ChangeData()));  // each alignment moved an icon

  // (110, 105) lies inside the low icon, which now spans 100 to 120 in height.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, {110, 105}, frame.mapToGlobal(QPoint(110, 105)));
  QApplication::sendEvent(&frame, &menu);
  EXPECT_TRUE(frame.PopMenu_Design()->isVisible());
  frame.PopMenu_Design()->close();
  EXPECT_EQ(page->SelectItemList().size(), 2u);  // the right button keeps the selection
}

TEST_F(PageViewTest, LinkMenuAsksForTheMenuAndIHInterfaceAsksForTheEditor) {
  // A sub-menu icon with call id "21", the menu that Link Menu asks the main window to show.
  AddIcon(6, 40, 40, ritSubMenu, "Lamp", "21");
  auto ih = std::make_unique<TIHInterfaceItem>();
  ih->IconCode = 6;
  // The IH list entry for code 6 and the page's IH flag are both set before the popup is offered.
  TestProject().IH.IHInterfaceList.push_back(std::move(ih));
  auto page = MakePage();
  page->IsIHInterface = true;
  Place(*page, 6, 100, 100);
  TPageView& frame = Show(*page);
  QTest::mouseClick(&frame, Qt::LeftButton, {}, {110, 110});
  EXPECT_TRUE(frame.Menu_LinkMenu()->isVisible());
  EXPECT_TRUE(frame.Menu_IHInterface()->isVisible());

  frame.Menu_LinkMenu()->trigger();
  // The request is queued; TakeMessages runs the posted events, so the log holds ShowMenu(21),
  // that is {1, 21}.
  EXPECT_EQ(TakeMessages(), (Messages{ShowMenu(21)}));

  frame.Menu_IHInterface()->trigger();  // nobody connected yet: nothing happens
  int requests = 0;
  QObject::connect(&frame, &TPageView::ihInterfaceEditRequested, &Log, [&] { ++requests; });
  frame.Menu_IHInterface()->trigger();
  EXPECT_EQ(requests, 1);
  // The page remembers the code of the icon whose editor was asked for.
  EXPECT_EQ(frame.Page()->IHEditIconCode(), 6);
}

// A right press opens the popup only when it has a command to show: an empty popup grabs
// the mouse, takes the next click and keeps the popup from opening again.
TEST_F(PageViewTest, ThePopupOpensOnlyWhenOneOfItsEntriesIsShown) {
  AddIcon(1, 720, 480, ritBackground, "Back");
  AddIcon(2, 40, 40, ritImage, "Plain");
  AddIcon(3, 40, 40, ritSubMenu, "Lamp", "21");
  AddIcon(4, 40, 40, ritImage, "Door");
  auto ih = std::make_unique<TIHInterfaceItem>();
  ih->IconCode = 4;
  TestProject().IH.IHInterfaceList.push_back(std::move(ih));
  // "empty" lies on the background only; plain, lamp and door are inside icons 2, 3 and 4.
  const QPoint empty(400, 300), plain(110, 110), lamp(210, 110), door(310, 110);
  const struct {
    const char* what;
    bool ihPage;
    std::optional<QPoint> selected;  // left-clicked first
    QPoint rightPress;
    bool shown;
  } cases[] = {
    {"IH page, empty space, nothing selected", true, {}, empty, false},
      {"IH page, empty space, plain icon selected", true, plain, empty, false},
      {"IH page, plain icon", true, plain, plain, false},
      {"editable page, plain icon", false, plain, plain, false},
      {"editable page, icon linking to a menu", false, lamp, lamp, true},
      {"IH page, empty space, IH icon selected", true, door, empty, true},
  };
  for (const auto& c : cases) {
    auto page = MakePage();
    page->IsIHInterface = c.ihPage;
    // Each page gets a fixed background, code 1 on layer 1, and icons 2, 3 and 4 at x = 100 (code
    // - 1), y = 100.
    Place(*page, 1, 0, 0, false, -1, 1);
    for (int code : {2, 3, 4}) Place(*page, code, 100 * (code - 1), 100);
    TPageView& frame = Show(*page);
    if (c.selected) QTest::mouseClick(&frame, Qt::LeftButton, {}, *c.selected);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, c.rightPress, frame.mapToGlobal(c.rightPress));
    QApplication::sendEvent(&frame, &menu);
    // Each case is checked on its own page and frame.
    EXPECT_EQ(frame.PopMenu_Design()->isVisible(), c.shown) << c.what;
    frame.PopMenu_Design()->close();
    // Destroys the frame while this round's page still exists; otherwise the frame would outlive
    // the page, which goes out of scope at the end of the round.
    FFrame.reset();
  }
}

// --- Tool window -----------------------------------------------------------------------------

TEST_F(PageViewTest, TheToolWindowSitsRightOfThePage) {
  auto page = MakePage();
  TPageView& frame = Show(*page);
  EXPECT_FALSE(frame.ToolWindowVisible());
  // Without the tool window the frame asks only for the page's width.
  EXPECT_EQ(frame.sizeHint().width(), 720);
  frame.SetToolWindowVisible(true);
  frame.resize(frame.sizeHint());
  EXPECT_EQ(frame.width(), 720 + 408);
  // The tool window panel starts right of the page, is 408 wide and runs the full height.
  EXPECT_EQ(frame.Panel_ToolWindow()->geometry(), QRect(720, 0, 408, frame.height()));
  // The pager's height comes from the project's video standard, and the preview panel starts right
  // below it.
  EXPECT_EQ(frame.ImageObjectPager()->height(), ObjectPagerHeightOf(TestProject().Settings.CurrentVideoStandard));
  EXPECT_EQ(frame.ImageObjectPager()->tabText(0), "Object Grid");
  EXPECT_EQ(frame.ImageObjectPager()->tabText(1), "Object Inspector");
  EXPECT_EQ(frame.ImageObjectPager()->tabText(2), "OSD Structure");
  EXPECT_EQ(frame.ImageObjectPager()->currentIndex(), 0);
  EXPECT_EQ(frame.PreviewAreaPanel()->geometry(), QRect(4, 6, 400, 240));
  EXPECT_EQ(frame.RB_35InchPreview()->pos(), QPoint(40, 252));
  EXPECT_EQ(frame.RB_5InchPreview()->pos(), QPoint(156, 252));
  EXPECT_EQ(frame.RB_7InchPreview()->pos(), QPoint(262, 252));
  EXPECT_EQ(frame.RB_7InchPreview()->text(), "7 Inch Preview");
  EXPECT_EQ(frame.Panel_Preview()->y(), ObjectPagerHeightOf(TestProject().Settings.CurrentVideoStandard));
}

TEST_F(PageViewTest, TheObjectPagerIsAsHighAsTheVideoStandardAsks) {
  // NTSC gives a pager 201 high and PAL one 297 high. The standard is set before the page and
  // frame are made.
  for (const auto& [standard, height] : {std::pair{"NTSC", 201}, std::pair{"PAL", 297}}) {
    TestProject().Settings.CurrentVideoStandard = QString::fromLatin1(standard);
    auto page = MakePage();
    TPageView& frame = Show(*page, true);
    EXPECT_EQ(frame.ImageObjectPager()->height(), height) << standard;
    EXPECT_EQ(frame.Panel_Preview()->y(), height) << standard;
  }
}

// The tool window is made when its frame is first shown: what was set before (shown or not,
// enabled or not, the pager's height) holds for it then, and the frame asks for the same size.
TEST_F(PageViewTest, WhatIsSetBeforeTheToolWindowIsMadeHoldsForIt) {
  struct TCase {
    bool shown;
    bool enabled;
    int pagerHeight;
  };
  // All four pairs of shown and enabled, each with one of the two pager heights.
  const TCase cases[] = {{true, true, 201}, {true, false, 297}, {false, true, 297}, {false, false, 201}};
  for (const TCase& c : cases) {
    const std::string what =
        QStringLiteral("shown %1, enabled %2, pager %3").arg(c.shown).arg(c.enabled).arg(c.pagerHeight).toStdString();
    auto page = MakePage();
    TPageView frame(page.get());
    frame.SetToolWindowVisible(c.shown);
    // Both the enabled state and the pager height are set while no tool window exists yet.
    frame.DoInitToolWindow(c.enabled);
    frame.SetObjectPagerHeight(c.pagerHeight);
    // The hint taken before showing must still hold once the tool window exists.
    const QSize hinted = frame.minimumSizeHint();
    frame.resize(frame.sizeHint());
    // Resizing does not make the tool window; only showing does.
    EXPECT_FALSE(frame.ToolWindowCreated()) << what;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame)) << what;
    ASSERT_TRUE(frame.ToolWindowCreated()) << what;
    EXPECT_EQ(frame.minimumSizeHint(), hinted) << what;
    EXPECT_EQ(frame.Panel_ToolWindow()->isVisible(), c.shown) << what;
    EXPECT_EQ(frame.ImageObjectPager()->height(), c.pagerHeight) << what;
    EXPECT_EQ(frame.Grid_Object()->isEnabled(), c.enabled) << what;
    if (c.shown) {
      EXPECT_EQ(frame.Panel_ToolWindow()->geometry(), QRect(720, 0, 408, frame.height())) << what;
    }
  }
}

TEST_F(PageViewTest, AGridRowClickSelectsThatRowsOwnIcon) {
  AddIcon(5, 20, 20);
  auto page = MakePage();
  // Both rows have code 5, so the selection must follow the row that was clicked, not the icon
  // code.
  TPageItem* first = Place(*page, 5, 0, 0, true, 1);
  TPageItem* second = Place(*page, 5, 40, 0, true, 2);
  TPageView& frame = Show(*page, true);
  TObjectGridView* grid = frame.Grid_Object();
  auto clickRow = [&](int row, Qt::MouseButton button) {
    // Clicks the centre of the row's cell in column 1.
    QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(grid->Model()->index(row, 1)).center());
  };
  EXPECT_EQ(grid->Model()->headerData(4, Qt::Horizontal).toString(), "Tab");
  EXPECT_EQ(grid->columnWidth(1), 220);

  clickRow(0, Qt::LeftButton);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{first});
  // A right click on another row leaves the selection as it was.
  clickRow(1, Qt::RightButton);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{first});
  clickRow(1, Qt::LeftButton);
  EXPECT_EQ(page->SelectItemList(), std::vector<TPageItem*>{second});
  EXPECT_EQ(page->Grid.CurrentRow(), 1);

  TObjectGridModel* model = grid->Model();
  // Column 0 cannot be edited.
  EXPECT_EQ(model->flags(model->index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
  // setData holds the tab at 15 for "20" and touches only row 1.
  EXPECT_TRUE(model->setData(model->index(1, TObjectGridModel::ColumnTab), "20"));
  EXPECT_EQ(second->TabIndex, 15);
  EXPECT_EQ(first->TabIndex, 1);
  EXPECT_EQ(model->data(model->index(1, TObjectGridModel::ColumnTab)).toInt(), 15);

  // The scripted user interface collects the error reported for the refused text.
  TScriptedUserInterface ui;
  // Text that is not a number is refused, with exactly one error and no change to the tab.
  EXPECT_FALSE(model->setData(model->index(0, TObjectGridModel::ColumnTab), "ten"));
  EXPECT_EQ(ui.Errors.size(), 1);
  EXPECT_EQ(first->TabIndex, 1);
}

TEST_F(PageViewTest, TabNumbersTypedIntoTheGridAreHeldToZeroToFifteen) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  TPageItem* icon = Place(*page, 1, 0, 0, true, 5);
  TPageItem* none = Place(*page, 1, 40, 0, true, -1);
  TPageView& frame = Show(*page, true);
  TObjectGridView* grid = frame.Grid_Object();
  const QModelIndex tab = grid->Model()->index(0, TObjectGridModel::ColumnTab);
  // 10 stays 10, 20 is held to 15, and -3 is held to 0.
  const std::pair<QString, int> cases[] = {{"10", 10}, {"20", 15}, {"-3", 0}};
  for (const auto& [text, expected] : cases) {
    TypeIntoCell(grid, tab, text);
    EXPECT_EQ(icon->TabIndex, expected) << text.toStdString();
    EXPECT_EQ(grid->Model()->data(tab).toInt(), expected) << text.toStdString();
  }
  // Three notices, one per typed value, including the ones that were held to a limit.
  EXPECT_EQ(TakeMessages(), Messages(3, ChangeData()));

  const QModelIndex noTab = grid->Model()->index(1, TObjectGridModel::ColumnTab);
  EXPECT_FALSE(TryTypeIntoCell(grid, noTab, "3"));  // a row without a tab number does not get one
  EXPECT_EQ(none->TabIndex, -1);
  EXPECT_EQ(grid->Model()->data(noTab).toInt(), -1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PageViewTest, TabCellsOfIconsWithoutATabNumberAreReadOnly) {
  AddIcon(1, 720, 480, ritBackground, "Back");
  AddIcon(2, 20, 20);
  auto page = MakePage();
  TPageItem* background = Place(*page, 1, 0, 0, false, -1, 1);
  TPageItem* numbered = Place(*page, 2, 0, 0, true, 3);
  TPageItem* unnumbered = Place(*page, 2, 40, 0, true, -1);
  TPageView& frame = Show(*page, true);
  TObjectGridView* grid = frame.Grid_Object();
  TObjectGridModel* model = grid->Model();
  const struct {
    TPageItem* icon;
    bool editable;
    int tabAfterTyping;
  } rows[] = {{background, false, -1}, {numbered, true, 7}, {unnumbered, false, -1}};
  for (const auto& r : rows) {
    // RowOf maps each icon to its grid row, whose Tab cell is checked.
    const QModelIndex tab = model->index(page->Grid.RowOf(r.icon), TObjectGridModel::ColumnTab);
    const std::string row = std::to_string(tab.row());
    EXPECT_EQ(model->flags(tab).testFlag(Qt::ItemIsEditable), r.editable) << row;
    EXPECT_EQ(TryTypeIntoCell(grid, tab, "7"), r.editable) << row;
    EXPECT_EQ(r.icon->TabIndex, r.tabAfterTyping) << row;
    EXPECT_EQ(model->data(tab).toInt(), r.tabAfterTyping) << row;
  }
  // Only the numbered icon's edit counts as a change.
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});
}

TEST_F(PageViewTest, DroppingAGridRowOnAnotherReordersThePage) {
  AddIcon(1, 20, 20, ritImage, "A");
  AddIcon(2, 20, 20, ritImage, "B");
  AddIcon(3, 20, 20, ritImage, "C");
  auto page = MakePage();
  TPageItem* a = Place(*page, 1, 0, 0);
  TPageItem* b = Place(*page, 2, 40, 0);
  TPageItem* c = Place(*page, 3, 80, 0);
  TPageView& frame = Show(*page, true);
  TObjectGridView* grid = frame.Grid_Object();
  auto dropRow = [&](int dragged, int target) {
    QMimeData mime;
    // The dragged row's index travels as text under the grid's row mime type, and the drop lands
    // on the centre of the target row's first cell.
    mime.setData(TObjectGridView::RowMimeType, QByteArray::number(dragged));
    DragAndDrop(grid->viewport(), grid->visualRect(grid->Model()->index(target, 0)).center(), mime);
  };
  auto order = [&] {
    std::vector<TPageItem*> items;
    for (const auto& item : page->ItemList()) items.push_back(item.get());
    return items;
  };

  // A row dropped on itself changes nothing.
  dropRow(1, 1);
  EXPECT_EQ(order(), (std::vector{a, b, c}));
  // Row 1 dropped on row 0 puts b before a in the page's item list, and the grid shows that order.
  dropRow(1, 0);
  EXPECT_EQ(order(), (std::vector{b, a, c}));
  EXPECT_EQ(grid->Model()->data(grid->Model()->index(0, 1)).toString(), "B");
  EXPECT_EQ(grid->Model()->rowCount(), 3);
}

TEST_F(PageViewTest, TheGridFollowsASelectionMadeOnThePage) {
  AddIcon(1, 40, 40);
  AddIcon(2, 40, 40);
  auto page = MakePage();
  Place(*page, 1, 100, 50);
  Place(*page, 2, 300, 50);
  Place(*page, 1, 500, 50);
  TPageView& frame = Show(*page, true);
  TObjectGridView* grid = frame.Grid_Object();
  const struct {
    QPoint At;
    Qt::KeyboardModifiers Modifiers;
    int Row;
  } clicks[] = {{{310, 60}, {}, 1}, {{510, 60}, {}, 2}, {{110, 60}, Qt::ControlModifier, 0}};
  for (const auto& click : clicks) {
    QTest::mouseClick(&frame, Qt::LeftButton, click.Modifiers, click.At);
    // The page's grid store and the view's current index must agree.
    EXPECT_EQ(page->Grid.CurrentRow(), click.Row);
    EXPECT_EQ(grid->currentIndex().row(), click.Row);
  }
}

TEST_F(PageViewTest, TypingIntoTheInspectorMovesTheIconWhenItStaysInside) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* icon = Place(*page, 1, 100, 50);
  TPageView& frame = Show(*page, true);
  TObjectPropertyList* inspector = frame.ObjectPropertyList();
  EXPECT_EQ(inspector->Value(0), "0");  // nothing shown yet
  QTest::mouseClick(&frame, Qt::LeftButton, {}, {110, 60});
  // The inspector shows positions in units of 4, so left 100 appears as 25 and top 50 as 12.
  EXPECT_EQ(inspector->Value(TDesignPage::PropertyRowLeft), "25");
  EXPECT_EQ(inspector->Value(TDesignPage::PropertyRowTop), "12");
  // Row 0 is read-only, while the Left row can be edited.
  EXPECT_FALSE(inspector->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(inspector->item(TDesignPage::PropertyRowLeft, 1)->flags() & Qt::ItemIsEditable);

  TObjectGridModel* grid = frame.Grid_Object()->Model();
  EXPECT_EQ(grid->data(grid->index(0, TObjectGridModel::ColumnLeft)).toInt(), 25);
  EXPECT_EQ(grid->data(grid->index(0, TObjectGridModel::ColumnTop)).toInt(), 12);

  // Brings the inspector's tab to the front so that its cell can open an editor.
  frame.ImageObjectPager()->setCurrentIndex(1);
  const QModelIndex left = inspector->model()->index(TDesignPage::PropertyRowLeft, 1);
  // 170 would mean 170 x 4 = 680, with the 40-pixel icon reaching 720; the value is refused and
  // the icon stays at 100.
  TypeIntoCell(inspector, left, "170");
  EXPECT_EQ(icon->Left, 100);
  EXPECT_EQ(inspector->Value(TDesignPage::PropertyRowLeft), "25");  // refused: the page's value again
  // Letters, a value below zero and empty text are refused as well, and post no notice.
  for (const char* refused : {"abc", "-3", ""}) {
    TypeIntoCell(inspector, left, refused);
    EXPECT_EQ(inspector->Value(TDesignPage::PropertyRowLeft), "25") << refused;
  }
  // 169 x 4 = 676 keeps the icon's right edge at 716, so this value is accepted.
  TypeIntoCell(inspector, left, "169");
  EXPECT_EQ(icon->Left, 676);
  EXPECT_EQ(inspector->Value(TDesignPage::PropertyRowLeft), "169");
  EXPECT_EQ(page->Grid.Record(0).Left, 169);
  EXPECT_EQ(TakeMessages(), Messages(2, ChangeData()));  // one per accepted position
}

// --- Layer tree ------------------------------------------------------------------------------

class LayerTreeTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    // Five shown layers with ids 1 to 5, each 720 x 480.
    for (int id = 1; id <= 5; ++id) {
      auto layer = std::make_unique<TOSDItem>();
      layer->OSDID = id;
      layer->OSDName = QStringLiteral("Layer %1").arg(id);
      layer->Width = 720;
      layer->Height = 480;
      layer->Show = true;
      TestProject().OSDLayerList.push_back(std::move(layer));
    }
    // Each icon is named after the layer it will be placed on.
    AddIcon(1, 20, 20, ritImage, "OnOne");
    AddIcon(2, 20, 20, ritImage, "OnTwo");
    AddIcon(3, 20, 20, ritImage, "OnThree");
  }

  // The project's layers are loaded onto the page before it is shown, in the same order as in the
  // history tests.
  std::unique_ptr<TDesignPage> LoadedPage(bool editable) {
    auto page = MakePage(editable);
    page->LoadBaseOSDLayer();
    page->ApplyOSDLayers();
    return page;
  }
};

TEST_F(LayerTreeTest, LayersAreNodesAndIconsOfLayersTwoToFiveTheirChildren) {
  auto page = LoadedPage(true);
  TPageView& frame = Show(*page, true);
  // Placed after Show, so the tree takes in each icon as it comes.
  Place(*page, 1, 0, 0, true, 1, 1);
  TPageItem* two = Place(*page, 2, 40, 0, true, 1, 2);
  Place(*page, 3, 80, 0, true, 1, 3);
  TOSDLayerTree* tree = frame.OSDLayerTree();

  ASSERT_EQ(tree->topLevelItemCount(), 5);
  EXPECT_EQ(tree->topLevelItem(3)->text(0), "Layer 4");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);  // layer 1 icons have no node
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
  // An icon node shows the bitmap's file name, the code padded to three digits plus the
  // description.
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "002-OnTwo.bmp");
  EXPECT_EQ(tree->currentItem()->text(0), "003-OnThree.bmp");  // the last placed

  page->SelectImageItem(two, false);
  // Selecting an icon on the page makes its node current.
  EXPECT_EQ(tree->currentItem(), tree->FindItemNode(two));
  // Five layers plus three placed icons make eight views.
  EXPECT_EQ(frame.ImageCount(), 5 + 3);
}

TEST_F(LayerTreeTest, APageLoadedAsABatchShowsWhatPlacingOneByOneShows) {
  struct TShown {
    int GridRow;
    QString TreeNode;
    std::vector<bool> Expanded;
    int GridScroll;
    int TreeScroll;
    bool operator==(const TShown&) const = default;
  };
  std::optional<TShown> oneByOne;
  for (bool batch : {false, true}) {
    auto page = LoadedPage(true);
    TPageView& frame = Show(*page, true);
    {
      // Only the batch round holds a TLoadBatch; leaving the block ends the batch.
      std::optional<TDesignPage::TLoadBatch> loading;
      if (batch) loading.emplace(*page);
      Place(*page, 1, 0, 0, true, 1, 1);
      Place(*page, 2, 40, 0, true, 1, 2);
      Place(*page, 3, 80, 0, true, 1, 3);
      // More rows than the grid shows; the last icons have no node.
      for (int k = 0; k < 30; ++k) Place(*page, 1, (k % 10) * 40, 40 + (k / 10) * 40, true, 1, 1);
      // The page counts as loading only while the batch is held.
      EXPECT_EQ(page->Loading(), batch);
    }
    // Runs queued work, so the grid and the tree have settled before they are read.
    QCoreApplication::processEvents();
    TOSDLayerTree* tree = frame.OSDLayerTree();
    TShown shown{frame.Grid_Object()->currentIndex().row(),
                 tree->currentItem() ? tree->currentItem()->text(0) : QString(), {},
                 frame.Grid_Object()->verticalScrollBar()->value(), tree->verticalScrollBar()->value()};
    for (int i = 0; i < tree->topLevelItemCount(); ++i) shown.Expanded.push_back(tree->topLevelItem(i)->isExpanded());
    // The 33 icons put the last one in row 32, and the grid has scrolled to show it.
    EXPECT_EQ(shown.GridRow, 32) << batch;
    EXPECT_GT(shown.GridScroll, 0) << batch;
    // OnThree is the last icon with a node, since the 30 that follow are on layer 1.
    EXPECT_EQ(shown.TreeNode, "003-OnThree.bmp") << batch;
    // The first round, placing one by one, is the reference for the batch round.
    if (!oneByOne) oneByOne = shown;
    else EXPECT_TRUE(shown == *oneByOne) << "grid row " << shown.GridRow << " scrolled to " << shown.GridScroll
                                         << " instead of " << oneByOne->GridScroll << ", tree scrolled to "
                                         << shown.TreeScroll << " instead of " << oneByOne->TreeScroll;
  }
}

TEST_F(LayerTreeTest, AnIconNodeDroppedOnALayerMovesTheIcon) {
  auto page = LoadedPage(true);
  // This icon cannot move on the page, yet the next check shows it may still change layers.
  TPageItem* icon = Place(*page, 2, 40, 0, false, 1, 2);
  TPageItem* other = Place(*page, 3, 80, 0, true, 1, 3);
  TPageView& frame = Show(*page, true);
  TOSDLayerTree* tree = frame.OSDLayerTree();
  QTreeWidgetItem* iconNode = tree->FindItemNode(icon);

  // Dragging a layer's own node is refused, and the icon stays on layer 2.
  EXPECT_FALSE(tree->DropNodeOn(tree->topLevelItem(1), tree->topLevelItem(3)));  // a layer node
  EXPECT_FALSE(tree->DropNodeOn(iconNode, tree->FindItemNode(other)));         // onto an icon
  EXPECT_EQ(icon->LayerID, 2);

  // topLevelItem(3) is layer 4, so the icon's LayerID becomes 4 and its node moves under that
  // layer.
  EXPECT_TRUE(tree->DropNodeOn(iconNode, tree->topLevelItem(3)));
  EXPECT_EQ(icon->LayerID, 4);
  EXPECT_EQ(tree->FindItemNode(icon)->parent(), tree->topLevelItem(3));
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
  EXPECT_FALSE(TestProject().IsModified());  // the page alone belongs to no project's list
  EXPECT_EQ(TakeMessages(), Messages{ChangeData()});  // unsaved work marks the project changed

  // The same through a drop event of the tree: layer 5 this time.
  QMimeData mime;
  // "3/0" names the first child of top-level node 3, which is where the icon's node now sits under
  // layer 4.
  mime.setData(TOSDLayerTree::NodeMimeType, "3/0");
  // Dropped on top-level node 4, the icon moves to layer 5, and the tree still has five layer
  // nodes.
  DragAndDrop(tree->viewport(), tree->visualItemRect(tree->topLevelItem(4)).center(), mime);
  EXPECT_EQ(icon->LayerID, 5);
  EXPECT_EQ(tree->topLevelItemCount(), 5);

  page->SelectImageItem(other, false);
  // Deleting the other icon takes its node out of layer 3.
  page->HandleKeyRelease(Qt::Key_Delete);  // a deleted icon loses its node
  EXPECT_EQ(tree->FindItemNode(other), nullptr);
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
}

TEST_F(LayerTreeTest, TreeDragsAreAcceptedOnlyFromAnIconNodeOntoALayerNode) {
  auto page = LoadedPage(true);
  TPageItem* first = Place(*page, 2, 0, 0, true, 1, 2);
  TPageItem* second = Place(*page, 2, 40, 0, true, 1, 2);
  TPageView& frame = Show(*page, true);
  TOSDLayerTree* tree = frame.OSDLayerTree();
  // Reports only whether the move event was accepted; no drop is sent.
  auto accepted = [&](const QByteArray& dragged, QTreeWidgetItem* over) {
    QMimeData mime;
    mime.setData(TOSDLayerTree::NodeMimeType, dragged);
    const QPoint at = tree->visualItemRect(over).center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    return move.isAccepted();
  };
  EXPECT_TRUE(accepted("1/0", tree->topLevelItem(3)));               // an icon onto a layer
  EXPECT_FALSE(accepted("1/0", tree->FindItemNode(second)));         // onto an icon
  // "1" has no child part, so it names a layer node.
  EXPECT_FALSE(accepted("1", tree->topLevelItem(3)));                // a layer node

  // Dropped on its own layer, the icon's node becomes the layer's last child.
  QMimeData mime;
  mime.setData(TOSDLayerTree::NodeMimeType, "1/0");
  // The first icon is child 0 of layer 2; dropped on its own layer, it moves behind the second
  // icon.
  DragAndDrop(tree->viewport(), tree->visualItemRect(tree->topLevelItem(1)).center(), mime);
  EXPECT_EQ(first->LayerID, 2);
  EXPECT_EQ(tree->topLevelItem(1)->child(1), tree->FindItemNode(first));
  EXPECT_TRUE(TakeMessages().empty());  // nothing changed
}

TEST_F(LayerTreeTest, AReadOnlyPageRefusesLayerMoves) {
  auto page = LoadedPage(false);
  TPageItem* icon = Place(*page, 2, 40, 0, true, 1, 2);
  TPageView& frame = Show(*page, true);
  TOSDLayerTree* tree = frame.OSDLayerTree();
  // Refused before anything moves: the icon stays on layer 2.
  EXPECT_FALSE(tree->DropNodeOn(tree->FindItemNode(icon), tree->topLevelItem(3)));
  EXPECT_EQ(icon->LayerID, 2);
}

// --- Descriptions in the tool window ---------------------------------------------------------

// "@@@" in a description marks a line break; the grid, the inspector and the layer tree show
// it as a blank, in the description and in the file name made from it.
TEST_F(LayerTreeTest, TheToolWindowShowsLineBreakMarkersAsBlanks) {
  AddIcon(7, 40, 40, ritImage, "Alarm@@@Bell");
  auto page = LoadedPage(true);
  TPageItem* icon = Place(*page, 7, 100, 100, true, 1, 2);
  TPageView& frame = Show(*page, true);
  QTest::mouseClick(&frame, Qt::LeftButton, {}, {110, 110});
  ASSERT_EQ(page->SelectItemList(), std::vector<TPageItem*>{icon});

  TObjectGridModel* grid = frame.Grid_Object()->Model();
  EXPECT_EQ(grid->data(grid->index(0, TObjectGridModel::ColumnDescription)).toString(), "Alarm Bell");
  TObjectPropertyList* inspector = frame.ObjectPropertyList();
  // Inspector rows 1 and 2 show the description and the file name.
  EXPECT_EQ(inspector->Value(1), "Alarm Bell");
  EXPECT_EQ(inspector->Value(2), "007-Alarm Bell.bmp");
  QTreeWidgetItem* node = frame.OSDLayerTree()->FindItemNode(icon);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "007-Alarm Bell.bmp");

  // No cell, row or node anywhere shows the marker.
  for (int column = 0; column < TObjectGridModel::ColumnCount; ++column)
    EXPECT_FALSE(grid->data(grid->index(0, column)).toString().contains("@@@")) << column;
  // Every inspector row is checked, not only the two above.
  for (int row = 0; row < inspector->rowCount(); ++row)
    EXPECT_FALSE(inspector->Value(row).contains("@@@")) << row;
  // Visits every node of the tree, layer nodes and icon nodes alike.
  for (QTreeWidgetItemIterator it(frame.OSDLayerTree()); *it; ++it)
    EXPECT_FALSE((*it)->text(0).contains("@@@")) << (*it)->text(0).toStdString();

  // The icon itself still knows its own description and file.
  EXPECT_EQ(icon->RIcon->Description, "Alarm@@@Bell");
  // The grid's record keeps the raw description, too.
  EXPECT_EQ(page->Grid.Record(0).Description, "Alarm@@@Bell");
}

// --- Painting --------------------------------------------------------------------------------

namespace {
// Loose limits, so that anti-aliased pixels of the aqua text still count.
bool IsAqua(QColor c) { return c.red() < 120 && c.green() > 200 && c.blue() > 200; }
}  // namespace

TEST_F(PageViewTest, TheLabelShowsCodeAboveAndDescriptionLinesBelowInAqua) {
  // The icon is 80 x 40 at (200, 200): its upper half spans y 200 to 219 and its lower half y 220
  // to 239.
  AddIcon(7, 80, 40, ritImage, "Alarm@@@Bell");
  auto page = MakePage();
  TPageItem* icon = Place(*page, 7, 200, 200);
  TPageView& frame = Show(*page);
  const QImage image = Render(frame);

  // Upper half: "7#" centred.
  int count = 0;
  long sumX = 0;
  // The scans stay 2 pixels inside the icon's edges, so the frame is not counted.
  for (int y = 202; y < 220; ++y)
    for (int x = 202; x < 278; ++x)
      if (IsAqua(image.pixelColor(x, y))) {
        ++count;
        sumX += x;
      }
  ASSERT_GT(count, 0);
  // The text's centre must be 200 + 80 / 2 = 240, give or take 4 pixels.
  EXPECT_NEAR(static_cast<double>(sumX) / count, 240.0, 4.0);

  // Lower half: two lines, one above the other, both centred.
  std::vector<int> rows;
  for (int y = 220; y < 238; ++y) {
    int inRow = 0;
    for (int x = 202; x < 278; ++x) inRow += IsAqua(image.pixelColor(x, y));
    if (inRow > 0) rows.push_back(y);
  }
  ASSERT_FALSE(rows.empty());
  int bands = 1;
  // A new band starts wherever a row with aqua follows a row without it; two bands mean two lines
  // of text.
  for (size_t i = 1; i < rows.size(); ++i) bands += rows[i] != rows[i - 1] + 1;
  EXPECT_EQ(bands, 2);

  QPainter painter(&const_cast<QImage&>(image));
  const TIconItemView::TLabelLayout& label = frame.ImageOf(icon)->LabelLayout(painter);
  EXPECT_EQ(label.CodeText, "7#");
  // The "@@@" marker becomes a line break in the label.
  EXPECT_EQ(label.DescriptionText, "Alarm\nBell");
  EXPECT_LE(label.DescriptionFontSize, label.CodeFontSize);
  // Both texts had to shrink below the label's starting size to fit the 80 x 20 halves.
  EXPECT_LT(label.CodeFontSize, TIconItemView::LabelFontSize);
  // 20 is half of the icon's height of 40, so the description lies in the lower half.
  EXPECT_GE(label.DescriptionRect.top(), 20);
}

TEST_F(PageViewTest, TheDescriptionStartsAtTheSizeTheCodeEndedWith) {
  // Code 255 gives the widest code text, "255#".
  AddIcon(255, 40, 40, ritImage, "I");
  auto page = MakePage();
  TPageItem* icon = Place(*page, 255, 200, 200);
  TPageView& frame = Show(*page);
  QImage image(frame.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  const TIconItemView::TLabelLayout& label = frame.ImageOf(icon)->LabelLayout(painter);

  // Alone, "I" would fit the lower half at a larger size than "255#" fits the upper one.
  QFont font = painter.font();
  // GetPrintSize starts from the painter's font, so the font is reset to the label's starting size
  // before "I" is measured alone in the 40 x 20 half.
  font.setPointSize(TIconItemView::LabelFontSize);
  painter.setFont(font);
  TIconItemView::GetPrintSize(painter, "I", QRect(0, 0, 40, 20), 1, true);
  EXPECT_GT(painter.font().pointSize(), label.CodeFontSize);
  // The description takes the code's final size, although it alone could be printed larger.
  EXPECT_EQ(label.DescriptionFontSize, label.CodeFontSize);
}

TEST_F(PageViewTest, GetPrintSizeShrinksUntilTheTextFits) {
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPointSize(30);
  painter.setFont(font);
  // From 30 pt the font shrinks until "Wide text", wrapped, fits inside 60 x 30.
  const QSize size = TIconItemView::GetPrintSize(painter, "Wide text", QRect(0, 0, 60, 30), 1, true);
  EXPECT_LE(size.width(), 60);
  EXPECT_LE(size.height(), 30);
  EXPECT_LT(painter.font().pointSize(), 30);

  painter.setFont(font);
  // With minimum 5 nothing fits 2 x 2. The loop still shrinks at 5 and tries 4, then stops because
  // 4 is below the minimum.
  TIconItemView::GetPrintSize(painter, "Unbreakable", QRect(0, 0, 2, 2), 5, false);
  EXPECT_EQ(painter.font().pointSize(), 4);  // one point below the minimum
}

namespace {

// What GetPrintSize did before it searched: one point at a time, measuring every size.
QSize ShrinkPointByPoint(QPainter& canvas, const QString& text, QSize box, int minFontSize, bool wordWrap) {
  // Works on a copy of the font and sets it on the canvas only at the end.
  QFont font = canvas.font();
  const auto measure = [&] {
    // The metrics use the canvas's device, so sizes are measured at that device's resolution.
    const QFontMetrics metrics(font, canvas.device());
    if (wordWrap) return metrics.boundingRect(QRect(QPoint(), box), Qt::TextWordWrap, text).size();
    return QSize(metrics.horizontalAdvance(text), metrics.height());
  };
  // A font sized in pixels reports a point size of -1, so counting starts at 1.
  int size = font.pointSize() > 0 ? font.pointSize() : 1;
  QSize measured = measure();
  while ((measured.width() > box.width() || measured.height() > box.height()) && size >= minFontSize && size > 0) {
    // Reaching 0 stops with a size of 0 x 0 and leaves the font at 1 pt. For example, from 1 pt
    // with minimum 1 in a 0 x 0 box, 1 does not fit, --size gives 0, and the loop breaks.
    if (--size == 0) {
      measured = {0, 0};
      break;
    }
    font.setPointSize(size);
    measured = measure();
  }
  canvas.setFont(font);
  return measured;
}

}  // namespace

TEST_F(PageViewTest, GetPrintSizeEndsWhereShrinkingPointByPointEnds) {
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  const QFont face = painter.font();
  const QString texts[] = {"7#", "255#", "Alarm\nBell", "I", "Wide text", "Unbreakable",
                           "A description long enough to wrap over several lines", ""};
  // The boxes include one pixel of difference (88 x 44 against 88 x 43), a box of 0 x 0, and boxes
  // far larger than any text.
  const QSize boxes[] = {{88, 44}, {88, 43}, {40, 20}, {60, 30}, {44, 22}, {200, 100}, {8, 8}, {2, 2}, {0, 0}};
  const int startSizes[] = {30, 13, 2, 1};
  // A minimum of 40 lies above every start size, so no shrinking happens there.
  const int minimums[] = {1, 5, 40};
  // 8 texts x 9 boxes x 4 start sizes x 3 minimums x 2 wrap settings give 1728 cases.
  for (const QString& text : texts)
    for (QSize box : boxes)
      for (int start : startSizes)
        for (int minimum : minimums)
          for (bool wrap : {true, false}) {
            QFont font = face;
            font.setPointSize(start);
            painter.setFont(font);
            const QSize expected = ShrinkPointByPoint(painter, text, box, minimum, wrap);
            const QFont expectedFont = painter.font();
            // Restores the start font, because the reference run changed it.
            painter.setFont(font);
            const QSize size = TIconItemView::GetPrintSize(painter, text, QRect(QPoint(), box), minimum, wrap);
            const QString what = QString("%1 in %2x%3 from %4 pt, minimum %5, wrap %6")
                                     .arg(text).arg(box.width()).arg(box.height()).arg(start).arg(minimum).arg(wrap);
            EXPECT_EQ(size, expected) << qPrintable(what);
            // The final font must match too, not just the measured size.
            EXPECT_EQ(painter.font(), expectedFont) << qPrintable(what);
          }
}

TEST_F(PageViewTest, FramesShowSelectionAndMobility) {
  AddIcon(1, 40, 40);
  auto page = MakePage();
  TPageItem* movable = Place(*page, 1, 100, 100, true);
  TPageItem* fixed = Place(*page, 1, 200, 100, false);
  Place(*page, 1, 300, 100, true);
  TPageView& frame = Show(*page);
  // Both the movable icon and the fixed icon end up selected.
  page->SelectImageItem(movable, true);
  page->SelectImageItem(fixed, true);
  const QImage image = Render(frame);
  // The movable icon spans 100 to 139; its green frame covers columns 100, 101, 138 and 139.
  for (int x : {100, 101, 138, 139}) EXPECT_EQ(image.pixelColor(x, 121), QColor(0, 255, 0)) << x;
  EXPECT_EQ(image.pixelColor(121, 100), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(121, 139), QColor(0, 255, 0));
  EXPECT_NE(image.pixelColor(102, 121), QColor(0, 255, 0));  // two pixels wide, inside the icon
  // The selected fixed icon's frame is red.
  EXPECT_EQ(image.pixelColor(200, 121), QColor(255, 0, 0));

  int grey = 0, other = 0;  // dotted: grey and gaps along the unselected icon's left edge
  for (int y = 102; y < 138; ++y) (image.pixelColor(300, y) == QColor(128, 128, 128) ? grey : other)++;
  EXPECT_GT(grey, 5);
  EXPECT_GT(other, 5);
}

TEST_F(PageViewTest, DotGridAndCentreCross) {
  auto page = MakePage();
  TPageView& frame = Show(*page);
  QImage image = Render(frame);
  // The grey dots hit (8, 8) and (716, 476) but not (9, 8).
  EXPECT_EQ(image.pixelColor(8, 8), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(716, 476), QColor(128, 128, 128));
  EXPECT_NE(image.pixelColor(9, 8), QColor(128, 128, 128));
  EXPECT_NE(image.pixelColor(0, 0), QColor(128, 128, 128));  // the dots start at (4, 4)
  // A black centre cross runs through (360, 240), the middle of 720 x 480. (360, 101) lies on its
  // vertical arm and (101, 240) on its horizontal arm.
  EXPECT_EQ(image.pixelColor(360, 101), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(101, 240), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(360, 240), QColor(Qt::black));

  // Icon view hides the cross but keeps the dots.
  frame.ViewIcon(true);
  image = Render(frame);
  EXPECT_NE(image.pixelColor(360, 101), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(8, 8), QColor(128, 128, 128));
}

TEST_F(PageViewTest, BitmapsShowInIconViewAndBackgroundsAlways) {
  AddIcon(0, 720, 480, ritBackground, "Back");
  // The lamp bitmap is drawn in 0xCC3300; the background keeps AddIcon's default colour, 0x336699.
  AddIcon(1, 40, 40, ritImage, "Lamp", "0", 2, 0xCC3300);
  auto page = MakePage();
  Place(*page, 0, 0, 0);
  Place(*page, 1, 100, 100);
  TPageView& frame = Show(*page);
  const QColor background(0x33, 0x66, 0x99), lamp(0xCC, 0x33, 0x00);
  QImage image = Render(frame);
  EXPECT_EQ(image.pixelColor(50, 50), background);  // label view: backgrounds stay bitmaps
  EXPECT_EQ(image.pixelColor(103, 103), background);  // the icon shows its label instead
  frame.ViewIcon(true);
  image = Render(frame);
  // In icon view the lamp shows its own bitmap.
  EXPECT_EQ(image.pixelColor(103, 103), lamp);
}

TEST_F(PageViewTest, ABitmapReplacedByALargerOneStaysInsideItsIcon) {
  TRIconItem* entry = AddIcon(1, 20, 20, ritImage, "Lamp", "0", 2, 0xCC3300);
  auto page = MakePage();
  Place(*page, 1, 100, 100);
  // Rewrites the bitmap file at 60 x 60 and reloads the registry entry.
  WriteBitmap(TestProject().ProjectPath + "Icon/" + entry->ImageFileName, 60, 60, 0xCC3300);
  entry->LoadImage(TestProject().IconFolder());  // the placed icon keeps its 20 x 20 pixels
  TPageView& frame = Show(*page);
  frame.ViewIcon(true);
  const QImage image = Render(frame);
  const QColor lamp(0xCC, 0x33, 0x00);
  EXPECT_EQ(image.pixelColor(105, 105), lamp);
  // The icon spans 100 to 119, so pixels at 125 lie outside it and must not show the larger
  // bitmap.
  EXPECT_NE(image.pixelColor(125, 110), lamp);
  EXPECT_NE(image.pixelColor(110, 125), lamp);
}

TEST_F(PageViewTest, AFrameThatOutlivesItsPageShowsNothingMore) {
  AddIcon(1, 20, 20);
  auto page = MakePage();
  Place(*page, 1, 0, 0);
  TPageView& frame = Show(*page, true);
  // The page is destroyed while its frame is still shown.
  page.reset();
  EXPECT_EQ(frame.ImageCount(), 0);
  EXPECT_EQ(frame.Grid_Object()->Model()->rowCount(), 0);
  EXPECT_EQ(frame.OSDLayerTree()->topLevelItemCount(), 0);
  EXPECT_EQ(frame.DropIconAt(1, {10, 10}), nullptr);
  // A Delete release and a repaint must still run when the frame no longer has a page.
  frame.HandleKeyRelease(Qt::Key_Delete);
  Render(frame);
}
