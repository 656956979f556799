// The design checks on small in-memory projects: one clean project, and for every rule the
// same project with exactly that problem.
#include "TestSupport.h"

#include "checks/DesignChecks.h"
#include "editor/DesignPage.h"
#include "editor/PlacementValidation.h"
#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "output/OsdImageGenerator.h"
#include "output/UKZBin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// What a test expects of a finding.
struct TExpected {
  // The rule's id, as given in FindingLine's brackets and the JSON "rule" field.
  QString Rule;
  TSeverity Severity;
  // Empty for findings about the whole project, such as budget and orphan page files.
  std::optional<int> Menu;
  // The icon codes in the finding's own order; for an overlap this is the order in which the icons
  // were placed.
  std::vector<int> Codes;

  // The defaulted comparison is order-sensitive, both within Codes and across a list of findings.
  bool operator==(const TExpected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TExpected& f) {
  out << f.Rule.toStdString() << " " << SeverityName(f.Severity).toStdString() << " menu "
      << (f.Menu ? std::to_string(*f.Menu) : "-") << " codes";
  for (const int code : f.Codes) out << " " << code;
  return out;
}

// Short names keep the tables of expected findings compact.
constexpr auto Error = TSeverity::Error;
constexpr auto Warning = TSeverity::Warning;

class DesignChecks : public ::testing::Test {
 protected:
  // SetUp builds the clean project; each case in the table rebuilds it again.
  void SetUp() override { MakeCleanProject(); }
  void TearDown() override {
    ResetToBundledLibrary();
  }

  // Menus 1 Main, 2 Setup and 61 Lighting (IH). Main: sub-menu icon 10 (opens 2, tab 0),
  // image 11 (tab 1), image 12 (tab 15: out of the focus order). Setup: image 12 (tab 0),
  // sub-menu icon 14 (opens 61, tab 1). Lighting: IH icon 20 (tab 0) with a Lighting record
  // whose five commands are enabled. Layer 1 is the page, layer 2 the rectangle 40,40 640 x 400;
  // every icon is 40 x 40 and on layer 2. Button 30 is in the library, not on a page.
  void MakeCleanProject() {
    // Resets the library and replaces the temporary folder, so every call starts a clean project
    // in a new folder.
    ResetToBundledLibrary();
    dir.emplace();
    TestProject().ProjectPath = WithTrailingSeparator(dir->path());
    TestProject().Settings.CurrentDeviceType = DeviceMonitor;
    TestProject().Settings.CurrentVideoStandard = "PAL";
    // Icon 10 opens menu 2 and icon 14 opens menu 61; the others open nothing.
    AddIcon(10, ritSubMenu, "2");
    AddIcon(11, ritImage);
    AddIcon(12, ritImage);
    AddIcon(14, ritSubMenu, "61");
    AddIcon(20, ritImage);
    AddIcon(30, rtiButton);
    AddRegistryLayer(1, {0, 0, 720, 576});
    AddRegistryLayer(2, {40, 40, 640, 400});
    // Each menu gets a page; the page's IH flag matches its menu, and its base layer is loaded
    // before icons are placed.
    for (const auto& [menuId, name, ih] : {std::tuple{1, "Main", false}, {2, "Setup", false}, {61, "Lighting", true}}) {
      AddRegistryMenu(menuId, name, ih);
      TestProject().AddDesignPage(menuId);
      TestProject().DesignPages().back()->IsIHInterface = ih;
      TestProject().DesignPages().back()->LoadBaseOSDLayer();
    }
    // Place takes menu, tab, code, left and top; the layer defaults to 2.
    Place(1, 0, 10, 100, 100);
    Place(1, 1, 11, 200, 100);
    Place(1, 15, 12, 300, 300);
    Place(2, 0, 12, 100, 100);
    Place(2, 1, 14, 200, 100);
    Place(61, 0, 20, 100, 100);
    // The single IH record, for icon 20 on Lighting, enabled with every Lighting command enabled.
    auto record = std::make_unique<TIHInterfaceItem>();
    record->IconCode = 20;
    record->MenuID = 61;
    record->Enable = true;
    record->IHType = ihtLighting;
    for (const QString& name : IHTypeCommands(ihtLighting)) {
      auto command = std::make_unique<TIHCmd>();
      command->CmdName = name;
      command->Enable = true;
      // "L1" plus the first three letters of the name in upper case: "Cmd_Open" gives "L1CMD".
      command->Cmd = "L1" + name.left(3).toUpper();
      record->CmdList.push_back(std::move(command));
    }
    TestProject().IH.IHInterfaceList.push_back(std::move(record));
  }

  QString IconFolder() const { return TestProject().ProjectPath + "Icon/"; }

  // A 40 x 40 library icon with its bitmap (and, for a sub-menu icon, its pressed bitmap).
  TRIconItem* AddIcon(int code, TRIconType type, const QString& callId = "-1") {
    // Writes the icon's bitmap under the project's Icon folder with the library's file name, so
    // the bitmap rules find it.
    TRIconItem* icon = AddRegistryIcon(code, type, 40, 40);
    icon->CallID = callId;
    WriteBitmap(IconFolder() + icon->ImageFileName, 40, 40);
    if (type == ritSubMenu) {
      // The pressed bitmap is named from the code padded to three digits: code 10 gives
      // "010s-Icon.bmp", the file one case replaces with a wider one.
      icon->DownImageFileName = ZeroPad(code, 3) + "s-Icon.bmp";
      WriteBitmap(IconFolder() + icon->DownImageFileName, 40, 40);
    }
    return icon;
  }

  // AddIconItem can refuse an icon; the check is non-fatal and the test goes on with a null item.
  static TPageItem* Place(int menuId, int tab, int code, int left, int top, int layer = 2) {
    TPageItem* icon = TestProject().FindDesignPage(menuId)->AddIconItem(tab, code, layer, left, top);
    EXPECT_TRUE(icon) << code;
    return icon;
  }

  // The Lighting record, the first in the IH list.
  static TIHInterfaceItem& Record() { return *TestProject().IH.IHInterfaceList.front(); }

  // Optional so that MakeCleanProject can replace the folder for each case.
  std::optional<QTemporaryDir> dir;
};

// The findings without the budget's report of the storage in use, which every project has.
std::vector<TExpected> Problems(const std::vector<TFinding>& findings) {
  std::vector<TExpected> problems;
  for (const TFinding& f : findings)
    if (!(f.Rule == "budget" && f.Severity == TSeverity::Info)) problems.push_back({f.Rule, f.Severity, f.MenuID, f.Codes});
  return problems;
}

TEST_F(DesignChecks, EachRuleFindsItsProblemAndNothingElse) {
  // Name labels the case in failures, Break spoils the clean project or the options, and Findings
  // is the exact list expected afterwards.
  struct TCase {
    const char* Name;
    std::function<void(TCheckOptions&)> Break;
    std::vector<TExpected> Findings;
  };
  const TCase cases[] = {
      {"clean project", [](TCheckOptions&) {}, {}},
      {"two menus with one MenuID", [](TCheckOptions&) { AddRegistryMenu(2, "Other"); },
       {{"menuid-duplicate", Error, 2, {}}}},
      {"three icons overlap on Main, two on Setup; a button over an image does not count",
       [](TCheckOptions&) {
         // With 40 x 40 icons, 11 at 120,120 overlaps 10 (100..140); 12 at 130,130 overlaps both.
         // Button 30 at 90,90 also overlaps 10 but is not reported.
         Place(1, 15, 11, 120, 120);
         Place(1, 15, 12, 130, 130);
         Place(1, 15, 30, 90, 90);
         // On Setup, 11 at 110,110 overlaps the 12 placed first at 100,100, so the codes read 12,
         // 11.
         Place(2, 15, 11, 110, 110);
       },
       {{"placement-overlap", Error, 1, {10, 11}},
        {"placement-overlap", Error, 1, {10, 12}},
        {"placement-overlap", Error, 1, {11, 12}},
        {"placement-overlap", Error, 2, {12, 11}}}},
      {"icons past the right and the top edge of the page",
       [](TCheckOptions&) {
         // These are placed on layer 1, which is the whole page: 700 + 40 passes 720 on the right
         // and -8 is above the top, so each icon also leaves its layer.
         Place(1, 15, 11, 700, 200, 1);
         Place(1, 15, 12, 400, -8, 1);
       },
       {{"outside-page", Error, 1, {11}},
        {"outside-page", Error, 1, {12}},
        {"outside-layer", Warning, 1, {11}},
        {"outside-layer", Warning, 1, {12}}}},
      {"an icon past its layer's right edge, one on a layer the page lacks; one flush with the corner is inside",
       [](TCheckOptions&) {
         // 660 + 40 = 700 passes layer 2's right edge at 40 + 640 = 680. Layer 7 does not exist on
         // the page. At 640,400 the icon ends at 680,440, exactly on the layer's corner, and
         // counts as inside.
         Place(1, 15, 11, 660, 200);
         Place(1, 15, 12, 400, 200, 7);
         Place(1, 15, 12, 640, 400);
       },
       {{"outside-layer", Warning, 1, {11}}, {"outside-layer", Warning, 1, {12}}}},
      {"two icons with tab 1", [](TCheckOptions&) { Place(1, 1, 12, 400, 200); }, {{"tab-duplicate", Error, 1, {11, 12}}}},
      {"tabs 0, 1, 3 on Main and 0, 1, 5 on Setup",
       [](TCheckOptions&) {
         // Tab 15 on Main is out of the focus order and leaves no gap; each jump, to tab 3 on Main
         // and to tab 5 on Setup, is reported with the icon that starts it.
         Place(1, 3, 12, 400, 200);
         Place(2, 5, 11, 400, 200);
       },
       {{"tab-gap", Warning, 1, {12}}, {"tab-gap", Warning, 2, {11}}}},
      {"tab 16", [](TCheckOptions&) { Place(1, 16, 12, 400, 200); }, {{"tab-range", Error, 1, {12}}}},
      {"icon code 300, placed without the grid that refuses it",
       [this](TCheckOptions&) {
         // AppendItem adds the icon directly, without the grid refusing code 300, so only the
         // check can catch it.
         auto icon = std::make_unique<TPageItem>(AddIcon(300, ritImage));
         icon->LayerID = 2;
         icon->SetBounds(400, 200, 40, 40);
         TestProject().FindDesignPage(1)->AppendItem(std::move(icon));
       },
       {{"code-range", Error, 1, {300}}}},
      {"an icon opens menu 9, which is missing",
       [](TCheckOptions&) { TestProject().IconManager.GetItemByCode(11)->CallID = "9"; }, {{"link-missing", Error, 1, {11}}}},
      {"nothing opens Lighting any more", [](TCheckOptions&) { TestProject().IconManager.GetItemByCode(14)->CallID = "-1"; },
       {{"menu-unreachable", Warning, 61, {}}}},
      {"Setup listed first, and Main opens nothing: the walk starts at menu 1 all the same",
       [](TCheckOptions&) {
         // Swapping the list changes only which menu is listed first; with icon 10 opening
         // nothing, both Setup and Lighting become unreachable.
         std::swap(TestProject().MenuList[0], TestProject().MenuList[1]);  // pages are found by MenuID
         TestProject().IconManager.GetItemByCode(10)->CallID = "-1";
       },
       {{"menu-unreachable", Warning, 2, {}}, {"menu-unreachable", Warning, 61, {}}}},
      {"no menu 1: the walk starts at the first menu, Setup, which opens Lighting",
       [](TCheckOptions&) {
         // With Main gone from the list, the walk from Setup still reaches Lighting, and Main's
         // page is no menu's, so nothing is reported.
         TestProject().MenuList.erase(TestProject().MenuList.begin());  // its page is no menu's any more
       },
       {}},
      {"a placed icon's bitmap was removed",
       [this](TCheckOptions&) { ASSERT_TRUE(QFile::remove(IconFolder() + "011-Icon.bmp")); },
       {{"bitmap-missing", Error, 1, {11}}}},
      {"a placed icon has no bitmap file name", [](TCheckOptions&) { TestProject().IconManager.GetItemByCode(12)->ImageFileName.clear(); },
       {{"bitmap-missing", Error, 1, {12}}, {"bitmap-missing", Error, 2, {12}}}},
      {"a pressed image 4 pixels wider than the normal image",
       [this](TCheckOptions&) { WriteBitmap(IconFolder() + "010s-Icon.bmp", 44, 40); },
       {{"bitmap-size", Error, 1, {10}}}},
      {"every IH command disabled",
       [](TCheckOptions&) {
         // A record with no enabled command is reported on its menu and icon.
         for (const auto& command : Record().CmdList) command->Enable = false;
       },
       {{"ih-no-command", Warning, 61, {20}}}},
      {"every IH command empty",
       [](TCheckOptions&) {
         // Enabled but empty commands count as no command, with the same finding.
         for (const auto& command : Record().CmdList) command->Cmd.clear();
       },
       {{"ih-no-command", Warning, 61, {20}}}},
      {"a 14-character IH command: 17 bytes with head, checksum and end; no menu table can be built",
       [](TCheckOptions&) { Record().FindCmd("Cmd_Open")->Cmd = "ABCDEFGHIJKLMN"; },
       {{"ih-command-too-long", Error, 61, {20}}, {"budget", Error, std::nullopt, {}}}},
      {"a long command in a record of icon 20 for menu 62, which the menu table never encodes",
       [](TCheckOptions&) {
         auto other = std::make_unique<TIHInterfaceItem>();
         other->IconCode = 20;
         other->MenuID = 62;
         auto command = std::make_unique<TIHCmd>();
         command->CmdName = "Cmd_Status";
         command->Cmd = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
         other->CmdList.push_back(std::move(command));
         TestProject().IH.IHInterfaceList.push_back(std::move(other));
       },
       {}},
      {"a budget of 1000 bytes", [](TCheckOptions& options) { options.BudgetBytes = 1000; },
       {{"budget", Error, std::nullopt, {}}}},
      {"two page files of no menu beside those of Main and Setup and a file that is no page",
       [](TCheckOptions&) {
         // The names 1_Main.xml and 2_Setup.xml match their menus and notes.txt is no page file;
         // 44_Old.xml and 2_Setup.XML, whose case differs, are the two orphans.
         for (const char* name : {"1_Main.xml", "2_Setup.xml", "44_Old.xml", "2_Setup.XML", "notes.txt"})
           WriteTextFile(TestProject().ProjectPath + "Menu/" + name, "<Root/>");
       },
       {{"page-file-orphan", Warning, std::nullopt, {}}, {"page-file-orphan", Warning, std::nullopt, {}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from a freshly built clean project with default options.
    MakeCleanProject();
    TCheckOptions options;
    c.Break(options);
    EXPECT_EQ(Problems(RunDesignChecks(TestProject(), options)), c.Findings);
  }
}

TEST_F(DesignChecks, FindingsTellWhereAndWhat) {
  // Icon 11 covers 120..160 by 130..170 and icon 10 covers 100..140 by 100..140, so they begin to
  // overlap at 120,130.
  Place(1, 15, 11, 120, 130);  // over icon 10 at 100,100
  Place(1, 15, 12, 700, 200, 1);
  // The options are the rules to run and the budget, left at its default here.
  const std::vector<TFinding> findings = RunDesignChecks(TestProject(), {{"placement-overlap", "outside-page"}, {}});
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].Position, QPoint(120, 130)) << "the corner where the two icons begin to overlap";
  EXPECT_EQ(findings[0].Message, PlacementErrorText(10, 11, *TestProject().FindMenuByID(1)));
  // The line reads menu:codes: severity: message [rule].
  EXPECT_EQ(FindingLine(findings[0]),
            "1:10,11: error: Icon placement error: Icon Code 10 or 11 in the 1_Main [placement-overlap]");
  EXPECT_EQ(findings[1].Position, QPoint(700, 200));
  EXPECT_EQ(findings[1].Message, "Icon 12 at 700,200 (40 x 40) reaches outside the 720 x 576 page.");

  // The same findings as JSON, and one of the project as a whole (no menu, no position).
  std::vector<TFinding> all = findings;
  // A whole-project finding with no menu, no codes and no position, which FindingLine shows as
  // "-:-".
  all.push_back({"budget", TSeverity::Info, std::nullopt, {}, std::nullopt, "fits"});
  EXPECT_EQ(FindingLine(all.back()), "-:-: info: fits [budget]");
  EXPECT_EQ(FindingCounts(all), "2 errors, 0 warnings, 1 info");
  QJsonParseError parseError;
  const QJsonDocument json = QJsonDocument::fromJson(FindingsJson(all), &parseError);
  ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();
  // The JSON gives counts by severity next to the list of findings.
  EXPECT_EQ(json["errors"].toInt(), 2);
  EXPECT_EQ(json["infos"].toInt(), 1);
  const QJsonArray list = json["findings"].toArray();
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0]["rule"].toString(), "placement-overlap");
  EXPECT_EQ(list[0]["severity"].toString(), "error");
  EXPECT_EQ(list[0]["menu"].toInt(), 1);
  EXPECT_EQ(list[0]["codes"].toArray(), QJsonArray({10, 11}));
  EXPECT_EQ(list[0]["position"]["x"].toInt(), 120);
  EXPECT_EQ(list[0]["position"]["y"].toInt(), 130);
  EXPECT_EQ(list[0]["message"].toString(), findings[0].Message);
  // A finding without a menu or position has null fields in the JSON and an empty codes array.
  EXPECT_TRUE(list[2]["menu"].isNull());
  EXPECT_TRUE(list[2]["position"].isNull());
  EXPECT_EQ(list[2]["codes"].toArray(), QJsonArray());
}

// A file named after a MenuID of the project most likely belongs to a renamed menu: the
// finding names the menu's page file.
TEST_F(DesignChecks, PageFileOfNoMenuIsNamedWithTheMenuItsIDBelongsTo) {
  for (const char* name : {"2_Old.xml", "9_Gone.xml", "Lighting.xml", "61.xml"})
    WriteTextFile(TestProject().ProjectPath + "Menu/" + name, "<Root/>");
  const std::vector<TFinding> findings = RunDesignChecks(TestProject(), {{"page-file-orphan"}, {}});
  QStringList lines;
  for (const TFinding& finding : findings) lines << FindingLine(finding);
  const QString tail = " belongs to no menu of the project: no page is loaded from it, and saving leaves it as it is.";
  // The lines come sorted by file name. Only 2_Old.xml gets a hint, as ID 2 is Setup's; 9_Gone.xml
  // names no menu, and Lighting.xml and 61.xml lack the number-underscore form, even though 61 is
  // Lighting's ID.
  EXPECT_EQ(lines, QStringList({
                       "-:-: warning: Menu/2_Old.xml" + tail +
                           " Menu 2 is named \"Setup\"; its page file is 2_Setup.xml. [page-file-orphan]",
                       "-:-: warning: Menu/61.xml" + tail + " [page-file-orphan]",
                       "-:-: warning: Menu/9_Gone.xml" + tail + " [page-file-orphan]",
                       "-:-: warning: Menu/Lighting.xml" + tail + " [page-file-orphan]",
                   }));
}

// The total is that of the files Output Config writes; above 90 % of the budget is a warning,
// above 100 % an error.
TEST_F(DesignChecks, BudgetWarnsAboveNinetyPercentAndFailsAboveTheBudget) {
  const QTemporaryDir output;
  const QString folder = WithTrailingSeparator(output.path());
  // Writes the device files for the clean project into a temporary folder, and the expected total
  // is summed from their sizes.
  GenOSD(IconFolder(), folder);
  ASSERT_TRUE(WriteUKZBin(TestProject(), folder));
  qint64 total = 0;
  for (const char* name : {"OSD.DAT", "UII.BIN", "UKZ.BIN"}) total += QFileInfo(folder + name).size();
  // The smallest budget whose 90 % is at least total, rounded up: for total 900, (90000 + 89) / 90
  // = 1000. A budget of 999 then warns (899.1 < 900) and 1000 does not.
  const qint64 lowestWithoutWarning = (total * 100 + 89) / 90;
  const struct {
    qint64 Budget;
    TSeverity Severity;
  } cases[] = {
      {total - 1, TSeverity::Error},
      {total, TSeverity::Warning},
      {lowestWithoutWarning - 1, TSeverity::Warning},
      {lowestWithoutWarning, TSeverity::Info},
  };
  for (const auto& c : cases) {
    const std::vector<TFinding> findings = RunDesignChecks(TestProject(), {{"budget"}, c.Budget});
    ASSERT_EQ(findings.size(), 1u) << c.Budget;
    EXPECT_EQ(findings[0].Severity, c.Severity) << c.Budget << ": " << findings[0].Message.toStdString();
    // Each message states the total in bytes whatever the budget.
    EXPECT_TRUE(findings[0].Message.contains(QString("take %1 bytes").arg(total))) << findings[0].Message.toStdString();
  }

  // Without --budget, the device type's own.
  for (const std::uint8_t device : {DeviceMonitor, DeviceOutdoorStation}) {
    // With no budget given, the message names the device type's default.
    TestProject().Settings.CurrentDeviceType = device;
    const std::vector<TFinding> findings = RunDesignChecks(TestProject(), {{"budget"}, {}});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0].Message.contains(QString("budget of %1 bytes").arg(DefaultStorageBudget(device))))
        << findings[0].Message.toStdString();
  }
  EXPECT_GT(DefaultStorageBudget(DeviceMonitor), DefaultStorageBudget(DeviceOutdoorStation));
}

TEST_F(DesignChecks, RulesOptionRunsOnlyTheNamedRules) {
  Place(1, 15, 11, 110, 110);  // overlaps icon 10
  Place(1, 3, 12, 400, 200);   // tabs 0, 1, 3
  EXPECT_EQ(Problems(RunDesignChecks(TestProject(), {{"tab-gap"}, {}})), (std::vector<TExpected>{{"tab-gap", Warning, 1, {12}}}));
  // The findings follow the rules' own order, not the order in which the option lists them.
  EXPECT_EQ(Problems(RunDesignChecks(TestProject(), {{"tab-gap", "placement-overlap"}, {}})),
            (std::vector<TExpected>{{"placement-overlap", Error, 1, {10, 11}}, {"tab-gap", Warning, 1, {12}}}))
      << "in the rules' own order";
  try {
    // An unknown rule id throws a TError naming the id in quotes instead of being ignored.
    RunDesignChecks(TestProject(), {{"tab-gap", "no-such-rule"}, {}});
    ADD_FAILURE() << "an unknown rule was accepted";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains("\"no-such-rule\"")) << error.text().toStdString();
  }
  // Every rule DesignCheckRules lists is accepted as a rule id.
  for (const TCheckRuleInfo& rule : DesignCheckRules()) EXPECT_TRUE(IsDesignCheckRule(rule.Id));
}

// A bitmap that Output Config would refuse stops the budget with the reason; a folder that
// cannot be listed stops the check.
TEST_F(DesignChecks, FilesThatCannotBeReadAreReportedWithTheReason) {
  // An unreadable bitmap in the Icon folder turns the budget into an Error naming the file.
  WriteTextFile(IconFolder() + "099-Broken.bmp", "not a bitmap");
  std::vector<TFinding> findings = RunDesignChecks(TestProject(), {{"budget"}, {}});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Severity, TSeverity::Error);
  EXPECT_TRUE(findings[0].Message.startsWith("The size of the device files cannot be computed: "));
  EXPECT_TRUE(findings[0].Message.contains("099-Broken.bmp")) << findings[0].Message.toStdString();

  ASSERT_TRUE(QDir(IconFolder()).removeRecursively());
  // The Icon folder is replaced with a link to itself, so listing it fails and the check throws
  // with the folder's native path.
  ASSERT_TRUE(QFile::link(IconFolder().chopped(1), IconFolder().chopped(1)));  // a loop of links
  try {
    RunDesignChecks(TestProject(), {{"bitmap-missing"}, {}});
    ADD_FAILURE() << "no error";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(IconFolder().chopped(1)))) << error.text().toStdString();
  }
}

}  // namespace
