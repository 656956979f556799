// The library configuration: menus, user menus, layers and groups.
#include "TestSupport.h"

#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/LibraryConfig.h"

#include <gtest/gtest.h>

namespace {

class LibraryConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    InitAppPaths(dir.path() + "/app");
    ProjectPath = WithTrailingSeparator(dir.path()) + "project/";
  }
  void TearDown() override { ResetToBundledLibrary(); }
  QTemporaryDir dir;
};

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
  for (const auto& c : cases) EXPECT_EQ(SplitAvailableIcons(c.value), c.entries) << c.value;
}

TEST_F(LibraryConfigFiles, MenusInFileOrderWithIHFlag) {
  WriteTextFile(ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"61\" MenuName=\"Lighting\" BackgroundGroup=\"1\" IsIHInterface=\"1\"/>"
                "<M MenuID=\"12\" MenuName=\"Setup\" BackgroundGroup=\"0\" IsIHInterface=\"yes\"/></Root>");
  ReadMenuConfig();
  ASSERT_EQ(MenuList.size(), 3u);
  EXPECT_EQ(MenuList[0]->MenuName, "Main");
  EXPECT_FALSE(MenuList[0]->IsIHInterface);
  EXPECT_TRUE(MenuList[1]->IsIHInterface);
  EXPECT_EQ(MenuList[1]->BackgroundGroup, 1);
  EXPECT_FALSE(MenuList[2]->IsIHInterface);
  EXPECT_FALSE(MenuList[2]->Editable);
  EXPECT_EQ(FindMenuByID(12), MenuList[2].get());
  EXPECT_EQ(FindMenuByID(13), nullptr);
}

TEST_F(LibraryConfigFiles, MenuNameThatIsNotAPlainFileNameIsRefused) {
  WriteTextFile(ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"2\" MenuName=\"../../evil\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  try {
    ReadMenuConfig();
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("MenuConfig.xml"));
    EXPECT_TRUE(e.text().contains("../../evil"));
  }
  EXPECT_EQ(MenuList.size(), 1u);
}

TEST_F(LibraryConfigFiles, LayersShowOnlyForOneAndReadEveryColourForm) {
  WriteTextFile(ConfigPath + "LayerConfig.xml",
                "<Root>"
                "<L OSDID=\"1\" OSDName=\"Back\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"480\" Color=\"clRed\" Show=\"1\"/>"
                "<L OSDID=\"2\" OSDName=\"Menu\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"$000000FF\" Show=\"0\"/>"
                "<L OSDID=\"3\" OSDName=\"Bar\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"255\" Show=\"true\"/>"
                "<L OSDID=\"4\" OSDName=\"Bad\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"reddish\" Show=\"1\"/>"
                "</Root>");
  try {
    ReadLayerConfig();
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("LayerConfig.xml"));
    EXPECT_TRUE(e.text().contains("record 4"));
    EXPECT_TRUE(e.text().contains("reddish"));
  }
  ASSERT_EQ(OSDLayerList.size(), 3u);
  for (const auto& layer : OSDLayerList) EXPECT_EQ(layer->Color, 0x000000FF) << layer->OSDID;
  EXPECT_TRUE(OSDLayerList[0]->Show);
  EXPECT_FALSE(OSDLayerList[1]->Show);
  EXPECT_FALSE(OSDLayerList[2]->Show);
  EXPECT_EQ(OSDLayerList[0]->Height, 480);
}

TEST_F(LibraryConfigFiles, UserMenusComeFromTheDeviceTypesFile) {
  WriteTextFile(ConfigPath + "ID_UserMenu.xml",
                "<Root><U MenuID=\"11\" AvailableIcon=\" 3, 4,,10\"/><U MenuID=\"11\" AvailableIcon=\"5\"/></Root>");
  CurrentDeviceType = DeviceOutdoorStation;
  ReadUserMenuConfig();
  EXPECT_TRUE(UserMenuList.empty());
  CurrentDeviceType = DeviceMonitor;
  ReadUserMenuConfig();
  ASSERT_EQ(UserMenuList.size(), 2u);
  EXPECT_EQ(FindUserMenu(11)->AvailableIconList, (QStringList{"3", "4", "10"}));
}

TEST_F(LibraryConfigFiles, LoadLibraryConfigReadsEverythingInOrder) {
  CurrentDeviceType = DeviceMonitor;
  WriteBitmap(ProjectPath + "Icon/000-Back.bmp", 720, 480);
  WriteTextFile(ConfigPath + "ID_IconConfig.xml",
                "<Root><I IconCode=\"0\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\" IconType=\"1\"/></Root>");
  WriteTextFile(ProjectPath + "MenuConfig.xml",
                "<Root><M MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"11\" MenuName=\"Call\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<M MenuID=\"12\" MenuName=\"Setup\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  WriteTextFile(ConfigPath + "LayerConfig.xml",
                "<Root><L OSDID=\"1\" OSDName=\"Back\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"480\" Color=\"clBlack\" Show=\"1\"/></Root>");
  WriteTextFile(ConfigPath + "GroupConfig.xml",
                "<Root><G GroupID=\"1\" GroupName=\"Backgrounds\"/><G GroupID=\"2\" GroupName=\"Navigation\"/></Root>");
  WriteTextFile(ProjectPath + "IHInterface.xml", "<Root CurrIHHeadData=\":\"/>");
  LoadLibraryConfig();
  EXPECT_EQ(IconManager.ItemCount(), 1);
  ASSERT_EQ(MenuList.size(), 3u);
  EXPECT_EQ(MenuList[1]->MenuID, 11);
  EXPECT_EQ(OSDLayerList.size(), 1u);
  ASSERT_EQ(LibraryGroupList.size(), 2u);
  EXPECT_EQ(LibraryGroupList[1]->LibraryGroupName, "Navigation");
  EXPECT_TRUE(UserMenuList.empty());  // read later, once the pages exist
}

}  // namespace
