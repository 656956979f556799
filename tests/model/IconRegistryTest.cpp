// The icon library registry: entries from the IconConfig file, bitmaps from the Icon folder.
#include "TestSupport.h"

#include "model/Helpers.h"
#include "model/IconFileName.h"
#include "model/IconRegistry.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture that gives each test an empty temporary project folder and restores the bundled library
// before and after, so icon entries loaded by one test do not reach the next through the shared
// TestProject().
class IconRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    // WithTrailingSeparator makes ProjectPath end in exactly one separator, so "IconConfig.xml"
    // and "Icon/..." can be appended by plain concatenation here and in every test.
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
    config = TestProject().ProjectPath + "IconConfig.xml";
  }
  void TearDown() override { ResetToBundledLibrary(); }
  // Wraps the given <I> records in a <Root> element and writes them to the config path, so each
  // test spells out only its records.
  void Config(const QByteArray& records) { WriteTextFile(config, "<Root>" + records + "</Root>"); }
  // Removed when the fixture is destroyed, along with every bitmap and config file a test wrote
  // into it.
  QTemporaryDir dir;
  QString config;
};

// Five records cover five cases: a bitmap that exists, no bitmap at all, a pressed bitmap that
// exists, a pressed name whose file is absent, and a record with no IconType and a non-numeric
// CallID.
TEST_F(IconRegistry, EntriesTakeDescriptionKindAndSizeFromTheirFiles) {
  WriteBitmap(TestProject().ProjectPath + "Icon/003-Arrow.bmp", 40, 24);
  WriteBitmap(TestProject().ProjectPath + "Icon/005-Menu.bmp", 64, 48);
  // The pressed bitmap of code 5 is filled with 0xFF0000 so it can be told from the normal one:
  // the test reads red at pixel (1, 1) from DownImage.
  WriteBitmap(TestProject().ProjectPath + "Icon/005s-Menu.bmp", 64, 48, 0xFF0000);
  WriteBitmap(TestProject().ProjectPath + "Icon/006-Setup.bmp", 32, 32);
  Config("<I IconCode=\"3\" GroupID=\"2\" LayerID=\"3\" CallID=\"-1\" IconType=\"3\"/>"
         "<I IconCode=\"4\" GroupID=\"2\" LayerID=\"3\" CallID=\"0\" IconType=\"9\"/>"
         "<I IconCode=\"5\" GroupID=\"1\" LayerID=\"2\" CallID=\"11\" IconType=\"4\"/>"
         "<I IconCode=\"6\" GroupID=\"1\" LayerID=\"2\" CallID=\"12\" IconType=\"4\"/>"
         "<I IconCode=\"7\" GroupID=\"1\" LayerID=\"2\" CallID=\"x\"/>");
  // LoadFromFile only builds the entries; pictures and their sizes come from LoadImage on each
  // item, which is why Width and Height are checked only after the loop below.
  TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
  // All five records become items, including the one with an unknown IconType and the one with
  // none.
  ASSERT_EQ(TestProject().IconManager.ItemCount(), 5);
  for (int i = 0; i < TestProject().IconManager.ItemCount(); ++i) TestProject().IconManager.GetItem(i)->LoadImage(TestProject().IconFolder());

  // The description is the part of "003-Arrow.bmp" after the hyphen without the extension, and 40
  // x 24 comes from the bitmap itself.
  TRIconItem* arrow = TestProject().IconManager.GetItemByCode(3);
  EXPECT_EQ(arrow->Description, "Arrow");
  EXPECT_EQ(arrow->IconType, ritImage);
  EXPECT_EQ(arrow->GroupID, 2);
  // CallID stays text, so "-1" is kept as written and is not parsed here.
  EXPECT_EQ(arrow->CallID, "-1");
  EXPECT_EQ(arrow->Width, 40);
  EXPECT_EQ(arrow->Height, 24);

  // Code 4 has no bitmap, so its file name and description stay empty and LoadImage leaves the
  // size at 0 x 0 without throwing.
  TRIconItem* noBitmap = TestProject().IconManager.GetItemByCode(4);
  EXPECT_EQ(noBitmap->IconType, ritBackground);  // an unknown kind
  EXPECT_TRUE(noBitmap->ImageFileName.isEmpty());
  EXPECT_TRUE(noBitmap->Description.isEmpty());
  EXPECT_EQ(noBitmap->Width, 0);
  EXPECT_EQ(noBitmap->Height, 0);

  TRIconItem* menu = TestProject().IconManager.GetItemByCode(5);
  EXPECT_EQ(menu->IconType, ritSubMenu);
  // The pressed name is the normal name with "s" after the three digits: "005-Menu.bmp" gives
  // "005s-Menu.bmp".
  EXPECT_EQ(menu->DownImageFileName, "005s-Menu.bmp");
  EXPECT_FALSE(menu->DownImage().isNull());
  EXPECT_EQ(menu->DownImage().pixelColor(1, 1), QColor(255, 0, 0));

  TRIconItem* setup = TestProject().IconManager.GetItemByCode(6);
  // The pressed name is derived even when that file does not exist, and DownImage is then a null
  // image rather than an error.
  EXPECT_EQ(setup->DownImageFileName, "006s-Setup.bmp");
  EXPECT_TRUE(setup->DownImage().isNull());

  EXPECT_EQ(TestProject().IconManager.GetItemByCode(7)->IconType, ritBackground);  // no IconType at all
  int menuId = 0;
  // CallMenuID turns the CallID "11" into 11 through its out parameter and returns true; for "x"
  // it returns false.
  EXPECT_TRUE(menu->CallMenuID(menuId));
  EXPECT_EQ(menuId, 11);
  EXPECT_FALSE(TestProject().IconManager.GetItemByCode(7)->CallMenuID(menuId));
}

// LoadTransparentBitmap makes only exact magenta (255, 0, 255) transparent: the dark pixel and the
// near-magenta (254, 0, 255) stay fully opaque.
TEST_F(IconRegistry, MagentaPixelsAreTransparent) {
  // RGB888 has no alpha channel, so the saved BMP carries none and any transparency must come from
  // the loader.
  QImage image(4, 2, QImage::Format_RGB888);
  image.fill(QColor(255, 0, 255));
  image.setPixelColor(0, 0, QColor(10, 20, 30));
  image.setPixelColor(1, 0, QColor(254, 0, 255));
  QDir().mkpath(TestProject().ProjectPath + "Icon");
  ASSERT_TRUE(image.save(TestProject().ProjectPath + "Icon/001-Mix.bmp", "BMP"));
  const QImage loaded = LoadTransparentBitmap(TestProject().ProjectPath + "Icon/001-Mix.bmp");
  EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(loaded.pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(loaded.pixel(2, 0)), 0);
  EXPECT_EQ(qAlpha(loaded.pixel(3, 1)), 0);
}

// Two records with the same code are both kept as separate items, but lookup by code returns the
// first one, the one with CallID "a".
TEST_F(IconRegistry, DuplicateCodesBoundsAndRepeatedLoads) {
  Config("<I IconCode=\"2\" GroupID=\"1\" LayerID=\"1\" CallID=\"a\"/>"
         "<I IconCode=\"2\" GroupID=\"9\" LayerID=\"1\" CallID=\"b\"/>");
  TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 2);
  EXPECT_EQ(TestProject().IconManager.GetItemByCode(2)->CallID, "a");
  // GetItem returns nullptr for a negative index and for an index equal to the count (2 here)
  // instead of failing.
  EXPECT_EQ(TestProject().IconManager.GetItem(-1), nullptr);
  EXPECT_EQ(TestProject().IconManager.GetItem(2), nullptr);
  EXPECT_EQ(TestProject().IconManager.GetItem(1)->CallID, "b");
  // A second load appends rather than replaces: the count goes from 2 to 4, and code 2 still
  // resolves to the very first entry.
  TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 4);
  EXPECT_EQ(TestProject().IconManager.GetItemByCode(2)->CallID, "a");
  // A config file that does not exist is not an error here: the call returns normally and the
  // existing items stay.
  TestProject().IconManager.LoadFromFile(TestProject().ProjectPath + "missing.xml", TestProject().IconFolder());
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 4);
  // ClearItemList empties the list, and lookups by code then return nullptr.
  TestProject().IconManager.ClearItemList();
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 0);
  EXPECT_EQ(TestProject().IconManager.GetItemByCode(2), nullptr);
}

// The second record's GroupID "one" is not a number. The error names the file, "record 2" (records
// counted from 1) and the attribute, the entry read before it stays, and the third record is never
// added.
TEST_F(IconRegistry, BadEntryStopsWithTheFileRecordAndAttributeAndKeepsEarlierOnes) {
  Config("<I IconCode=\"0\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\"/>"
         "<I IconCode=\"1\" GroupID=\"one\" LayerID=\"1\" CallID=\"0\"/>"
         "<I IconCode=\"2\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\"/>");
  try {
    TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
    // Reached only if LoadFromFile returns without throwing.
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("IconConfig.xml")) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains("record 2")) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains("GroupID")) << e.text().toStdString();
  }
  EXPECT_EQ(TestProject().IconManager.ItemCount(), 1);
}

// The file starts with "BM" but is no real bitmap. LoadFromFile still succeeds because it does not
// decode pictures, and the TError comes from LoadImage, naming the file.
TEST_F(IconRegistry, UndecodableBitmapIsNamed) {
  WriteTextFile(TestProject().ProjectPath + "Icon/009-Broken.bmp", "BM not really a bitmap");
  Config("<I IconCode=\"9\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\" IconType=\"3\"/>");
  TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
  try {
    TestProject().IconManager.GetItemByCode(9)->LoadImage(TestProject().IconFolder());
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("009-Broken.bmp")) << e.text().toStdString();
  }
}

// "abc-x.bmp" has no three-digit code, so it is passed over while code 1 still finds
// "001-Home.bmp". IconType 5 maps to rtiButton.
TEST_F(IconRegistry, StrayFilesInTheIconFolderDoNotBreakTheLoad) {
  WriteTextFile(TestProject().ProjectPath + "Icon/abc-x.bmp", "stray");
  WriteBitmap(TestProject().ProjectPath + "Icon/001-Home.bmp", 8, 8);
  Config("<I IconCode=\"1\" GroupID=\"1\" LayerID=\"1\" CallID=\"0\" IconType=\"5\"/>");
  TestProject().IconManager.LoadFromFile(config, TestProject().IconFolder());
  EXPECT_EQ(TestProject().IconManager.GetItemByCode(1)->ImageFileName, "001-Home.bmp");
  EXPECT_EQ(TestProject().IconManager.GetItemByCode(1)->IconType, rtiButton);
}

}  // namespace

namespace {

// Parse takes three digits, an optional "s" for the pressed image, a hyphen, a description and a
// ".bmp" extension in any case. Two digits, another letter after the digits, a missing hyphen or
// another extension give no value, while "013-.bmp" is accepted with an empty description and
// "@@@" is kept as written.
TEST(IconFileName, OneRuleForNormalAndPressedNamesAndStrayFiles) {
  const struct {
    const char* Name;
    // For a code of -1, Parse must return no value, and Pressed and Description are not checked.
    int Code;  // -1: not an icon bitmap
    bool Pressed;
    const char* Description;
  } cases[] = {
      {"013-Light.bmp", 13, false, "Light"},   {"013s-Light.bmp", 13, true, "Light"},
      {"000-Back.BMP", 0, false, "Back"},       {"999-A@@@B.Bmp", 999, false, "A@@@B"},
      {"013x-Other.bmp", -1, false, ""},        {"13-Short.bmp", -1, false, ""},
      {"013-Light.png", -1, false, ""},         {"013Light.bmp", -1, false, ""},
      {"013s.bmp", -1, false, ""},              {"abc-Text.bmp", -1, false, ""},
      {"013-.bmp", 13, false, ""},
  };
  for (const auto& c : cases) {
    const auto parsed = TIconFileName::Parse(c.Name);
    EXPECT_EQ(parsed.has_value(), c.Code >= 0) << c.Name;
    if (!parsed) continue;
    EXPECT_EQ(parsed->Code, c.Code) << c.Name;
    EXPECT_EQ(parsed->Pressed, c.Pressed) << c.Name;
    EXPECT_EQ(parsed->Description, c.Description) << c.Name;
  }
  // PressedNameOf inserts "s" right after the code digits.
  EXPECT_EQ(TIconFileName::PressedNameOf("013-Light.bmp"), "013s-Light.bmp");
}

}  // namespace
