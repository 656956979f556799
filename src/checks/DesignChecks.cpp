/*
 * Runs the design checks over a project. RunDesignChecks rejects unknown rule ids, gathers the
 * project once into a TCheckedProject, and then runs each selected rule from the Rules table, in
 * table order, through one TRuleRun. That run stamps every finding with the current rule id and
 * caches the Icon folder listing and bitmap sizes for all the rules. Rules read the gathered view;
 * the budget and IH-length rules also call the output encoders on the source project and turn
 * their TError into findings. ConfirmOutputDespiteCheckErrors runs every rule and asks the user
 * before output whenever errors remain.
 */
#include "checks/DesignChecks.h"

#include "checks/CheckedProject.h"
#include "editor/OverlapSweep.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/PlacementValidation.h"
#include "ih/IHData.h"
#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "output/OsdImageGenerator.h"
#include "output/UKZBin.h"
#include "storage/PageFiles.h"

#include <QFileInfo>
#include <QSet>
#include <QSize>
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <optional>

namespace {

// The largest icon code and tab number the menu table holds (one byte; a tab shares its byte
// with the layer number).
constexpr int LargestStoredCode = 255;
constexpr int LargestStoredTab = 15;
// Tab 15 keeps an icon out of the focus order: the menu table gives backgrounds that tab, and
// a library drop places icons with it. -1 is no tab at all.
constexpr int NoFocusTab = 15;

// One run of one rule: what it reads and where its findings go.
class TRuleRun {
 public:
  // Holds the findings vector by reference, so that vector must outlive the run. The rule id stays
  // empty until SetRule is called.
  TRuleRun(const TCheckedProject& project, const TCheckOptions& options, std::vector<TFinding>& findings)
      : Project(project), Options(options), FFindings(findings) {}

  // Appends one finding tagged with FRule, so SetRule must come before each rule's first report.
  void Report(TSeverity severity, std::optional<int> menuId, std::vector<int> codes,
              std::optional<QPoint> position, const QString& message) {
    FFindings.push_back({FRule, severity, menuId, std::move(codes), position, message});
  }
  // For a single icon: its code is the only code, and its top-left corner is the position.
  void Report(TSeverity severity, const TCheckedMenu& menu, const TPageItem& icon, const QString& message) {
    Report(severity, menu.Menu->MenuID, {icon.Code()}, QPoint(icon.Left, icon.Top), message);
  }
  void SetRule(const QString& rule) { FRule = rule; }

  // True when the Icon folder holds a file of that name; the folder is listed once.
  bool IconFilePresent(const QString& name) {
    // Listed on the first call only. Later calls reuse the set, so a file added during the run is
    // not seen.
    if (!FIconFiles) {
      const QStringList names = ListFolderFiles(Project.IconFolder);
      FIconFiles = QSet<QString>(names.begin(), names.end());
    }
    return FIconFiles->contains(name);
  }

  // The size of a bitmap of the Icon folder, from its headers; each file is read once.
  QSize BitmapSize(const QString& name) {
    const auto known = FBitmapSizes.constFind(name);
    if (known != FBitmapSizes.cend()) return *known;
    const QString path = Project.IconFolder + name;
    const TBmpReader bitmap(ReadRegularFile(path), path);
    // Stored under the name as it is returned, so a second icon with the same pressed image reads
    // no file.
    return FBitmapSizes[name] = QSize(bitmap.Width(), bitmap.Height());
  }

  // Public, so that each rule reads the project and options straight from the run.
  const TCheckedProject& Project;
  const TCheckOptions& Options;

 private:
  std::vector<TFinding>& FFindings;
  QString FRule;
  // std::optional tells a folder not yet listed apart from a folder listed as empty.
  std::optional<QSet<QString>> FIconFiles;
  QHash<QString, QSize> FBitmapSizes;
};

// The icons of a page that the device file carries with a focus place: every icon but the
// backgrounds (the file gives those tab 15 whatever their own number).
bool HasFocusPlace(const TPageItem& icon) { return icon.IsIcon() && !icon.IsBackground(); }

// A number as decimal text, for messages that fill every field in one pass (arg(a, b, ...)).
QString Num(qint64 value) { return QString::number(value); }

QString GeometryText(qint64 left, qint64 top, qint64 width, qint64 height) {
  // For example, "10,20 (32 x 16)" for left 10, top 20, width 32 and height 16.
  return QStringLiteral("%1,%2 (%3 x %4)").arg(Num(left), Num(top), Num(width), Num(height));
}

QString IconGeometryText(const TPageItem& icon) { return GeometryText(icon.Left, icon.Top, icon.Width, icon.Height); }

// True when the icon lies completely inside the rectangle; 64-bit, so no sum overflows.
bool IconInside(const TPageItem& icon, qint64 left, qint64 top, qint64 width, qint64 height) {
  // The right and bottom edges may touch the rectangle's edge. On an 800-wide page, Left 780 with
  // Width 20 is inside, while Left 790 with Width 20 reaches 810 and is outside. A negative Left
  // is always outside when the rectangle starts at 0.
  return icon.Left >= left && icon.Top >= top && qint64(icon.Left) + icon.Width <= left + width &&
         qint64(icon.Top) + icon.Height <= top + height;
}

// Every distinct icon code of a page in page order, with its first placement.
std::vector<const TPageItem*> FirstPlacements(const TDesignPage& page) {
  // Items without an RIcon entry are skipped. Codes 5, 7, 5 in page order give the first 5 and the
  // 7.
  std::vector<const TPageItem*> icons;
  QSet<int> seen;
  for (const auto& item : page.ItemList())
    if (item->RIcon && !seen.contains(item->Code())) {
      seen.insert(item->Code());
      icons.push_back(item.get());
    }
  return icons;
}

// --- The rules ---

void CheckMenuIDs(TRuleRun& run) {
  // Each menu that is not the first one of its MenuID is reported against that first menu, so
  // three menus on one MenuID give two findings.
  for (const TMyMenuItem* menu : run.Project.AllMenus) {
    const TMyMenuItem* first = run.Project.MenuByID.value(menu->MenuID);
    if (first == menu) continue;
    run.Report(TSeverity::Error, menu->MenuID, {}, std::nullopt,
               QStringLiteral("The menus \"%1\" and \"%2\" both have the MenuID %3; every menu needs its own "
                              "MenuID, and UKZ.BIN takes only the first.")
                   .arg(first->MenuName, menu->MenuName, Num(menu->MenuID)));
  }
}

void CheckOverlaps(TRuleRun& run) {
  // Only the first menu of each MenuID is in Menus, so these page rules check the pages that the
  // device file takes.
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    std::vector<const TPageItem*> icons;
    for (const auto& item : menu.Page->ItemList())
      if (TakesPartInOverlapTest(*item)) icons.push_back(item.get());
    for (const auto& [i, j] : OverlappingPairs(icons)) {
      const TPageItem& a = *icons[i];
      const TPageItem& b = *icons[j];
      // The position is the top-left corner of the pair's common area: the larger left and the
      // larger top.
      run.Report(TSeverity::Error, menu.Menu->MenuID, {a.Code(), b.Code()},
                 QPoint(std::max(a.Left, b.Left), std::max(a.Top, b.Top)),
                 PlacementErrorText(a.Code(), b.Code(), *menu.Menu));
    }
  }
}

void CheckOutsidePage(TRuleRun& run) {
  // Tests every item of the page, backgrounds included, against the page from 0,0.
  const int width = run.Project.PageWidth;
  const int height = run.Project.PageHeight;
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    for (const auto& icon : menu.Page->ItemList())
      if (!IconInside(*icon, 0, 0, width, height))
        run.Report(TSeverity::Error, menu, *icon,
                   QStringLiteral("Icon %1 at %2 reaches outside the %3 x %4 page.")
                       .arg(Num(icon->Code()), IconGeometryText(*icon), Num(width), Num(height)));
  }
}

void CheckOutsideLayer(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    for (const auto& icon : menu.Page->ItemList()) {
      // An icon whose layer is missing gets the missing-layer warning instead of a geometry test.
      const TOSDItem* layer = menu.Page->FindOSDItem(icon->LayerID);
      if (!layer) {
        run.Report(TSeverity::Warning, menu, *icon,
                   QStringLiteral("Icon %1 is on layer %2, which this page does not have.")
                       .arg(Num(icon->Code()), Num(icon->LayerID)));
      } else if (!IconInside(*icon, layer->Left, layer->Top, layer->Width, layer->Height)) {
        run.Report(TSeverity::Warning, menu, *icon,
                   QStringLiteral("Icon %1 at %2 reaches outside its layer %3 \"%4\" at %5.")
                       .arg(Num(icon->Code()), IconGeometryText(*icon), Num(layer->OSDID), layer->OSDName,
                            GeometryText(layer->Left, layer->Top, layer->Width, layer->Height)));
      }
    }
  }
}

// The icons of a page that have a tab number, with it, in page order.
std::vector<std::pair<int, const TPageItem*>> TabbedIcons(const TDesignPage& page) {
  // An icon that PageIconTabs leaves out gets -1 and is dropped. Backgrounds are dropped before
  // that by HasFocusPlace.
  const QHash<const TPageItem*, int> tabs = PageIconTabs(page);  // one pass, not a search per icon
  std::vector<std::pair<int, const TPageItem*>> icons;
  for (const auto& icon : page.ItemList()) {
    if (!HasFocusPlace(*icon)) continue;
    const int tab = tabs.value(icon.get(), -1);
    if (tab >= 0) icons.emplace_back(tab, icon.get());
  }
  return icons;
}

// The icons of a page in its focus order: tabs 0 to 14.
std::vector<std::pair<int, const TPageItem*>> FocusIcons(const TDesignPage& page) {
  std::vector<std::pair<int, const TPageItem*>> icons = TabbedIcons(page);
  // Tab 15 and above leave the focus order here; tabs above 15 are reported by tab-range instead.
  std::erase_if(icons, [](const auto& icon) { return icon.first >= NoFocusTab; });
  return icons;
}

void CheckDuplicateTabs(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    QHash<int, const TPageItem*> firstWithTab;
    // Each later icon on an occupied tab is reported against the first one, so three icons on tab
    // 2 give two findings.
    for (const auto& [tab, icon] : FocusIcons(*menu.Page)) {
      const TPageItem* first = firstWithTab.value(tab);
      if (!first) {
        firstWithTab.insert(tab, icon);
        continue;
      }
      run.Report(TSeverity::Error, menu.Menu->MenuID, {first->Code(), icon->Code()}, QPoint(icon->Left, icon->Top),
                 QStringLiteral("Icons %1 and %2 both have tab %3; the focus order needs one icon per tab number.")
                     .arg(Num(first->Code()), Num(icon->Code()), Num(tab)));
    }
  }
}

void CheckTabGaps(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    // The first icon of each tab number, by tab number.
    std::map<int, const TPageItem*> byTab;
    // emplace does not overwrite, so each tab keeps its first icon, and the map sorts the tabs in
    // ascending order.
    for (const auto& [tab, icon] : FocusIcons(*menu.Page)) byTab.emplace(tab, icon);
    // Compares each tab with the tab before it: tabs 0, 1, 4 report "2 to 3" at tab 4, and tabs 0,
    // 2 report "1". Only gaps between present tabs are reported; a lowest tab above 0 is not.
    for (auto next = byTab.begin(); next != byTab.end(); ++next) {
      if (next == byTab.begin()) continue;
      const int previous = std::prev(next)->first;
      const auto& [tab, icon] = *next;
      if (tab == previous + 1) continue;
      const QString missing = tab == previous + 2 ? QString::number(previous + 1)
                                                  : QStringLiteral("%1 to %2").arg(Num(previous + 1), Num(tab - 1));
      run.Report(TSeverity::Warning, menu, *icon,
                 QStringLiteral("The tab numbers skip %1: tab %2 (icon %3) follows tab %4.")
                     .arg(missing, Num(tab), Num(icon->Code()), Num(previous)));
    }
  }
}

void CheckTabRange(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    // Uses TabbedIcons rather than FocusIcons, because tabs of 15 and more must reach this test.
    for (const auto& [tab, icon] : TabbedIcons(*menu.Page))
      if (tab > LargestStoredTab)
        run.Report(TSeverity::Error, menu, *icon,
                   QStringLiteral("Icon %1 has tab %2; UKZ.BIN holds tabs 0 to %3, and a larger one changes the "
                                  "icon's layer.")
                       .arg(Num(icon->Code()), Num(tab), Num(LargestStoredTab)));
  }
}

void CheckCodeRange(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    for (const auto& icon : menu.Page->ItemList()) {
      const int code = icon->Code();
      // The message shows the low byte: code 300 gives 44, and -1 gives 255.
      if (code >= 0 && code <= LargestStoredCode) continue;
      run.Report(TSeverity::Error, menu, *icon,
                 QStringLiteral("Icon code %1 does not fit UKZ.BIN's one-byte code (0 to %2); the device would "
                                "show icon %3 instead.")
                     .arg(Num(code), Num(LargestStoredCode), Num(code & 0xFF)));
    }
  }
}

void CheckLinks(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    for (const auto& icon : menu.Page->ItemList()) {
      const int target = icon->LinkedMenuID();
      // A target of 0 or less counts as no link.
      if (target > 0 && !run.Project.MenuByID.contains(target))
        run.Report(TSeverity::Error, menu, *icon,
                   QStringLiteral("Icon %1 opens menu %2, which the project does not have.")
                       .arg(Num(icon->Code()), Num(target)));
    }
  }
}

void CheckReachableMenus(TRuleRun& run) {
  const TCheckedProject& project = run.Project;
  if (project.Menus.empty()) return;
  QHash<int, const TDesignPage*> pages;
  for (const TCheckedMenu& menu : project.Menus) pages.insert(menu.Menu->MenuID, menu.Page);
  // The walk starts at MenuID 1 when the project has it, and otherwise at the first menu. That
  // start menu always counts as reached.
  const TMyMenuItem* start = project.MenuByID.value(1, project.Menus.front().Menu);
  QSet<int> reached{start->MenuID};
  std::deque<int> toVisit{start->MenuID};
  while (!toVisit.empty()) {
    const TDesignPage* page = pages.value(toVisit.front());
    toVisit.pop_front();
    // A reached menu without a page leads nowhere further.
    if (!page) continue;
    for (const auto& icon : page->ItemList()) {
      const int target = icon->LinkedMenuID();
      // Links to MenuIDs the project lacks are left to link-missing; the reached set stops a cycle
      // from queueing a menu twice.
      if (target > 0 && pages.contains(target) && !reached.contains(target)) {
        reached.insert(target);
        toVisit.push_back(target);
      }
    }
  }
  for (const TCheckedMenu& menu : project.Menus)
    if (!reached.contains(menu.Menu->MenuID))
      run.Report(TSeverity::Warning, menu.Menu->MenuID, {}, std::nullopt,
                 QStringLiteral("Menu %1 cannot be reached: no icon on %2 or on a menu it leads to opens it.")
                     .arg(MenuText(*menu.Menu), MenuText(*start)));
}

void CheckBitmapsPresent(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    // Only the first placement of each code is checked, so a code placed many times gives at most
    // one finding per page.
    for (const TPageItem* icon : FirstPlacements(*menu.Page)) {
      const QString& name = icon->RIcon->ImageFileName;
      if (name.isEmpty())
        run.Report(TSeverity::Error, menu, *icon,
                   QStringLiteral("Icon %1 has no bitmap: the Icon folder holds no %2-*.bmp.")
                       .arg(Num(icon->Code()), ZeroPad(icon->Code(), 3)));
      else if (!run.IconFilePresent(name))
        run.Report(TSeverity::Error, menu, *icon,
                   QStringLiteral("Icon %1 has no bitmap: %2 is no longer in the Icon folder.")
                       .arg(Num(icon->Code()), name));
    }
  }
}

void CheckPressedBitmapSizes(TRuleRun& run) {
  for (const TCheckedMenu& menu : run.Project.Menus) {
    if (!menu.Page) continue;
    for (const TPageItem* icon : FirstPlacements(*menu.Page)) {
      const TRIconItem& entry = *icon->RIcon;
      // Only SubMenu entries with both image names set and both files present are compared;
      // missing names and files are left to bitmap-missing.
      if (entry.IconType != ritSubMenu || entry.ImageFileName.isEmpty() || entry.DownImageFileName.isEmpty() ||
          !run.IconFilePresent(entry.ImageFileName) || !run.IconFilePresent(entry.DownImageFileName))
        continue;
      // The normal size comes from the entry's Width and Height, and the pressed size from the
      // bitmap file's header.
      const QSize normal(entry.Width, entry.Height);
      const QSize pressed = run.BitmapSize(entry.DownImageFileName);
      if (pressed == normal) continue;
      run.Report(TSeverity::Error, menu, *icon,
                 QStringLiteral("Icon %1: the pressed image %2 is %3 x %4 pixels, the normal image %5 is %6 x %7; "
                                "the device shows both in the same place.")
                     .arg(Num(icon->Code()), entry.DownImageFileName, Num(pressed.width()), Num(pressed.height()),
                          entry.ImageFileName, Num(normal.width()), Num(normal.height())));
    }
  }
}

// The IH menus with their pages.
std::vector<TCheckedMenu> IHMenus(const TCheckedProject& project) {
  std::vector<TCheckedMenu> menus;
  for (const TCheckedMenu& menu : project.Menus)
    if (menu.Page && menu.Menu->IsIHInterface) menus.push_back(menu);
  return menus;
}

void CheckIHCommandsPresent(TRuleRun& run) {
  for (const TCheckedMenu& menu : IHMenus(run.Project))
    for (const TPageItem* icon : FirstPlacements(*menu.Page)) {
      // Icons without an IH record are skipped. A record sends something when any command its type
      // lists is enabled and has text.
      const TIHInterfaceItem* record = run.Project.IHRecordOf(icon->Code());
      if (!record) continue;
      const QStringList& names = IHTypeCommands(record->IHType);
      const bool sends = std::any_of(names.begin(), names.end(), [&](const QString& name) {
        const TIHCmd* command = record->FindCmd(name);
        return command && command->Enable && !command->Cmd.isEmpty();
      });
      if (!sends)
        run.Report(TSeverity::Warning, menu, *icon,
                   QStringLiteral("IH icon %1 sends nothing: every command of its %2 record is disabled or empty.")
                       .arg(Num(icon->Code()), IHTypeName(record->IHType)));
    }
}

void CheckIHCommandLengths(TRuleRun& run) {
  // The records the menu table encodes: those of the page's MenuID whose icon is on the page.
  for (const TCheckedMenu& menu : IHMenus(run.Project))
    for (const TIHInterfaceItem* record : run.Project.IHRecords) {
      // Every record is scanned for each IH menu, and records of another MenuID or whose icon is
      // not on the page are skipped.
      if (record->MenuID != menu.Menu->MenuID || !PageHasIcon(*menu.Page, record->IconCode)) continue;
      // The first item with the record's icon code gives the finding its position.
      const auto icon = std::find_if(menu.Page->ItemList().begin(), menu.Page->ItemList().end(),
                                     [&](const auto& item) { return item->Code() == record->IconCode; });
      for (const QString& name : IHTypeCommands(record->IHType)) {
        try {
          // Each command is encoded separately, so one record can give one error finding per
          // command, each with the encoder's own text.
          EncodeIHCommand(run.Project.Source->IH.CurrentIHHeadData, *record, name);
        } catch (const TError& error) {
          run.Report(TSeverity::Error, menu, **icon, error.text());
        }
      }
    }
}

void CheckOrphanPageFiles(TRuleRun& run) {
  const QString projectFolder = run.Project.Source->ProjectPath;
  // Page-file names are built for every menu whose name passes IsPlainFileNamePart, duplicates of
  // a MenuID included, and compared by file name only.
  if (projectFolder.isEmpty()) return;  // a project that has no folder yet has no files
  QSet<QString> pageFiles;
  for (const TMyMenuItem* menu : run.Project.AllMenus)
    if (IsPlainFileNamePart(menu->MenuName, TEmptyPart::Allowed))
      pageFiles.insert(QFileInfo(PageFileName(projectFolder, *menu)).fileName());
  for (const QString& name : ListFolderFiles(projectFolder + QStringLiteral("Menu/"))) {
    // Only .xml files, in any letter case, are considered; the comparison with page-file names is
    // exact.
    if (!name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || pageFiles.contains(name)) continue;
    QString message = QStringLiteral("Menu/%1 belongs to no menu of the project: no page is loaded from it, and "
                                     "saving leaves it as it is.")
                          .arg(name);
    // A file named after a MenuID the project has: most likely the menu was renamed.
    const QString id = name.section(QLatin1Char('_'), 0, 0);
    bool isNumber = false;
    // The text before the first '_' must be plain digits: "3_Setup.xml" gives 3. IsDigits turns
    // away forms such as "+3" that toInt accepts.
    const int menuId = id.toInt(&isNumber);
    if (isNumber && IsDigits(id) && name.contains(QLatin1Char('_')))
      if (const TMyMenuItem* menu = run.Project.MenuByID.value(menuId))
        message += QStringLiteral(" Menu %1 is named \"%2\"; its page file is %3.")
                       .arg(Num(menuId), menu->MenuName, QFileInfo(PageFileName(projectFolder, *menu)).fileName());
    run.Report(TSeverity::Warning, std::nullopt, {}, std::nullopt, message);
  }
}

QString DeviceBudgetOwner(std::uint8_t deviceType) {
  return deviceType == DeviceOutdoorStation ? QStringLiteral("the outdoor station's") : QStringLiteral("the monitor's");
}

void CheckStorageBudget(TRuleRun& run) {
  // A budget given in the options replaces the device default, and the message then speaks of "the
  // given" budget.
  const qint64 budget = run.Options.BudgetBytes.value_or(DefaultStorageBudget(run.Project.DeviceType));
  const QString owner = run.Options.BudgetBytes ? QStringLiteral("the given") : DeviceBudgetOwner(run.Project.DeviceType);
  qint64 ukz = 0;
  TOsdFileSizes images;
  // If either size cannot be computed, one error finding carries the TError text and the rule
  // stops.
  try {
    ukz = BuildUKZBin(*run.Project.Source).size();
    images = OsdFileSizes(run.Project.IconFolder);
  } catch (const TError& error) {
    run.Report(TSeverity::Error, std::nullopt, {}, std::nullopt,
               QStringLiteral("The size of the device files cannot be computed: %1").arg(error.text()));
    return;
  }
  const qint64 total = images.Data + images.Index + ukz;
  const QString sizes = QStringLiteral("OSD.DAT, UII.BIN and UKZ.BIN take %1 bytes (%2 + %3 + %4)")
                            .arg(Num(total), Num(images.Data), Num(images.Index), Num(ukz));
  // Whole percent, rounded down, so "100 %" never hides an overrun.
  const qint64 percent = budget > 0 ? total * 100 / budget : 100;
  // Over budget is an error, above BudgetWarningPercent a warning, and anything else an info line,
  // so this rule always reports exactly one finding.
  if (total > budget)
    run.Report(TSeverity::Error, std::nullopt, {}, std::nullopt,
               QStringLiteral("%1, %2 bytes more than %3 storage budget of %4 bytes.")
                   .arg(sizes, Num(total - budget), owner, Num(budget)));
  else if (total * 100 > budget * BudgetWarningPercent)
    run.Report(TSeverity::Warning, std::nullopt, {}, std::nullopt,
               QStringLiteral("%1, %2 % of %3 storage budget of %4 bytes; little room is left.")
                   .arg(sizes, Num(percent), owner, Num(budget)));
  else
    run.Report(TSeverity::Info, std::nullopt, {}, std::nullopt,
               QStringLiteral("%1, %2 % of %3 storage budget of %4 bytes.")
                   .arg(sizes, Num(percent), owner, Num(budget)));
}

// A table row: the id and description that callers see, and the function that runs the rule.
struct TRule {
  TCheckRuleInfo Info;
  void (*Run)(TRuleRun&);
};

// The one table of rules, built once. Its order is the order of the findings and of
// DesignCheckRules.
const std::vector<TRule>& Rules() {
  static const std::vector<TRule> rules{
      {{"menuid-duplicate", "two menus share one MenuID"}, CheckMenuIDs},
      {{"placement-overlap", "two Image or SubMenu icons of a page overlap"}, CheckOverlaps},
      {{"outside-page", "an icon reaches outside the page"}, CheckOutsidePage},
      {{"outside-layer", "an icon reaches outside its OSD layer, or its layer is missing"}, CheckOutsideLayer},
      {{"tab-duplicate", "two icons of a page have the same tab number (0 to 14)"}, CheckDuplicateTabs},
      {{"tab-gap", "the tab numbers (0 to 14) of a page skip a number"}, CheckTabGaps},
      {{"tab-range", "a tab number above 15"}, CheckTabRange},
      {{"code-range", "an icon code above 255"}, CheckCodeRange},
      {{"link-missing", "an icon opens a menu the project does not have"}, CheckLinks},
      {{"menu-unreachable", "no icon leads to a menu from the main menu"}, CheckReachableMenus},
      {{"bitmap-missing", "a placed icon has no bitmap"}, CheckBitmapsPresent},
      {{"bitmap-size", "a sub-menu icon's pressed image differs in size from its normal image"},
       CheckPressedBitmapSizes},
      {{"ih-no-command", "an IH icon whose commands are all disabled or empty"}, CheckIHCommandsPresent},
      {{"ih-command-too-long", "an IH command that does not fit its 16 bytes"}, CheckIHCommandLengths},
      {{"page-file-orphan", "a file in the Menu folder that belongs to no menu"}, CheckOrphanPageFiles},
      {{"budget", "the device files against the device's storage"}, CheckStorageBudget},
  };
  return rules;
}

}  // namespace

QString SeverityName(TSeverity severity) {
  // Info and any value outside the enum both fall through to "info".
  switch (severity) {
    case TSeverity::Error:
      return QStringLiteral("error");
    case TSeverity::Warning:
      return QStringLiteral("warning");
    case TSeverity::Info:
      break;
  }
  return QStringLiteral("info");
}

const std::vector<TCheckRuleInfo>& DesignCheckRules() {
  // Built once from the Rules table, in the same order.
  static const std::vector<TCheckRuleInfo> infos = [] {
    std::vector<TCheckRuleInfo> list;
    for (const TRule& rule : Rules()) list.push_back(rule.Info);
    return list;
  }();
  return infos;
}

bool IsDesignCheckRule(const QString& id) {
  const auto& rules = DesignCheckRules();
  // A linear search with exact, case-sensitive matching of ids.
  return std::any_of(rules.begin(), rules.end(), [&](const TCheckRuleInfo& rule) { return rule.Id == id; });
}

qint64 DefaultStorageBudget(std::uint8_t deviceType) {
  // The bundled library's device files take 2,861,256 bytes on the monitor and 1,486,844 on
  // the outdoor station (PAL, the larger standard): about a third of each budget.
  constexpr qint64 MiB = 1024 * 1024;
  return deviceType == DeviceOutdoorStation ? 4 * MiB : 8 * MiB;
}

std::vector<TFinding> RunDesignChecks(const TProject& source, const TCheckOptions& options) {
  // An unknown id throws before any rule runs. An empty Rules list selects every rule.
  for (const QString& id : options.Rules)
    if (!IsDesignCheckRule(id)) throw TError(QStringLiteral("There is no design check rule \"%1\".").arg(id));
  // The project is gathered once, and every rule shares one run, which also shares its file
  // caches.
  const TCheckedProject project = TCheckedProject::Of(source);
  std::vector<TFinding> findings;
  TRuleRun run(project, options, findings);
  for (const TRule& rule : Rules()) {
    if (!options.Rules.isEmpty() && !options.Rules.contains(rule.Info.Id)) continue;
    run.SetRule(rule.Info.Id);
    rule.Run(run);
  }
  return findings;
}

bool ConfirmOutputDespiteCheckErrors(const TProject& project) {
  // Runs every rule. With no errors the output goes ahead without asking.
  const std::vector<TFinding> findings = RunDesignChecks(project);
  const int errors = CountFindings(findings, TSeverity::Error);
  if (errors == 0) return true;
  constexpr int shown = 10;
  QStringList lines;
  for (const TFinding& finding : findings)
    if (finding.Severity == TSeverity::Error && lines.size() < shown) lines << FindingLine(finding);
  if (errors > shown) lines << QStringLiteral("... and %1 more").arg(errors - shown);
  const QString text = QStringLiteral("The design check found %1 %2:\n%3\n\nWrite the device files anyway?")
                           .arg(errors)
                           .arg(errors == 1 ? QStringLiteral("error") : QStringLiteral("errors"), lines.join('\n'));
  // Only the first choice, Write Anyway, returns true; any other answer returns false.
  return UserInterface().AskChoice(text, {QStringLiteral("Write Anyway"), QStringLiteral("Cancel")}) == 0;
}
