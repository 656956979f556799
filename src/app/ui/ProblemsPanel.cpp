/*
 * Runs the design checks on the project that ProjectSource returns and lists the findings in a
 * tree, with one top-level line per page. ScheduleRefresh restarts a single-shot timer, so a burst
 * of changes leads to a single RefreshNow once RefreshDelayMs has passed. RefreshNow stores either
 * the findings or the exception text, and ShowFindings rebuilds the tree from them. Each finding
 * line keeps its index into FFindings, which ActivateItem turns back into a finding for
 * findingActivated. TProblemsDock holds the panel and reports only the closes the user makes.
 */
#include "app/ui/ProblemsPanel.h"

#include "app/ProjectData.h"
#include "editor/Project.h"
#include "checks/CheckedProject.h"
#include "model/Records.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace {

// ColumnCount comes last, so it equals the number of columns, 3.
enum TColumn { ColumnSeverity, ColumnCodes, ColumnMessage, ColumnCount };
// The index into Findings() a finding's line holds; page lines hold none.
constexpr int FindingIndexRole = Qt::UserRole;

// Counted(1, "error") gives "1 error", Counted(2, "warning") gives "2 warnings", and a count of 0
// gives "0 errors".
QString Counted(int count, const char* noun) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

// Info, and any value the switch does not name, falls through to the information icon.
QIcon SeverityIcon(const QStyle* style, TSeverity severity) {
  switch (severity) {
    case TSeverity::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TSeverity::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TSeverity::Info: break;
  }
  return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

// No codes gives "-". The codes {3, 12} give "3, 12".
QString CodesText(const std::vector<int>& codes) {
  QStringList texts;
  for (const int code : codes) texts << QString::number(code);
  return texts.isEmpty() ? QStringLiteral("-") : texts.join(QStringLiteral(", "));
}

// "1_Main: 2 errors, 1 warning" for a page's line.
QString GroupCaption(const QString& name, const std::vector<const TFinding*>& findings) {
  // The counts are indexed by the severity's integer value and read in the same order as nouns, so
  // Error, Warning and Info must convert to 0, 1 and 2. Severities with a count of zero are left
  // out.
  int counts[3] = {0, 0, 0};
  for (const TFinding* finding : findings) ++counts[static_cast<int>(finding->Severity)];
  QStringList parts;
  const char* nouns[3] = {"error", "warning", "info"};
  for (int k = 0; k < 3; ++k)
    if (counts[k] > 0) parts << Counted(counts[k], nouns[k]);
  return name + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

}  // namespace

TProblemsPanel::TProblemsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ProblemsPanel"));
  FTree = new QTreeWidget(this);
  FTree->setObjectName(QStringLiteral("ProblemsTree"));
  FTree->setColumnCount(ColumnCount);
  FTree->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Icons"), QStringLiteral("Message")});
  FTree->setRootIsDecorated(true);
  FTree->setUniformRowHeights(true);
  FTree->setAlternatingRowColors(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setTextElideMode(Qt::ElideRight);
  FTree->header()->setStretchLastSection(true);
  FTree->setColumnWidth(ColumnSeverity, 150);
  FTree->setColumnWidth(ColumnCodes, 70);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);

  // start() on a running single-shot timer restarts it, so several calls within RefreshDelayMs end
  // in one refresh.
  FRefreshTimer.setSingleShot(true);
  FRefreshTimer.setInterval(RefreshDelayMs);
  connect(&FRefreshTimer, &QTimer::timeout, this, &TProblemsPanel::RefreshNow);
  connect(FTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ActivateItem(item); });
}

void TProblemsPanel::ScheduleRefresh() { FRefreshTimer.start(); }

void TProblemsPanel::RefreshNow() {
  // Stopped so that a pending timeout does not check again right after a direct call.
  FRefreshTimer.stop();
  const TProject* checked = ProjectSource ? ProjectSource() : nullptr;
  // No project clears the panel and leaves FChecked false, so Summary returns an empty string.
  if (!checked) {
    Clear();
    return;
  }
  // Both are cleared before the try, so a failed run leaves no findings from the previous run.
  FFindings.clear();
  FCheckFailure.clear();
  try {
    FFindings = RunDesignChecks(*checked);
  } catch (const std::exception& error) {
    // Shown in the panel, not in a box: the checks run after every change.
    FCheckFailure = QString::fromStdString(error.what());
  }
  // Set on failure too, so that Summary reports the failure.
  FChecked = true;
  ShowFindings();
  emit refreshed();
}

void TProblemsPanel::Clear() {
  FRefreshTimer.stop();
  FFindings.clear();
  FCheckFailure.clear();
  FChecked = false;
  FTree->clear();
  // Clear also emits refreshed, so listeners can drop a summary that is no longer valid.
  emit refreshed();
}

QString TProblemsPanel::Summary() const {
  if (!FChecked) return {};
  if (!FCheckFailure.isEmpty()) return QStringLiteral("Design check failed");
  // Info findings are not counted. Three warnings and no errors give "0 errors, 3 warnings".
  const int errors = CountFindings(FFindings, TSeverity::Error);
  const int warnings = CountFindings(FFindings, TSeverity::Warning);
  if (errors == 0 && warnings == 0) return QStringLiteral("No errors or warnings");
  return Counted(errors, "error") + QStringLiteral(", ") + Counted(warnings, "warning");
}

// Searches only the children of each group, which is where finding lines live. Returns null when
// the index is not shown, as after a failed run.
QTreeWidgetItem* TProblemsPanel::ItemOfFinding(int index) const {
  for (int g = 0; g < FTree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = FTree->topLevelItem(g);
    for (int k = 0; k < group->childCount(); ++k)
      if (group->child(k)->data(ColumnSeverity, FindingIndexRole).toInt() == index) return group->child(k);
  }
  return nullptr;
}

void TProblemsPanel::ShowFindings() {
  FTree->clear();
  if (!FCheckFailure.isEmpty()) {
    // The failure is a single top-level line with no finding index, so activating it does nothing.
    auto* line = new QTreeWidgetItem(FTree, {QStringLiteral("The design checks could not run: ") + FCheckFailure});
    line->setIcon(ColumnSeverity, SeverityIcon(style(), TSeverity::Error));
    line->setToolTip(ColumnSeverity, FCheckFailure);
    line->setFirstColumnSpanned(true);
    return;
  }
  // Pages in menu order, then what is about the project as a whole.
  const TProject* checked = ProjectSource ? ProjectSource() : nullptr;
  if (!checked) return;
  const TCheckedProject project = TCheckedProject::Of(*checked);
  // std::map makes any MenuIDs missing from the menu list come out in ascending order.
  std::map<int, std::vector<const TFinding*>> byMenu;
  std::vector<const TFinding*> projectWide;
  for (const TFinding& finding : FFindings)
    (finding.MenuID ? byMenu[*finding.MenuID] : projectWide).push_back(&finding);
  std::vector<std::pair<QString, std::vector<const TFinding*>>> groups;
  // Each matched group is moved out and erased, so the loop below sees only MenuIDs that the
  // project's menus do not hold.
  for (const TCheckedMenu& menu : project.Menus) {
    const auto found = byMenu.find(menu.Menu->MenuID);
    if (found == byMenu.end()) continue;
    groups.emplace_back(MenuText(*menu.Menu), std::move(found->second));
    byMenu.erase(found);
  }
  for (auto& [menuId, findings] : byMenu)  // a MenuID the menu list does not hold
    groups.emplace_back(QStringLiteral("Menu %1").arg(menuId), std::move(findings));
  if (!projectWide.empty()) groups.emplace_back(QStringLiteral("Project"), std::move(projectWide));

  for (const auto& [name, findings] : groups) {
    auto* group = new QTreeWidgetItem(FTree, {GroupCaption(name, findings)});
    group->setFirstColumnSpanned(true);
    QFont bold = group->font(ColumnSeverity);
    bold.setBold(true);
    group->setFont(ColumnSeverity, bold);
    for (const TFinding* finding : findings) {
      auto* line = new QTreeWidgetItem(group, {SeverityName(finding->Severity), CodesText(finding->Codes), finding->Message});
      line->setIcon(ColumnSeverity, SeverityIcon(style(), finding->Severity));
      // The index is the finding's offset in FFindings. It stays valid until the next refresh
      // replaces FFindings.
      line->setData(ColumnSeverity, FindingIndexRole, static_cast<int>(finding - FFindings.data()));
      const QString tip = finding->Message + QStringLiteral(" [") + finding->Rule + QStringLiteral("]");
      for (int column = 0; column < ColumnCount; ++column) line->setToolTip(column, tip);
    }
  }
  FTree->expandAll();
}

void TProblemsPanel::ActivateItem(QTreeWidgetItem* item) {
  const QVariant index = item ? item->data(ColumnSeverity, FindingIndexRole) : QVariant();
  // Group lines and the failure line carry no index, so their data is invalid.
  if (!index.isValid()) return;  // a page's line opens and closes
  const int k = index.toInt();
  // The range check rejects an index that falls outside the current FFindings.
  if (k >= 0 && k < static_cast<int>(FFindings.size())) emit findingActivated(FFindings[static_cast<size_t>(k)]);
}

// --- The window that holds it ---------------------------------------------------------------

TProblemsDock::TProblemsDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Problems"), parent), FPanel(new TProblemsPanel(this)) {
  // QMainWindow's saveState and restoreState find the dock by this object name.
  setObjectName(QStringLiteral("ProblemsWindow"));
  setWidget(FPanel);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  // Starts hidden. The main window chooses when to show it.
  hide();
}

void TProblemsDock::closeEvent(QCloseEvent* event) {
  // The base handler runs first, so isAccepted holds the final result.
  QDockWidget::closeEvent(event);
  // Quitting closes the main window first, then every window left (a floating panel too):
  // only a close while the main window is open is the user's.
  const QWidget* owner = parentWidget();
  // A close while the main window is hidden, as during quitting, is not reported.
  if (event->isAccepted() && (!owner || owner->isVisible())) emit closedByUser();
}
