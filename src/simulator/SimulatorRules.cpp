/*
 * Widget-free simulator decisions: menu redirection on a monitor, the outcome of an icon click,
 * the standby screen's date, weekday and time strings, and where its clock panel sits.
 */
#include "simulator/SimulatorRules.h"

#include "model/SharedState.h"

#include <array>

int RedirectMenu(std::uint8_t deviceType, int currentMenuId, int requested) {
  if (deviceType != DeviceMonitor) return requested;
  if (currentMenuId == 11 && requested == 73) return 12;
  if (currentMenuId == 12 && requested == 71) return 11;
  return requested;
}

TIconClickAction DecideIconClick(bool isBackground, int linkMenuId) {
  // The order matters: a background icon with a positive link falls through to None, as does any
  // negative link such as the default −1; only 0 reaches Standby.
  if (!isBackground && linkMenuId > 0) return TIconClickAction::ChangeMenu;
  if (linkMenuId != 0) return TIconClickAction::None;
  return TIconClickAction::Standby;
}

QString StandbyDateText(const QDate& date) {
  return QStringLiteral("%1/%2/%3")
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString StandbyWeekText(const QDate& date) {
  // QDate counts Monday as 1 and Sunday as 7.
  static const std::array<const char*, 7> names{"Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat.", "Sun."};
  // at() throws for an index outside 0..6, such as the one an invalid QDate's dayOfWeek of 0
  // gives.
  return QString::fromLatin1(names.at(static_cast<size_t>(date.dayOfWeek() - 1)));
}

QString StandbyTimeText(const QTime& time) {
  return QStringLiteral("%1:%2")
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Integer division: a 641-wide window with a 280-wide panel gives 361 / 2 = 180.
int StandbyPanelLeft(int windowWidth, int panelWidth) { return (windowWidth - panelWidth) / 2; }

int StandbyPanelTop(int clientHeight, int panelHeight) {
  // Example: a 240-high client with a 280 panel fails 52 + 280 ≤ 240, so the top is (240 − 280) /
  // 2 = −20.
  if (StandbyTimePanelTop + panelHeight <= clientHeight) return StandbyTimePanelTop;
  return (clientHeight - panelHeight) / 2;
}
