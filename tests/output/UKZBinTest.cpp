/*
 * Checks the UKZ.BIN layout byte by byte: BuildUKZBin returns the bytes, and WriteUKZBin writes
 * them as UKZ.BIN into a folder. The offsets used here show the shape. A 400-byte directory holds
 * one four-byte entry for each menu ID from 0 to 99: 0x55, the page address low byte first, then
 * the icon count. A page holds a six-byte entry per layer, then one per icon. An IH page adds a
 * two-byte record count and one block per record: the icon code, then 16 bytes per command.
 */
#include "OutputFixture.h"
#include "TestSupport.h"
#include "model/SharedState.h"
#include "output/UKZBin.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The five lighting texts in device-file order; each one fits in a 16-byte command.
const QStringList LightingTexts{"ST", "ON", "OFF", "OK1", "OK0"};

class UKZBinTest : public TOutputProjectTest {
 protected:
  void SetUp() override {
    TOutputProjectTest::SetUp();
    AddLayer(1, true, 0, 0, 720, 480);
    // The second layer is hidden but still gets an entry, which is why the offsets below count 2 *
    // 6 layer bytes.
    AddLayer(2, false, 40, 400, 640, 64);
  }

  // The icon entry at position `index` of a file's only page.
  static QByteArray IconEntry(const QByteArray& file, int layerCount, int index) {
    const int address = static_cast<unsigned char>(file[1]) | static_cast<unsigned char>(file[2]) << 8;
    return file.mid(address + layerCount * 6 + index * 6, 6);
  }
};

// The documented example, byte for byte.
TEST_F(UKZBinTest, WorkedExampleIsWrittenByteForByte) {
  AddIcon(1, ritBackground, 720, 480);
  AddIcon(20, ritImage, 64, 48);
  AddIcon(120, ritSubMenu, 56, 56);
  AddMenu(0);
  AddMenu(61, true);
  TDesignPage* main = AddPage(0);
  ASSERT_TRUE(main->AddIconItem(-1, 1, 1, 0, 0));
  ASSERT_TRUE(main->AddIconItem(0, 20, 2, 100, 200));
  TDesignPage* lighting = AddPage(61);
  ASSERT_TRUE(lighting->AddIconItem(1, 120, 2, 160, 120));
  AddIHRecord(120, 61, ihtLighting, LightingTexts);

  const QByteArray expected = Hex(
      "55 90 01 02  FFx240  55 A8 01 01  FFx152"
      "  0F 01 00 00 B4 78  1F 00 0A 64 A0 10  0F 01 00 00 B4 78  10 14 19 32 10 0C"
      "  0F 01 00 00 B4 78  1F 00 0A 64 A0 10  11 78 28 1E 0E 0E  01 00  78"
      "  3A 53 54 EE 0D 00x11  3A 4F 4E E4 0D 00x11  3A 4F 46 46 22 0D 00x10"
      "  3A 4F 4B 31 12 0D 00x10  3A 4F 4B 30 11 0D 00x10");
  // Checks the table's own length, so a typo in it fails here rather than as a long mismatch.
  ASSERT_EQ(expected.size(), 525);

  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  ASSERT_TRUE(WriteUKZBin(TestProject(), folder));
  // Compared as spaced hex text so that a failure prints readable bytes.
  EXPECT_EQ(ReadFileBytes(folder + "UKZ.BIN").toHex(' '), expected.toHex(' '));
}

TEST_F(UKZBinTest, DirectoryCoversMenusZeroToNinetyNineOnly) {
  AddIcon(5, ritImage, 40, 40);
  // Menus -1 and 100 fall outside the directory, so only menu 99's page is written.
  for (const int id : {-1, 100, 99}) {
    AddMenu(id);
    ASSERT_TRUE(AddPage(id)->AddIconItem(0, 5, 1, 0, 0));
  }
  const QByteArray file = BuildUKZBin(TestProject());
  // 400 directory bytes, two layer entries and one icon entry.
  ASSERT_EQ(file.size(), 400 + 2 * 6 + 6);  // only menu 99's page
  // The 99 unused entries are all 0xFF; menu 99's entry fills bytes 396 to 399 and points at
  // 0x0190, which is offset 400.
  EXPECT_EQ(file.left(396), QByteArray(396, '\xFF'));
  EXPECT_EQ(file.mid(396, 4), Hex("55 90 01 01"));
}

TEST_F(UKZBinTest, PagesWithoutIconsAndMenusWithoutPagesAreAbsent) {
  AddIcon(5, ritImage, 40, 40);
  AddMenu(1, true);  // an IH page with no icon
  AddPage(1);
  AddMenu(2);        // a menu whose page does not exist
  AddPage(3)->AddIconItem(0, 5, 1, 0, 0);  // a page without a menu
  // None of the three has both a menu and an icon on its page, so the file is only the empty
  // directory.
  EXPECT_EQ(BuildUKZBin(TestProject()), QByteArray(400, '\xFF'));
}

TEST_F(UKZBinTest, TheFirstOfTwoMenusWithOneMenuIDDecides) {
  AddIcon(120, ritSubMenu, 56, 56);
  AddMenu(61, false);
  AddMenu(61, true);
  AddPage(61)->AddIconItem(0, 120, 2, 0, 0);
  AddIHRecord(120, 61, ihtLighting, LightingTexts);
  // The first menu is no IH menu: layers and the icon, no IH header.
  EXPECT_EQ(BuildUKZBin(TestProject()).size(), 400 + 2 * 6 + 6);
  EXPECT_EQ(FindOutputPage(TestProject(), 61), TestProject().DesignPages().front().get());
}

TEST_F(UKZBinTest, IHMenuWithoutMatchingRecordsGetsAnEmptyHeader) {
  AddIcon(120, ritSubMenu, 56, 56);
  AddIcon(121, ritSubMenu, 56, 56);
  AddMenu(61, true);
  AddPage(61)->AddIconItem(0, 120, 2, 0, 0);
  AddIHRecord(121, 61, ihtLighting, LightingTexts);  // its icon is not on the page
  AddIHRecord(120, 62, ihtLighting, LightingTexts);  // another menu's record
  const QByteArray file = BuildUKZBin(TestProject());
  // The trailing 00 00 is a record count of zero: neither record matches both menu 61 and an icon
  // on its page.
  ASSERT_EQ(file.size(), 400 + 2 * 6 + 6 + 2);
  EXPECT_EQ(file.right(2), Hex("00 00"));
}

TEST_F(UKZBinTest, EachIHPageCountsAndWritesOnlyItsOwnRecords) {
  AddIcon(120, ritSubMenu, 56, 56);
  AddIcon(121, ritSubMenu, 56, 56);
  AddIcon(130, ritSubMenu, 56, 56);
  AddMenu(61, true);
  AddMenu(63, true);
  TDesignPage* lighting = AddPage(61);
  lighting->AddIconItem(0, 120, 2, 0, 0);
  lighting->AddIconItem(1, 121, 2, 60, 0);
  AddPage(63)->AddIconItem(0, 130, 2, 0, 0);
  AddIHRecord(120, 61, ihtLighting, LightingTexts);
  AddIHRecord(130, 63, ihtCurtain, {"U", "S", "D", "RU", "RS", "RD"});
  AddIHRecord(121, 61, ihtLighting, LightingTexts);
  AddIHRecord(130, 61, ihtLighting, LightingTexts);  // icon 130 is not on page 61

  const QByteArray file = BuildUKZBin(TestProject());
  // Page 61 has two layers and two icons, then a record count and two lighting blocks of 81 bytes
  // each (code byte plus five 16-byte commands). Page 63 has one icon and one curtain block of 97
  // bytes (code plus six commands).
  const int page61 = 400;
  const int ih61 = page61 + 2 * 6 + 2 * 6;
  const int page63 = ih61 + 2 + 2 * 81;
  const int ih63 = page63 + 2 * 6 + 6;
  ASSERT_EQ(file.size(), ih63 + 2 + 97);
  EXPECT_EQ(file.mid(61 * 4, 4), Hex("55 90 01 02"));
  EXPECT_EQ(file.mid(63 * 4, 4), QByteArray("\x55") + char(page63 & 0xFF) + char(page63 >> 8) + '\x01');
  EXPECT_EQ(file.mid(ih61, 3), Hex("02 00 78"));            // two blocks, list order: 120 first
  // The second block starts 81 bytes after the first and holds icon 121's code.
  EXPECT_EQ(static_cast<unsigned char>(file[ih61 + 2 + 81]), 121);
  EXPECT_EQ(file.mid(ih63, 3), Hex("01 00 82"));            // only its own block
  EXPECT_EQ(file.mid(ih63 + 3, 16), Hex("3A 55 9C 0D 00x12")); // Cmd_Up "U"
}

TEST_F(UKZBinTest, MissingCommandTakesSixteenZeroBytesAndKeepsAddressesTrue) {
  AddIcon(120, ritSubMenu, 56, 56);
  AddIcon(5, ritImage, 40, 40);
  AddMenu(61, true);
  AddMenu(62);
  AddPage(61)->AddIconItem(0, 120, 2, 0, 0);
  AddPage(62)->AddIconItem(0, 5, 1, 0, 0);
  AddIHRecord(120, 61, ihtLighting, {"ST", "", "OFF", "OK1", "OK0"});  // no Cmd_Open

  const QByteArray file = BuildUKZBin(TestProject());
  // The block starts after two layers, one icon and the record count. The missing second command
  // is 16 zero bytes, so the third one starts at block + 33 and page 62 still begins exactly 81
  // bytes later.
  const int block = 400 + 2 * 6 + 6 + 2;
  EXPECT_EQ(file.mid(block + 1 + 16, 16), QByteArray(16, '\0'));
  EXPECT_EQ(file.mid(block + 1 + 32, 6), Hex("3A 4F 46 46 22 0D"));
  const int page62 = block + 81;
  EXPECT_EQ(file.mid(62 * 4, 4), QByteArray("\x55") + char(page62 & 0xFF) + char(page62 >> 8) + '\x01');
  EXPECT_EQ(file.size(), page62 + 2 * 6 + 6);
}

TEST_F(UKZBinTest, PositionsAreDeviceUnitsStoredAsLowBytes) {
  struct Case {
    int pixels;
    char unitsByte;
  };
  // The cases fit a division by four, truncated toward zero, of which only the low byte is kept:
  // -5 gives -1, stored as 0xFF; 1023 gives 255; 1028 gives 257, stored as 0x01.
  const Case cases[] = {{-5, '\xFF'}, {-3, '\x00'}, {0, '\x00'}, {1023, '\xFF'}, {1024, '\x00'}, {1028, '\x01'}};
  AddIcon(5, ritImage, 40, 40);
  AddMenu(0);
  TDesignPage* page = AddPage(0);
  for (const Case& c : cases) page->AddIconItem(0, 5, 1, c.pixels, c.pixels);
  const QByteArray file = BuildUKZBin(TestProject());
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const QByteArray entry = IconEntry(file, 2, i);
    EXPECT_EQ(entry[2], cases[i].unitsByte) << "left " << cases[i].pixels;
    EXPECT_EQ(entry[3], cases[i].unitsByte) << "top " << cases[i].pixels;
  }
}

TEST_F(UKZBinTest, LayerAndTabNibbles) {
  // Only layer 0 is left, so IconEntry skips a single layer entry.
  FreeListObjects(TestProject().OSDLayerList);
  AddLayer(0, true, 0, 0, 8, 8);
  AddIcon(5, ritImage, 40, 40);
  AddIcon(6, ritBackground, 720, 480);
  AddMenu(0);
  TDesignPage* page = AddPage(0);
  page->AddIconItem(1, 5, 0, 0, 0);    // layer 0: 0xF in the high nibble
  page->AddIconItem(17, 5, 1, 0, 0);   // a tab above 15 spills into the layer nibble
  page->AddIconItem(3, 6, 2, 0, 0);    // background: 15 whatever its tab
  page->AddIconItem(2, 5, 2, 0, 0);
  page->Grid.Delete(page->Grid.RowOf(page->ItemList().back().get()));  // no grid row: tab -1
  const QByteArray file = BuildUKZBin(TestProject());
  EXPECT_EQ(file[400], '\xFF');  // layer OSDID 0
  // The bytes fit the layer number minus one in the high nibble, OR-ed with the tab. Layer 0 with
  // tab 1 gives 0xF1, and layer 1 with tab 17 gives 0x10 | 0x11 = 0x11. Layer 2's background gives
  // 0x1F, and tab -1 gives 0xFF.
  const char expected[] = {'\xF1', '\x11', '\x1F', '\xFF'};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(IconEntry(file, 1, i)[0], expected[i]) << "icon " << i;
}

// Each icon writes the tab of its own grid row, also when two icons share a code.
TEST_F(UKZBinTest, IconsOfOneCodeKeepTheirOwnTabs) {
  AddIcon(5, ritImage, 40, 40);
  AddMenu(0);
  TDesignPage* page = AddPage(0);
  page->AddIconItem(2, 5, 1, 0, 0);
  page->AddIconItem(7, 5, 1, 100, 0);
  const QByteArray file = BuildUKZBin(TestProject());
  // On layer 1 the high nibble is 0, so the bytes are the tabs 2 and 7 themselves.
  EXPECT_EQ(IconEntry(file, 2, 0)[0], '\x02');
  EXPECT_EQ(IconEntry(file, 2, 1)[0], '\x07');
}

// A command is the head, the text, a checksum byte and 0x0D, padded with zeros to 16 bytes. The
// checksum is the low byte of the sum of all the others: for ST, 0x3A + 0x53 + 0x54 + 0x0D = 0xEE.
TEST_F(UKZBinTest, EncodeIHCommandBuildsHeadTextChecksumAndEnd) {
  struct Case {
    QByteArray head;
    QString text;
    QByteArray expected;
  };
  // Thirteen text bytes plus head, checksum and 0x0D exactly fill 16 bytes.
  const Case cases[] = {
      {":", "ST", Hex("3A 53 54 EE 0D 00x11")},
      {"", "ST", Hex("53 54 B4 0D 00x12")},  // no head: the checksum covers text and 0x0D
      {":", "", Hex("3A 47 0D 00x13")},
      {":", "ABCDEFGHIJKLM", Hex("3A 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D E2 0D")},
      {":", QString::fromUtf8("开"), Hex("3A BF AA B0 0D 00x11")},  // code page 936: BF AA
  };
  for (const Case& c : cases) {
    TestProject().IH.CurrentIHHeadData = c.head;
    // AddIHRecord skips empty texts, so the record is made with a placeholder and the real text is
    // put in afterwards.
    TIHInterfaceItem* record = AddIHRecord(120, 61, ihtLighting, {c.text.isEmpty() ? "x" : c.text});
    record->CmdList.front()->Cmd = c.text;
    EXPECT_EQ(EncodeIHCommand(TestProject().IH.CurrentIHHeadData, *record, "Cmd_Status").toHex(' '), c.expected.toHex(' ')) << c.text.toStdString();
    // A command the record lacks encodes to an empty array.
    EXPECT_TRUE(EncodeIHCommand(TestProject().IH.CurrentIHHeadData, *record, "Cmd_Open").isEmpty());
    EXPECT_TRUE(EncodeIHCommand(TestProject().IH.CurrentIHHeadData, *record, "cmd_status").isEmpty());  // names are case-sensitive
  }
}

TEST_F(UKZBinTest, CommandThatDoesNotFitNamesIconAndCommand) {
  // Fourteen letters plus head, checksum and 0x0D need 17 bytes, one more than a command holds.
  TIHInterfaceItem* record = AddIHRecord(120, 61, ihtLighting, {"ABCDEFGHIJKLMN"});
  try {
    EncodeIHCommand(TestProject().IH.CurrentIHHeadData, *record, "Cmd_Status");
    FAIL() << "no error";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains("120")) << error.text().toStdString();
    EXPECT_TRUE(error.text().contains("Cmd_Status")) << error.text().toStdString();
  }
}

TEST_F(UKZBinTest, OverlongCommandLeavesNoFileAndKeepsTheOldOne) {
  AddIcon(120, ritSubMenu, 56, 56);
  AddMenu(61, true);
  AddPage(61)->AddIconItem(0, 120, 2, 0, 0);
  // Seven characters in code page 936 take 14 bytes, so the fifth command does not fit.
  AddIHRecord(120, 61, ihtLighting, {"ST", "ON", "OFF", "OK1", QString::fromUtf8("开开开开开开开")});
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  EXPECT_THROW(WriteUKZBin(TestProject(), folder), TError);
  // The failed write leaves no UKZ.BIN behind when there was none before.
  EXPECT_FALSE(QFile::exists(folder + "UKZ.BIN"));

  WriteTextFile(folder + "UKZ.BIN", "older");
  EXPECT_THROW(WriteUKZBin(TestProject(), folder), TError);
  EXPECT_EQ(ReadFileBytes(folder + "UKZ.BIN"), "older");
  // An older file stays unchanged, and no other file is left beside it.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"UKZ.BIN"});
}

TEST_F(UKZBinTest, ProjectWithoutMenusWritesNoFile) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  // With no menus it returns false and writes nothing, leaving any older file as it was.
  EXPECT_FALSE(WriteUKZBin(TestProject(), folder));
  EXPECT_FALSE(QFile::exists(folder + "UKZ.BIN"));
  WriteTextFile(folder + "UKZ.BIN", "older");
  EXPECT_FALSE(WriteUKZBin(TestProject(), folder));
  EXPECT_EQ(ReadFileBytes(folder + "UKZ.BIN"), "older");
}

TEST_F(UKZBinTest, UnwritableFolderIsAnError) {
  AddMenu(0);
  QTemporaryDir dir;
  const QString plainFile = WriteTextFile(dir.path() + "/file", "x");
  // A folder path below a regular file cannot be written and throws.
  EXPECT_THROW(WriteUKZBin(TestProject(), plainFile + "/"), TError);
}

}  // namespace
