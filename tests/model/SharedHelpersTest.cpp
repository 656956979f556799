// Shared helpers: base folder, icon file lookup, small text helpers, colour text, the byte
// encoding and the way a user operation is abandoned.
#include "TestSupport.h"

#include "model/Colors.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture that points the shared project at an empty temporary folder and restores the bundled
// library before and after each test.
class SharedHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  QTemporaryDir dir;
};

// For an outdoor station with no video standard, GetBaseFolder picks "Base/OD/PAL/" under AppPath
// and also writes "PAL" into the settings. A monitor uses "ID" with whatever standard is set.
TEST_F(SharedHelpers, BaseFolderForOutdoorStationDefaultsVideoStandardToPal) {
  TestProject().Settings.CurrentDeviceType = DeviceOutdoorStation;
  TestProject().Settings.CurrentVideoStandard.clear();
  EXPECT_EQ(GetBaseFolder(TestProject().Settings), AppPath + "Base/OD/PAL/");
  EXPECT_EQ(TestProject().Settings.CurrentVideoStandard, "PAL");  // a lasting change of the setting
  TestProject().Settings.CurrentDeviceType = DeviceMonitor;
  TestProject().Settings.CurrentVideoStandard = "NTSC";
  EXPECT_EQ(GetBaseFolder(TestProject().Settings), AppPath + "Base/ID/NTSC/");
}

TEST_F(SharedHelpers, FindIconFileNameReadsThreeDigitsBeforeTheHyphen) {
  // Only "007-Door.bmp" and "020-Upper.BMP" are real matches: "0012" has four digits, "7" has one,
  // "abc" has none, and ".txt" is not a bitmap extension.
  for (const char* name : {"007-Door.bmp", "0012-x.bmp", "7-x.bmp", "abc-x.bmp", "020-Upper.BMP",
                           "021-NotABitmap.txt"})
    WriteTextFile(TestProject().ProjectPath + "Icon/" + name, "x");
  // A directory named like a bitmap must not be returned for code 22, so only files count.
  QDir().mkpath(TestProject().ProjectPath + "Icon/022-Folder.bmp");  // folders are not matched
  const struct {
    int code;
    const char* expected;
  } cases[] = {{7, "007-Door.bmp"}, {12, ""}, {20, "020-Upper.BMP"}, {21, ""}, {22, ""}, {99, ""}};
  for (const auto& c : cases) EXPECT_EQ(FindIconFileName(TestProject().IconFolder(), c.code), QString(c.expected)) << c.code;
}

// With ProjectPath pointing at a folder that does not exist, FindIconFileName returns an empty
// name instead of throwing.
TEST_F(SharedHelpers, FindIconFileNameWithoutIconFolderIsEmpty) {
  TestProject().ProjectPath = WithTrailingSeparator(dir.path()) + "missing/";
  EXPECT_TRUE(FindIconFileName(TestProject().IconFolder(), 0).isEmpty());
}

// LibraryFolderOfProgram counts a folder as a library only when it holds both Base/ and Config/.
// It prefers the program's own folder, then "../share/pagewright" beside it, and falls back to the
// program folder when neither qualifies. The result always ends with a separator.
TEST(LibraryFolder, BesideTheProgramFirstThenTheInstalledPlace) {
  EXPECT_EQ(InstalledLibraryRelativePath(), "../share/pagewright");  // GNU install folders bin/ and share/
  const QTemporaryDir dir;
  const QString root = dir.path() + "/";
  // Creates Base/ and/or Config/ under the given folder, so each case can build a complete or a
  // half library.
  const auto library = [&](const QString& folder, bool base, bool config) {
    if (base) QDir().mkpath(root + folder + "/Base");
    if (config) QDir().mkpath(root + folder + "/Config");
  };
  const struct {
    const char* name;
    bool besideBase, besideConfig, installedBase, installedConfig;
    const char* expected;  // below root
  } cases[] = {
      {"build: the library beside the program", true, true, false, false, "bin/"},
      {"installed: the library in the data folder", false, false, true, true, "share/pagewright/"},
      {"both: the one beside the program", true, true, true, true, "bin/"},
      {"neither: beside the program, where messages look", false, false, false, false, "bin/"},
      {"Base/ alone beside is no library", true, false, true, true, "share/pagewright/"},
      {"Config/ alone installed is no library", false, false, false, true, "bin/"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty "case" tree, so folders made for an earlier case do not count
    // as a library for this one.
    QDir(root + "case").removeRecursively();
    QDir().mkpath(root + "case/bin");
    library("case/bin", c.besideBase, c.besideConfig);
    library("case/share/pagewright", c.installedBase, c.installedConfig);
    EXPECT_EQ(LibraryFolderOfProgram(root + "case/bin"), root + "case/" + c.expected) << c.name;
    // A trailing separator on the program folder gives the same result.
    EXPECT_EQ(LibraryFolderOfProgram(root + "case/bin/"), root + "case/" + c.expected) << c.name;
  }
}

TEST(SmallHelpers, DigitsPaddingSizesAndFolderNames) {
  // IsDigits accepts the empty string, while a sign or a leading blank makes it false.
  EXPECT_TRUE(IsDigits(""));
  EXPECT_TRUE(IsDigits("0123"));
  EXPECT_FALSE(IsDigits("12a"));
  EXPECT_FALSE(IsDigits("-5"));
  EXPECT_FALSE(IsDigits(" 5"));
  // ZeroPad pads to at least the given width and never cuts: 123 with width 2 stays "123".
  EXPECT_EQ(ZeroPad(3, 2), "03");
  EXPECT_EQ(ZeroPad(123, 2), "123");
  EXPECT_EQ(ZeroPad(12, 2), "12");
  // A difference between the first two values alone makes SameSize false.
  EXPECT_TRUE(SameSize(40, 40, 20, 20));
  EXPECT_FALSE(SameSize(41, 40, 20, 20));
  EXPECT_EQ(WithTrailingSeparator("/work/Demo"), "/work/Demo/");
  // Repeated trailing separators collapse to a single one.
  EXPECT_EQ(WithTrailingSeparator("/work/Demo//"), "/work/Demo/");
  EXPECT_EQ(LastFolderName("/work/Lobby/"), "Lobby");
}

// Each "@@@" marker becomes a blank in DescriptionForDisplay and a line break in
// DescriptionWithLineBreaks. In "@@@@" the first three characters form the marker and the fourth
// "@" is left over, and "@@" alone is no marker.
TEST(SmallHelpers, DescriptionLineBreakMarkersBecomeBlanksOrLineBreaks) {
  const struct {
    const char* text;
    const char* shown;    // lists, tables and trees
    const char* label;    // the icon's own label
  } cases[] = {{"Alarm@@@Bell", "Alarm Bell", "Alarm\nBell"},
               {"007-Alarm@@@Bell.bmp", "007-Alarm Bell.bmp", "007-Alarm\nBell.bmp"},
               {"A@@@B@@@C", "A B C", "A\nB\nC"},
               {"@@@@", " @", "\n@"},  // markers are read left to right
               {"A@@B", "A@@B", "A@@B"},
               {"Door", "Door", "Door"},
               {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(DescriptionForDisplay(c.text), QString(c.shown)) << c.text;
    EXPECT_EQ(DescriptionWithLineBreaks(c.text), QString(c.label)) << c.text;
  }
}

// IsPlainFileNamePart refuses the empty text, "..", any text containing "..", either slash and
// control characters. RequirePlainFileNamePart throws a TError naming the file, the attribute and
// the refused text.
TEST(SmallHelpers, PlainFileNamePartsRefusePathsAndControls) {
  for (const char* good : {"Main", "12 Settings", "Lighting-2"}) EXPECT_TRUE(IsPlainFileNamePart(good)) << good;
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "x..y", "tab\there"})
    EXPECT_FALSE(IsPlainFileNamePart(bad)) << bad;
  try {
    RequirePlainFileNamePart("../evil", "/p/MenuConfig.xml", "MenuName");
    FAIL() << "no error";
  } catch (const TError& e) {
    EXPECT_TRUE(e.text().contains("MenuConfig.xml"));
    EXPECT_TRUE(e.text().contains("MenuName"));
    EXPECT_TRUE(e.text().contains("../evil"));
  }
}

// FileNamePartProblem returns an empty string for acceptable text, otherwise the reason.
// TEmptyPart::Allowed lets "" through, "." alone is refused, and IsPlainFileNamePart agrees with
// it in every case.
TEST(SmallHelpers, FileNamePartProblemsSayWhatIsWrong) {
  const struct {
    const char* text;
    TEmptyPart empty;
    const char* problem;  // empty: the text can be a file-name part
  } cases[] = {
      {"", TEmptyPart::Allowed, ""},
      {"", TEmptyPart::Refused, "is empty"},
      {"Main", TEmptyPart::Refused, ""},
      {"a/b", TEmptyPart::Allowed, "contains a path separator"},
      {"a\\b", TEmptyPart::Allowed, "contains a path separator"},
      {"..", TEmptyPart::Allowed, "contains \"..\""},
      {"x..y", TEmptyPart::Allowed, "contains \"..\""},
      {"tab\there", TEmptyPart::Allowed, "contains a control character"},
      {".", TEmptyPart::Allowed, "is \".\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNamePartProblem(c.text, c.empty), QString(c.problem)) << c.text;
    EXPECT_EQ(IsPlainFileNamePart(c.text, c.empty), QString(c.problem).isEmpty()) << c.text;
  }
  try {
    RequirePlainFileNamePart("tab\there", "/p/MenuConfig.xml", "MenuName", TEmptyPart::Allowed);
    FAIL() << "no error";
  } catch (const TError& e) {
    // The full message is the file path, a colon, the attribute, the quoted text, "cannot be used
    // as part of a file name: it" and the problem, ending with a full stop.
    EXPECT_EQ(e.text(), "/p/MenuConfig.xml: the MenuName \"tab\there\" cannot be used as part of a file name: "
                        "it contains a control character.");
  }
  EXPECT_NO_THROW(RequirePlainFileNamePart("", "/p/MenuConfig.xml", "MenuName", TEmptyPart::Allowed));
  // Without a TEmptyPart argument the empty text is refused.
  EXPECT_THROW(RequirePlainFileNamePart("", "/p/ProjectConfig.xml", "folder name"), TError);
}

// ColorToText gives a name for named colours and otherwise "$" followed by eight hex digits.
// TextToColor accepts names in any case, "$" hex and signed decimal, and throws for empty text,
// unknown names, "$" with no or non-hex digits, trailing letters or more than eight hex digits.
TEST(ColourText, NamesHexAndDecimal) {
  EXPECT_EQ(ColorToText(0x00FF00FF), "clFuchsia");
  EXPECT_EQ(ColorToText(0x00123456), "$00123456");
  EXPECT_EQ(ColorToText(0x00FF8000), "$00FF8000");
  // The cast is needed because 0xFF00000F does not fit a signed TColor, which is signed here since
  // "-1" reads as -1.
  EXPECT_EQ(ColorToText(static_cast<TColor>(0xFF00000F)), "clBtnFace");
  EXPECT_EQ(ColorToText(static_cast<TColor>(0xFF00001E)), "clMenuBar");
  EXPECT_EQ(ColorToText(0x1FFFFFFF), "clNone");
  const struct {
    const char* text;
    TColor value;
  } reads[] = {{"CLRED", 0x000000FF},       {"clRed", 0x000000FF},  {"$00FF0000", 0x00FF0000},
               {"16711680", 0x00FF0000},    {"-1", -1},             {"$FF000005", static_cast<TColor>(0xFF000005)},
               {"clmoneygreen", 0x00C0DCC0}, {"clDefault", 0x20000000}};
  for (const auto& r : reads) EXPECT_EQ(TextToColor(r.text), r.value) << r.text;
  for (const char* bad : {"", "red", "$", "$G0", "12x", "$123456789"})
    EXPECT_THROW(TextToColor(bad), TError) << bad;
}

// ToAnsi leaves ASCII bytes as they are, maps the character below to its two-byte form and
// FromAnsi maps it back. A character the encoding cannot hold throws a TError instead of becoming
// a placeholder byte.
TEST(DeviceEncoding, AsciiUnchangedChineseAsGbkAndUnencodableRefused) {
  EXPECT_EQ(ToAnsi("L1ON"), QByteArray("L1ON"));
  EXPECT_EQ(ToAnsi(QString::fromUtf8("\xe4\xb8\xad")), QByteArray("\xd6\xd0"));  // 中
  EXPECT_EQ(FromAnsi(QByteArray("\xd6\xd0")), QString::fromUtf8("\xe4\xb8\xad"));
  EXPECT_THROW(ToAnsi(QString::fromUtf8("\xf0\x9f\x98\x80")), TError);  // an emoji
}

// RunGuarded returns false when the body is abandoned. ShowError reports the message once and
// unwinds, so the rest of the lambda never runs, and a thrown TError is shown with its text. A
// body that returns normally gives true and shows nothing, so two errors stay recorded.
TEST(AbandoningOperations, ShowErrorReportsOnceAndUnwindsSilently) {
  // The scripted interface records every error and question and takes confirmation answers from
  // Answers in order.
  TScriptedUserInterface ui;
  bool after = false;
  EXPECT_FALSE(RunGuarded([&] {
    ShowError(MessageTexts::BaseLoadFailed);
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_EQ(ui.Errors, QStringList{"Failed to load the base file!"});
  EXPECT_FALSE(RunGuarded([] { throw TError("disk full"); }));
  EXPECT_EQ(ui.Errors.last(), "disk full");
  EXPECT_TRUE(RunGuarded([] {}));
  EXPECT_EQ(ui.Errors.size(), 2);
}

// Each AskConfirm call records its question and takes the next scripted answer, so the first call
// returns false and the second true.
TEST(AbandoningOperations, AskConfirmNoAnswersFalse) {
  TScriptedUserInterface ui;
  ui.Answers = {false, true};
  EXPECT_FALSE(AskConfirm(MessageTexts::AskSave));
  EXPECT_TRUE(AskConfirm(MessageTexts::AskSave));
  EXPECT_EQ(ui.Questions.size(), 2);
}

// The texts are compared exactly, including the doubled blank and the missing blank after the
// comma, so any edit changes what users are shown.
TEST(MessageTextTable, SizeMessageKeepsItsDoubledBlank) {
  EXPECT_EQ(MessageTexts::SizeDiffers, "The Size of  replace icon and original icon is different!");
  EXPECT_EQ(MessageTexts::AskSave, "The Project data has changed,Do you want save?");
}

}  // namespace
