// IH records and IHInterface.xml.
#include "TestSupport.h"

#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class IHInterfaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    // ProjectPath gets a trailing separator because file names are appended to it directly, as in
    // Write.
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  void Write(const QByteArray& xml) { WriteTextFile(TestProject().ProjectPath + "IHInterface.xml", xml); }
  // A fresh folder for each test's project, removed with the fixture.
  QTemporaryDir dir;
};

TEST_F(IHInterfaceFile, ReadsRecordsWithTypeAndMenuFromTheirGroup) {
  // The inner element's name ("Anything", "Lighting") does not set the type. Type and menu id come
  // from the enclosing IHInterface group.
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
  // Reads ProjectPath + "IHInterface.xml"; the root's CurrIHHeadData attribute becomes the head.
  TestProject().IH.LoadIHInterface(TestProject().ProjectPath);
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, QByteArray("#"));
  ASSERT_EQ(TestProject().IH.IHInterfaceList.size(), 2u);
  const TIHInterfaceItem& air = *TestProject().IH.IHInterfaceList[0];
  EXPECT_EQ(air.IHType, ihtAirCon);
  EXPECT_EQ(air.MenuID, 70);
  // Enable="1" is the only spelling read as true here. "true" on the second command and " 1" with
  // a leading space on the second record both read as false.
  EXPECT_TRUE(air.Enable);
  ASSERT_EQ(air.CmdList.size(), 2u);
  EXPECT_EQ(air.CmdList[0]->CmdName, "Res_Close");  // file order kept
  EXPECT_FALSE(air.CmdList[1]->Enable);             // only "1" is true
  // "Fountain" is no known type name, so the record falls back to ihtLighting and is not rejected.
  EXPECT_EQ(TestProject().IH.IHInterfaceList[1]->IHType, ihtLighting);  // an unknown type name
  EXPECT_FALSE(TestProject().IH.IHInterfaceList[1]->Enable);
  // Both records carry IconCode 30; the lookup returns the first in list order.
  EXPECT_EQ(TestProject().IH.FindIHItemByCode(30), TestProject().IH.IHInterfaceList[0].get());
  EXPECT_TRUE(TestProject().IH.IsIHIcon(30));
  EXPECT_FALSE(TestProject().IH.IsIHIcon(31));
}

TEST_F(IHInterfaceFile, SaveGroupsByTypeUnderFixedMenusAndReadsBack) {
  // The record's Enable is left unset, and the expected output shows it written as "0".
  auto record = std::make_unique<TIHInterfaceItem>();
  record->IconCode = 40;
  record->IHType = ihtLighting;
  // MenuID 70 is not kept: the file below places the record under its type's fixed menu, 61.
  record->MenuID = 70;
  for (const char* name : {"Cmd_Open", "Cmd_Status"}) {
    auto cmd = std::make_unique<TIHCmd>();
    cmd->CmdName = name;
    cmd->Cmd = "T";
    cmd->Enable = true;
    record->CmdList.push_back(std::move(cmd));
  }
  TestProject().IH.IHInterfaceList.push_back(std::move(record));
  TestProject().IH.CurrentIHHeadData.clear();
  TestProject().IH.SaveIHInterface(TestProject().ProjectPath);
  // No XML declaration, two-space indenting, and a group for each of the four types in fixed
  // order, with empty ones written as self-closing elements.
  EXPECT_EQ(ReadFileBytes(TestProject().ProjectPath + "IHInterface.xml"),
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
  TestProject().IH.ClearIHInterface();
  // A non-empty head before loading shows that the file's empty attribute replaces it instead of
  // being skipped.
  TestProject().IH.CurrentIHHeadData = ":";
  TestProject().IH.LoadIHInterface(TestProject().ProjectPath);
  EXPECT_TRUE(TestProject().IH.CurrentIHHeadData.isEmpty());
  ASSERT_EQ(TestProject().IH.IHInterfaceList.size(), 1u);
  // Reading back gives the fixed menu 61, not the 70 the record was saved with.
  EXPECT_EQ(TestProject().IH.IHInterfaceList[0]->MenuID, 61);
  EXPECT_EQ(TestProject().IH.IHInterfaceList[0]->CmdList[1]->CmdName, "Cmd_Status");
}

TEST_F(IHInterfaceFile, BadFilesStopWithTheFileNamedAndKeepEarlierRecords) {
  // The second record's IconCode "x" is not a number, so reading stops there.
  Write("<Root CurrIHHeadData=\":\"><IHInterface Type=\"Lighting\" MenuID=\"61\">"
        "<Lighting IconCode=\"1\" Enable=\"1\"/><Lighting IconCode=\"x\" Enable=\"1\"/>"
        "</IHInterface></Root>");
  try {
    TestProject().IH.LoadIHInterface(TestProject().ProjectPath);
    FAIL() << "no error";
  } catch (const TError& e) {
    // The error names both the file and the attribute that failed.
    EXPECT_TRUE(e.text().contains("IHInterface.xml"));
    EXPECT_TRUE(e.text().contains("IconCode"));
  }
  // Records read before the bad one stay in the list; a failed load is not rolled back.
  EXPECT_EQ(TestProject().IH.IHInterfaceList.size(), 1u);
}

TEST_F(IHInterfaceFile, MissingFileKeepsListAndHead) {
  // Without the file, loading changes nothing: the head set here and the empty list both stay.
  TestProject().IH.CurrentIHHeadData = "!";
  TestProject().IH.LoadIHInterface(TestProject().ProjectPath);
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, QByteArray("!"));
  EXPECT_TRUE(TestProject().IH.IHInterfaceList.empty());
}

// The one rule of how many bytes a command takes in the device file, which the IH editor
// applies while the user types and on OK, and Output Config when it writes UKZ.BIN.
TEST(IHCommandStrings, TakeHeadTextInCodePage936ChecksumAndEndMarkAndFitSixteenBytes) {
  // 13 characters that each take two bytes in code page 936, so the whole text is 26 bytes.
  const QString chinese13 = QString::fromUtf8("开关灯光空调窗帘场景主菜单");
  ASSERT_EQ(chinese13.size(), 13);
  // Bytes is the total a command takes: head (0 or 1 byte) + text in code page 936 + one checksum
  // + one end mark. For example, ":" + "ST" = 1 + 2 + 1 + 1 = 5. With a head, 13 letters give 16,
  // while 14 give 17 and are refused; dropping the head brings 14 back to 16. Six two-byte
  // characters plus "A" give 1 + 13 + 2 = 16, seven give 17, and all thirteen give 29. A text the
  // code page cannot hold has no count.
  const struct {
    QByteArray Head;
    QString Text;
    std::optional<int> Bytes;
    const char* Refusal;  // the end of the refusal's text; empty when it fits
  } cases[] = {
      {":", "ST", 5, ""},
      {":", "ABCDEFGHIJKLM", 16, ""},
      {":", "ABCDEFGHIJKLMN", 17, "command Cmd_Open \"ABCDEFGHIJKLMN\" does not fit in UKZ.BIN: with the head, checksum "
                                   "and end mark it takes 17 bytes, at most 16 are allowed."},
      {"", "ABCDEFGHIJKLMN", 16, ""},
      {":", chinese13.left(6) + "A", 16, ""},
      {":", chinese13.left(7), 17, "takes 17 bytes, at most 16 are allowed."},
      {":", chinese13, 29, "takes 29 bytes, at most 16 are allowed."},
      {":", QString::fromUtf8("A\xF0\x9F\x98\x80"), std::nullopt,
       "command Cmd_Open: The text \"A\xF0\x9F\x98\x80\" cannot be written in the device's character set (code page 936)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    // The count is reported even when it is over 16; only the string builder refuses.
    EXPECT_EQ(IHCommandByteCount(c.Head, c.Text), c.Bytes);
    try {
      // The 28 and "Cmd_Open" only identify the command in a refusal, whose text starts "Icon 28,
      // command Cmd_Open".
      const QByteArray bytes = IHCommandString(c.Head, 28, "Cmd_Open", c.Text);
      EXPECT_STREQ(c.Refusal, "");
      EXPECT_EQ(bytes.size(), c.Bytes.value_or(-1));
      // Every accepted string ends with the 0x0D end mark.
      EXPECT_EQ(bytes.right(1), "\x0D");
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().startsWith("Icon 28, command Cmd_Open")) << error.text().toStdString();
      // A throw is right only for cases with a refusal text, and the message must end with that
      // text.
      EXPECT_TRUE(QString(c.Refusal).size() > 0 && error.text().endsWith(QString::fromUtf8(c.Refusal)))
          << error.text().toStdString();
    }
  }
  // Five bytes: ':' 0x3a, 'S' 0x53, 'T' 0x54, the checksum byte, then the end mark 0x0D.
  EXPECT_EQ(IHCommandString(":", 120, "Cmd_Status", "ST").toHex(' '), "3a 53 54 ee 0d");
}

TEST(IHHelpers, FlagsTypeNamesAndCommandOrder) {
  // Only the exact text "1" is true; a leading space, "true", "yes" and empty are all false.
  for (const char* text : {"true", "yes", " 1", "", "0"}) EXPECT_FALSE(FlagToBool(text)) << text;
  EXPECT_TRUE(FlagToBool("1"));
  EXPECT_EQ(BoolToFlag(true), "1");
  EXPECT_EQ(IHTypeFromName("Curtain"), ihtCurtain);
  // Type names match case-sensitively; an unknown name gives ihtLighting.
  EXPECT_EQ(IHTypeFromName("curtain"), ihtLighting);
  EXPECT_EQ(IHTypeCommands(ihtScenario),
            (QStringList{"Cmd_Read", "Cmd_Enable", "Res_Enable", "Res_Disable"}));
  // Each type has a fixed menu; the save test shows 61 to 64 for Lighting, AirCon, Curtain and
  // Scenario.
  EXPECT_EQ(IHTypeMenuID(ihtScenario), 64);
}

}  // namespace
