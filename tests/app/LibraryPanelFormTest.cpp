// The library panel: sections, entries found by code, the drag data, and "Change Icon".
#include "ShellFixture.h"

#include "app/ui/LibraryPanel.h"
#include "editor/ui/PageView.h"

#include <QAction>
#include <QMimeData>
#include <QTest>

namespace {

class LibraryPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
    for (const auto& [id, name] : {std::pair{1, "Backgrounds"}, std::pair{2, "Buttons"}, std::pair{2, "Twin"}}) {
      auto group = std::make_unique<TMyLibraryGroupItem>();
      group->LibraryGroupID = id;
      group->LibraryGroupName = name;
      TestProject().LibraryGroupList.push_back(std::move(group));
    }
  }
  void TearDown() override { ResetToBundledLibrary(); }

  // An icon with its bitmap (unless width is 0) in the project's Icon folder.
  void AddIcon(int code, int group, const QString& description, int width, int height) {
    if (width > 0)
      WriteBitmap(TestProject().ProjectPath + QString("Icon/%1-%2.bmp").arg(code, 3, 10, QChar('0')).arg(description), width,
                  height, 0x2040c0);
    auto icon = std::make_unique<TRIconItem>();
    icon->Code = code;
    icon->GroupID = group;
    icon->ImageFileName = FindIconFileName(TestProject().IconFolder(), code);
    if (!icon->ImageFileName.isEmpty()) icon->Description = description;
    icon->LoadImage(TestProject().IconFolder());
    TestProject().IconManager.Append(std::move(icon));
  }

  QTemporaryDir dir;
};

}  // namespace

// A thumbnail is made when its link is first painted: hidden links decode nothing, and a
// painted one shows its bitmap stretched to 52 x 52.
TEST_F(LibraryPanel, AThumbnailIsMadeWhenItsLinkIsFirstPainted) {
  AddIcon(0, 1, "Background", 72, 57);
  AddIcon(5, 2, "Ok", 120, 40);
  AddIcon(9, 2, "Cancel", 40, 40);
  TLibraryPanel panel;
  panel.LoadLibraryPanel(TestProject());
  panel.FindItemByCode(9)->Link->setHidden(true);
  for (int index = 0; index < 3; ++index) EXPECT_FALSE(panel.LargeImageMade(index)) << index;

  panel.resize(TLibraryPanel::PanelWidth, 600);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QImage shown(panel.size(), QImage::Format_ARGB32);
  panel.render(&shown);
  const struct {
    int code;
    bool made;
  } cases[] = {{0, true}, {5, true}, {9, false}};
  for (const auto& c : cases)
    EXPECT_EQ(panel.LargeImageMade(panel.FindItemByCode(c.code)->ImageIndex), c.made) << c.code;
  const QImage ok = panel.LargeImage(panel.FindItemByCode(5)->ImageIndex).toImage();
  EXPECT_EQ(ok.size(), QSize(52, 52));
  EXPECT_EQ(ok.pixelColor(26, 26), QColor(0x20, 0x40, 0xc0));
  // The painted link shows it: the thumbnail's centre lies in the link's upper part.
  const TLibraryGroupView* buttons = panel.Groups()[1];
  const QRect link = buttons->visualItemRect(panel.FindItemByCode(5)->Link);
  const QPoint centre = buttons->viewport()->mapTo(&panel, QPoint(link.center().x(), link.top() + 2 + 3 + 26));
  EXPECT_EQ(shown.pixelColor(centre), QColor(0x20, 0x40, 0xc0));
}

TEST_F(LibraryPanel, EveryIconOnceInTheFirstSectionOfItsGroupFoundByItsCode) {
  // Codes that do not run 0, 1, 2, ...: entries are still found by their code.
  AddIcon(0, 1, "Background", 72, 57);
  AddIcon(5, 2, "Ok", 120, 40);
  AddIcon(9, 2, "Cancel", 40, 40);
  AddIcon(12, 7, "Stray", 40, 40);  // no such group: not shown
  AddIcon(14, 2, "Missing", 0, 0);  // no bitmap: not shown
  TLibraryPanel panel;
  panel.LoadLibraryPanel(TestProject());

  ASSERT_EQ(panel.Groups().size(), 3u);
  EXPECT_EQ(panel.Groups()[0]->count(), 1);
  EXPECT_EQ(panel.Groups()[1]->count(), 2);
  EXPECT_EQ(panel.Groups()[2]->count(), 0);  // the first group of an ID takes the icons
  EXPECT_EQ(panel.Items().size(), 5u);
  EXPECT_EQ(panel.LargeImageList().size(), 5);
  EXPECT_EQ(panel.LargeImageList()[0].size(), QSize(52, 52));

  const TMyNavBarItem* ok = panel.FindItemByCode(5);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Caption, "5#Ok");
  EXPECT_EQ(ok->Hint, "Icon Size: 120x40");
  EXPECT_EQ(ok->FileName, "005-Ok.bmp");
  EXPECT_EQ(ok->IconWidth, 120);
  EXPECT_EQ(ok->IconHeight, 40);
  ASSERT_NE(ok->Link, nullptr);
  EXPECT_EQ(ok->Link->text(), "5#Ok");
  EXPECT_EQ(ok->Link->toolTip(), "Icon Size: 120x40");
  EXPECT_EQ(panel.ItemOfLink(ok->Link), ok);
  EXPECT_EQ(panel.FindItemByCode(9)->Link->listWidget(), panel.Groups()[1]);
  EXPECT_EQ(panel.FindItemByCode(12)->Link, nullptr);
  EXPECT_EQ(panel.FindItemByCode(14)->Link, nullptr);

  // Rebuilding shows each icon once again.
  panel.LoadLibraryPanel(TestProject());
  EXPECT_EQ(panel.Groups()[1]->count(), 2);
  EXPECT_EQ(panel.VisibleItems().size(), 3);
}

TEST_F(LibraryPanel, DragDataCarriesTheIconCode) {
  std::unique_ptr<QMimeData> data(CreateLibraryDragData(9));
  EXPECT_EQ(data->data(TPageView::IconCodeMimeType), "9");
  EXPECT_EQ(data->formats(), QStringList{TPageView::IconCodeMimeType});
}

TEST_F(LibraryPanel, FilterComparesCodesWithoutLeadingZeros) {
  for (int code = 0; code <= 8; ++code) AddIcon(code, 2, QString("Icon%1").arg(code), 40, 40);
  auto user = std::make_unique<TUserMenuItem>();
  user->MenuID = 11;
  user->AvailableIconList = {"3", "7", "007x"};
  TestProject().UserMenuList.push_back(std::move(user));
  TLibraryPanel panel;
  panel.LoadLibraryPanel(TestProject());

  TestProject().CurrentMenuID = -1;  // no page: nothing changes
  panel.FilterLibraryByMenu();
  EXPECT_EQ(panel.VisibleItems().size(), 9);
  TestProject().CurrentMenuID = 11;
  panel.FilterLibraryByMenu();
  QList<int> codes;
  for (const TMyNavBarItem* item : panel.VisibleItems()) codes << item->Code;
  EXPECT_EQ(codes, QList<int>({3, 7}));
  TestProject().CurrentMenuID = 12;  // no user-menu entry: an empty library
  panel.FilterLibraryByMenu();
  EXPECT_TRUE(panel.VisibleItems().isEmpty());
}

namespace {

TProjectFixture OneEditablePage() {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}, {1, 3, 40, 40, 2}, {2, 3, 40, 40, 2}};
  f.Menus = {{1, "Main", 0}};
  f.UserMenus = {{1, "1,2"}};
  f.Pages[1] = {{-1, 0, 0, 0, 1}, {1, 1, 100, 100, 2}, {2, 1, 200, 100, 2}};
  return f;
}

}  // namespace

class ChangeIcon : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeWorld(OneEditablePage());
    Open(project);
    target = project + "Icon/001-Image.bmp";
    original = ReadFileBytes(target);
  }
  // A right press on the entry of icon 1, then "Change Icon" with a chosen file.
  void ChangeIconOne(const QString& chosen) {
    window->Panel_Left()->LinkRightPressed(window->Panel_Left()->FindItemByCode(1)->Link, QPoint());
    ui->Files.push_back(chosen);
    window->Menu_ChangeIcon()->trigger();
  }
  QString target;
  QByteArray original;
};

TEST_F(ChangeIcon, RefusesTheIconsOwnFile) {
  ChangeIconOne(target);
  EXPECT_EQ(ui->Errors, QStringList({"This is same an icon!"}));
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ChangeIcon, RefusesABitmapOnePixelWiderAndLeavesTheFileUntouched) {
  ChangeIconOne(WriteBitmap(root + "wide.bmp", 41, 40, 0xff0000));
  EXPECT_EQ(ui->Errors, QStringList({"The Size of  replace icon and original icon is different!"}));
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ChangeIcon, ReportsAFileThatIsNoPicture) {
  ChangeIconOne(WriteTextFile(root + "notes.bmp", "not a bitmap"));
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains("notes.bmp"));
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ChangeIcon, RefusesATruncatedBitmapAndLeavesTheFileUntouched) {
  // Qt decodes a bitmap cut short without a word; it must never replace a good icon.
  const QString chosen = WriteBitmap(root + "cut.bmp", 40, 40, 0x00ff00);
  QFile file(chosen);
  ASSERT_TRUE(file.resize(file.size() - 100));
  ChangeIconOne(chosen);
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains("cut.bmp: the file is truncated")) << ui->Errors[0].toStdString();
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ChangeIcon, ACopyThatFailsIsReportedAndChangesNothing) {
  // A folder in the bitmap's place: the new file cannot be renamed over it.
  QFile::remove(target);
  QDir().mkpath(target + "/inside");
  const QDir icons(project + "Icon");
  const QStringList before = icons.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ChangeIconOne(WriteBitmap(root + "new.bmp", 40, 40, 0x00ff00));
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains("001-Image.bmp")) << ui->Errors[0].toStdString();
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_EQ(icons.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);  // no leftovers
}

TEST_F(ChangeIcon, ReplacesTheFileAndShowsTheNewPictureOnceEverywhere) {
  const QString chosen = WriteBitmap(root + "new.bmp", 40, 40, 0x00ff00);
  ChangeIconOne(chosen);
  EXPECT_TRUE(ui->Errors.isEmpty());
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(chosen));
  TLibraryPanel* panel = window->Panel_Left();
  EXPECT_EQ(panel->Groups()[0]->count(), 3);  // each icon once
  EXPECT_EQ(panel->LargeImageList()[1].toImage().pixelColor(26, 26), QColor(0, 255, 0));
  // Both placed copies of icon 1 now show the new bitmap.
  for (const auto& item : Project().FindDesignPage(1)->ItemList())
    if (item->Code() == 1) {
      EXPECT_EQ(item->RIcon->Image().pixelColor(0, 0), QColor(0, 255, 0));
    }
  // The rebuilt panel still offers only the page's icons.
  EXPECT_EQ(panel->VisibleItems().size(), 2);
}
