// The recent projects list without windows: order, limit, folder spellings, entries whose
// folder lost its project, storage in the settings, and the lifecycle telling each project
// it opened or saved.
#include "TestSupport.h"
#include "ProjectFixture.h"

#include "app/HeadlessProjectView.h"
#include "app/ProjectData.h"
#include "app/ProjectLifecycle.h"
#include "app/RecentProjects.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory; root is its path with a trailing separator, so root
// + name + "/" gives the folder spelling that the expected lists use.
class RecentProjects : public ::testing::Test {
 protected:
  void SetUp() override { root = WithTrailingSeparator(dir.path()); }
  // A folder with a project's own files.
  QString Project(const QString& name) {
    // Writes the two config files and creates the Icon and Menu folders;
    // EntriesTellWhichFoldersStillHoldAProject then removes single pieces to get folders that no
    // longer hold a project.
    const QString folder = root + name + "/";
    WriteTextFile(folder + "ProjectConfig.xml", "<Root />");
    WriteTextFile(folder + "MenuConfig.xml", "<Root />");
    QDir().mkpath(folder + "Icon");
    QDir().mkpath(folder + "Menu");
    return folder;
  }
  // Expected lists end every folder in "/": adding root + "A" is expected to come back from
  // Folders() as root + "A/".
  QStringList Folders(std::initializer_list<const char*> names) const {
    QStringList folders;
    for (const char* name : names) folders << root + name + "/";
    return folders;
  }
  QTemporaryDir dir;
  QString root;
};

}  // namespace

TEST_F(RecentProjects, NewestFirstARepeatedProjectMovesToTheTopAndTheOldestDropsOffAfterEight) {
  TRecentProjects recent;
  for (const char* name : {"A", "B", "C"}) recent.Add(root + name);
  EXPECT_EQ(recent.Folders(), Folders({"C", "B", "A"}));
  recent.Add(root + "A");
  EXPECT_EQ(recent.Folders(), Folders({"A", "C", "B"}));
  // That makes nine distinct folders, so the oldest, B, drops off and eight stay: I, H, G, F, E,
  // D, A, C.
  for (const char* name : {"D", "E", "F", "G", "H", "I"}) recent.Add(root + name);
  EXPECT_EQ(recent.Folders(), Folders({"I", "H", "G", "F", "E", "D", "A", "C"}));
  recent.Add(root + "C");  // listed: it moves, nothing drops off
  EXPECT_EQ(recent.Folders(), Folders({"C", "I", "H", "G", "F", "E", "D", "A"}));
}

TEST_F(RecentProjects, SpellingsOfOneFolderAreOneEntry) {
  const QString previous = QDir::currentPath();
  // The relative spellings "Lobby" and "./Lobby/" resolve against the current directory, so it is
  // set to root for the adds and put back before any expectation runs.
  ASSERT_TRUE(QDir::setCurrent(root));
  TRecentProjects recent;
  for (const QString& spelling : {root + "Lobby", root + "Lobby/", root + "Lobby//", root + "x/../Lobby",
                                  root + "./Lobby/.", QString("Lobby"), QString("./Lobby/")})
    recent.Add(spelling);
  QDir::setCurrent(previous);
  EXPECT_EQ(recent.Folders(), Folders({"Lobby"}));
  // Remove accepts any spelling and reports whether something was removed, so the second call
  // finds nothing; an empty folder is not added at all.
  EXPECT_TRUE(recent.Remove(root + "x/../Lobby"));
  EXPECT_TRUE(recent.Folders().isEmpty());
  EXPECT_FALSE(recent.Remove(root + "Lobby"));
  recent.Add("");
  EXPECT_TRUE(recent.Folders().isEmpty());
}

TEST_F(RecentProjects, EntriesTellWhichFoldersStillHoldAProject) {
  const QString whole = Project("Whole");
  const QString gone = Project("Gone");
  const QString noMenus = Project("NoMenus");
  const QString noConfig = Project("NoConfig");
  ASSERT_TRUE(QDir(gone).removeRecursively());
  ASSERT_TRUE(QDir(noMenus + "Menu").removeRecursively());
  ASSERT_TRUE(QFile::remove(noConfig + "ProjectConfig.xml"));
  WriteTextFile(root + "Plain", "a file, not a folder");
  // Entries keep the given order, so only index 4 holds a project; a plain file, a missing
  // ProjectConfig.xml, a missing Menu folder and a deleted folder all do not.
  TRecentProjects recent({root + "Plain", noConfig, noMenus, gone, whole});
  const std::vector<TRecentProjects::TEntry> entries = recent.Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[4].Folder, whole);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].HoldsProject, i == 4) << i;
  // RemoveMissing returns how many entries it dropped: four here, leaving only whole.
  EXPECT_EQ(recent.RemoveMissing(), 4);
  EXPECT_EQ(recent.Folders(), QStringList({whole}));
}

TEST_F(RecentProjects, TheStoredListIsReadBackCleaned) {
  const QString file = root + "settings.conf";
  {
    // Each QSettings lives in its own scope, so it is destroyed before the same file is opened
    // again.
    QSettings settings(file, QSettings::IniFormat);
    TRecentProjects recent;
    for (const char* name : {"A", "B"}) recent.Add(root + name);
    recent.Save(settings);
  }
  {
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(TRecentProjects::Load(settings).Folders(), Folders({"B", "A"}));
    // A list edited by hand: empty and repeated entries go, only the first eight are kept.
    QStringList stored = {"", root + "A", root + "A/"};
    // Traced: "" is dropped, root + "A" and root + "A/" become one entry, then P0 to P9 follow,
    // and the list is cut at eight, so P7 to P9 are lost.
    for (int i = 0; i < 10; ++i) stored << root + QString("P%1").arg(i);
    settings.setValue("RecentProjects", stored);
  }
  QSettings settings(file, QSettings::IniFormat);
  const QStringList loaded = TRecentProjects::Load(settings).Folders();
  EXPECT_EQ(loaded, Folders({"A", "P0", "P1", "P2", "P3", "P4", "P5", "P6"}));
  // With the key gone, Load yields an empty list.
  settings.remove("RecentProjects");
  EXPECT_TRUE(TRecentProjects::Load(settings).Folders().isEmpty());
}

namespace {

// The headless view, noting every project it is told about.
class TRecordingView : public THeadlessProjectView {
 public:
  void ProjectOpenedOrSaved(const QString& folder) override { Told << folder; }
  QStringList Told;
};

}  // namespace

TEST(RecentProjectsLifecycle, EveryProjectOpenedOrSavedIsToldOnceAFailedOpenIsNot) {
  // Called at both start and end, so the test starts from the bundled library and leaves it that
  // way.
  ResetToBundledLibrary();
  QTemporaryDir dir;
  const QString root = WithTrailingSeparator(dir.path());
  const TProjectFixture world = TProjectFixture::Small();
  world.WriteAppFolder(root + "App/");
  InitAppPaths(root + "App/");
  world.WriteProject(root + "Lobby/");
  TScriptedUserInterface ui;
  TRecordingView view;
  TProjectLifecycle lifecycle(view);
  THeadlessMessageReceiver receiver(lifecycle);
  lifecycle.FirstActivation();

  // RunGuarded returns whether the action completed; the view is told the folder ending in "/",
  // even though it was opened without one.
  ASSERT_TRUE(RunGuarded([&] { lifecycle.OpenProjectFolder(root + "Lobby"); }));
  EXPECT_EQ(view.Told, QStringList({root + "Lobby/"}));
  ASSERT_TRUE(RunGuarded([&] { lifecycle.SaveProject(); }));
  EXPECT_EQ(view.Told, QStringList({root + "Lobby/", root + "Lobby/"}));

  view.Told.clear();
  // Opening a folder without a project fails: the view is told nothing, and the scripted interface
  // records exactly one error.
  EXPECT_FALSE(RunGuarded([&] { lifecycle.OpenProjectFolder(root + "Nothing"); }));
  EXPECT_TRUE(view.Told.isEmpty());
  ASSERT_EQ(ui.Errors.size(), 1);

  // Save As continues in the new folder: that is the project opened.
  ASSERT_TRUE(RunGuarded([&] { lifecycle.OpenProjectFolder(root + "Lobby/"); }));
  view.Told.clear();
  // The queued answer fills the Save As dialog with the Copy folder and accepts it, so only the
  // new folder is reported, not Lobby.
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& values) {
    values.Folder = root + "Copy";
    return true;
  });
  ASSERT_TRUE(RunGuarded([&] { lifecycle.SaveProjectAs(); }));
  EXPECT_EQ(view.Told, QStringList({root + "Copy/"}));
  // Posted messages left from the lifecycle are handled before the library is reset.
  ProcessPostedMessages();
  ResetToBundledLibrary();
}
