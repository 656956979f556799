// ProjectConfig.xml and LanguageConfig.xml.
#include "TestSupport.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/ProjectConfig.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ProjectConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    folder = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  QString Write(const QByteArray& xml) { return WriteTextFile(folder + "ProjectConfig.xml", xml); }
  QTemporaryDir dir;
  QString folder;
};

TEST_F(ProjectConfigFile, WritesAttributesInOrderAndReadsThemBack) {
  CurrentDeviceType = DeviceMonitor;
  CurrentSystemType = "AT";
  CurrentScreenSize = 7;
  CurrentMainBackgroundCode = 0;
  CurrentVideoStandard = "PAL";
  CurrentLanguage = 1;
  WriteProjectConfig(folder);
  EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"),
            "<Root>\n  <Project CurrDeviceType=\"Monitor\" CurrSystemType=\"AT\" CurrScreenSize=\"7\" "
            "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"PAL\" CurrLanguage=\"1\" />\n</Root>\n");

  CurrentDeviceType = DeviceOutdoorStation;
  CurrentSystemType = "DT";
  CurrentScreenSize = 4;
  CurrentMainBackgroundCode = -3;
  CurrentVideoStandard = "NTSC";
  CurrentLanguage = 12;
  WriteProjectConfig(folder);
  ResetSharedState();
  ReadProjectConfig(folder);
  EXPECT_EQ(CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(CurrentSystemType, "DT");
  EXPECT_EQ(CurrentScreenSize, 4);
  EXPECT_EQ(CurrentMainBackgroundCode, -3);
  EXPECT_EQ(CurrentVideoStandard, "NTSC");
  EXPECT_EQ(CurrentLanguage, 12);
}

TEST_F(ProjectConfigFile, UnknownDeviceTextKeepsTheDeviceTypeAndAnyElementNameIsRead) {
  CurrentDeviceType = DeviceOutdoorStation;
  Write("<?xml version=\"1.0\"?><Root><Settings CurrDeviceType=\"monitor\" CurrSystemType=\"AT\" "
        "CurrScreenSize=\"5\" CurrMainBackgroundCode=\"2\" CurrVideoStandard=\"NTSC\" CurrLanguage=\"3\"/></Root>");
  ReadProjectConfig(folder);
  EXPECT_EQ(CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(CurrentScreenSize, 5);
  EXPECT_EQ(CurrentMainBackgroundCode, 2);
  EXPECT_EQ(CurrentLanguage, 3);
}

TEST_F(ProjectConfigFile, MissingScreenSizeStopsAfterTheEarlierSettings) {
  CurrentVideoStandard = "PAL";
  CurrentScreenSize = 7;
  Write("<Root><Project CurrDeviceType=\"OutdoorStation\" CurrSystemType=\"DT\" "
        "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"NTSC\" CurrLanguage=\"2\"/></Root>");
  try {
    ReadProjectConfig(folder);
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("ProjectConfig.xml")) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains("CurrScreenSize")) << e.text().toStdString();
  }
  EXPECT_EQ(CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(CurrentSystemType, "DT");
  EXPECT_EQ(CurrentScreenSize, 7);
  EXPECT_EQ(CurrentVideoStandard, "PAL");
}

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
      ReadProjectConfig(folder);
      ADD_FAILURE() << "no error for " << c.xml.constData();
    } catch (const TError& e) {
      EXPECT_TRUE(e.text().contains(c.mentions)) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains("ProjectConfig.xml")) << e.text().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"), c.xml);  // nothing on disk damaged
  }
}

TEST_F(ProjectConfigFile, MissingFileChangesNothing) {
  CurrentScreenSize = 5;
  ReadProjectConfig(folder + "nothing/");
  EXPECT_EQ(CurrentScreenSize, 5);
}

TEST_F(ProjectConfigFile, FailedWriteLeavesTheOldFile) {
  Write("old");
  WriteTextFile(folder + "blocked", "a file, not a folder");
  EXPECT_THROW(WriteProjectConfig(folder + "blocked/"), TError);
  EXPECT_EQ(ReadFileBytes(folder + "ProjectConfig.xml"), "old");
}

TEST(LanguageConfig, AppendsInFileOrderEveryTimeItIsRead) {
  QTemporaryDir dir;
  ResetToBundledLibrary();
  InitAppPaths(dir.path());
  WriteTextFile(ConfigPath + "LanguageConfig.xml",
                "<Root><L ID=\"1\" Name=\"English\" Abbr=\"EN\"/><L ID=\"2\" Name=\"Deutsch\" Abbr=\"DE\"/>"
                "<X ID=\"3\" Name=\"Espanol\" Abbr=\"ES\"/></Root>");
  ReadLanguageConfig();
  ASSERT_EQ(LanguageList.size(), 3u);
  EXPECT_EQ(LanguageList[1]->Name, "Deutsch");
  EXPECT_EQ(LanguageList[2]->Abbr, "ES");
  EXPECT_EQ(LanguageList[2]->ID, 3);
  ReadLanguageConfig();
  EXPECT_EQ(LanguageList.size(), 6u);
  ResetToBundledLibrary();
}

}  // namespace
