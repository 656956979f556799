// The simulator's rules without widgets: rounding, redirects, clicks, standby texts and sizes.
#include "TestSupport.h"

#include "model/SharedState.h"
#include "simulator/PreviewGeometry.h"
#include "simulator/Scaling.h"
#include "simulator/SimulatorRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules behind the preview and simulator without widgets: half-to-even rounding,
// per-axis rectangle scaling, the monitor menu redirect and what a click on an icon does. It also
// covers the standby texts and panel offsets, where each preview choice sits, and the simulator
// size and caption that follow from it. Each test feeds a table of cases and prints the failing
// case's inputs.
TEST(SimulatorScaling, RoundsHalvesToEven) {
  const struct { TExtended value; int rounded; } cases[] = {
    {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {2.4999L, 2}, {2.5001L, 3},
      {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2}, {-2.6L, -3}, {7.0L, 7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
}

TEST(SimulatorScaling, ScalesEachEdgeOnItsAxis) {
  // Halves of 0.5 ratios go to the even neighbour: 3 × 0.5 = 1.5 → 2, 5 × 0.5 = 2.5 → 2.
  EXPECT_EQ(ScaleRect(QRect(3, 5, 7, 1), 0.5L, 0.5L), QRect(2, 2, 4, 0));
  EXPECT_EQ(ScaleRect(QRect(360, 240, 72, 48), 400.0L / 720, 240.0L / 480), QRect(200, 120, 40, 24));
}

TEST(SimulatorRules, RedirectsOnlyTheMonitorMenuPairs) {
  // Only two monitor pairs change: 73 asked for from 11 shows 12, and 71 from 12 shows 11; the
  // same targets from other menus, and every outdoor case, pass through.
  const struct { std::uint8_t device; int current; int requested; int shown; } cases[] = {
    {DeviceMonitor, 11, 73, 12},        {DeviceMonitor, 12, 71, 11},
      {DeviceMonitor, 11, 71, 71},        {DeviceMonitor, 12, 73, 73},
      {DeviceMonitor, 10, 73, 73},        {DeviceOutdoorStation, 11, 73, 73},
      {DeviceOutdoorStation, 12, 71, 71}, {DeviceMonitor, 11, 5, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(RedirectMenu(c.device, c.current, c.requested), c.shown)
        << int(c.device) << " " << c.current << " → " << c.requested;
}

TEST(SimulatorRules, ClickFollowsLinksShowsStandbyOnZeroAndIgnoresTheRest) {
  using A = TIconClickAction;
  // Background icons ignore positive and negative links but still open standby on 0; other icons
  // follow positive links and do nothing on -1.
  const struct { bool background; int link; A action; } cases[] = {
      {false, 5, A::ChangeMenu}, {false, 0, A::Standby}, {false, -1, A::None},
      {true, 5, A::None},        {true, 0, A::Standby},  {true, -3, A::None}};
  for (const auto& c : cases)
    EXPECT_EQ(DecideIconClick(c.background, c.link), c.action) << c.background << " " << c.link;
}

TEST(SimulatorRules, StandbyTextsAreMonthDayYearWeekdayAndClock) {
  // One case per weekday; the date text puts the month before the day.
  const struct { QDate date; const char* text; const char* week; } cases[] = {
      {QDate(2024, 3, 7), "03/07/2024", "Thu."},   {QDate(2023, 12, 31), "12/31/2023", "Sun."},
      {QDate(2024, 1, 1), "01/01/2024", "Mon."},   {QDate(2024, 1, 2), "01/02/2024", "Tue."},
      {QDate(2024, 1, 3), "01/03/2024", "Wed."},   {QDate(2024, 1, 5), "01/05/2024", "Fri."},
      {QDate(2024, 1, 6), "01/06/2024", "Sat."}};
  for (const auto& c : cases) {
    EXPECT_EQ(StandbyDateText(c.date), QLatin1String(c.text));
    EXPECT_EQ(StandbyWeekText(c.date), QLatin1String(c.week));
  }
  // Seconds are dropped, not rounded: 59 seconds past still reads the same minute.
  EXPECT_EQ(StandbyTimeText(QTime(9, 5, 59)), "09:05");
  EXPECT_EQ(StandbyTimeText(QTime(23, 59)), "23:59");
  EXPECT_EQ(StandbyTimeText(QTime(0, 0)), "00:00");
  // The left offset is (width − 280) / 2, truncated: 800 → 260 and 321 → 20.
  EXPECT_EQ(StandbyPanelLeft(800, 280), 260);
  EXPECT_EQ(StandbyPanelLeft(321, 280), 20);
  // The top is 52 while the height leaves at least 52 spare above 280 (480 and 332 → 52); below
  // that it is half the spare height, so 331 → 25 and 240 → −20.
  EXPECT_EQ(StandbyPanelTop(480, 280), 52);
  EXPECT_EQ(StandbyPanelTop(332, 280), 52);
  EXPECT_EQ(StandbyPanelTop(331, 280), 25);
  EXPECT_EQ(StandbyPanelTop(240, 280), -20);
}

TEST(PreviewGeometry, PlacesEachChoiceInTheArea) {
  // Choices 4 and 5 share the 320 × 240 placement 40 in from the left; 7 fills the area; any other
  // number gives no placement.
  EXPECT_EQ(PreviewPlacement(4), QRect(40, 0, 320, 240));
  EXPECT_EQ(PreviewPlacement(5), QRect(40, 0, 320, 240));
  EXPECT_EQ(PreviewPlacement(7), QRect(0, 0, 400, 240));
  EXPECT_FALSE(PreviewPlacement(3).has_value());
  EXPECT_FALSE(PreviewPlacement(0).has_value());
}

TEST(PreviewGeometry, SimulatorSizeAndCaptionFollowDeviceAndChoiceOnBothStandards) {
  const struct { std::uint8_t device; int choice; QSize size; const char* caption; } cases[] = {
      {DeviceMonitor, 7, {800, 480}, "7 Inch Simulator"},
      {DeviceMonitor, 5, {640, 480}, "5 Inch Simulator"},
      {DeviceOutdoorStation, 4, {320, 240}, "3.5 Inch Simulator"},
      {DeviceOutdoorStation, 7, {400, 240}, "Simulator"}};
  for (const char* standard : {"NTSC", "PAL"}) {
    TestProject().Settings.CurrentVideoStandard = QLatin1String(standard);
    for (const auto& c : cases) {
      // Ratios are the placement size over 720 × PageHeight, so PAL only changes the height ratio,
      // and SimulatorClientSize multiplies back by the page size. The expected sizes are twice the
      // placement on the monitor and equal to it on the outdoor station, under both standards.
      const TScaleFactors ratios = PreviewRatios(PreviewPlacement(c.choice)->size(), TestProject().PageHeight());
      const QSize size = SimulatorClientSize(SimulatorScale(c.device, ratios), TestProject().PageHeight());
      EXPECT_EQ(size, c.size) << standard << " " << c.choice;
      // Only the three known sizes get an inch caption; 400 × 240 gets the plain one.
      EXPECT_EQ(SimulatorCaption(size), QLatin1String(c.caption));
    }
  }
  // Restores the project state changed through the video standard.
  ResetToBundledLibrary();
}

TEST(PreviewGeometry, PalHeightIsScaledBy240Over576) {
  TestProject().Settings.CurrentVideoStandard = "PAL";
  const TScaleFactors ratios = PreviewRatios({400, 240}, TestProject().PageHeight());
  EXPECT_EQ(ratios.Height, 240.0L / 576);
  EXPECT_EQ(ScaleRect(QRect(360, 240, 72, 48), ratios.Width, ratios.Height), QRect(200, 100, 40, 20));
  ResetToBundledLibrary();
}

}  // namespace
