// What the main window remembers between runs: the recent projects menu, the folders the
// file choosers start in, Output Config's destination, Show Icon, the preview size and the
// window's place. A second window stands for the next start of the program.
#include "ShellFixture.h"

#include "app/ProgramSettings.h"
#include "app/ui/FolderEdit.h"
#include "app/ui/LibraryPanel.h"
#include "app/ui/ManageBackgroundForm.h"
#include "app/ui/ProblemsPanel.h"
#include "app/ui/ProgramStart.h"
#include "app/ui/SelectSavePathForm.h"
#include "editor/ui/PageView.h"
#include "simulator/PreviewGeometry.h"
#include "simulator/ui/PreviewFrame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Menu 1 (the main background's group) and menu 11, the user menu offering icons 1 and 2.
TProjectFixture TwoMenus() {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}, {1, 3, 40, 40, 2}, {2, 3, 40, 40, 2}};
  f.Menus = {{1, "Main", 0}, {11, "Setup"}};
  f.UserMenus = {{11, "1,2"}};
  f.Pages[1] = {{-1, 0, 0, 0, 1}};
  return f;
}

// One row of the Recent Projects menu as the tests compare it; the defaulted == compares text and
// enabled state, so a whole menu can be checked with one EXPECT_EQ on a vector.
struct TMenuEntry {
  QString Text;
  bool Enabled;
  bool operator==(const TMenuEntry&) const = default;
};

// Lets gtest print entries when a comparison fails: the text in quotes, with " (disabled)" after a
// greyed item, so a mismatch shows which item changed state.
std::ostream& operator<<(std::ostream& out, const TMenuEntry& entry) {
  return out << '"' << entry.Text.toStdString() << '"' << (entry.Enabled ? "" : " (disabled)");
}

}  // namespace

// Builds the two-menu world with the "Lobby" project from MakeWorld, then writes a second project,
// "Annex", from the same fixture beside it, so each test can switch between two real project
// folders.
class Remembered : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Kept as a member so tests can write more projects from the same fixture later, as the
    // ampersand and preview size tests do.
    world = TwoMenus();
    MakeWorld(world);
    // Ends with a separator like root and project, which Shown relies on when it chops the last
    // character.
    annex = root + "Annex/";
    world.WriteProject(annex);
  }
  // The Recent Projects menu as it shows when opened; separators are "-".
  std::vector<TMenuEntry> RecentMenu() {
    // Emitting aboutToShow has the window fill the menu as a real open would; tests call this
    // before RecentItem so the items to look up exist.
    QMenu* menu = window->Menu_RecentProjects();
    emit menu->aboutToShow();
    std::vector<TMenuEntry> entries;
    for (const QAction* item : menu->actions())
      entries.push_back({item->isSeparator() ? QString("-") : item->text(), item->isEnabled()});
    return entries;
  }
  // Looks an item up by objectName; when none matches it records a non-fatal failure and returns
  // nullptr.
  QAction* RecentItem(const QString& objectName) {
    for (QAction* item : window->Menu_RecentProjects()->actions())
      if (item->objectName() == objectName) return item;
    ADD_FAILURE() << "no item " << objectName.toStdString();
    return nullptr;
  }
  // Drops the trailing separator and turns the rest into native separators, which is how the menu
  // shows a folder; root + "Lobby/" gives root + "Lobby", with backslashes on Windows.
  static QString Shown(const QString& folder) { return QDir::toNativeSeparators(folder.chopped(1)); }
  // The next start of the program: a new window after this one closed.
  void Restart() {
    // close() must succeed: a window that refused to close would leave the old instance standing
    // instead of a real restart.
    ASSERT_TRUE(window->close());
    // Posted events are handled while the old window still exists, before it and the scripted
    // interface are destroyed.
    ProcessPostedMessages();
    window.reset();
    ui.reset();
    // The new window starts from whatever the old one stored, which is what every test that calls
    // Restart checks.
    MakeWindow();
  }

  TProjectFixture world;
  QString annex;
};

TEST_F(Remembered, RecentProjectsListsOpenedProjectsNewestFirstAndGreysOutAMissingOne) {
  // A fresh program has no recent projects, so the whole submenu is greyed.
  EXPECT_FALSE(window->Menu_RecentProjects()->menuAction()->isEnabled()) << "nothing opened yet";
  // The Recent Projects submenu sits directly after Open Project in the Project menu.
  EXPECT_EQ(window->Menu_Project()->actions().indexOf(window->Menu_RecentProjects()->menuAction()),
            window->Menu_Project()->actions().indexOf(window->Menu_OpenProject()) + 1);
  // Opened in this order, Annex is newest and takes "&1".
  Open(project);
  Open(annex);
  // Remove Missing Projects is greyed while every listed folder exists; Clear stays enabled.
  const std::vector<TMenuEntry> both = {{"&1 " + Shown(annex), true},
                                        {"&2 " + Shown(project), true},
                                        {"-", true},
                                        {"Remove Missing Projects", false},
                                        {"Clear Recent Projects", true}};
  EXPECT_EQ(RecentMenu(), both);
  Open(project);  // opened again: back to the top
  EXPECT_EQ(RecentMenu()[0], TMenuEntry({"&1 " + Shown(project), true}));

  // Deleting Annex's folder leaves it in the list but greyed, and enables Remove Missing Projects.
  ASSERT_TRUE(QDir(annex).removeRecursively());
  const std::vector<TMenuEntry> missing = {{"&1 " + Shown(project), true},
                                           {"&2 " + Shown(annex), false},
                                           {"-", true},
                                           {"Remove Missing Projects", true},
                                           {"Clear Recent Projects", true}};
  EXPECT_EQ(RecentMenu(), missing);
  RecentItem("Menu_RemoveMissingProjects")->trigger();
  // Four entries remain: the one project, the separator and the two commands.
  EXPECT_EQ(RecentMenu().size(), 4u);
  EXPECT_EQ(RecentMenu()[0].Text, "&1 " + Shown(project));
  // The stored list holds the folder as opened, with its trailing separator, not the shown form.
  EXPECT_EQ(OpenProgramSettings()->value("RecentProjects").toStringList(), QStringList({project}));
}

TEST_F(Remembered, ChoosingARecentProjectOpensItAndClearingEmptiesTheList) {
  // Annex is opened first so that Lobby is "&1" and Annex "&2".
  Open(annex);
  Open(project);
  ASSERT_EQ(Project().ProjectPath, project);
  // Fills the menu so RecentItem can find the numbered items.
  RecentMenu();
  // "&2" is Annex; choosing it opens that project and moves it to the top.
  RecentItem("Menu_RecentProject2")->trigger();
  ProcessPostedMessages();
  EXPECT_EQ(Project().ProjectPath, annex);
  // The title is the project folder's name.
  EXPECT_EQ(window->windowTitle(), "Annex");
  EXPECT_EQ(RecentMenu()[0].Text, "&1 " + Shown(annex));
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();

  // Clearing empties both the menu and the stored list and greys the submenu, as at the first
  // start.
  RecentItem("Menu_ClearRecentProjects")->trigger();
  EXPECT_TRUE(RecentMenu().empty());
  EXPECT_FALSE(window->Menu_RecentProjects()->menuAction()->isEnabled());
  EXPECT_TRUE(OpenProgramSettings()->value("RecentProjects").toStringList().isEmpty());
}

TEST_F(Remembered, ASavedProjectIsListedAndTheListOutlivesTheWindow) {
  Open(project);
  RecentMenu();
  // Empties the list first, so only the save can put the project back.
  RecentItem("Menu_ClearRecentProjects")->trigger();
  window->Menu_SaveProject()->trigger();
  EXPECT_EQ(RecentMenu()[0].Text, "&1 " + Shown(project));
  // The list is read back by the next window: the submenu is enabled before any project is opened.
  Restart();
  EXPECT_TRUE(window->Menu_RecentProjects()->menuAction()->isEnabled());
  EXPECT_EQ(RecentMenu()[0], TMenuEntry({"&1 " + Shown(project), true}));
}

TEST_F(Remembered, AnAmpersandInAFolderNameIsShownNotTakenForAnAccelerator) {
  const QString folder = root + "Tom & Jerry/";
  world.WriteProject(folder);
  Open(folder);
  // "&" in the folder name is doubled so Qt shows it rather than taking it for a mnemonic, while
  // "&1 " stays the item's accelerator.
  EXPECT_EQ(RecentMenu()[0].Text, "&1 " + Shown(root) + "/Tom && Jerry");
}

// ui->Files queues the answers of file choosers and ui->ChooserStarts records the folder each
// chooser opened in, so the sequence of starts is compared at the end.
TEST_F(Remembered, EachFileChooserStartsWhereItsLastChoiceWas) {
  Open(project);
  const QString pictures = root + "Pictures/";
  const QString icon = WriteBitmap(pictures + "icon.bmp", 40, 40);
  const QString backgrounds = root + "Backgrounds/";
  const QString background = WriteBitmap(backgrounds + "main.bmp", 720, 576);
  auto changeIcon = [&](const QString& chosen) {
    window->PageTabs()->setCurrentIndex(1);  // menu 11 offers icon 1
    // A right press on icon 1 in the left panel selects it, which Change Icon then acts on.
    window->Panel_Left()->LinkRightPressed(window->Panel_Left()->FindItemByCode(1)->Link, QPoint());
    ui->Files.push_back(chosen);
    window->Menu_ChangeIcon()->trigger();
  };
  auto changeBackground = [&](const QString& chosen) {
    // Drives Manage Background: changes the background with the queued file, then cancels the
    // dialog; the second start below shows that the chosen folder is remembered even though the
    // dialog was cancelled.
    dialogAnswers.push_back([&, chosen](QDialog& dialog) {
      auto& form = static_cast<TManageBackgroundForm&>(dialog);
      ui->Files.push_back(chosen);
      form.Menu_ChangeBackground()->trigger();
      form.Btn_Cancel()->click();
      return form.result();
    });
    window->Menu_ManageBackground()->trigger();
    ProcessPostedMessages();
  };
  // Choosing a project's ProjectConfig.xml opens that project; the open is finished by handling
  // posted events.
  auto openProject = [&](const QString& chosen) {
    ui->Files.push_back(chosen);
    window->Menu_OpenProject()->trigger();
    ProcessPostedMessages();
  };

  // Nothing is remembered yet, so the icon and background choosers start in the program folder.
  changeIcon(icon);
  changeBackground(background);
  // Opening Annex from its config file remembers the folder above Annex, the one holding the
  // projects.
  openProject(annex + "ProjectConfig.xml");
  changeIcon(icon);
  changeBackground(background);
  openProject(project + "ProjectConfig.xml");
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  // Opening Lobby by Open at the start used no chooser, so the first Open Project start is still
  // the program folder.
  EXPECT_EQ(ui->ChooserStarts, QStringList({"Change Icon: " + AppPath, "Change Background: " + AppPath,
                                            "Open Project: " + AppPath + "ProjectConfig.xml",
                                            "Change Icon: " + pictures, "Change Background: " + backgrounds,
                                            // among the projects, not inside the last one
                                            "Open Project: " + root + "ProjectConfig.xml"}));

  // A remembered folder that is gone: the usual start again.
  ui->ChooserStarts.clear();
  // The remembered icon folder is deleted; the background folder is left in place.
  ASSERT_TRUE(QDir(pictures).removeRecursively());
  // An empty answer means the chooser was cancelled, so nothing new is remembered before the
  // starts are checked.
  changeIcon("");
  changeBackground("");
  // The icon chooser falls back to the program folder, while the background chooser still starts
  // in its remembered folder.
  EXPECT_EQ(ui->ChooserStarts, QStringList({"Change Icon: " + AppPath, "Change Background: " + backgrounds}));
}

TEST_F(Remembered, OutputConfigOffersTheDestinationItCopiedToLast) {
  Open(project);
  const QString card = root + "Card";
  QDir().mkpath(card);
  QStringList offered;
  // Records the folder the dialog offers on opening, then browses to the queued folder and
  // confirms with OK.
  auto output = [&](const QString& chosen) {
    dialogAnswers.push_back([&, chosen](QDialog& dialog) {
      auto& form = static_cast<TSelectSavePathForm&>(dialog);
      offered << form.DE_SavePath()->text();
      ui->Folders.push_back(chosen);
      form.DE_SavePath()->Browse();
      form.Btn_OKClick();
      return form.result();
    });
    window->Menu_OutputConfig()->trigger();
  };
  // Nothing is remembered yet, so the open project's folder is offered. After this copy the card
  // is remembered, with a separator added.
  output(card);
  output(project);  // the project's own folder: nothing copied, and not remembered
  // The remembered destination carries over to another project, so Annex is offered the card too.
  Open(annex);
  output(card);
  ASSERT_TRUE(QDir(card).removeRecursively());
  // The remembered card folder is gone, so the open project's folder, Annex, is offered again.
  output(annex);
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  // Traced: project (nothing remembered), card + "/" (after copying to the card), card + "/"
  // (copying to Lobby itself is not remembered), annex (the card was deleted).
  EXPECT_EQ(offered, QStringList({project, card + "/", card + "/", annex}));
}

TEST_F(Remembered, ShowIconIsAppliedWhenAProjectOpens) {
  Open(project);
  // Turns Show Icon on while Lobby is open.
  window->Menu_IconView()->trigger();
  ASSERT_TRUE(PageShowsIcons());
  // Closing the project unchecks the menu item without forgetting the choice: Annex opens with
  // icons shown.
  ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
  EXPECT_FALSE(window->Menu_IconView()->isChecked()) << "no project: nothing to show";
  Open(annex);
  EXPECT_TRUE(PageShowsIcons());
  EXPECT_TRUE(window->Menu_IconView()->isChecked());
  // After a restart the item is unchecked until a project opens, and then the remembered choice is
  // applied.
  Restart();
  EXPECT_FALSE(window->Menu_IconView()->isChecked());
  Open(project);
  EXPECT_TRUE(PageShowsIcons());
  EXPECT_TRUE(window->Menu_IconView()->isChecked());
  // Turning it off is remembered as well and applied to the next project.
  window->Menu_IconView()->trigger();
  Open(annex);
  EXPECT_FALSE(PageShowsIcons());
  EXPECT_FALSE(window->Menu_IconView()->isChecked());
}

TEST_F(Remembered, APreviewSizeChosenInAProjectIsTheNextOneOfProjectsOfTheSameScreenSizeOnly) {
  // The size the preview of menu 1 shows: its checked button, its place and its scale.
  const auto shownSize = [&]() -> int {
    TPageView* frame = window->FindDesignFrame(1);
    const auto* preview = frame->PreviewAreaPanel()->findChild<TPreviewFrame*>();
    if (!preview) return 0;
    const std::pair<QRadioButton*, int> buttons[] = {
        {frame->RB_35InchPreview(), 4}, {frame->RB_5InchPreview(), 5}, {frame->RB_7InchPreview(), 7}};
    int checked = 0;
    for (const auto& [button, size] : buttons)
      if (button->isChecked()) checked = checked ? -1 : size;
    if (checked <= 0) return checked;
    EXPECT_EQ(preview->geometry(), *PreviewPlacement(checked));
    EXPECT_EQ(preview->ShowRatioWidth(), PreviewRatios(PreviewPlacement(checked)->size(), Project().PageHeight()).Width);
    return checked;
  };
  // Clicks the 5 inch button for 5 and the 7 inch button for any other size, then requires the
  // preview to show it.
  const auto choose = [&](int size) {
    TPageView* frame = window->FindDesignFrame(1);
    (size == 5 ? frame->RB_5InchPreview() : frame->RB_7InchPreview())->click();
    ASSERT_EQ(shownSize(), size);
  };
  const QString wide = root + "Wide/";  // a 7 inch monitor
  world.WriteProject(wide);
  const QString config = wide + "ProjectConfig.xml";
  // Turns the copy into a 7 inch project by rewriting its stored screen size in the config file.
  WriteTextFile(config, ReadFileBytes(config).replace("CurrScreenSize=\"5\"", "CurrScreenSize=\"7\""));
  const QString gate = root + "Gate/";  // an outdoor station: the 4 inch size only
  world.WriteProject(gate, 1);

  // Lobby opens at its own 5 inch size; choosing 7 is remembered for 5 inch projects.
  Open(project);  // a 5 inch monitor
  EXPECT_EQ(shownSize(), 5);
  choose(7);
  Restart();
  Open(wide);
  // Wide, a 7 inch project, is unaffected by the choice made in a 5 inch project.
  EXPECT_EQ(shownSize(), 7) << "nothing chosen in 7 inch projects: its own size";
  // Choosing 5 here is remembered for 7 inch projects only.
  choose(5);
  Restart();
  const struct {
    QString folder;
    int size;
  } next[] = {{annex, 7}, {wide, 5}, {gate, 4}, {project, 7}};
  for (const auto& [folder, size] : next) {
    Open(folder);
    EXPECT_EQ(shownSize(), size) << folder.toStdString();
  }
}

TEST_F(Remembered, TheWindowStartsWhereItWasClosed) {
  workArea = QRect(0, 0, 1600, 1000);
  // With a 1600 x 1000 work area, a window of 1000 x 700 would land at 300,150.
  PlaceMainWindow(*window);  // the first start: the middle of the work area
  EXPECT_EQ(window->pos(), QPoint((1600 - window->width()) / 2, (1000 - window->height()) / 2));
  // Moves the window before closing it, so the next window starts at the same position.
  window->move(40, 30);
  Restart();
  PlaceMainWindow(*window);
  EXPECT_EQ(window->pos(), QPoint(40, 30));
}

// Quitting closes the main window, then the application closes every window left, a floating
// Problems panel among them: that is no choice of the user's, so the panel is open again with
// the next project. Closing the panel itself is one.
TEST_F(Remembered, AFloatingProblemsPanelOpenAtQuitIsOpenAtTheNextStart) {
  // Each start places and shows the window and waits for it to be exposed, then opens Lobby. The
  // Problems panel stays hidden until a project is open.
  const auto startAndOpen = [&] {
    PlaceMainWindow(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(window->ProblemsWindow()->isVisible()) << "no project yet: nothing to check";
    Open(project);
  };
  startAndOpen();
  TProblemsDock* panel = window->ProblemsWindow();
  ASSERT_TRUE(panel->isVisible());
  // The panel keeps showing after being made floating.
  panel->setFloating(true);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_TRUE(window->close());
  // Acts like quitting: the main window closes first, then every window left, the floating panel
  // among them. The remaining steps repeat Restart with this closeAllWindows call added.
  QApplication::closeAllWindows();
  ProcessPostedMessages();
  window.reset();
  ui.reset();
  MakeWindow();
  // The panel's menu item is still checked: a close at quit is not taken as the user's choice.
  EXPECT_TRUE(window->Menu_Problems()->isChecked());
  startAndOpen();
  EXPECT_TRUE(window->ProblemsWindow()->isVisible());
  EXPECT_TRUE(window->ProblemsWindow()->isFloating());

  // Closing the panel directly unchecks its item, and a restart keeps it unchecked, so the panel
  // stays hidden after the next open.
  window->ProblemsWindow()->close();  // the user's close
  EXPECT_FALSE(window->Menu_Problems()->isChecked());
  Restart();
  EXPECT_FALSE(window->Menu_Problems()->isChecked());
  startAndOpen();
  EXPECT_FALSE(window->ProblemsWindow()->isVisible());
}
