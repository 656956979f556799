// The project folder checks and the copies that make a project from the base library.
#include "TestSupport.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The app folder lives under the temporary root; the project path root/project/ is only named here
// and is created by whichever test needs it.
class ProjectFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
    InitAppPaths(root + "app");
    project = root + "project/";
  }
  void TearDown() override { ResetToBundledLibrary(); }

  // This creates 4 sets × 2 subfolders = 8 folders under AppPath/Base. Any "set/sub" listed in
  // skip is left out, so a test can build an incomplete base library.
  void MakeBase(const QStringList& skip = {}) {
    for (const char* set : {"ID/NTSC", "ID/PAL", "OD/NTSC", "OD/PAL"})
      for (const char* sub : {"Icon", "Menu"}) {
        const QString folder = QString("%1/%2").arg(set, sub);
        if (!skip.contains(folder)) QDir().mkpath(AppPath + "Base/" + folder);
      }
  }
  // This writes the eight shared templates as "<Root/>". The two flags choose which device's
  // UserMenu file also exists.
  void MakeConfig(bool idUserMenu, bool odUserMenu) {
    for (const char* name : {"LanguageConfig.xml", "GroupConfig.xml", "ID_IconConfig.xml",
                             "ID_IHInterface.xml", "LayerConfig.xml", "ID_MenuConfig.xml",
                             "OD_IconConfig.xml", "OD_MenuConfig.xml"})
      WriteTextFile(ConfigPath + name, "<Root/>");
    if (idUserMenu) WriteTextFile(ConfigPath + "ID_UserMenu.xml", "<Root/>");
    if (odUserMenu) WriteTextFile(ConfigPath + "OD_UserMenu.xml", "<Root/>");
  }

  QTemporaryDir dir;
  QString root, project;
};

// A fresh app path is needed because the first one already holds every folder. Omitting just
// OD/PAL/Menu is enough to make the check fail.
TEST_F(ProjectFolder, BaseLibraryNeedsAllTwelveFolders) {
  MakeBase();
  EXPECT_TRUE(BaseLibraryExists());
  ResetToBundledLibrary();
  InitAppPaths(root + "app2");
  MakeBase({"OD/PAL/Menu"});
  EXPECT_FALSE(BaseLibraryExists());
}

// The config check needs ProjectConfig.xml and MenuConfig.xml in the project as well as the
// templates. ProjectFoldersExist depends only on the Icon and Menu folders inside the project.
TEST_F(ProjectFolder, ConfigFilesNeedOneUserMenuFileAndTheProjectFiles) {
  MakeConfig(false, true);
  EXPECT_FALSE(ConfigFilesExist(project));
  WriteTextFile(project + "ProjectConfig.xml", "<Root/>");
  WriteTextFile(project + "MenuConfig.xml", "<Root/>");
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;  // only OD_UserMenu.xml: still complete
  EXPECT_TRUE(ConfigFilesExist(project));
  QFile::remove(ConfigPath + "OD_UserMenu.xml");
  EXPECT_FALSE(ConfigFilesExist(project));
  EXPECT_FALSE(ProjectFoldersExist(project));
  QDir().mkpath(project + "Icon");
  QDir().mkpath(project + "Menu");
  EXPECT_TRUE(ProjectFoldersExist(project));
}

// Whether a folder counts as a project depends on the device type. For OutdoorStation, an Icon
// folder alone or MenuConfig.xml alone is enough. For Monitor, neither is enough, while
// ProjectConfig.xml with IHInterface.xml counts for both types and IHInterface.xml alone counts
// for neither.
TEST_F(ProjectFolder, FolderHoldsProjectDependsOnDeviceType) {
  const struct {
    QStringList folders, files;
    bool monitor, outdoor;
  } cases[] = {
      {{}, {}, false, false},
      {{"Icon"}, {}, false, true},
      {{}, {"ProjectConfig.xml", "IHInterface.xml"}, true, true},
      {{}, {"IHInterface.xml"}, false, false},
      {{}, {"MenuConfig.xml"}, false, true},
  };
  int i = 0;
  for (const auto& c : cases) {
    const QString folder = root + QString("case%1/").arg(i++);
    QDir().mkpath(folder);
    for (const QString& f : c.folders) QDir().mkpath(folder + f);
    for (const QString& f : c.files) WriteTextFile(folder + f, "<Root/>");
    TestProject().Settings.CurrentDeviceType = DeviceMonitor;
    EXPECT_EQ(FolderHoldsProject(folder, TestProject().Settings.CurrentDeviceType), c.monitor) << i;
    TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
    EXPECT_EQ(FolderHoldsProject(folder, TestProject().Settings.CurrentDeviceType), c.outdoor) << i;
  }
}

// A file already in the target (000-Back.bmp) keeps its contents, other files are added, and
// hidden files are copied too. A copy where nothing fails has an empty Failures list.
TEST_F(ProjectFolder, CopyProjectFoldersNeverOverwrites) {
  const QString source = root + "source/";
  WriteTextFile(source + "Icon/000-Back.bmp", "new background");
  WriteTextFile(source + "Icon/001-Home.bmp", "home");
  WriteTextFile(source + "Menu/1_Main.xml", "<Root/>");
  WriteTextFile(source + "Menu/.hidden", "hidden too");
  WriteTextFile(project + "Icon/000-Back.bmp", "kept");
  EXPECT_TRUE(CopyProjectFolders(source, project).Failures.isEmpty());
  EXPECT_EQ(ReadFileBytes(project + "Icon/000-Back.bmp"), "kept");
  EXPECT_EQ(ReadFileBytes(project + "Icon/001-Home.bmp"), "home");
  EXPECT_EQ(ReadFileBytes(project + "Menu/1_Main.xml"), "<Root/>");
  EXPECT_TRUE(QFileInfo::exists(project + "Menu/.hidden"));
}

// When the target folder cannot be created because a regular file stands in its path, the copy
// throws TAbort rather than TError.
TEST_F(ProjectFolder, CopyProjectFoldersAbandonsWhenTheTargetCannotBeMade) {
  const QString source = root + "source/";
  WriteTextFile(source + "Icon/000-Back.bmp", "x");
  WriteTextFile(root + "blocker", "a file where the project folder should go");
  EXPECT_THROW(CopyProjectFolders(source, root + "blocker/"), TAbort);
}

// For Monitor, ID_MenuConfig.xml becomes the project's MenuConfig.xml byte for byte, and
// IHInterface.xml is copied as well.
TEST_F(ProjectFolder, ConfigTemplatesAreCopiedOnceAndNeverOverwritten) {
  MakeConfig(true, true);
  WriteTextFile(ConfigPath + "ID_MenuConfig.xml", "<Root><Menu/></Root>");
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;
  QDir().mkpath(project);
  TProjectCopy copy;
  EXPECT_NO_THROW(CopyConfigTemplates(project, TestProject().Settings.CurrentDeviceType, copy));
  EXPECT_EQ(ReadFileBytes(project + "MenuConfig.xml"), "<Root><Menu/></Root>");
  EXPECT_TRUE(QFileInfo::exists(project + "IHInterface.xml"));

  const QString other = root + "other/";
  WriteTextFile(other + "MenuConfig.xml", "mine");
  // The existing MenuConfig.xml is refused before anything is copied, so IHInterface.xml is not
  // created in this folder either.
  EXPECT_THROW(CopyConfigTemplates(other, TestProject().Settings.CurrentDeviceType, copy), TError);
  EXPECT_EQ(ReadFileBytes(other + "MenuConfig.xml"), "mine");
  EXPECT_FALSE(QFileInfo::exists(other + "IHInterface.xml"));

  TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
  const QString outdoor = root + "outdoor/";
  QDir().mkpath(outdoor);
  // An OutdoorStation project gets no IHInterface.xml.
  EXPECT_NO_THROW(CopyConfigTemplates(outdoor, TestProject().Settings.CurrentDeviceType, copy));
  EXPECT_FALSE(QFileInfo::exists(outdoor + "IHInterface.xml"));
}

// A FIFO among the source icons is recorded as a failure that names the file and the reason, while
// the other files are still copied.
TEST_F(ProjectFolder, CopyFailuresAreNamedWithTheirReasonAndUndoLeavesTheFolderAsItWas) {
  const QString source = root + "source/";
  WriteTextFile(source + "Icon/001-Home.bmp", "home");
  WriteTextFile(source + "Menu/1_Main.xml", "<Root/>");
  ASSERT_EQ(mkfifo(QFile::encodeName(source + "Icon/002-Pipe.bmp").constData(), 0644), 0);
  WriteTextFile(project + "Icon/005-Mine.bmp", "the user's own file");

  const TProjectCopy copy = CopyProjectFolders(source, project);
  ASSERT_EQ(copy.Failures.size(), 1);
  EXPECT_TRUE(copy.Failures[0].contains("002-Pipe.bmp")) << copy.Failures[0].toStdString();
  EXPECT_TRUE(copy.Failures[0].contains("not a regular file")) << copy.Failures[0].toStdString();
  EXPECT_EQ(ReadFileBytes(project + "Icon/001-Home.bmp"), "home");

  // Undo removes only what this copy created, including the Menu folder it made. The user's file
  // that was already there stays untouched.
  copy.Undo();
  EXPECT_EQ(ReadFileBytes(project + "Icon/005-Mine.bmp"), "the user's own file");
  EXPECT_FALSE(QFileInfo::exists(project + "Icon/001-Home.bmp"));
  EXPECT_FALSE(QFileInfo::exists(project + "Menu")) << "a folder the copy made goes again";
}

}  // namespace
