// The library configuration: menus, user menus, layers and groups.
#include "TestSupport.h"

#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/LibraryConfig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test starts from the bundled library, with app paths and the project folder inside a fresh
// temporary directory; ResetToBundledLibrary runs again in TearDown so that what one test reads
// does not carry into the next.
class LibraryConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    InitAppPaths(dir.path() + "/app");
    // The trailing separator matters because later tests build expected error texts as ProjectPath
    // + "MenuConfig.xml" with no slash between.
    TestProject().ProjectPath = WithTrailingSeparator(dir.path()) + "project/";
  }
  void TearDown() override { ResetToBundledLibrary(); }
  QTemporaryDir dir;
};

// The cases fix the splitting rules: leading blanks are dropped but trailing ones kept (" 3" gives
// "3", "3 " stays "3 "), empty entries vanish, "\r\n" and "\n" both split, and a double- or
// single-quoted stretch keeps its commas while the entry runs on past the closing quote ("'8,9'
// x").
TEST(AvailableIcons, SplitsAtCommasAndLineBreaksKeepingQuotedStretches) {
  const struct {
    const char* value;
    QStringList entries;
  } cases[] = {
      {" 3, 4,,10", {"3", "4", "10"}},
      {"3 ,4", {"3 ", "4"}},
      {"1\r\n2\n 3", {"1", "2", "3"}},
      {"", {}},
      {",,", {}},
      {"\"5,6\",7", {"\"5,6\"", "7"}},
      {"'8,9' x,10", {"'8,9' x", "10"}},
  };
  // Streaming c.value labels a failing case with its input.
  for (const auto& c : cases) EXPECT_EQ(SplitAvailableIcons(c.value), c.entries) << c.value;
}

// The menus come out in file order (IDs 1, 61, 12), not sorted by MenuID, and only "1" turns
// IsIHInterface on; "yes" reads as false.
TEST_F(LibraryConfigFiles, MenusInFileOrderWithIHFlag) {
  WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"61\" MenuName=\"Lighting\" BackgroundGroup=\"1\" IsIHInterface=\"1\"/>"
                "<M MenuID=\"12\" MenuName=\"Setup\" BackgroundGroup=\"0\" IsIHInterface=\"yes\"/></Root>");
  ReadMenuConfig(TestProject());
  ASSERT_EQ(TestProject().MenuList.size(), 3u);
  EXPECT_EQ(TestProject().MenuList[0]->MenuName, "Main");
  EXPECT_FALSE(TestProject().MenuList[0]->IsIHInterface);
  EXPECT_TRUE(TestProject().MenuList[1]->IsIHInterface);
  EXPECT_EQ(TestProject().MenuList[1]->BackgroundGroup, 1);
  EXPECT_FALSE(TestProject().MenuList[2]->IsIHInterface);
  EXPECT_FALSE(TestProject().MenuList[2]->Editable);
  // FindMenuByID looks up by MenuID rather than list index, so 12 finds the third entry and the
  // absent 13 gives nullptr.
  EXPECT_EQ(TestProject().FindMenuByID(12), TestProject().MenuList[2].get());
  EXPECT_EQ(TestProject().FindMenuByID(13), nullptr);
}

// Reading stops at the bad record and the error names both the file and the offending value.
TEST_F(LibraryConfigFiles, MenuNameThatIsNotAPlainFileNameIsRefused) {
  WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"2\" MenuName=\"../../evil\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  try {
    ReadMenuConfig(TestProject());
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("MenuConfig.xml"));
    EXPECT_TRUE(e.text().contains("../../evil"));
  }
  // The menu read before the failure stays in MenuList, so a failed read can leave a partial list
  // behind.
  EXPECT_EQ(TestProject().MenuList.size(), 1u);
}

// An empty MenuName is accepted; the other cases are refused, each with its own reason in the
// message.
TEST_F(LibraryConfigFiles, MenuNamesMayBeEmptyButNeverReachOutOfTheMenuFolder) {
  const struct {
    const char* name;     // as written in the file
    // Also the expected ending of the error message, so a refused case must carry a non-empty
    // reason.
    const char* problem;  // empty: accepted
  } cases[] = {
      {"", ""},
      {"a/b", "contains a path separator"},
      {"a\\b", "contains a path separator"},
      {"..", "contains \"..\""},
      {"x..y", "contains \"..\""},
      {"tab&#9;here", "contains a control character"},
  };
  for (const auto& c : cases) {
    // Each case reads into the same project, so the list is freed first; the size check further
    // down then counts only this case's menu.
    FreeListObjects(TestProject().MenuList);
    WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                  QString("<Root><M MenuID=\"5\" MenuName=\"%1\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>")
                      .arg(c.name)
                      .toUtf8());
    try {
      ReadMenuConfig(TestProject());
      // Reaching this line means the name was accepted, which is right only for the case with no
      // problem.
      EXPECT_STREQ(c.problem, "") << c.name << " was accepted";
      ASSERT_EQ(TestProject().MenuList.size(), 1u);
      EXPECT_EQ(TestProject().MenuList[0]->MenuName, QString(c.name));
    } catch (const TError& e) {
      EXPECT_TRUE(e.text().startsWith(TestProject().ProjectPath + "MenuConfig.xml: the MenuName")) << e.text().toStdString();
      EXPECT_TRUE(e.text().endsWith(QString("cannot be used as part of a file name: it %1.").arg(c.problem)))
          << c.name << ": " << e.text().toStdString();
      // A thrown error is right only when the case names a problem.
      EXPECT_NE(QString(c.problem), "") << e.text().toStdString();
    }
  }
}

// The clash is between the second and fourth records; "Setup" in between is not mentioned.
TEST_F(LibraryConfigFiles, TwoMenusWithOneMenuIDAreRefusedNamingBoth) {
  WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Start\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"5\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"6\" MenuName=\"Setup\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"5\" MenuName=\"Other\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  try {
    ReadMenuConfig(TestProject());
    FAIL() << "no error";
  } catch (const TError& e) {
    // The message names the earlier menu first, then the later one, in file order.
    EXPECT_EQ(e.text(), TestProject().ProjectPath + "MenuConfig.xml: the menus \"Main\" and \"Other\" both have the MenuID 5; "
                                      "every menu needs its own MenuID.");
  }
}

TEST_F(LibraryConfigFiles, AProjectWithoutMenusIsRefused) {
  // An empty root, a root holding only a comment, and a missing file must all fail with the same
  // message.
  const char* const contents[] = {"<Root/>", "<Root>\n  <!-- none -->\n</Root>\n", nullptr};  // nullptr: no file
  for (const char* content : contents) {
    FreeListObjects(TestProject().MenuList);
    // Removes the file left by the previous case, so the nullptr entry really reads with no file.
    QFile::remove(TestProject().ProjectPath + "MenuConfig.xml");
    if (content) WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml", content);
    try {
      ReadMenuConfig(TestProject());
      ADD_FAILURE() << "no error for " << (content ? content : "a missing file");
    } catch (const TError& e) {
      EXPECT_EQ(e.text(), TestProject().ProjectPath + "MenuConfig.xml lists no menus; a project needs at least one.");
    }
  }
}

// The accepted range is -32768 to 32767 inclusive, with Height 0 allowed; a value too large even
// for int gives the same message rather than a different parse error.
TEST_F(LibraryConfigFiles, LayerPositionsAndSizesOutsideTheCoordinateRangeAreRefused) {
  const struct {
    const char* attribute;
    const char* value;
    bool accepted;
  } cases[] = {
      {"Left", "-32768", true},      {"Top", "32767", true},        {"Width", "32767", true},
      {"Height", "0", true},         {"Left", "2147483647", false}, {"Top", "-32769", false},
      {"Width", "32768", false},     {"Height", "-2147483648", false},
      {"Left", "99999999999", false},  // beyond int as well
  };
  for (const auto& c : cases) {
    FreeListObjects(TestProject().OSDLayerList);
    // The tested attribute goes into the second record; the others keep these in-range defaults,
    // so only one value can fail.
    QStringList values = {"0", "0", "720", "480"};
    // indexOf maps the attribute name to its slot among Left, Top, Width and Height.
    values[QStringList({"Left", "Top", "Width", "Height"}).indexOf(c.attribute)] = c.value;
    WriteTextFile(ConfigPath + "LayerConfig.xml",
                  QString("<Root><L OSDID=\"2\" OSDName=\"Menu\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" "
                          "Color=\"clRed\" Show=\"1\"/><L OSDID=\"1\" OSDName=\"Back\" Left=\"%1\" Top=\"%2\" "
                          "Width=\"%3\" Height=\"%4\" Color=\"clRed\" Show=\"1\"/></Root>")
                      .arg(values[0], values[1], values[2], values[3])
                      .toUtf8());
    const QString label = QString("%1=%2").arg(c.attribute, c.value);
    try {
      ReadLayerConfig(TestProject());
      EXPECT_TRUE(c.accepted) << label.toStdString();
      ASSERT_EQ(TestProject().OSDLayerList.size(), 2u);
    } catch (const TError& e) {
      EXPECT_FALSE(c.accepted) << e.text().toStdString();
      // The error uses "record 2" because records are counted from 1 and the tested values sit in
      // the second <L>; LayerConfig.xml is read from ConfigPath, not the project folder.
      EXPECT_EQ(e.text(), QString("%1LayerConfig.xml, record 2 <L>: the attribute %2 has the value \"%3\", "
                                  "which is not between -32768 and 32767")
                              .arg(ConfigPath, c.attribute, c.value));
    }
  }
}

// The named colour "clRed", the "$"-prefixed hex "$000000FF" and the decimal "255" all give
// 0x000000FF, while "reddish" is refused.
TEST_F(LibraryConfigFiles, LayersShowOnlyForOneAndReadEveryColourForm) {
  WriteTextFile(ConfigPath + "LayerConfig.xml",
                "<Root>"
                "<L OSDID=\"1\" OSDName=\"Back\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"480\" Color=\"clRed\" Show=\"1\"/>"
                "<L OSDID=\"2\" OSDName=\"Menu\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"$000000FF\" Show=\"0\"/>"
                "<L OSDID=\"3\" OSDName=\"Bar\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"255\" Show=\"true\"/>"
                "<L OSDID=\"4\" OSDName=\"Bad\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"reddish\" Show=\"1\"/>"
                "</Root>");
  try {
    ReadLayerConfig(TestProject());
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("LayerConfig.xml"));
    // The fourth record holds the bad colour.
    EXPECT_TRUE(e.text().contains("record 4"));
    EXPECT_TRUE(e.text().contains("reddish"));
  }
  // The three records before the bad one stay loaded.
  ASSERT_EQ(TestProject().OSDLayerList.size(), 3u);
  for (const auto& layer : TestProject().OSDLayerList) EXPECT_EQ(layer->Color, 0x000000FF) << layer->OSDID;
  EXPECT_TRUE(TestProject().OSDLayerList[0]->Show);
  EXPECT_FALSE(TestProject().OSDLayerList[1]->Show);
  // Show="true" reads as false, as only "1" turns Show on.
  EXPECT_FALSE(TestProject().OSDLayerList[2]->Show);
  EXPECT_EQ(TestProject().OSDLayerList[0]->Height, 480);
}

// ID_UserMenu.xml is read from ConfigPath; the outdoor station device type loads nothing from it,
// while the monitor type loads every record.
TEST_F(LibraryConfigFiles, UserMenusComeFromTheDeviceTypesFile) {
  WriteTextFile(ConfigPath + "ID_UserMenu.xml",
                "<Root><U MenuID=\"11\" AvailableIcon=\" 3, 4,,10\"/><U MenuID=\"11\" AvailableIcon=\"5\"/></Root>");
  TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
  ReadUserMenuConfig(TestProject());
  EXPECT_TRUE(TestProject().UserMenuList.empty());
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;
  ReadUserMenuConfig(TestProject());
  // Both records with MenuID 11 are kept, unlike menus, where a repeated MenuID is refused.
  ASSERT_EQ(TestProject().UserMenuList.size(), 2u);
  // FindUserMenu returns the first record with that MenuID, whose AvailableIcon list is split by
  // the same rules as SplitAvailableIcons above.
  EXPECT_EQ(TestProject().FindUserMenu(11)->AvailableIconList, (QStringList{"3", "4", "10"}));
}

// Writes every input file in its place (project folder or ConfigPath), then checks that one
// LoadLibraryConfig call fills icons, menus, layers and groups.
TEST_F(LibraryConfigFiles, LoadLibraryConfigReadsEverythingInOrder) {
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;
  WriteBitmap(TestProject().ProjectPath + "Icon/000-Back.bmp", 720, 480);
  WriteTextFile(ConfigPath + "ID_IconConfig.xml",
                "<Root><I IconCode=\"0\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\" IconType=\"1\"/></Root>");
  WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"11\" MenuName=\"Call\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"12\" MenuName=\"Setup\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  WriteTextFile(ConfigPath + "LayerConfig.xml",
                "<Root><L OSDID=\"1\" OSDName=\"Back\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"480\" Color=\"clBlack\" Show=\"1\"/></Root>");
  WriteTextFile(ConfigPath + "GroupConfig.xml",
                "<Root><G GroupID=\"1\" GroupName=\"Backgrounds\"/><G GroupID=\"2\" GroupName=\"Navigation\"/></Root>");
  WriteTextFile(TestProject().ProjectPath + "IHInterface.xml", "<Root CurrIHHeadData=\":\"/>");
  LoadLibraryConfig(TestProject());
  // A single icon record and its bitmap give one item.
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 1);
  ASSERT_EQ(TestProject().MenuList.size(), 3u);
  // The file order is kept here too: 11 is the second menu.
  EXPECT_EQ(TestProject().MenuList[1]->MenuID, 11);
  EXPECT_EQ(TestProject().OSDLayerList.size(), 1u);
  ASSERT_EQ(TestProject().LibraryGroupList.size(), 2u);
  EXPECT_EQ(TestProject().LibraryGroupList[1]->LibraryGroupName, "Navigation");
  EXPECT_TRUE(TestProject().UserMenuList.empty());  // read later, once the pages exist
}

}  // namespace
