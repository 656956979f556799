// Design page files: format, round trip, and saves that never lose the previous pages.
#include "TestSupport.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/LibraryConfig.h"
#include "storage/PageFiles.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

class PageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
    QDir().mkpath(TestProject().ProjectPath + "Menu");
    AddRegistryIcon(1, ritImage, 40, 40);
    AddRegistryIcon(2, ritSubMenu, 60, 20);
    AddRegistryIcon(3, rtiButton, 20, 20);
    AddRegistryIcon(5, ritImage, 40, 40)->ImageFileName.clear();  // no bitmap
    AddRegistryLayer(1, QRect(0, 0, 720, 576), true, 0x00000000);
    AddRegistryLayer(2, QRect(40, 40, 640, 400), true, 0x00FF0000);
    AddRegistryLayer(3, QRect(0, 400, 720, 176), false, 0x00123456);
    AddRegistryMenu(1, "Main");
    AddRegistryMenu(12, "Settings");
  }
  void TearDown() override {
    ResetToBundledLibrary();
  }

  // Fresh, empty pages for every menu, as a project load creates them.
  static void CreatePages() {
    TProject& project = TestProject();
    for (size_t i = 0; i < project.MenuList.size(); ++i) {
      const int menuId = project.MenuList[i]->MenuID;
      if (i < project.DesignPages().size())
        project.ReplaceDesignPage(i, menuId);
      else
        project.AddDesignPage(menuId);
    }
  }
  // Pages with their configured layers and a few icons: page 1 holds three, page 12 one.
  static void CreateEditedPages() {
    CreatePages();
    for (const auto& page : TestProject().DesignPages()) page->LoadBaseOSDLayer();
    TDesignPage* main = TestProject().FindDesignPage(1);
    main->OSDItemList()[1]->Left = 80;
    main->OSDItemList()[1]->Color = 0x000000FF;  // clRed
    main->OSDItemList()[1]->Show = false;
    main->AddIconItem(3, 1, 2, 100, 60);
    main->AddIconItem(-1, 2, 3, 200, 100);
    main->AddIconItem(7, 1, 2, 300, 60);  // same code as the first icon, its own tab
    TestProject().FindDesignPage(12)->AddIconItem(1, 3, 4, 12, 16);
  }
  QString MenuFile(const QString& name) const { return TestProject().ProjectPath + "Menu/" + name; }
  QStringList MenuFolderEntries() const {
    return QDir(TestProject().ProjectPath + "Menu").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir dir;
};

TEST_F(PageFiles, FileNameComesFromMenuIDAndMenuName) {
  EXPECT_EQ(PageFileName("/p/", *TestProject().MenuList[1]), "/p/Menu/12_Settings.xml");
  TMyMenuItem evil;
  evil.MenuID = 3;
  evil.MenuName = "../../etc";
  EXPECT_THROW(PageFileName("/p/", evil), TError);
}

TEST_F(PageFiles, MenuWithAnEmptyNameKeepsItsPageInIDUnderscoreXml) {
  AddRegistryMenu(5, "");
  EXPECT_EQ(PageFileName("/p/", *TestProject().MenuList[2]), "/p/Menu/5_.xml");
  CreatePages();
  for (const auto& page : TestProject().DesignPages()) page->LoadBaseOSDLayer();
  TestProject().FindDesignPage(5)->AddIconItem(2, 1, 2, 300, 200);
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  EXPECT_EQ(MenuFolderEntries(), QStringList({"5_.xml"}));

  CreatePages();
  LoadPageFiles(TestProject(), TestProject().ProjectPath);
  const TDesignPage* page = TestProject().FindDesignPage(5);
  ASSERT_EQ(page->ItemList().size(), 1u);
  EXPECT_EQ(page->ItemList()[0]->Bounds(), QRect(300, 200, 40, 40));
}

// A project a legacy editor on Chinese Windows wrote: MenuConfig.xml names the menu 主菜单 in
// code page 936 without declaring it, and the page file, named in the file system's UTF-8 as
// usual, carries a comment in code page 936 too. The menu keeps its name, its page finds its
// icons, each file read so is named in a warning, and a save keeps the page in its file.
TEST_F(PageFiles, MenuConfigInCodePage936WithoutDeclarationFindsItsPageFile) {
  const QString mainMenu = QString::fromUtf8("主菜单");
  auto gbk = [](const QString& text) {
    QByteArray bytes;
    EXPECT_EQ(ConvertEncoding("GBK", "UTF-8", text.toUtf8(), bytes), TConversion::Done);
    return bytes;
  };
  const QString menuConfig = WriteTextFile(TestProject().ProjectPath + "MenuConfig.xml",
                                           gbk("<Root>\r\n  <Menu MenuID=\"1\" MenuName=\"" + mainMenu +
                                               "\" BackgroundGroup=\"0\" IsIHInterface=\"0\" />\r\n</Root>\r\n"));
  const QString pageFile = WriteTextFile(MenuFile("1_" + mainMenu + ".xml"),
                                         gbk("<Root>\r\n  <!-- " + mainMenu + " -->\r\n"
                                             "  <Icon TabIndex=\"0\" Code=\"2\" Left=\"100\" Top=\"60\" LayerID=\"2\" />\r\n"
                                             "  <Icon TabIndex=\"1\" Code=\"1\" Left=\"200\" Top=\"60\" LayerID=\"2\" />\r\n"
                                             "</Root>\r\n"));
  TestProject().MenuList.clear();
  TScriptedUserInterface ui;
  ReadMenuConfig(TestProject());
  ASSERT_EQ(TestProject().MenuList.size(), 1u);
  EXPECT_EQ(TestProject().MenuList[0]->MenuName, mainMenu);
  CreatePages();
  LoadPageFiles(TestProject(), TestProject().ProjectPath);
  const TDesignPage* page = TestProject().FindDesignPage(1);
  ASSERT_EQ(page->ItemList().size(), 2u);
  EXPECT_EQ(page->ItemList()[0]->Code(), 2);
  EXPECT_EQ(page->ItemList()[1]->Bounds(), QRect(200, 60, 40, 40));
  ASSERT_EQ(ui.StatusWarnings.size(), 2);
  EXPECT_TRUE(ui.StatusWarnings[0].startsWith(menuConfig + " declares no encoding")) << ui.StatusWarnings[0].toStdString();
  EXPECT_TRUE(ui.StatusWarnings[1].startsWith(pageFile + " declares no encoding")) << ui.StatusWarnings[1].toStdString();

  WritePageFiles(TestProject(), TestProject().ProjectPath);
  EXPECT_EQ(MenuFolderEntries(), QStringList{"1_" + mainMenu + ".xml"});
  EXPECT_TRUE(ReadFileBytes(pageFile).contains("<Icon TabIndex=\"1\" Code=\"1\" Left=\"200\" Top=\"60\" LayerID=\"2\" />"));
}

TEST_F(PageFiles, PositionsOutsideTheCoordinateRangeAreRefusedNamingFileRecordAndValue) {
  const QString layer = "<OSD OSDID=\"2\" Left=\"8\" Top=\"8\" Width=\"64\" Height=\"64\" Color=\"clRed\" Show=\"1\"/>";
  const struct {
    const char* entry;     // the second entry of the file
    const char* refused;   // "attribute value" named in the error, empty when accepted
  } cases[] = {
      {"<Icon TabIndex=\"1\" Code=\"1\" Left=\"-32768\" Top=\"32767\" LayerID=\"2\"/>", ""},
      {"<Icon TabIndex=\"1\" Code=\"1\" Left=\"2147483647\" Top=\"0\" LayerID=\"2\"/>", "Left 2147483647"},
      {"<Icon TabIndex=\"1\" Code=\"1\" Left=\"0\" Top=\"-32769\" LayerID=\"2\"/>", "Top -32769"},
      {"<Icon TabIndex=\"1\" Code=\"1\" Left=\"32768\" Top=\"0\" LayerID=\"2\"/>", "Left 32768"},
      {"<Icon TabIndex=\"1\" Code=\"1\" Left=\"0\" Top=\"-9223372036854775808\" LayerID=\"2\"/>",
       "Top -9223372036854775808"},
  };
  for (const auto& c : cases) {
    CreatePages();
    WriteTextFile(MenuFile("1_Main.xml"), ("<Root>" + layer + c.entry + "</Root>").toUtf8());
    try {
      LoadPageFiles(TestProject(), TestProject().ProjectPath);
      EXPECT_STREQ(c.refused, "") << c.entry;
    } catch (const TError& e) {
      const QStringList refused = QString(c.refused).split(' ');
      ASSERT_EQ(refused.size(), 2) << e.text().toStdString();
      EXPECT_EQ(e.text(), QString("%1, record 2 <Icon>: the attribute %2 has the value \"%3\", which is not "
                                  "between -32768 and 32767")
                              .arg(MenuFile("1_Main.xml"), refused[0], refused[1]));
    }
  }
  // The page's own layer entries follow the layers' rule.
  CreatePages();
  WriteTextFile(MenuFile("1_Main.xml"),
                "<Root><OSD OSDID=\"2\" Left=\"8\" Top=\"8\" Width=\"2147483647\" Height=\"64\" Color=\"clRed\" Show=\"1\"/>"
                "<Icon TabIndex=\"1\" Code=\"1\" Left=\"0\" Top=\"0\" LayerID=\"2\"/></Root>");
  try {
    LoadPageFiles(TestProject(), TestProject().ProjectPath);
    ADD_FAILURE() << "loaded a layer 2147483647 wide";
  } catch (const TError& e) {
    EXPECT_EQ(e.text(), MenuFile("1_Main.xml") + ", record 1 <OSD>: the attribute Width has the value "
                                                 "\"2147483647\", which is not between -32768 and 32767");
  }
}

TEST_F(PageFiles, WritesLayersThenIconsWithTheirOwnTabs) {
  CreateEditedPages();
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  EXPECT_EQ(ReadFileBytes(MenuFile("1_Main.xml")),
            "<Root>\n"
            "  <OSD OSDID=\"1\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"576\" Color=\"clBlack\" Show=\"1\" />\n"
            "  <OSD OSDID=\"2\" Left=\"80\" Top=\"40\" Width=\"640\" Height=\"400\" Color=\"clRed\" Show=\"0\" />\n"
            "  <OSD OSDID=\"3\" Left=\"0\" Top=\"400\" Width=\"720\" Height=\"176\" Color=\"$00123456\" Show=\"0\" />\n"
            "  <Icon TabIndex=\"3\" Code=\"1\" Left=\"100\" Top=\"60\" LayerID=\"2\" />\n"
            "  <Icon TabIndex=\"-1\" Code=\"2\" Left=\"200\" Top=\"100\" LayerID=\"3\" />\n"
            "  <Icon TabIndex=\"7\" Code=\"1\" Left=\"300\" Top=\"60\" LayerID=\"2\" />\n"
            "</Root>\n");
  EXPECT_TRUE(QFile::exists(MenuFile("12_Settings.xml")));
}

TEST_F(PageFiles, RoundTripGivesTheSameLayersIconsAndRectangles) {
  CreateEditedPages();
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  std::vector<QByteArray> written;
  for (const auto& page : TestProject().DesignPages()) written.push_back(PageFileBytes(*page));

  CreatePages();
  auto userMenu = std::make_unique<TUserMenuItem>();
  userMenu->MenuID = 1;
  userMenu->AvailableIconList = {"2"};
  TestProject().UserMenuList.push_back(std::move(userMenu));
  LoadPageFiles(TestProject(), TestProject().ProjectPath);

  for (size_t i = 0; i < TestProject().DesignPages().size(); ++i) EXPECT_EQ(PageFileBytes(*TestProject().DesignPages()[i]), written[i]);
  const TDesignPage* main = TestProject().FindDesignPage(1);
  ASSERT_EQ(main->ItemList().size(), 3u);
  EXPECT_EQ(main->GetIconTab(main->ItemList()[0].get()), 3);
  EXPECT_EQ(main->GetIconTab(main->ItemList()[2].get()), 7);
  EXPECT_EQ(main->ItemList()[1]->Bounds(), QRect(200, 100, 60, 20));  // size from the library
  // Only icons of the user menu's list become movable.
  EXPECT_FALSE(main->ItemList()[0]->CanEdit);
  EXPECT_TRUE(main->ItemList()[1]->CanEdit);
  EXPECT_FALSE(TestProject().FindDesignPage(12)->ItemList()[0]->CanEdit);
  // One rectangle per layer above 0, with the page's geometry and visibility.
  ASSERT_EQ(main->LayerItems().size(), 3u);
  EXPECT_EQ(main->LayerItems()[1]->LayerID, 2);
  EXPECT_EQ(main->LayerItems()[1]->Bounds(), QRect(80, 40, 640, 400));
  EXPECT_EQ(main->LayerItems()[1]->CurrOSDColor, 0x000000FF);
  EXPECT_FALSE(main->LayerItems()[1]->Visible);
}

TEST_F(PageFiles, ReadingToleratesUnknownLayersCodesAndColourSpellings) {
  CreatePages();
  WriteTextFile(MenuFile("1_Main.xml"),
                "<Root>\n"
                "  <OSD OSDID=\"9\" Left=\"1\" Top=\"1\" Width=\"1\" Height=\"1\" Color=\"clRed\" Show=\"1\"/>\n"
                "  <OSD OSDID=\"2\" Left=\"8\" Top=\"12\" Width=\"100\" Height=\"50\" Color=\"CLLIME\" Show=\"true\"/>\n"
                "  <OSD OSDID=\"3\" Left=\"0\" Top=\"0\" Width=\"4\" Height=\"4\" Color=\"255\" Show=\"1\"/>\n"
                "  <Icon TabIndex=\"1\" Code=\"99\" Left=\"0\" Top=\"0\" LayerID=\"2\"/>\n"
                "  <Icon TabIndex=\"2\" Code=\"5\" Left=\"0\" Top=\"0\" LayerID=\"2\"/>\n"
                "  <Icon TabIndex=\"3\" Code=\"1\" Left=\"40\" Top=\"44\" LayerID=\"2\"/>\n"
                "  <Other TabIndex=\"4\" Code=\"3\" Left=\"8\" Top=\"8\" LayerID=\"4\"/>\n"
                "</Root>\n");
  LoadPageFiles(TestProject(), TestProject().ProjectPath);
  const TDesignPage* main = TestProject().FindDesignPage(1);
  ASSERT_EQ(main->OSDItemList().size(), 3u);
  EXPECT_EQ(main->OSDItemList()[0]->Width, 720);  // named by no entry: configured values
  EXPECT_EQ(main->OSDItemList()[1]->Left, 8);
  EXPECT_EQ(main->OSDItemList()[1]->Color, 0x0000FF00);
  EXPECT_FALSE(main->OSDItemList()[1]->Show);  // only "1" shows a layer
  EXPECT_EQ(main->OSDItemList()[2]->Color, 0x000000FF);
  // Code 99 is not in the library and icon 5 has no bitmap; entries after the first Icon
  // element are icons whatever their name.
  ASSERT_EQ(main->ItemList().size(), 2u);
  EXPECT_EQ(main->ItemList()[0]->Code(), 1);
  EXPECT_EQ(main->ItemList()[1]->Code(), 3);
  // A page without a file keeps the configured layers, with their rectangles.
  const TDesignPage* settings = TestProject().FindDesignPage(12);
  EXPECT_TRUE(settings->ItemList().empty());
  ASSERT_EQ(settings->LayerItems().size(), 3u);
  EXPECT_EQ(settings->LayerItems()[2]->Bounds(), QRect(0, 400, 720, 176));
}

TEST_F(PageFiles, LayerLoadingWithoutFileNameGivesTheConfiguredLayersAndRectangles) {
  CreatePages();
  TDesignPage* page = TestProject().FindDesignPage(1);
  LoadOSDLayer(page, QString());
  EXPECT_EQ(page->OSDItemList().size(), 3u);
  ASSERT_EQ(page->LayerItems().size(), 3u);
  EXPECT_EQ(page->LayerItems()[1]->Bounds(), QRect(40, 40, 640, 400));
}

TEST_F(PageFiles, FileWithoutIconElementGivesNeitherLayersNorIcons) {
  CreatePages();
  WriteTextFile(MenuFile("1_Main.xml"),
                "<Root><OSD OSDID=\"2\" Left=\"8\" Top=\"12\" Width=\"100\" Height=\"50\" Color=\"clRed\" Show=\"1\"/></Root>");
  LoadPageFiles(TestProject(), TestProject().ProjectPath);
  EXPECT_EQ(TestProject().FindDesignPage(1)->OSDItemList()[1]->Left, 40);
  EXPECT_TRUE(TestProject().FindDesignPage(1)->ItemList().empty());
}

TEST_F(PageFiles, BrokenFilesStopTheLoadNamingTheFile) {
  const char* cases[] = {
      "<Root><Icon TabIndex=\"1\" Code=\"1\" Left=\"0\" Top=\"0\" LayerID=\"2\"></Root>",  // malformed
      "<Root><Icon TabIndex=\"1\" Left=\"0\" Top=\"0\" LayerID=\"2\"/></Root>",              // no Code
      "<Root><Icon TabIndex=\"1\" Code=\"1\" Left=\"1O\" Top=\"0\" LayerID=\"2\"/></Root>",  // not an integer
      "<Root><OSD OSDID=\"2\" Left=\"0\" Top=\"0\" Width=\"4\" Height=\"4\" Color=\"reddish\" Show=\"1\"/>"
      "<Icon TabIndex=\"1\" Code=\"1\" Left=\"0\" Top=\"0\" LayerID=\"2\"/></Root>",  // not a colour
      "<Other/>",  // no Root
  };
  for (const char* content : cases) {
    CreatePages();
    WriteTextFile(MenuFile("1_Main.xml"), content);
    try {
      LoadPageFiles(TestProject(), TestProject().ProjectPath);
      ADD_FAILURE() << "loaded: " << content;
    } catch (const TError& e) {
      EXPECT_TRUE(e.text().contains("1_Main.xml")) << e.text().toStdString();
    }
  }
}

// Only a page file that does not exist is an empty page: one that is there but cannot be read
// stops the load, or Output Config would write an empty menu table over a good one.
TEST_F(PageFiles, APageFileThatCannotBeReadStopsTheLoadWithTheReason) {
  const QString file = MenuFile("1_Main.xml");
  const struct {
    std::function<bool()> Make;
    const char* Reason;
  } cases[] = {
      {[&] { return QFile::link(file, file); }, "Too many levels of symbolic links"},
      {[&] { return QDir().mkpath(file); }, "it is a folder, not a file"},
      {[&] { return mkfifo(QFile::encodeName(file).constData(), 0644) == 0; }, "it is not a regular file"},
      {[&] { return QFile::link("/dev/zero", file); }, "it is not a regular file"},
  };
  for (const auto& c : cases) {
    QDir(TestProject().ProjectPath + "Menu").removeRecursively();
    QDir().mkpath(TestProject().ProjectPath + "Menu");
    ASSERT_TRUE(c.Make()) << c.Reason;
    CreatePages();
    try {
      LoadPageFiles(TestProject(), TestProject().ProjectPath);
      ADD_FAILURE() << "loaded as an empty page: " << c.Reason;
    } catch (const TError& e) {
      EXPECT_TRUE(e.text().contains(file + ": cannot be read: " + c.Reason)) << e.text().toStdString();
    }
  }
}

// A save removes the file of a menu whose page lost its last icon, and nothing it never read:
// a file of no menu (a page kept aside, one of another project, one whose name the menu list
// spells differently) may be all that is left of someone's work.
TEST_F(PageFiles, SaveRemovesOnlyTheFilesOfItsOwnMenusWhosePagesHoldNoIcons) {
  CreateEditedPages();
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  const QStringList strangers = {"44_Old.xml", "12_settings.xml", "1_Main.XML", QString::fromUtf8("1_主菜单.xml"),
                                 "notes.txt"};
  for (const QString& name : strangers) WriteTextFile(MenuFile(name), "<Root/>");
  // Page 12 loses its last icon; a menu whose name cannot be a file name has an empty page.
  TestProject().ReplaceDesignPage(1, 12);
  AddRegistryMenu(7, "a/b");
  TestProject().AddDesignPage(7);
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  QStringList expected = strangers + QStringList{"1_Main.xml"};
  QStringList entries = MenuFolderEntries();
  expected.sort();
  entries.sort();
  EXPECT_EQ(entries, expected);
  for (const QString& name : strangers) EXPECT_EQ(ReadFileBytes(MenuFile(name)), "<Root/>") << name.toStdString();
}

TEST_F(PageFiles, FailedWriteLeavesThePreviousFilesAsTheyWere) {
  CreateEditedPages();
  WritePageFiles(TestProject(), TestProject().ProjectPath);
  WriteTextFile(MenuFile("44_Old.xml"), "<Root/>");
  const QStringList before = MenuFolderEntries();
  const QByteArray mainBefore = ReadFileBytes(MenuFile("1_Main.xml"));
  TestProject().FindDesignPage(1)->ItemList()[0]->Left = 4;  // a change that must not reach the file

  // The second page's file cannot be named: the first page's new file is already written
  // (to a temporary file) when the save stops.
  TestProject().MenuList[1]->MenuName = "a/b";
  EXPECT_THROW(WritePageFiles(TestProject(), TestProject().ProjectPath), TError);
  EXPECT_EQ(MenuFolderEntries(), before);
  EXPECT_EQ(ReadFileBytes(MenuFile("1_Main.xml")), mainBefore);

  // A page file that cannot be replaced (a folder stands in its place) stops the save
  // before the first file is replaced.
  TestProject().MenuList[1]->MenuName = "Blocked";
  WriteTextFile(MenuFile("12_Blocked.xml/inside.txt"), "x");
  try {
    WritePageFiles(TestProject(), TestProject().ProjectPath);
    ADD_FAILURE() << "saved over a folder";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("12_Blocked.xml")) << e.text().toStdString();
  }
  EXPECT_EQ(MenuFolderEntries(), QStringList({"12_Blocked.xml", "12_Settings.xml", "1_Main.xml", "44_Old.xml"}));
  EXPECT_EQ(ReadFileBytes(MenuFile("1_Main.xml")), mainBefore);
}

TEST_F(PageFiles, MenuFolderThatIsAFileIsReportedAndKept) {
  CreateEditedPages();
  QDir(TestProject().ProjectPath + "Menu").removeRecursively();
  WriteTextFile(TestProject().ProjectPath + "Menu", "not a folder");
  try {
    WritePageFiles(TestProject(), TestProject().ProjectPath);
    ADD_FAILURE() << "saved into a file";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("1_Main.xml")) << e.text().toStdString();
  }
  EXPECT_EQ(ReadFileBytes(TestProject().ProjectPath + "Menu"), "not a folder");
}

}  // namespace

