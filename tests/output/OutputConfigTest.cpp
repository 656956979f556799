/*
 * Tests the output-config command from end to end. OutputFolderName turns the project settings
 * into a folder name. OutputConfig writes the device files into that folder under the project,
 * asks through a callback for a destination and copies the set there. The fixture builds a
 * one-page project in a temporary folder whose settings give DTP70100. Run hands OutputConfig a
 * callback that counts its calls and returns a scripted choice, while errors and success messages
 * collect in FUi. Several tests first fill the destination with an old set, to check that a
 * failure leaves it whole.
 */
#include "OutputFixture.h"
#include "TestSupport.h"
#include "model/SharedState.h"
#include "output/OutputConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class OutputConfigTest : public TOutputProjectTest {
 protected:
  void SetUp() override {
    TOutputProjectTest::SetUp();
    // The project sits in a subfolder of the temporary folder, so destinations can be picked
    // beside it under FDir.
    TestProject().ProjectPath = FDir.path() + "/Project/";
    // These four settings give the folder name DTP70100 that OutputFolder expects.
    TestProject().Settings.CurrentSystemType = "DT";
    TestProject().Settings.CurrentVideoStandard = "PAL";
    TestProject().Settings.CurrentScreenSize = 7;
    TestProject().Settings.CurrentLanguage = 1;
    // Icon 5 gets a readable 40 x 40 bitmap under Icon/, with its three-digit code as prefix, for
    // the placed icon.
    WriteBitmap(TestProject().ProjectPath + "Icon/005-Lamp.bmp", 40, 40);
    AddLayer(1, true, 0, 0, 720, 576);
    AddIcon(5, ritImage, 40, 40);
    AddMenu(0);
    // One shown full-screen PAL layer and menu 0, whose page holds icon 5 at the origin on layer
    // 1, are enough for all three device files to be written.
    AddPage(0)->AddIconItem(0, 5, 1, 0, 0);
  }

  // Ends with a separator like ProjectPath; results and messages are compared against this exact
  // form.
  QString OutputFolder() const { return TestProject().ProjectPath + "DTP70100/"; }

  // Runs the command as the main window does; the dialog answers with the given folder.
  bool Run(const QString& chosen, bool confirmed = true) {
    // FResult is set only when OutputConfig returns. Each call of the callback bumps FDialogShown,
    // which lets tests show the dialog never opened.
    return RunGuarded([&] {
      FResult = OutputConfig(TestProject(), [&] {
        ++FDialogShown;
        return TOutputPathChoice{confirmed, chosen};
      });
    });
  }

  // Each device file gets its own content, "old <name>", so ExpectOldSet can tell if any single
  // file was replaced.
  void WriteOldSet(const QString& folder) {
    for (const QString& name : OutputDeviceFiles) WriteTextFile(folder + name, "old " + name.toUtf8());
  }
  void ExpectOldSet(const QString& folder) {
    for (const QString& name : OutputDeviceFiles)
      EXPECT_EQ(ReadFileBytes(folder + name), "old " + name.toUtf8()) << name.toStdString();
  }
  void ExpectSameSet(const QString& folder) {
    for (const QString& name : OutputDeviceFiles) {
      // Without this check, two empty reads would also compare equal.
      EXPECT_FALSE(ReadFileBytes(folder + name).isEmpty()) << name.toStdString();
      EXPECT_EQ(ReadFileBytes(folder + name), ReadFileBytes(OutputFolder() + name)) << name.toStdString();
    }
  }
  void ExpectFailureReported(const QString& mentioned) {
    // Exactly one error and no success message: a failure must not also report success.
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].contains(mentioned)) << FUi.Errors[0].toStdString();
    EXPECT_TRUE(FUi.Infos.isEmpty());
  }

  QTemporaryDir FDir;
  TScriptedUserInterface FUi;
  TOutputConfigResult FResult;
  int FDialogShown = 0;
};

TEST_F(OutputConfigTest, FolderNameEncodesTheSettings) {
  struct Case {
    const char* system;
    const char* video;
    int size;
    int language;
    const char* name;
  };
  // The name is the system type, the first letter of the video standard, the screen size, the
  // language as two digits, then 00. So DT, P, 7 and language 1 give DTP70100, and language 12
  // gives 1200.
  const Case cases[] = {{"DT", "PAL", 7, 1, "DTP70100"},
                        {"AT", "NTSC", 4, 3, "ATN40300"},
                        {"DT", "NTSC", 5, 12, "DTN51200"},
                        {"AT", "PAL", 5, 99, "ATP59900"}};
  for (const Case& c : cases) {
    TestProject().Settings.CurrentSystemType = c.system;
    TestProject().Settings.CurrentVideoStandard = c.video;
    TestProject().Settings.CurrentScreenSize = c.size;
    TestProject().Settings.CurrentLanguage = c.language;
    EXPECT_EQ(OutputFolderName(TestProject().Settings), c.name);
  }
}

// Settings come from a project file and become a folder name: anything else is refused.
TEST_F(OutputConfigTest, SettingsOutsideTheKnownValuesAreRefused) {
  struct Case {
    const char* system;
    const char* video;
    int size;
    int language;
  };
  // Each case breaks one setting of DTP70100. The system type is lower case, empty or holds path
  // characters; the video standard is neither PAL nor NTSC; the screen size is 6 or 0; or the
  // language is 0, 100 or -1.
  const Case cases[] = {{"../", "PAL", 7, 1}, {"D/", "PAL", 7, 1}, {"dt", "PAL", 7, 1}, {"", "PAL", 7, 1},
                        {"DT", "SECAM", 7, 1}, {"DT", "P", 7, 1},   {"DT", "PAL", 6, 1}, {"DT", "PAL", 0, 1},
                        {"DT", "PAL", 7, 0},   {"DT", "PAL", 7, 100}, {"DT", "PAL", 7, -1}};
  for (const Case& c : cases) {
    TestProject().Settings.CurrentSystemType = c.system;
    TestProject().Settings.CurrentVideoStandard = c.video;
    TestProject().Settings.CurrentScreenSize = c.size;
    TestProject().Settings.CurrentLanguage = c.language;
    try {
      OutputFolderName(TestProject().Settings);
      ADD_FAILURE() << "no error for " << c.system << " " << c.video << " " << c.size << " " << c.language;
    } catch (const TError& error) {
      // The error points at the settings file the values came from.
      EXPECT_TRUE(error.text().contains("ProjectConfig.xml")) << error.text().toStdString();
    }
  }
  // The settings still hold the last refused case, so the run fails with one error and creates no
  // output folder beside Icon.
  EXPECT_FALSE(Run(FDir.path()));
  EXPECT_EQ(FUi.Errors.size(), 1);
  EXPECT_EQ(QDir(TestProject().ProjectPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Icon"});
}

TEST_F(OutputConfigTest, ConfirmingTheProjectFolderCopiesNothing) {
  // With or without the trailing separator, the choice must count as the project folder itself.
  for (const QString& chosen : {TestProject().ProjectPath, TestProject().ProjectPath.chopped(1)}) {
    // Infos is cleared between rounds because it collects messages across runs.
    FUi.Infos.clear();
    ASSERT_TRUE(Run(chosen)) << FUi.Errors.join("; ").toStdString();
    EXPECT_EQ(FResult.OutputFolder, OutputFolder());
    EXPECT_TRUE(FResult.CopiedTo.isEmpty());
    EXPECT_EQ(FUi.Infos,
              QStringList{"Output Config File success!\nOutput folder: " + QDir::toNativeSeparators(OutputFolder())});
    // Only the three device files are in the output folder.
    EXPECT_EQ(QDir(OutputFolder()).entryList(QDir::Files), (QStringList{"OSD.DAT", "UII.BIN", "UKZ.BIN"}));
  }
}

TEST_F(OutputConfigTest, DestinationGetsTheOutputFolderNameWithOrWithoutSeparator) {
  // A plain name, a name with a trailing separator, and a nested path whose parent does not exist
  // yet.
  for (const QString& chosen : {FDir.path() + "/Copy", FDir.path() + "/Other/", FDir.path() + "/New/Nested"}) {
    FUi.Infos.clear();
    ASSERT_TRUE(Run(chosen)) << FUi.Errors.join("; ").toStdString();
    // cleanPath drops the trailing separator, so ".../Other/" gives ".../Other/DTP70100/" with no
    // doubled separator.
    const QString destination = QDir::cleanPath(chosen) + "/DTP70100/";
    EXPECT_EQ(FResult.CopiedTo, destination);
    ExpectSameSet(destination);
    EXPECT_EQ(FUi.Infos,
              QStringList{"Output Config File success!\nOutput folder: " + QDir::toNativeSeparators(OutputFolder()) +
                          "\nCopied to: " + QDir::toNativeSeparators(destination)});
  }
}

TEST_F(OutputConfigTest, ByProductsAreRemovedFromTheOutputFolder) {
  // Every by-product name is planted before the run, which must delete them although it did not
  // create them.
  for (const QString& name : OutputByProducts) WriteTextFile(OutputFolder() + name, "left behind");
  ASSERT_TRUE(Run(TestProject().ProjectPath));
  for (const QString& name : OutputByProducts) EXPECT_FALSE(QFile::exists(OutputFolder() + name)) << name.toStdString();
}

TEST_F(OutputConfigTest, LinksInTheOutputFolderAreRefusedAndNothingOutsideIsTouched) {
  const QString elsewhere = FDir.path() + "/Elsewhere/";
  WriteOldSet(elsewhere);
  WriteTextFile(elsewhere + "OSD.H", "someone else's header");
  // chopped(1) drops the trailing separator so that the link is made at the folder's own path.
  const QString folder = OutputFolder().chopped(1);

  // The output folder itself is a link.
  ASSERT_TRUE(QFile::link(elsewhere, folder));
  // The run refuses the linked folder and writes nothing through it.
  EXPECT_FALSE(Run(TestProject().ProjectPath));
  ExpectFailureReported("is a link to");
  ExpectOldSet(elsewhere);
  EXPECT_EQ(ReadFileBytes(elsewhere + "OSD.H"), "someone else's header");

  // A by-product of the output folder is a link: it and what it points at stay.
  FUi.Errors.clear();
  // Removing the link leaves the folder it pointed at; a real folder then takes the link's place.
  ASSERT_TRUE(QFile::remove(folder));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::link(elsewhere + "OSD.H", OutputFolder() + "OSD.H"));
  EXPECT_FALSE(Run(TestProject().ProjectPath));
  ExpectFailureReported("OSD.H is a link");
  EXPECT_EQ(ReadFileBytes(elsewhere + "OSD.H"), "someone else's header");
  // The linked by-product is neither followed nor deleted.
  EXPECT_TRUE(QFileInfo(OutputFolder() + "OSD.H").isSymLink());
}

TEST_F(OutputConfigTest, CancelledDialogLeavesTheFilesInTheOutputFolderSilently) {
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  // A cancelled dialog still counts as success; the generated files stay and no message appears.
  EXPECT_TRUE(Run(FDir.path() + "/Copy", false));
  EXPECT_TRUE(FUi.Infos.isEmpty());
  EXPECT_TRUE(FUi.Errors.isEmpty());
  ExpectOldSet(destination);
  EXPECT_TRUE(QFile::exists(OutputFolder() + "UKZ.BIN"));
}

TEST_F(OutputConfigTest, StaleDeviceFilesInTheDestinationAreReplaced) {
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  WriteTextFile(destination + "notes.txt", "mine");
  ASSERT_TRUE(Run(FDir.path() + "/Copy"));
  ExpectSameSet(destination);
  // notes.txt survives: only the device file names are replaced, and the rest of the destination
  // is left alone.
  EXPECT_EQ(QDir(destination).entryList(QDir::Files), (QStringList{"notes.txt", "OSD.DAT", "UII.BIN", "UKZ.BIN"}));
}

TEST_F(OutputConfigTest, FailingGeneratorIsReportedAndKeepsTheDestination) {
  // A .bmp name with no bitmap content makes generation fail, before the dialog opens.
  WriteTextFile(TestProject().ProjectPath + "Icon/006-Broken.bmp", "no bitmap");
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  EXPECT_FALSE(Run(FDir.path() + "/Copy"));
  ExpectFailureReported("006-Broken.bmp");
  // The dialog never opened, so the generation failure stopped the run first.
  EXPECT_EQ(FDialogShown, 0);
  ExpectOldSet(destination);
}

TEST_F(OutputConfigTest, CommandThatDoesNotFitStopsBeforeAnythingIsCopied) {
  AddIcon(120, ritSubMenu, 40, 40);
  WriteBitmap(TestProject().ProjectPath + "Icon/120-Light.bmp", 40, 40);
  AddMenu(61, true);
  AddPage(61)->AddIconItem(0, 120, 1, 0, 0);
  // The fifth text is longer than a command can hold; the error names that command, Res_Close, and
  // the icon code.
  AddIHRecord(120, 61, ihtLighting, {"ST", "ON", "OFF", "OK1", "THIS TEXT IS TOO LONG"});
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  EXPECT_FALSE(Run(FDir.path() + "/Copy"));
  ExpectFailureReported("Res_Close");
  EXPECT_TRUE(FUi.Errors[0].contains("120"));
  // None of the three device files appears, so the failing command keeps the other files from
  // being written too.
  for (const QString& name : OutputDeviceFiles)  // nothing new beside an old table either
    EXPECT_FALSE(QFile::exists(OutputFolder() + name)) << name.toStdString();
  EXPECT_EQ(FDialogShown, 0);
  ExpectOldSet(destination);
}

TEST_F(OutputConfigTest, DestinationThatCannotBeCreatedIsReported) {
  const QString plainFile = WriteTextFile(FDir.path() + "/file", "x");
  EXPECT_FALSE(Run(plainFile));  // a folder below a regular file can never be created
  ExpectFailureReported("DTP70100");
  // The device files made before the copy failed stay in the output folder.
  EXPECT_TRUE(QFile::exists(OutputFolder() + "OSD.DAT"));
}

// A destination that cannot take the new files keeps its old set whole: nothing is replaced.
TEST_F(OutputConfigTest, DestinationThatCannotTakeTheFilesKeepsItsOldSet) {
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  QFile::remove(destination + "UII.BIN");
  // A folder now stands in UII.BIN's place, so copying that one file fails.
  WriteTextFile(destination + "UII.BIN/inside", "a folder in the file's place");
  EXPECT_FALSE(Run(FDir.path() + "/Copy"));
  ExpectFailureReported("UII.BIN");
  for (const QString name : {"OSD.DAT", "UKZ.BIN"})
    EXPECT_EQ(ReadFileBytes(destination + name), "old " + name.toUtf8()) << name.toStdString();
  // Listing folders as well as files shows that only the three names remain in the destination.
  EXPECT_EQ(QDir(destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"OSD.DAT", "UII.BIN", "UKZ.BIN"}));
}

TEST_F(OutputConfigTest, OutputFolderThatCannotBeCreatedIsReported) {
  // The project path points inside a regular file, so the output folder can never be created and
  // the run stops before the dialog.
  TestProject().ProjectPath = WriteTextFile(FDir.path() + "/file", "x") + "/";
  EXPECT_FALSE(Run(FDir.path()));
  ExpectFailureReported("DTP70100");
  EXPECT_EQ(FDialogShown, 0);
}

// A project without menus writes no UKZ.BIN: an older one in the output folder is used, and
// without one the incomplete set is reported and the destination stays as it was.
TEST_F(OutputConfigTest, ProjectWithoutMenusNeedsAnOlderUKZBin) {
  // With the menu list emptied, no UKZ.BIN is generated, so the set is incomplete.
  FreeListObjects(TestProject().MenuList);
  const QString destination = FDir.path() + "/Copy/DTP70100/";
  WriteOldSet(destination);
  EXPECT_FALSE(Run(FDir.path() + "/Copy"));
  ExpectFailureReported("UKZ.BIN");
  ExpectOldSet(destination);
  EXPECT_EQ(QDir(destination).entryList(QDir::Files), (QStringList{"OSD.DAT", "UII.BIN", "UKZ.BIN"}));

  FUi.Errors.clear();
  // A UKZ.BIN from an earlier run now completes the set and is copied unchanged.
  WriteTextFile(OutputFolder() + "UKZ.BIN", "earlier output");
  EXPECT_TRUE(Run(FDir.path() + "/Copy"));
  EXPECT_EQ(ReadFileBytes(destination + "UKZ.BIN"), "earlier output");
  ExpectSameSet(destination);
}

}  // namespace
