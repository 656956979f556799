// How findings are written: one line each for people, JSON for CI.
#include "checks/DesignChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

// Counts with one pass over the whole list; FindingCounts and FindingsJson call it once per
// severity, so each of them walks the list three times.
int CountFindings(const std::vector<TFinding>& findings, TSeverity severity) {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [&](const TFinding& f) { return f.Severity == severity; }));
}

// A missing MenuID and an empty Codes list each print "-"; for example MenuID 1, Codes {12, 13},
// an Error from rule "placement-overlap" gives "1:12,13: error: <message> [placement-overlap]",
// and a project-wide finding with no codes gives "-:-: ...".
QString FindingLine(const TFinding& finding) {
  QStringList codes;
  for (const int code : finding.Codes) codes << QString::number(code);
  // All five values go into one multi-argument arg() call, which substitutes in a single pass, so
  // a "%1" inside Message or Rule stays as written.
  return QStringLiteral("%1:%2: %3: %4 [%5]")
      .arg(finding.MenuID ? QString::number(*finding.MenuID) : QStringLiteral("-"),
           codes.isEmpty() ? QStringLiteral("-") : codes.join(QLatin1Char(',')), SeverityName(finding.Severity),
           finding.Message, finding.Rule);
}

QString FindingCounts(const std::vector<TFinding>& findings) {
  // The singular word is used only for a count of exactly one: 0 gives "0 errors", 1 gives "1
  // warning", 2 gives "2 infos".
  auto counted = [&](TSeverity severity, const char* one, const char* many) {
    const int count = CountFindings(findings, severity);
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
  };
  return QStringLiteral("%1, %2, %3")
      .arg(counted(TSeverity::Error, "error", "errors"), counted(TSeverity::Warning, "warning", "warnings"),
           counted(TSeverity::Info, "info", "infos"));
}

// "codes" is always an array (empty when the finding has none), while a missing menu or position
// becomes null; the totals are counted from the same list, so they match the entries.
QByteArray FindingsJson(const std::vector<TFinding>& findings) {
  QJsonArray list;
  for (const TFinding& finding : findings) {
    QJsonArray codes;
    for (const int code : finding.Codes) codes.append(code);
    QJsonObject entry{
        {"rule", finding.Rule},
        {"severity", SeverityName(finding.Severity)},
        {"menu", finding.MenuID ? QJsonValue(*finding.MenuID) : QJsonValue(QJsonValue::Null)},
        {"codes", codes},
        {"position", finding.Position ? QJsonValue(QJsonObject{{"x", finding.Position->x()}, {"y", finding.Position->y()}})
                                      : QJsonValue(QJsonValue::Null)},
        {"message", finding.Message},
    };
    list.append(entry);
  }
  const QJsonObject root{
      {"findings", list},
      {"errors", CountFindings(findings, TSeverity::Error)},
      {"warnings", CountFindings(findings, TSeverity::Warning)},
      {"infos", CountFindings(findings, TSeverity::Info)},
  };
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
