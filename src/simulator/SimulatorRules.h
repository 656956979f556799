#pragma once
// The simulator's rules, free of widgets: which menu a link really opens, what a click on
// an icon does, and the texts of the standby screen.
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

// The menu a link to `requested` shows on a device, given the menu shown now. On a monitor
// the two pages of one menu pair lead to each other: 11 → 73 shows 12, 12 → 71 shows 11.
int RedirectMenu(std::uint8_t deviceType, int currentMenuId, int requested);

enum class TIconClickAction { None, ChangeMenu, Standby };
// A non-background icon with a positive link changes the menu; a link of 0 (on any icon,
// backgrounds included) shows the standby screen; anything else is inert.
TIconClickAction DecideIconClick(bool isBackground, int linkMenuId);

// "MM/DD/YYYY", such as 03/07/2024.
QString StandbyDateText(const QDate& date);
// "Sun." … "Sat.".
QString StandbyWeekText(const QDate& date);
// 24-hour "HH:MM", such as 09:05.
QString StandbyTimeText(const QTime& time);
// Left edge of the clock panel: (window width − panel width) / 2, truncated toward zero.
int StandbyPanelLeft(int windowWidth, int panelWidth);
// Top edge of the clock panel: StandbyTimePanelTop, or, in a screen too low for the panel
// there (the 320 × 240 outdoor station), centred so that the clock is not cut off.
constexpr int StandbyTimePanelTop = 52;
int StandbyPanelTop(int clientHeight, int panelHeight);
