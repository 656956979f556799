#pragma once
// Design checks: rules run over the open project that find what would make the device
// misbehave or the device files wrong, and what is probably a mistake, before Output Config
// writes anything. Each finding names its rule, the menu and icon codes it is about and where
// on the page it is. docs/design-checks.md lists every rule with an example.
//
// The checks read the project and change nothing in it, on disk or in memory.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TProject;

enum class TSeverity : std::uint8_t {
  Error,    // the device would misbehave, or the device files would be wrong
  Warning,  // probably a mistake
  Info,     // worth knowing
};
// "error", "warning", "info".
QString SeverityName(TSeverity severity);

struct TFinding {
  QString Rule;  // the rule's id, such as "placement-overlap"; never changes once released
  TSeverity Severity = TSeverity::Error;
  std::optional<int> MenuID;       // the menu it is about; none for the project as a whole
  std::vector<int> Codes;          // the icon codes it is about, in page order; may be empty
  std::optional<QPoint> Position;  // where on the page, in page pixels
  QString Message;

  bool operator==(const TFinding&) const = default;
};

struct TCheckOptions {
  // The ids of the rules to run; empty runs every rule.
  QStringList Rules;
  // The device storage budget in bytes for the `budget` rule; none takes the device type's
  // default (DefaultStorageBudget).
  std::optional<qint64> BudgetBytes;
};

// A rule as the command line and the documentation present it.
struct TCheckRuleInfo {
  QString Id;
  QString Summary;
};
// Every rule, in the order RunDesignChecks runs them.
const std::vector<TCheckRuleInfo>& DesignCheckRules();
bool IsDesignCheckRule(const QString& id);

// The storage the device keeps for OSD.DAT, UII.BIN and UKZ.BIN together, by device type
// (DeviceMonitor, DeviceOutdoorStation).
qint64 DefaultStorageBudget(std::uint8_t deviceType);
// Above this share of the budget the `budget` rule warns.
inline constexpr int BudgetWarningPercent = 90;

// Runs the chosen rules over a project. Findings come rule by rule in the order of
// DesignCheckRules, each rule's in menu order (MenuList) and page order. Throws TError naming
// the rule for an id that is no rule, and TError with the path and the reason when a file
// the checks need cannot be read.
std::vector<TFinding> RunDesignChecks(const TProject& project, const TCheckOptions& options = {});

// Output Config's gate in the program: runs every rule and, when errors remain, lists them
// and asks whether to write the device files anyway (Cancel is the default and the escape).
// True when Output Config may go on.
bool ConfirmOutputDespiteCheckErrors(const TProject& project);

// The number of findings of a severity.
int CountFindings(const std::vector<TFinding>& findings, TSeverity severity);

// One line per finding: "MENU:CODES: SEVERITY: MESSAGE [RULE]", such as
// "1:12,13: error: Icon placement error: Icon Code 12 or 13 in the 1_Main [placement-overlap]";
// "-" stands for a missing menu or code.
QString FindingLine(const TFinding& finding);
// "3 errors, 1 warning, 0 infos".
QString FindingCounts(const std::vector<TFinding>& findings);
// The findings as a JSON document: {"findings": [{"rule", "severity", "menu", "codes",
// "position": {"x", "y"}, "message"}, ...], "errors": N, "warnings": N, "infos": N}; a missing
// menu or position is null.
QByteArray FindingsJson(const std::vector<TFinding>& findings);
