// The main window: presenting and closing a project, page management, the window's states,
// the status bar, the library filter, the tool-window geometry and the project's requests.
#include "ShellFixture.h"

#include "app/ui/FolderEdit.h"
#include "app/ui/LibraryPanel.h"
#include "app/ui/ProjectInfoForm.h"
#include "app/ui/SelectSavePathForm.h"
#include "app/ui/StartPicture.h"
#include "editor/ui/PageView.h"
#include "editor/ui/OSDLayerTree.h"
#include "editor/ui/ObjectGridView.h"
#include "editor/ui/ObjectPropertyList.h"
#include "output/OutputConfig.h"
#include "simulator/ui/PreviewFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidgetItemIterator>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <algorithm>

namespace {

// Menus 1, 11 and 12; only 11 is a user menu, offering icons 3 and 7.
TProjectFixture ThreeMenus() {
  // The tests read the second field of each page entry as the icon's code and the next two as its
  // position, so {1, 1, 100, 100, 2} is icon 1 at 100,100, the spot the export test samples.
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}};
  // Icon codes 1 through 8 all exist in the library, so the user-menu list "3,7" names two real
  // entries.
  for (int code = 1; code <= 8; ++code) f.Icons.push_back({code, 3, 40, 40, 2});
  // Menu 11 is given no third field, unlike 1 and 12; it is also the only menu in UserMenus, and
  // the tests expect only its page to be editable.
  f.Menus = {{1, "Main", 0}, {11, "Setup"}, {12, "Call", 0}};
  // Ties menu 11 to a comma-separated list of icon codes; the library panel shows exactly 3 and 7
  // while page 11 is current and nothing on the other pages.
  f.UserMenus = {{11, "3,7"}};
  // Only page 1 gets items here; tests that need more content add pages to their own copy of the
  // returned fixture.
  f.Pages[1] = {{-1, 0, 0, 0, 1}, {1, 1, 100, 100, 2}};
  return f;
}

// Collects captions in index order, so comparing lists also checks the order of the tabs.
QStringList TabCaptions(const QTabWidget* pager) {
  QStringList captions;
  for (int i = 0; i < pager->count(); ++i) captions << pager->tabText(i);
  return captions;
}

// Reads action captions in menu order; used for the page-selection list and for the library popup.
QStringList ItemCaptions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* item : menu->actions()) captions << item->text();
  return captions;
}

// Codes of the library entries the panel shows now, in its order; an empty list means the filter
// hides every entry.
QList<int> VisibleCodes(const TLibraryPanel* panel) {
  QList<int> codes;
  for (const TMyNavBarItem* item : panel->VisibleItems()) codes << item->Code;
  return codes;
}

}  // namespace

// Before any project is open the start picture is shown and only New and Open are offered; Save's
// shortcut is already set while its action is hidden.
TEST_F(ShellTest, StartsWithTheStartPictureAndOnlyNewAndOpen) {
  MakeWorld(ThreeMenus());
  EXPECT_EQ(window->windowTitle(), "Pagewright 1.0(User Version)");
  EXPECT_TRUE(window->StartPictureShown());
  EXPECT_EQ(window->width(), 886);
  // The menu bar's height is subtracted so the check covers only the area below it.
  EXPECT_EQ(window->height() - window->menuBar()->sizeHint().height(), 546);
  EXPECT_TRUE(window->Menu_NewProject()->isVisible());
  EXPECT_TRUE(window->Menu_OpenProject()->isVisible());
  EXPECT_EQ(window->Menu_NewProject()->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(window->Menu_OpenProject()->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(window->Menu_SaveProject()->shortcut(), QKeySequence("Ctrl+S"));
  // Hidden, not merely disabled.
  for (QAction* item : {window->Menu_EditProjectInfo(), window->Menu_SaveProject(), window->Menu_SaveAsProject(),
                        window->Menu_CloseProject(), window->Menu_ManageBackground(), window->Menu_OpenIconFolder(),
                        window->Menu_ExportPageImage(), window->Menu_View()->menuAction(),
                        window->Menu_Output()->menuAction()})
    EXPECT_FALSE(item->isVisible()) << item->text().toStdString();
  // The tool-window option starts checked and the icon view unchecked; the library panel stays
  // hidden until a project is presented.
  EXPECT_TRUE(window->Menu_ShowToolWindow()->isChecked());
  EXPECT_FALSE(window->Menu_IconView()->isChecked());
  EXPECT_TRUE(window->Panel_Left()->isHidden());
}

TEST_F(ShellTest, ThreeMenusGiveThreeTabsPagesAndPageListItemsInOrder) {
  MakeWorld(ThreeMenus());
  Open(project);
  QTabWidget* pager = window->PageTabs();
  // Captions join menu ID and name with an underscore, so menu 11 "Setup" gives "11_Setup", in the
  // order the fixture lists the menus.
  EXPECT_EQ(TabCaptions(pager), QStringList({"1_Main", "11_Setup", "12_Call"}));
  EXPECT_EQ(ItemCaptions(window->PopMenu_SelectMenu()), QStringList({"1_Main", "11_Setup", "12_Call"}));
  const int ids[] = {1, 11, 12};
  // Only tab 0, shown on opening, has a scroll area before FindDesignFrame is called; for tabs 1
  // and 2 the lookup itself builds it.
  for (int i = 0; i < 3; ++i) {
    QWidget* tab = pager->widget(i);
    EXPECT_EQ(tab->objectName(), QString("Page_%1").arg(ids[i]));
    // A page's scroll box and widget are made when it is first shown or asked for.
    EXPECT_EQ(tab->findChild<QScrollArea*>() != nullptr, i == 0) << i;
    TPageView* made = window->FindDesignFrame(ids[i]);
    auto* scroll = tab->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->objectName(), QString("Scroll_Page_%1").arg(ids[i]));
    auto* frame = qobject_cast<TPageView*>(scroll->widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), QString("Design_Page_%1").arg(ids[i]));
    // The frame holds the project's own page object, so the pointer comparison checks identity and
    // not just equal content.
    EXPECT_EQ(frame->Page(), Project().FindDesignPage(ids[i]));
    EXPECT_EQ(made, frame);
    // A second lookup returns the same frame, so the lazy creation builds each page's widgets at
    // most once.
    EXPECT_EQ(window->FindDesignFrame(ids[i]), frame) << "made once";
  }
  // The first tab is active and its page current.
  EXPECT_EQ(pager->currentIndex(), 0);
  EXPECT_EQ(Project().CurrentPage, Project().FindDesignPage(1));
  EXPECT_EQ(Project().CurrentMenuID, 1);
  EXPECT_TRUE(window->PopMenu_SelectMenu()->actions()[0]->isChecked());
  // Tabs sit at the bottom and cannot be dragged, so tab order keeps following the menu order.
  EXPECT_EQ(pager->tabPosition(), QTabWidget::South);
  EXPECT_FALSE(pager->isMovable());
}

// The tab bar is held back while the tabs go in; once shown, each tab has its measured width,
// side by side, 30 pixels high, also after the project is opened again.
TEST_F(ShellTest, ThePagersTabsAreLaidOutSideBySideAtTheirMeasuredWidths) {
  TProjectFixture world = ThreeMenus();
  world.UserMenus.clear();  // no page editable: no tab changes its icon after the tabs are in
  MakeWorld(world);
  // Showing the window and waiting for exposure lets the tab bar lay out with real font metrics
  // before tab rectangles are measured.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Opening twice checks that presenting the project again rebuilds the tabs with the same layout.
  for (int open = 0; open < 2; ++open) {
    Open(project);
    // Lets posted layout work run so tabRect reflects the final geometry.
    QApplication::processEvents();
    const QTabBar* bar = window->PageTabs()->tabBar();
    ASSERT_EQ(bar->count(), 3);
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab = bar->tabRect(i);
      // Wider than the caption's text advance, since each tab adds room around its text.
      EXPECT_GT(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << open << " " << i;
      EXPECT_EQ(tab.height(), 30) << open << " " << i;
      // The tab's centre must hit its own index, so no two tabs overlap.
      EXPECT_EQ(bar->tabAt(tab.center()), i) << open << " " << i;
      if (i > 0) {
        // Each tab starts one pixel after the previous one's right edge: adjacent, with no gap and
        // no overlap.
        EXPECT_EQ(tab.left(), bar->tabRect(i - 1).right() + 1) << open << " " << i;
      }
    }
  }
}

// A page's tool window with its grid, inspector and layer tree is made when the page is first
// shown, and then shows the icons the page already holds; a project of many pages builds none
// for pages not shown.
TEST_F(ShellTest, APagesToolViewsAreMadeWhenItIsFirstShownAndShowItsIcons) {
  TProjectFixture world = ThreeMenus();
  // Page 12 gets icons 2 and 3 besides the entry with code 0, giving the three grid rows checked
  // below.
  world.Pages[12] = {{-1, 0, 0, 0, 1}, {2, 2, 100, 100, 2}, {3, 3, 200, 100, 3}};
  MakeWorld(world);
  Open(project);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Page 12's frame is fetched while its tab is hidden; the fetch alone must not build its tool
  // window or views.
  TPageView* frame = window->FindDesignFrame(12);
  // Page 1 was current on opening, so its tool views already exist and its tool window is visible.
  EXPECT_TRUE(window->FindDesignFrame(1)->ToolViewsCreated());
  EXPECT_TRUE(window->FindDesignFrame(1)->Panel_ToolWindow()->isVisible());
  EXPECT_FALSE(frame->ToolWindowCreated());
  EXPECT_FALSE(frame->ToolViewsCreated());
  // Chosen before the page was ever shown (from the Problems panel, say): its views show it.
  TDesignPage* page = Project().FindDesignPage(12);
  // Selects the third item, icon 3, while page 12 is still hidden; the views must pick this
  // selection up when they are built.
  page->SelectImageItem(page->ItemList()[2].get(), false);

  // Switching to tab 2 is what shows page 12 and triggers the lazy build of its tool window and
  // views.
  window->PageTabs()->setCurrentIndex(2);
  ASSERT_TRUE(frame->ToolWindowCreated());
  ASSERT_TRUE(frame->ToolViewsCreated());
  EXPECT_TRUE(frame->Panel_ToolWindow()->isVisible());
  // The preview goes where the tool window keeps room for it.
  EXPECT_NE(frame->PreviewAreaPanel()->findChild<TPreviewFrame*>(), nullptr);
  // The inspector's first value reads 3, the code of the item selected before the page was shown.
  EXPECT_EQ(frame->ObjectPropertyList()->Value(0), "3");
  const TObjectGridModel* grid = frame->Grid_Object()->Model();
  ASSERT_EQ(grid->rowCount(), 3);
  // Grid rows follow the page's item list: the first entry appears as code 0, then 2 and 3.
  const int codes[] = {0, 2, 3};
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(grid->data(grid->index(row, TObjectGridModel::ColumnCode)).toInt(), codes[row]) << row;
  QStringList nodes;
  // Only child nodes are gathered, skipping top-level ones, which leaves one node per icon named
  // by its zero-padded code.
  for (QTreeWidgetItemIterator it(frame->OSDLayerTree()); *it; ++it)
    if ((*it)->parent()) nodes << (*it)->text(0);
  EXPECT_EQ(nodes, (QStringList{"002-Image.bmp", "003-Image.bmp"}));
  const QList<QTreeWidgetItem*> selectedNodes = frame->OSDLayerTree()->selectedItems();
  ASSERT_EQ(selectedNodes.size(), 1);
  // The earlier selection carries into the layer tree: only icon 3's node is selected.
  EXPECT_EQ(selectedNodes[0]->text(0), "003-Image.bmp");
  EXPECT_TRUE(frame->Grid_Object()->isVisibleTo(frame));
}

TEST_F(ShellTest, OnlyTheUserMenuPageIsEditableAndOnlyReadOnlyTabsShowTheImage) {
  MakeWorld(ThreeMenus());
  Open(project);
  QTabWidget* pager = window->PageTabs();
  // Matches ThreeMenus: only menu 11, at index 1, has a user-menu entry.
  const bool editable[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    const int menuId = Project().MenuList[static_cast<size_t>(i)]->MenuID;
    // Read-only tabs carry an icon and editable ones none, so isNull equals editable; the
    // page-list action mirrors the tab.
    EXPECT_EQ(pager->tabIcon(i).isNull(), editable[i]) << menuId;
    EXPECT_EQ(window->PopMenu_SelectMenu()->actions()[i]->icon().isNull(), editable[i]) << menuId;
    EXPECT_EQ(Project().FindDesignPage(menuId)->Editable, editable[i]) << menuId;
    EXPECT_EQ(Project().MenuList[static_cast<size_t>(i)]->Editable, editable[i]) << menuId;
    TPageView* frame = window->FindDesignFrame(menuId);
    // The object grid is disabled on every read-only page.
    EXPECT_EQ(frame->Grid_Object()->isEnabled(), editable[i]) << menuId;
  }
}

TEST_F(ShellTest, ChoosingTheThirdPageListItemActivatesTheThirdPage) {
  MakeWorld(ThreeMenus());
  Open(project);
  QList<QAction*> items = window->PopMenu_SelectMenu()->actions();
  // The checks follow without processing events, so the action's handler switches pages
  // synchronously.
  items[2]->trigger();
  EXPECT_EQ(window->PageTabs()->currentIndex(), 2);
  EXPECT_EQ(Project().CurrentPage, Project().FindDesignPage(12));
  EXPECT_EQ(Project().CurrentMenuID, 12);
  // Exactly one page-list item is checked, the one for the current page.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(items[k]->isChecked(), k == 2) << k;
  // A click on a tab moves the check mark too.
  window->PageTabs()->setCurrentIndex(1);
  // Changing the tab through the widget also moves the check and the current menu ID, not only
  // choosing from the list.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(items[k]->isChecked(), k == 1) << k;
  EXPECT_EQ(Project().CurrentMenuID, 11);
}

TEST_F(ShellTest, PresentingSetsTitleStatusBarControlsAndHeight) {
  // Each video standard gets a fresh world, because the fixture is torn down and set up again by
  // hand inside the loop.
  for (const QString video : {"PAL", "NTSC"}) {
    SCOPED_TRACE(video.toStdString());
    // TearDown before SetUp drops the previous pass's window so MakeWorld starts clean.
    TearDown();
    SetUp();
    MakeWorld(ThreeMenus(), 0, video);
    Open(project);
    EXPECT_EQ(window->windowTitle(), "Lobby");
    EXPECT_EQ(window->height(), video == "PAL" ? 694 : 598);
    EXPECT_FALSE(window->StartPictureShown());
    EXPECT_FALSE(window->Panel_Left()->isHidden());
    for (QAction* item : {window->Menu_EditProjectInfo(), window->Menu_SaveProject(), window->Menu_SaveAsProject(),
                          window->Menu_CloseProject(), window->Menu_ManageBackground(),
                          window->Menu_OpenIconFolder(), window->Menu_ExportPageImage(),
                          window->Menu_View()->menuAction(), window->Menu_Output()->menuAction()})
      EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
    // The last of the eight panels is empty because a freshly opened project is unmodified; it
    // reads "Not saved" after an edit.
    const QStringList expected = {"User Version", "AT", video, "5Inch", "1_English", "Monitor",
                                  "Currently Project: Lobby", ""};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(window->StatusPanelText(i), expected[i]) << i;
  }
}

TEST_F(ShellTest, OutdoorStationProjectShowsItsStatusText) {
  TProjectFixture world = ThreeMenus();
  // The second MakeWorld argument is 1 here, where the video test passes 0; per the test name this
  // yields the outdoor-station status text and the 4Inch size.
  MakeWorld(world, 1);
  Open(project);
  EXPECT_EQ(window->StatusPanelText(5), "Outdoor Staion");
  EXPECT_EQ(window->StatusPanelText(3), "4Inch");
}

TEST_F(ShellTest, ClosingLeavesNothingOfTheProjectAndTheTitlePagewright) {
  MakeWorld(ThreeMenus());
  Open(project);
  // The close runs inside RunGuarded, and the test stops here unless it reports success.
  ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
  // Part of the teardown is posted, so queued work runs before the empty state is checked.
  ProcessPostedMessages();
  EXPECT_EQ(window->PageTabs()->count(), 0);
  EXPECT_TRUE(window->PopMenu_SelectMenu()->actions().isEmpty());
  EXPECT_TRUE(window->Panel_Left()->Items().empty());
  EXPECT_TRUE(window->Panel_Left()->Groups().empty());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(window->StatusPanelText(i), "") << i;
  EXPECT_EQ(window->windowTitle(), "Pagewright");
  EXPECT_TRUE(window->StartPictureShown());
  EXPECT_EQ(Project().CurrentPage, nullptr);
  EXPECT_TRUE(Project().MenuList.empty());
  EXPECT_EQ(Project().IconManager.ItemCount(), 0);
  // After closing the window is 892 wide, unlike the 886 of a fresh start.
  EXPECT_EQ(window->width(), 892);
  EXPECT_FALSE(window->Menu_CloseProject()->isVisible());
  EXPECT_FALSE(window->Menu_View()->menuAction()->isVisible());
}

TEST_F(ShellTest, ToolWindowGeometryFollowsTheWorkArea) {
  // Each case gives the work area's width, whether the tool window is wanted, and the expected
  // frame left and width.
  const struct {
    int areaWidth;
    bool checked;
    int left;
    int width;
  } cases[] = {
      {1280, true, 0, 1280},
      {1920, true, 310, 1300},
      {1920, false, 514, 892},
  };
  MakeWorld(ThreeMenus());
  // With the tool window the frame is 1300 wide, without it 892, centred: (1920 - 1300) / 2 = 310
  // and (1920 - 892) / 2 = 514; on a 1280 area the 1300 is clamped to 1280, giving left 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.areaWidth);
    // Set before Open so the next presentation places the window inside this area.
    workArea = QRect(0, 0, c.areaWidth, 1000);
    // The option is changed only when it differs, so setChecked never gets a no-op.
    if (window->Menu_ShowToolWindow()->isChecked() != c.checked) window->Menu_ShowToolWindow()->setChecked(c.checked);
    Open(project);
    EXPECT_EQ(window->frameGeometry().x(), c.left);
    EXPECT_EQ(window->frameGeometry().width(), c.width);
    // Vertically centred on the 1000-high area: (1000 - 694) / 2 = 153.
    EXPECT_EQ(window->frameGeometry().y(), (1000 - 694) / 2);
    // Every page's tool window follows the option, not only the current page's.
    for (int menuId : {1, 11, 12}) EXPECT_EQ(window->FindDesignFrame(menuId)->ToolWindowVisible(), c.checked);
  }
  // Choosing the item toggles it and applies at once.
  window->Menu_ShowToolWindow()->trigger();
  // The last case left the option unchecked on a 1920 area, so one trigger checks it and widens
  // the frame to 1300 without reopening.
  EXPECT_TRUE(window->Menu_ShowToolWindow()->isChecked());
  EXPECT_EQ(window->frameGeometry().width(), 1300);
}

TEST_F(ShellTest, LibraryOffersOnlyTheIconsOfTheCurrentUserMenu) {
  MakeWorld(ThreeMenus());
  Open(project);
  EXPECT_TRUE(VisibleCodes(window->Panel_Left()).isEmpty()) << "menu 1 has no user-menu entry";
  window->PageTabs()->setCurrentIndex(1);  // menu 11: icons 3 and 7
  EXPECT_EQ(VisibleCodes(window->Panel_Left()), QList<int>({3, 7}));
  // Menu 12 has no user-menu entry, so the filter hides everything again; the list is refiltered
  // on each page change.
  window->PageTabs()->setCurrentIndex(2);
  EXPECT_TRUE(VisibleCodes(window->Panel_Left()).isEmpty());
}

// "Go to Link Menu" on a page: the window shows the linked menu's page once the popup's
// handler has returned.
TEST_F(ShellTest, GoToLinkMenuShowsTheLinkedPage) {
  MakeWorld(TProjectFixture::Small());
  Open(project);
  TPageView* frame = window->FindDesignFrame(1);
  ASSERT_TRUE(frame);
  TDesignPage* page = frame->Page();
  const auto link = std::find_if(page->ItemList().begin(), page->ItemList().end(),
                                 [](const auto& item) { return item->Code() == 2; });  // a SubMenu icon linking to menu 2
  ASSERT_NE(link, page->ItemList().end());
  page->SelectImageItem(link->get(), false);
  // The link is followed through a posted request: right after trigger the current menu is still
  // 1.
  frame->Menu_LinkMenu()->trigger();
  EXPECT_EQ(Project().CurrentMenuID, 1);
  ProcessPostedMessages();
  EXPECT_EQ(Project().CurrentMenuID, 2);
  // Menu 2's page sits at tab index 1 in the Small fixture's order.
  EXPECT_EQ(window->PageTabs()->currentIndex(), 1);
}

TEST_F(ShellTest, ProjectRequestsSwitchPagesShowTheStartPictureAndMarkTheProject) {
  MakeWorld(ThreeMenus());
  Open(project);
  // The window's reply to the signal is queued, so posted messages are processed before the check.
  emit Project().showMenuRequested(12);
  ProcessPostedMessages();
  EXPECT_EQ(Project().CurrentMenuID, 12);
  emit Project().showMenuRequested(99);  // unknown: ignored
  ProcessPostedMessages();
  EXPECT_EQ(Project().CurrentMenuID, 12);

  emit Project().startPictureRequested(true);
  EXPECT_FALSE(window->StartPictureShown()) << "shown once the running handler has returned";
  ProcessPostedMessages();
  EXPECT_TRUE(window->StartPictureShown());
  EXPECT_FALSE(window->Panel_Show()->StartHintShown()) << "a project is open: nothing to begin";
  emit Project().startPictureRequested(false);
  ProcessPostedMessages();
  EXPECT_FALSE(window->StartPictureShown());

  // The same 4-pixel move and MarkChanged are used as a stand-alone edit in later tests too.
  TDesignPage* page = Project().FindDesignPage(1);
  page->ItemList().back()->Left += 4;
  page->MarkChanged();  // what every page edit ends with
  EXPECT_TRUE(Project().IsModified());
  // Status panel 7 follows the modified flag both ways, as the next lines show.
  EXPECT_EQ(window->StatusPanelText(7), "Not saved");
  // Clearing the flag empties the panel again without any save.
  Project().SetModified(false);
  EXPECT_FALSE(Project().IsModified());
  EXPECT_EQ(window->StatusPanelText(7), "");

  ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
  EXPECT_TRUE(window->Panel_Show()->StartHintShown()) << "no project: the picture invites to begin";
}

TEST_F(ShellTest, ShowIconTogglesOnlyWithAPageAndIsClearedByClosing) {
  MakeWorld(ThreeMenus());
  // With no project open the toggle is refused: neither the page display nor the check mark
  // changes.
  window->Menu_IconView()->trigger();
  EXPECT_FALSE(PageShowsIcons());
  EXPECT_FALSE(window->Menu_IconView()->isChecked());
  Open(project);
  window->Menu_IconView()->trigger();
  EXPECT_TRUE(PageShowsIcons());
  EXPECT_TRUE(window->Menu_IconView()->isChecked());
  // Closing resets the option, so the next project starts with icons hidden.
  ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
  EXPECT_FALSE(PageShowsIcons());
  EXPECT_FALSE(window->Menu_IconView()->isChecked());
}

TEST_F(ShellTest, ArrowKeysReachThePageOnlyWhenThePageHasTheFocus) {
  MakeWorld(ThreeMenus());
  Open(project);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Key events reach the focused widget only in the active window, so the window is activated
  // first.
  QApplication::setActiveWindow(window.get());
  window->PageTabs()->setCurrentIndex(1);  // menu 11, editable
  TDesignPage* page = Project().FindDesignPage(11);
  TPageView* frame = window->FindDesignFrame(11);
  // Drops icon 3, which the library offers for menu 11, at 200,200 on the editable page.
  TPageItem* icon = frame->DropIconAt(3, QPoint(200, 200));
  ASSERT_NE(icon, nullptr);
  frame->setFocus();
  ASSERT_TRUE(frame->hasFocus());
  const int left = icon->Left;
  // Right moves the dropped icon by 4 pixels while the page view has the focus.
  QTest::keyClick(frame, Qt::Key_Right);
  EXPECT_EQ(icon->Left, left + 4);
  // With the object grid focused, the keys do not move icons.
  window->Menu_ShowToolWindow()->setChecked(true);
  // Applying the checked option shows the tool window, so the grid is visible and can take the
  // focus.
  window->ApplyToolWindowSetting();
  QWidget* grid = frame->Grid_Object();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(icon->Left, left + 4);
  // The page still holds just the dropped icon; the key press in the grid added and removed
  // nothing.
  EXPECT_EQ(page->ItemList().size(), 1u);
}

TEST_F(ShellTest, LibraryPopupOpensOnlyOverAnEntry) {
  MakeWorld(ThreeMenus());
  Open(project);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->PageTabs()->setCurrentIndex(1);
  TLibraryPanel* panel = window->Panel_Left();
  // Icon 7 is one of the two entries shown for menu 11; Link is its item in a group's list widget.
  const TMyNavBarItem* item = panel->FindItemByCode(7);
  ASSERT_NE(item->Link, nullptr);
  QListWidget* group = item->Link->listWidget();
  // The centre of the entry's rectangle, in viewport coordinates, as the mouse press expects.
  const QPoint over = group->visualItemRect(item->Link).center();
  QTest::mousePress(group->viewport(), Qt::RightButton, {}, over);
  // The panel remembers the pressed entry, and the popup offers only Change Icon.
  EXPECT_EQ(panel->PressedLibraryLink(), item);
  EXPECT_TRUE(window->PopupMenu_Library()->isVisible());
  EXPECT_EQ(ItemCaptions(window->PopupMenu_Library()), QStringList({"Change Icon"}));
  window->PopupMenu_Library()->close();
  // Empty space below the last entry: nothing opens, the remembered entry stays.
  QTest::mousePress(group->viewport(), Qt::RightButton, {}, QPoint(2, group->viewport()->height() - 1));
  EXPECT_EQ(panel->PressedLibraryLink(), item);
  EXPECT_FALSE(window->PopupMenu_Library()->isVisible());
}

TEST_F(ShellTest, OpenProjectUsesTheProjectFileChooser) {
  MakeWorld(ThreeMenus());
  // The scripted UI answers the next file chooser with the project's config file; with nothing
  // queued the chooser comes back cancelled.
  ui->Files.push_back(project + "ProjectConfig.xml");
  window->Menu_OpenProject()->trigger();
  ProcessPostedMessages();
  EXPECT_EQ(window->PageTabs()->count(), 3);
  EXPECT_EQ(Project().ProjectPath, project);
  window->Menu_OpenProject()->trigger();  // cancelled: nothing changes
  EXPECT_EQ(window->PageTabs()->count(), 3);
}

TEST_F(ShellTest, TheProjectFileChooserProposesProjectConfigInTheProjectFolder) {
  // Records where each file chooser starts.
  struct TRecordingUserInterface : TScriptedUserInterface {
    // Records the start folder and still returns the scripted answer, so the chooser's behaviour
    // is unchanged.
    QString ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override {
      Starts << folder;
      return TScriptedUserInterface::ChooseOpenFile(caption, folder, filter);
    }
    QStringList Starts;
  };
  MakeWorld(ThreeMenus());
  // The fixture's UI is replaced before any chooser runs.
  ui.reset();
  auto recorder = std::make_unique<TRecordingUserInterface>();
  // The reference is taken before ownership moves into ui, so the test can still read Starts
  // afterwards.
  TRecordingUserInterface& chooser = *recorder;
  ui = std::move(recorder);
  window->ChooseProjectFile();  // no Project folder yet: the program's folder
  QDir().mkpath(AppPath + "Project");
  window->ChooseProjectFile();
  // The proposal is a full file path: the program's folder plus ProjectConfig.xml, then the
  // Project subfolder once it exists.
  EXPECT_EQ(chooser.Starts, QStringList({AppPath + "ProjectConfig.xml", AppPath + "Project/ProjectConfig.xml"}));
}

TEST_F(ShellTest, NewProjectThroughTheProjectInfoDialog) {
  MakeWorld(ThreeMenus());
  const QString folder = root + "Fresh";
  // Runs when the dialog opens: it fills the form as a user would and returns the dialog's result
  // as the answer to its exec.
  dialogAnswers.push_back([&](QDialog& dialog) {
    auto& form = static_cast<TProjectInfoForm&>(dialog);
    // FormActivate is called by hand here; the language list is filled only once it has run.
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "New Project Info");
    EXPECT_EQ(form.CB_Language()->count(), 2);  // the language list was read on activation
    // Queued so the folder edit's Browse receives this folder.
    ui->Folders.push_back(folder);
    form.Edit_ProjectSavePath()->Browse();
    form.CB_ScreenSize()->setCurrentText("7 Inch");
    form.Btn_OKClick();
    return form.result();
  });
  window->Menu_NewProject()->trigger();
  ProcessPostedMessages();
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  // The chosen folder becomes the project path with a trailing slash, and its last part, Fresh,
  // the window title.
  EXPECT_EQ(Project().ProjectPath, folder + "/");
  EXPECT_EQ(window->windowTitle(), "Fresh");
  EXPECT_EQ(window->PageTabs()->count(), 3);
  // The combo text "7 Inch" reaches status panel 3 without the space.
  EXPECT_EQ(window->StatusPanelText(3), "7Inch");
}

// Output Config in the program lists the errors the design check finds and writes nothing
// unless the user chooses to write anyway.
TEST_F(ShellTest, OutputConfigWithCheckErrorsAsksAndWritesNothingOnCancel) {
  TProjectFixture world = ThreeMenus();
  // Second field 1 again: a duplicate icon 1 at the same spot, which the design check reports as
  // one error.
  world.Pages[1].push_back({2, 1, 100, 100, 2});  // a second icon 1 on top of the first
  MakeWorld(world);
  Open(project);
  const QString folder = project + OutputFolderName(Project().Settings) + "/";
  // Choice 1 of the question is Cancel; 0 is Write Anyway.
  ui->ChoiceAnswers = {1};  // Cancel
  window->Menu_OutputConfig()->trigger();
  ASSERT_EQ(ui->Questions.size(), 1);
  // Checked only by prefix and suffix, so any text between them is free to vary.
  EXPECT_TRUE(ui->Questions[0].startsWith("The design check found 1 error:\n1:1,1: error: Icon placement error"))
      << ui->Questions[0].toStdString();
  EXPECT_TRUE(ui->Questions[0].endsWith("Write the device files anyway?"));
  // Cancel writes nothing: no UKZ.BIN in the output folder and no info message.
  EXPECT_FALSE(QFileInfo::exists(folder + "UKZ.BIN"));
  EXPECT_TRUE(ui->Infos.isEmpty());

  ui->ChoiceAnswers = {0};  // Write Anyway
  // The files are written before the destination dialog, so cancelling that dialog still leaves
  // UKZ.BIN in the project's output folder.
  dialogAnswers.push_back([](QDialog& dialog) { return dialog.result(); });  // the destination dialog: cancelled
  window->Menu_OutputConfig()->trigger();
  EXPECT_TRUE(QFileInfo::exists(folder + "UKZ.BIN"));
}

TEST_F(ShellTest, OutputConfigCopiesToTheFolderOfTheSavePathDialog) {
  MakeWorld(ThreeMenus());
  Open(project);
  const QString destination = root + "Card";
  QDir().mkpath(destination);
  dialogAnswers.push_back([&](QDialog& dialog) {
    auto& form = static_cast<TSelectSavePathForm&>(dialog);
    // Output Config runs under the hourglass, but the dialog waits for the user.
    EXPECT_TRUE(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::ArrowCursor);
    // The override cursor is an arrow while the dialog is up, and the destination field proposes
    // the project folder.
    EXPECT_EQ(form.DE_SavePath()->text(), project);
    ui->Folders.push_back(destination);
    form.DE_SavePath()->Browse();
    form.Btn_OKClick();
    return form.result();
  });
  window->Menu_OutputConfig()->trigger();
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  // OutputDestination joins the chosen folder with the output folder name; every device file must
  // arrive there.
  const QString copied = OutputDestination(destination, OutputFolderName(Project().Settings));
  // The message names both the output folder and the copy's destination, each with native
  // separators.
  EXPECT_EQ(ui->Infos, QStringList({"Output Config File success!\nOutput folder: " +
                                    QDir::toNativeSeparators(project + OutputFolderName(Project().Settings) + "/") +
                                    "\nCopied to: " + QDir::toNativeSeparators(copied)}));
  // Once output finishes the override cursor is removed entirely.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  for (const QString& file : OutputDeviceFiles)
    EXPECT_TRUE(QFileInfo::exists(OutputDestination(destination, OutputFolderName(Project().Settings)) + file)) << file.toStdString();
}

TEST_F(ShellTest, OpenIconFolderHandsTheFolderToTheDesktopAndSaysWhenNothingOpensIt) {
  MakeWorld(ThreeMenus());
  Open(project);
  QList<QUrl> opened;
  bool opens = true;
  // Replaces the desktop URL opener with a recorder whose return value the test controls.
  window->SetUrlOpener([&](const QUrl& url) {
    opened << url;
    return opens;
  });
  const QString icons = project + "Icon/";
  window->Menu_OpenIconFolder()->trigger();
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  // The icon folder is passed as a local-file URL, with no error shown.
  EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(icons)}));

  // When the opener reports failure, exactly one error names the folder.
  opens = false;
  window->Menu_OpenIconFolder()->trigger();
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains(QDir::toNativeSeparators(icons))) << ui->Errors[0].toStdString();

  ui->Errors.clear();
  opened.clear();
  // With the folder deleted the opener is never called, yet the error still names the folder.
  ASSERT_TRUE(QDir(icons).removeRecursively());
  window->Menu_OpenIconFolder()->trigger();
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains(QDir::toNativeSeparators(icons))) << ui->Errors[0].toStdString();
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ShellTest, ExportPageImageSavesTheShownPageAsTheDeviceShowsIt) {
  MakeWorld(ThreeMenus());
  Open(project);
  // Cancelled: nothing is written and nothing said. The proposal: the page's name in the
  // project's folder.
  window->Menu_ExportPageImage()->trigger();
  // Each chooser start records caption and proposed path: the project folder plus the current
  // tab's caption and .png.
  EXPECT_EQ(ui->ChooserStarts, QStringList({"Export Page Image: " + project + "1_Main.png"}));
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  EXPECT_TRUE(QDir(project).entryList({"*.png"}).isEmpty());

  QDir().mkpath(root + "Pictures");
  ui->SaveFiles.push_back(root + "Pictures/main");  // without an extension: ".png" is added
  window->Menu_ExportPageImage()->trigger();
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  const QImage picture(root + "Pictures/main.png", "PNG");
  // The export has the device page's size, 720 by 576, whatever the view shows on screen.
  ASSERT_EQ(picture.size(), QSize(720, 576));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0x30, 0x60, 0x90)) << "the background bitmap (code 0)";
  EXPECT_EQ(picture.pixel(120, 120), qRgb(0x31, 0x60, 0x90)) << "icon 1 at 100,100";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The next export proposes the folder used last and the name of the page shown now.
  window->PageTabs()->setCurrentIndex(1);
  // Lets the page switch settle so the export takes the page shown now.
  ProcessPostedMessages();
  // The missing folder is not created: the export fails with one error naming the path.
  ui->SaveFiles.push_back(root + "missing/setup.png");  // a folder that is not there
  window->Menu_ExportPageImage()->trigger();
  // The proposal keeps the folder of the last successful export and takes the name of the now
  // current page, 11_Setup.
  EXPECT_EQ(ui->ChooserStarts.last(), "Export Page Image: " + root + "Pictures/11_Setup.png");
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains(QDir::toNativeSeparators(root + "missing/setup.png"))) << ui->Errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(root + "missing"));
}

TEST_F(ShellTest, ClosingTheWindowOffersTheSaveOfAChangedProject) {
  MakeWorld(ThreeMenus());
  Open(project);
  // The same 4-pixel move and MarkChanged mark the project as modified.
  Project().FindDesignPage(1)->ItemList().back()->Left += 4;
  Project().FindDesignPage(1)->MarkChanged();
  // Snapshot of page 1's file, to show that neither answer writes it.
  const QByteArray pageFile = ReadFileBytes(project + "Menu/1_Main.xml");
  ui->ChoiceAnswers = {2, 1};  // Cancel keeps the window and the project open; No closes
  // close returns false when the close is refused, which the Cancel answer causes.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->Lifecycle().ProjectIsOpen());
  EXPECT_TRUE(Project().IsModified());
  EXPECT_EQ(window->StatusPanelText(7), NotSavedText);
  // No closes without saving, so the file bytes compared below stay identical.
  EXPECT_TRUE(window->close());
  // Both close attempts asked the same question.
  EXPECT_EQ(ui->Questions, QStringList(2, "The Project data has changed,Do you want save?"));
  EXPECT_EQ(ReadFileBytes(project + "Menu/1_Main.xml"), pageFile);
}
