#pragma once
// The Problems panel: the design checks' findings for the open project, grouped by page, one
// line per finding with its severity, icon codes and message. It re-checks a moment after
// the last change, so typing and dragging never wait for the checks; double-clicking a
// finding asks to show it (findingActivated).
#include "checks/DesignChecks.h"

#include <QDockWidget>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TProject;

class TProblemsPanel : public QWidget {
  Q_OBJECT
 public:
  // The quiet time after the last change before the checks run again.
  static constexpr int RefreshDelayMs = 400;

  explicit TProblemsPanel(QWidget* parent = nullptr);

  // Where the panel finds the project it checks: the open one, or nullptr while none is.
  std::function<const TProject*()> ProjectSource;

  // The project changed: the checks run once no further change came for RefreshDelayMs.
  void ScheduleRefresh();
  bool RefreshPending() const { return FRefreshTimer.isActive(); }
  // Runs the checks now over the open project (none open: the panel empties). A project the
  // checks cannot read shows the reason as the panel's only line.
  void RefreshNow();
  // Forgets every finding at once (the project closed).
  void Clear();

  const std::vector<TFinding>& Findings() const { return FFindings; }
  // Why the last run failed; empty when it ran.
  const QString& CheckFailure() const { return FCheckFailure; }
  // "2 errors, 1 warning", "No errors or warnings", or that the checks could not run; empty
  // while nothing was checked.
  QString Summary() const;
  QTreeWidget* Tree() const { return FTree; }
  // The line of a finding (an index into Findings), or nullptr.
  QTreeWidgetItem* ItemOfFinding(int index) const;

 signals:
  // The user asked to see a finding (double-click or Enter on its line).
  void findingActivated(const TFinding& finding);
  // The findings or the failure shown changed.
  void refreshed();

 private:
  void ShowFindings();
  void ActivateItem(QTreeWidgetItem* item);

  QTreeWidget* FTree = nullptr;
  QTimer FRefreshTimer;
  std::vector<TFinding> FFindings;
  QString FCheckFailure;
  bool FChecked = false;
};

// The dock window of the main window that holds the panel (beneath the pages at first; the
// user may move it, float it or close it). Closing it by its button tells the owner; the
// close of a quitting program does not.
class TProblemsDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit TProblemsDock(QWidget* parent);
  TProblemsPanel* Panel() const { return FPanel; }

 signals:
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TProblemsPanel* FPanel;
};
