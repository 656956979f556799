// The Problems panel of the main window: findings grouped by page, a refresh a moment after
// each change, a double-click that shows a finding on its page, the status bar's count.
#include "ShellFixture.h"

#include "app/ui/ProblemsPanel.h"
#include "editor/ui/PageView.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Menus 1, 11 and 12, all editable; page 11 holds icons 3 and 7 (40 x 40) with tabs 0 and 1,
// icon 7 at the given place.
TProjectFixture IconsOnSetup(QPoint icon7) {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}};
  for (int code = 1; code <= 8; ++code) f.Icons.push_back({code, 3, 40, 40, 2});
  f.Menus = {{1, "Main", 0}, {11, "Setup"}, {12, "Call", 0}};
  f.UserMenus = {{1, "1"}, {11, "3,7"}, {12, "1"}};
  f.Pages[11] = {{0, 3, 100, 100, 2}, {1, 7, icon7.x(), icon7.y(), 2}};
  return f;
}

// The index of the first finding of a rule, or -1.
int FindingOfRule(const TProblemsPanel* panel, const QString& rule) {
  const std::vector<TFinding>& findings = panel->Findings();
  for (size_t k = 0; k < findings.size(); ++k)
    if (findings[k].Rule == rule) return static_cast<int>(k);
  return -1;
}

std::vector<int> SelectedCodes(const TDesignPage* page) {
  std::vector<int> codes;
  for (const TPageItem* item : page->SelectItemList()) codes.push_back(item->Code());
  return codes;
}

}  // namespace

class ProblemsPanelTest : public ShellTest {
 protected:
  void OpenShown(const TProjectFixture& world) {
    MakeWorld(world);
    window->show();  // as the program does: the window first, then the project
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Open(project);
    panel = window->ProblemsPanel();
    // Opening asks for a check a moment later; the test takes that moment now.
    ASSERT_TRUE(panel->RefreshPending());
    panel->RefreshNow();
  }
  QString StatusCount() const { return window->statusBar()->findChild<QLabel*>("StatusProblems")->text(); }

  TProblemsPanel* panel = nullptr;
};

TEST_F(ProblemsPanelTest, DoubleClickingAFindingShowsItsPageAndSelectsItsIcons) {
  OpenShown(IconsOnSetup({120, 130}));  // overlapping icon 3
  EXPECT_TRUE(window->ProblemsWindow()->isVisible());
  // Shown while the main window held its updates back, it paints all the same.
  EXPECT_TRUE(window->ProblemsWindow()->updatesEnabled());
  EXPECT_TRUE(window->Menu_Problems()->isChecked());
  const int overlap = FindingOfRule(panel, "placement-overlap");
  ASSERT_GE(overlap, 0);
  QTreeWidgetItem* line = panel->ItemOfFinding(overlap);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->parent()->text(0).startsWith("11_Setup: 1 error")) << line->parent()->text(0).toStdString();
  EXPECT_EQ(line->text(0), "error");
  EXPECT_EQ(line->text(1), "3, 7");
  EXPECT_TRUE(StatusCount().startsWith("1 error, ")) << StatusCount().toStdString();
  EXPECT_EQ(window->PageTabs()->currentIndex(), 0);

  QTreeWidget* tree = panel->Tree();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->ProblemsWindow()));
  tree->scrollToItem(line);
  // A double click as the window system delivers it: a click, then the second press.
  const QPoint at = tree->visualItemRect(line).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);

  EXPECT_EQ(window->PageTabs()->currentIndex(), 1);
  EXPECT_EQ(Project().CurrentPage, Project().FindDesignPage(11));
  EXPECT_EQ(SelectedCodes(Project().FindDesignPage(11)), (std::vector<int>{3, 7}));
  EXPECT_TRUE(Project().FindDesignPage(11)->ItemList()[1]->Selected);
}

TEST_F(ProblemsPanelTest, AnEditThatMakesAProblemShowsAfterTheRefreshAndClosingEmptiesThePanel) {
  OpenShown(IconsOnSetup({200, 100}));
  ASSERT_EQ(FindingOfRule(panel, "tab-duplicate"), -1);
  const QString countBefore = StatusCount();

  // Icon 7 gets icon 3's tab in the object grid: a change of the page, checked a moment later.
  TDesignPage* page = Project().FindDesignPage(11);
  ASSERT_TRUE(RunGuarded([&] { ASSERT_TRUE(page->EditGridTab(1, "0")); }));
  EXPECT_TRUE(panel->RefreshPending());
  EXPECT_EQ(FindingOfRule(panel, "tab-duplicate"), -1);  // the edit did not wait for the checks
  EXPECT_EQ(StatusCount(), countBefore);

  panel->RefreshNow();
  const int duplicate = FindingOfRule(panel, "tab-duplicate");
  ASSERT_GE(duplicate, 0);
  EXPECT_EQ(panel->Findings()[static_cast<size_t>(duplicate)].MenuID, 11);
  QTreeWidgetItem* line = panel->ItemOfFinding(duplicate);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->parent()->text(0).startsWith("11_Setup")) << line->parent()->text(0).toStdString();
  EXPECT_TRUE(StatusCount().startsWith("1 error, ")) << StatusCount().toStdString();

  ui->ChoiceAnswers = {1};  // No: no save
  ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
  EXPECT_FALSE(panel->RefreshPending());
  EXPECT_TRUE(panel->Findings().empty());
  EXPECT_EQ(panel->Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(StatusCount(), "");
  EXPECT_FALSE(window->ProblemsWindow()->isVisible());
}

// View > Problems hides and shows the panel, docked beneath the pages, while a project is open;
// its own close button unchecks the menu entry.
TEST_F(ProblemsPanelTest, ViewProblemsShowsAndHidesThePanelInTheMainWindow) {
  OpenShown(IconsOnSetup({200, 100}));
  const QSize size = window->size();
  window->Menu_Problems()->trigger();
  EXPECT_FALSE(window->ProblemsWindow()->isVisible());
  window->Menu_Problems()->trigger();
  EXPECT_TRUE(window->ProblemsWindow()->isVisible());
  EXPECT_FALSE(window->ProblemsWindow()->isFloating());
  EXPECT_EQ(window->dockWidgetArea(window->ProblemsWindow()), Qt::BottomDockWidgetArea);
  EXPECT_EQ(window->size(), size);
  window->ProblemsWindow()->close();
  EXPECT_FALSE(window->Menu_Problems()->isChecked());
  EXPECT_FALSE(window->ProblemsWindow()->isVisible());
}
