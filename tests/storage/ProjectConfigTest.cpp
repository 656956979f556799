// ProjectConfig.xml and LanguageConfig.xml.
#include "TestSupport.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/ProjectConfig.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder; SetUp and TearDown both reset the library so settings
// one test changes on TestProject() cannot reach the next.
class ProjectConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    // The trailing separator matters because the readers and writers build paths by plain
    // concatenation, as in folder + "ProjectConfig.xml".
    folder = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  QString Write(const QByteArray& xml) { return WriteTextFile(folder + "ProjectConfig.xml", xml); }
  QTemporaryDir dir;
  QString folder;
};

// The writer emits the six attributes in a fixed order, with "\n" line ends and the device type
// spelled as text ("Monitor"), not as a number.
TEST_F(ProjectConfigFile, WritesAttributesInOrderAndReadsThemBack) {
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;
  TestProject().Settings.CurrentSystemType = "AT";
  TestProject().Settings.CurrentScreenSize = 7;
  TestProject().Settings.CurrentMainBackgroundCode = 0;
  TestProject().Settings.CurrentVideoStandard = "PAL";
  TestProject().Settings.CurrentLanguage = 1;
  WriteProjectConfig(folder, TestProject().Settings);
  EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"),
            "<Root>\n  <Project CurrDeviceType=\"Monitor\" CurrSystemType=\"AT\" CurrScreenSize=\"7\" "
            "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"PAL\" CurrLanguage=\"1\" />\n</Root>\n");

  TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
  TestProject().Settings.CurrentSystemType = "DT";
  TestProject().Settings.CurrentScreenSize = 4;
  TestProject().Settings.CurrentMainBackgroundCode = -3;
  TestProject().Settings.CurrentVideoStandard = "NTSC";
  TestProject().Settings.CurrentLanguage = 12;
  WriteProjectConfig(folder, TestProject().Settings);
  // Clearing the settings first means each value checked below can only have come from the file,
  // including the negative background code -3.
  TestProject().Settings = {};
  ReadProjectConfig(folder, TestProject().Settings);
  EXPECT_EQ(TestProject().Settings.CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(TestProject().Settings.CurrentSystemType, "DT");
  EXPECT_EQ(TestProject().Settings.CurrentScreenSize, 4);
  EXPECT_EQ(TestProject().Settings.CurrentMainBackgroundCode, -3);
  EXPECT_EQ(TestProject().Settings.CurrentVideoStandard, "NTSC");
  EXPECT_EQ(TestProject().Settings.CurrentLanguage, 12);
}

// "monitor" in lower case is not a recognised device name, so the device type set before the read
// (OutdoorStation) survives. The other attributes are still read even though the element is named
// Settings rather than Project and an XML declaration precedes the root.
TEST_F(ProjectConfigFile, UnknownDeviceTextKeepsTheDeviceTypeAndAnyElementNameIsRead) {
  TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
  Write("<?xml version=\"1.0\"?><Root><Settings CurrDeviceType=\"monitor\" CurrSystemType=\"AT\" "
        "CurrScreenSize=\"5\" CurrMainBackgroundCode=\"2\" CurrVideoStandard=\"NTSC\" CurrLanguage=\"3\"/></Root>");
  ReadProjectConfig(folder, TestProject().Settings);
  EXPECT_EQ(TestProject().Settings.CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(TestProject().Settings.CurrentScreenSize, 5);
  EXPECT_EQ(TestProject().Settings.CurrentMainBackgroundCode, 2);
  EXPECT_EQ(TestProject().Settings.CurrentLanguage, 3);
}

// Attributes are applied in file order and the read stops at the first missing one. Here
// CurrDeviceType and CurrSystemType come from the file, CurrScreenSize is absent so it stays 7,
// and CurrVideoStandard, which comes after it, keeps "PAL" rather than the file's "NTSC".
TEST_F(ProjectConfigFile, MissingScreenSizeStopsAfterTheEarlierSettings) {
  TestProject().Settings.CurrentVideoStandard = "PAL";
  TestProject().Settings.CurrentScreenSize = 7;
  Write("<Root><Project CurrDeviceType=\"OutdoorStation\" CurrSystemType=\"DT\" "
        "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"NTSC\" CurrLanguage=\"2\"/></Root>");
  try {
    ReadProjectConfig(folder, TestProject().Settings);
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("ProjectConfig.xml")) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains("CurrScreenSize")) << e.text().toStdString();
  }
  EXPECT_EQ(TestProject().Settings.CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(TestProject().Settings.CurrentSystemType, "DT");
  EXPECT_EQ(TestProject().Settings.CurrentScreenSize, 7);
  EXPECT_EQ(TestProject().Settings.CurrentVideoStandard, "PAL");
}

// Each case fails at a different stage: unparsable XML, a wrong root element, a root with no
// child, and a non-integer value. Every message names the file as well as the specific problem.
TEST_F(ProjectConfigFile, BadDocumentsAreReportedByName) {
  const struct {
    QByteArray xml;
    const char* mentions;
  } cases[] = {
      {"<Root><Project", "not a well-formed"},
      {"<Other/>", "Root"},
      {"<Root/>", "project"},
      {"<Root><Project CurrDeviceType=\"Monitor\" CurrSystemType=\"AT\" CurrScreenSize=\"seven\"/></Root>",
       "seven"},
  };
  for (const auto& c : cases) {
    const QByteArray before = Write(c.xml).toUtf8();
    try {
      ReadProjectConfig(folder, TestProject().Settings);
      ADD_FAILURE() << "no error for " << c.xml.constData();
    } catch (const TError& e) {
      EXPECT_TRUE(e.text().contains(c.mentions)) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains("ProjectConfig.xml")) << e.text().toStdString();
    }
    // A failed read must not alter the file it read.
    EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"), c.xml);  // nothing on disk damaged
  }
}

// A folder with no ProjectConfig.xml is not an error, and the settings are left exactly as they
// were.
TEST_F(ProjectConfigFile, MissingFileChangesNothing) {
  TestProject().Settings.CurrentScreenSize = 5;
  ReadProjectConfig(folder + "nothing/", TestProject().Settings);
  EXPECT_EQ(TestProject().Settings.CurrentScreenSize, 5);
}

// Writing into a path that runs through a regular file throws TError, and the config already in
// the test folder keeps its contents.
TEST_F(ProjectConfigFile, FailedWriteLeavesTheOldFile) {
  Write("old");
  WriteTextFile(folder + "blocked", "a file, not a folder");
  EXPECT_THROW(WriteProjectConfig(folder + "blocked/", TestProject().Settings), TError);
  EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"), "old");
}

// InitAppPaths points ConfigPath into the temporary folder. Element names are ignored (L and X are
// both read), and the reader appends without clearing, so two reads of three entries leave six.
TEST(LanguageConfig, AppendsInFileOrderEveryTimeItIsRead) {
  QTemporaryDir dir;
  ResetToBundledLibrary();
  InitAppPaths(dir.path());
  WriteTextFile(ConfigPath + "LanguageConfig.xml",
                "<Root><L ID=\"1\" Name=\"English\" Abbr=\"EN\"/><L ID=\"2\" Name=\"Deutsch\" Abbr=\"DE\"/>"
                "<X ID=\"3\" Name=\"Espanol\" Abbr=\"ES\"/></Root>");
  TOwnedList<TMyLanguageItem> languages;
  ReadLanguageConfig(languages);
  ASSERT_EQ(languages.size(), 3u);
  EXPECT_EQ(languages[1]->Name, "Deutsch");
  EXPECT_EQ(languages[2]->Abbr, "ES");
  EXPECT_EQ(languages[2]->ID, 3);
  ReadLanguageConfig(languages);
  EXPECT_EQ(languages.size(), 6u);
  // There is no fixture TearDown here, so the shared library state is reset by hand.
  ResetToBundledLibrary();
}

}  // namespace
