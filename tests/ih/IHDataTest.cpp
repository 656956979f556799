// IH records and IHInterface.xml.
#include "TestSupport.h"

#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <gtest/gtest.h>

namespace {

class IHInterfaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    ProjectPath = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  void Write(const QByteArray& xml) { WriteTextFile(ProjectPath + "IHInterface.xml", xml); }
  QTemporaryDir dir;
};

TEST_F(IHInterfaceFile, ReadsRecordsWithTypeAndMenuFromTheirGroup) {
  Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Root CurrIHHeadData=\"#\">"
        " <IHInterface Type=\"AirCon\" MenuID=\"70\">"
        "  <Anything IconCode=\"30\" Enable=\"1\">"
        "   <Cmd CmdName=\"Res_Close\" Enable=\"0\" Cmd=\"OK0\"/>"
        "   <Cmd CmdName=\"Cmd_Open\" Enable=\"true\" Cmd=\"ON\"/>"
        "  </Anything>"
        " </IHInterface>"
        " <IHInterface Type=\"Fountain\" MenuID=\"61\">"
        "  <Lighting IconCode=\"30\" Enable=\" 1\"/>"
        " </IHInterface>"
        "</Root>");
  LoadIHInterface();
  EXPECT_EQ(CurrentIHHeadData, QByteArray("#"));
  ASSERT_EQ(IHInterfaceList.size(), 2u);
  const TIHInterfaceItem& air = *IHInterfaceList[0];
  EXPECT_EQ(air.IHType, ihtAirCon);
  EXPECT_EQ(air.MenuID, 70);
  EXPECT_TRUE(air.Enable);
  ASSERT_EQ(air.CmdList.size(), 2u);
  EXPECT_EQ(air.CmdList[0]->CmdName, "Res_Close");  // file order kept
  EXPECT_FALSE(air.CmdList[1]->Enable);             // only "1" is true
  EXPECT_EQ(IHInterfaceList[1]->IHType, ihtLighting);  // an unknown type name
  EXPECT_FALSE(IHInterfaceList[1]->Enable);
  EXPECT_EQ(FindIHItemByCode(30), IHInterfaceList[0].get());
  EXPECT_TRUE(IsIHIcon(30));
  EXPECT_FALSE(IsIHIcon(31));
}

TEST_F(IHInterfaceFile, SaveGroupsByTypeUnderFixedMenusAndReadsBack) {
  auto record = std::make_unique<TIHInterfaceItem>();
  record->IconCode = 40;
  record->IHType = ihtLighting;
  record->MenuID = 70;
  for (const char* name : {"Cmd_Open", "Cmd_Status"}) {
    auto cmd = std::make_unique<TIHCmd>();
    cmd->CmdName = name;
    cmd->Cmd = "T";
    cmd->Enable = true;
    record->CmdList.push_back(std::move(cmd));
  }
  IHInterfaceList.push_back(std::move(record));
  CurrentIHHeadData.clear();
  SaveIHInterface(ProjectPath);
  EXPECT_EQ(ReadFileBytes(ProjectPath + "IHInterface.xml"),
            "<Root CurrIHHeadData=\"\">\n"
            "  <IHInterface Type=\"Lighting\" MenuID=\"61\">\n"
            "    <Lighting IconCode=\"40\" Enable=\"0\">\n"
            "      <Cmd CmdName=\"Cmd_Open\" Enable=\"1\" Cmd=\"T\" />\n"
            "      <Cmd CmdName=\"Cmd_Status\" Enable=\"1\" Cmd=\"T\" />\n"
            "    </Lighting>\n"
            "  </IHInterface>\n"
            "  <IHInterface Type=\"AirCon\" MenuID=\"62\" />\n"
            "  <IHInterface Type=\"Curtain\" MenuID=\"63\" />\n"
            "  <IHInterface Type=\"Scenario\" MenuID=\"64\" />\n"
            "</Root>\n");
  ClearIHInterface();
  CurrentIHHeadData = ":";
  LoadIHInterface();
  EXPECT_TRUE(CurrentIHHeadData.isEmpty());
  ASSERT_EQ(IHInterfaceList.size(), 1u);
  EXPECT_EQ(IHInterfaceList[0]->MenuID, 61);
  EXPECT_EQ(IHInterfaceList[0]->CmdList[1]->CmdName, "Cmd_Status");
}

TEST_F(IHInterfaceFile, BadFilesStopWithTheFileNamedAndKeepEarlierRecords) {
  Write("<Root CurrIHHeadData=\":\"><IHInterface Type=\"Lighting\" MenuID=\"61\">"
        "<Lighting IconCode=\"1\" Enable=\"1\"/><Lighting IconCode=\"x\" Enable=\"1\"/>"
        "</IHInterface></Root>");
  try {
    LoadIHInterface();
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("IHInterface.xml"));
    EXPECT_TRUE(e.text().contains("IconCode"));
  }
  EXPECT_EQ(IHInterfaceList.size(), 1u);
}

TEST_F(IHInterfaceFile, MissingFileKeepsListAndHead) {
  CurrentIHHeadData = "!";
  LoadIHInterface();
  EXPECT_EQ(CurrentIHHeadData, QByteArray("!"));
  EXPECT_TRUE(IHInterfaceList.empty());
}

TEST(IHHelpers, FlagsTypeNamesAndCommandOrder) {
  for (const char* text : {"true", "yes", " 1", "", "0"}) EXPECT_FALSE(FlagToBool(text)) << text;
  EXPECT_TRUE(FlagToBool("1"));
  EXPECT_EQ(BoolToFlag(true), "1");
  EXPECT_EQ(IHTypeFromName("Curtain"), ihtCurtain);
  EXPECT_EQ(IHTypeFromName("curtain"), ihtLighting);
  EXPECT_EQ(IHTypeCommands(ihtScenario),
            (QStringList{"Cmd_Read", "Cmd_Enable", "Res_Enable", "Res_Disable"}));
  EXPECT_EQ(IHTypeMenuID(ihtScenario), 64);
}

}  // namespace
