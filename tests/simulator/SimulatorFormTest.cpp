// The simulator window: links, redirects, pressed images and the standby screen.
#include "SimulatorTestLibrary.h"

#include "simulator/ui/SimulatorForm.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Exercises TSimulatorForm directly on pages of a scratch project. It covers loading icons from a
// page, following an icon's link, the monitor's menu redirect, the pressed bitmap of sub-menu
// icons, transparency and the standby clock screen. Open prepares a form the way the preview does,
// at scale 1 with a 720 × 480 client area, so icon geometry equals page coordinates. A click on a
// link does not swap the menu at once: the change is posted and is only seen after
// ProcessPostedMessages, so tests drain events between a click and their checks. The clock is read
// through the function given to SetClock, which keeps the standby texts fixed.
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

class SimulatorForm : public ::testing::Test {
 protected:
  // Opens the simulator at scale 1 on a page, the way the preview does.
  std::unique_ptr<TSimulatorForm> Open(TDesignPage* page) {
    // The constructor gets the page's own menu ID, so ShownMenuID starts there.
    auto form = std::make_unique<TSimulatorForm>(TestProject(), page->MenuID);
    form->SetShowRatio(1, 1);
    form->SetCurrShowFrame(page);
    form->LoadDesignFrame(page);
    form->SetClientSize({720, 480});
    return form;
  }
  static void Click(TMyRunImage* icon, Qt::MouseButton button = Qt::LeftButton) {
    // (2, 2) lies inside every icon these tests place.
    QTest::mouseClick(icon, button, Qt::NoModifier, QPoint(2, 2));
  }
  static QRgb PixelOf(QWidget* widget, QPoint at) {
    // Alpha masked so results compare with the plain RGB constants.
    return widget->grab().toImage().pixel(at) & 0xFFFFFF;
  }

  TSimulatorTestLibrary library;
  TScriptedUserInterface ui;
};

TEST_F(SimulatorForm, StartsWithZeroedClockDateAndWeekdayAndItsClockTimerStopped) {
  TSimulatorForm form(TestProject(), 1);
  EXPECT_EQ(form.windowTitle(), "Simulator");
  EXPECT_TRUE(form.Panel_Standby()->isHidden());
  // The 280 × 280 clock panel; a top of 52 is also StandbyPanelTop's value for a 480-high client.
  EXPECT_EQ(form.Panel_Time()->geometry(), QRect(0, 52, 280, 280));
  EXPECT_EQ(form.Label_Date()->text(), "00/00/0000");
  EXPECT_EQ(form.Label_Week()->text(), "Sun.");
  EXPECT_EQ(form.Label_Time()->text(), "00:00");
  EXPECT_EQ(form.Label_Date()->geometry(), QRect(0, 37, 140, 33));
  EXPECT_EQ(form.Label_Week()->geometry(), QRect(224, 37, 53, 33));
  EXPECT_EQ(form.Label_Time()->geometry(), QRect(19, 120, 237, 112));
  // A range rather than one value, since font metrics depend on the font the system supplies.
  EXPECT_LE(form.Label_Time()->fontMetrics().height(), 93);
  EXPECT_GE(form.Label_Time()->fontMetrics().height(), 85);
  // The clock ticks every 100 ms but only runs while standby is shown.
  EXPECT_EQ(form.CurrTimeTimer()->interval(), 100);
  EXPECT_FALSE(form.CurrTimeTimer()->isActive());
}

TEST_F(SimulatorForm, LoadsOneIconPerPlacedIconWithItsData) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(1, ritBackground, 720, 480, 0x202020, "0");
  library.AddIcon(7, ritSubMenu, 40, 20, Red, "12");
  page->AddIconItem(-1, 1, 1, 0, 0);
  page->AddIconItem(1, 7, 2, 100, 60);
  auto form = std::make_unique<TSimulatorForm>(TestProject(), 1);
  // At half scale the icon's geometry is its page position and size halved: (100, 60, 40, 20) →
  // (50, 30, 20, 10).
  form->SetShowRatio(0.5L, 0.5L);
  form->LoadDesignFrame(page);
  const QList<TMyRunImage*> icons = form->RunImages();
  ASSERT_EQ(icons.size(), 2);
  EXPECT_TRUE(icons[0]->IsBackGround());
  // Call ID "0" on the background becomes link 0; "12" on the sub-menu becomes link 12.
  EXPECT_EQ(icons[0]->LinkMenuID(), 0);
  EXPECT_EQ(icons[1]->IconCode(), 7);
  // The file name is the code zero-padded to three digits, a dash and the description, as the
  // library writes it.
  EXPECT_EQ(icons[1]->FileName(), "007-Icon7.bmp");
  EXPECT_EQ(icons[1]->IconDec(), "Icon7");
  EXPECT_EQ(icons[1]->LinkMenuID(), 12);
  // Sub-menu icons have a pressed state.
  EXPECT_TRUE(icons[1]->HaveSelectStatus());
  EXPECT_EQ(icons[1]->geometry(), QRect(50, 30, 20, 10));
  EXPECT_EQ(icons[1]->ShowRatioWidth(), 0.5L);
}

TEST_F(SimulatorForm, ACallIdThatIsNoNumberStopsTheLoadWithAnError) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(7, ritImage, 40, 20, Red, "x1");
  page->AddIconItem(1, 7, 2, 0, 0);
  TSimulatorForm form(TestProject(), 1);
  // The load throws TError on the call ID "x1" and leaves no run images behind.
  EXPECT_THROW(form.LoadDesignFrame(page), TError);
  EXPECT_TRUE(form.RunImages().isEmpty());
}

// An icon on menu 11 linking to 73, on a monitor and on an outdoor station.
class SimulatorRedirect : public SimulatorForm, public ::testing::WithParamInterface<int> {};

TEST_P(SimulatorRedirect, LinkOpensTheRedirectedMenuOnlyAfterTheClick) {
  // The parameter is the device type, once for the monitor and once for the outdoor station.
  TestProject().Settings.CurrentDeviceType = static_cast<std::uint8_t>(GetParam());
  TDesignPage* page11 = library.AddPage(11);
  TDesignPage* page12 = library.AddPage(12);
  TDesignPage* page73 = library.AddPage(73);
  library.AddIcon(7, ritSubMenu, 40, 20, Red, "73");
  library.AddIcon(8, ritImage, 40, 20, Blue, "-1");
  page11->AddIconItem(1, 7, 2, 0, 0);
  page12->AddIconItem(1, 8, 2, 0, 0);
  page73->AddIconItem(1, 8, 2, 10, 10);
  auto form = Open(page11);
  // A QPointer shows whether the icon widget is destroyed when the menu changes.
  const QPointer<TMyRunImage> clicked = form->RunImages().at(0);
  Click(clicked);
  // Right after the click the clicked icon still exists and page 11 is still current; the menu
  // only changes with posted events.
  EXPECT_FALSE(clicked.isNull());  // the clicked icon outlives its own click
  EXPECT_EQ(form->CurrShowFrame(), page11);
  ProcessPostedMessages();
  EXPECT_TRUE(clicked.isNull());
  // On the monitor, 73 asked for from menu 11 is redirected to 12; the outdoor station follows the
  // link to 73.
  TDesignPage* expected = TestProject().Settings.CurrentDeviceType == DeviceMonitor ? page12 : page73;
  EXPECT_EQ(form->CurrShowFrame(), expected);
  EXPECT_EQ(form->ShownMenuID(), expected->MenuID);
  ASSERT_EQ(form->RunImages().size(), 1);
  // Only the new page's icon remains, code 8.
  EXPECT_EQ(form->RunImages().at(0)->IconCode(), 8);
}

INSTANTIATE_TEST_SUITE_P(Devices, SimulatorRedirect, ::testing::Values(int(DeviceMonitor), int(DeviceOutdoorStation)));

TEST_F(SimulatorForm, ALinkToAMenuThatDoesNotExistKeepsTheMenu) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(7, ritSubMenu, 40, 20, Red, "99");
  page->AddIconItem(1, 7, 2, 0, 0);
  auto form = Open(page);
  // Link 99 names no menu; after the posted change the page, its one icon and menu 11 remain.
  Click(form->RunImages().at(0));
  ProcessPostedMessages();
  EXPECT_EQ(form->CurrShowFrame(), page);
  EXPECT_EQ(form->RunImages().size(), 1);
  EXPECT_EQ(form->ShownMenuID(), 11);
}

TEST_F(SimulatorForm, CallIdMinusOneDoesNothingAndZeroShowsStandbyOverMenuOne) {
  TDesignPage* page1 = library.AddPage(1);
  TDesignPage* page11 = library.AddPage(11);
  library.AddIcon(5, ritImage, 40, 20, Blue, "-1");
  library.AddIcon(6, ritImage, 40, 20, Red, "0");
  page1->AddIconItem(1, 5, 2, 0, 0);
  page11->AddIconItem(1, 5, 2, 0, 0);
  page11->AddIconItem(2, 6, 2, 100, 0);
  auto form = Open(page11);
  form->SetClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5)); });

  // Icon 5 has call ID -1, so nothing happens even after posted events.
  Click(form->RunImages().at(0));
  ProcessPostedMessages();
  EXPECT_TRUE(form->Panel_Standby()->isHidden());
  EXPECT_EQ(form->CurrShowFrame(), page11);
  EXPECT_EQ(form->RunImages().size(), 2);

  Click(form->RunImages().at(1));
  // Standby appears at once, before events are processed, and starts the clock timer; the texts
  // come from the clock function set above, with the month first.
  EXPECT_FALSE(form->Panel_Standby()->isHidden());
  EXPECT_TRUE(form->CurrTimeTimer()->isActive());
  EXPECT_EQ(form->Label_Date()->text(), "03/07/2024");
  EXPECT_EQ(form->Label_Week()->text(), "Thu.");
  EXPECT_EQ(form->Label_Time()->text(), "09:05");
  ProcessPostedMessages();
  // Menu 1 replaces the page behind the standby screen only after posted events run.
  EXPECT_EQ(form->CurrShowFrame(), page1);  // menu 1 behind the standby screen
  EXPECT_EQ(form->ShownMenuID(), 1);
}

TEST_F(SimulatorForm, StandbyWithoutMenuOneKeepsTheMenuBehindIt) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(6, ritImage, 40, 20, Red, "0");
  page->AddIconItem(1, 6, 2, 0, 0);
  auto form = Open(page);
  // ShowStandby asks for menu 1; with no such menu the page stays.
  form->ShowStandby();
  ProcessPostedMessages();
  EXPECT_EQ(form->CurrShowFrame(), page);
  EXPECT_EQ(form->RunImages().size(), 1);
}

TEST_F(SimulatorForm, SubMenuIconShowsItsPressedImageWhileTheLeftButtonIsHeld) {
  TDesignPage* page = library.AddPage(11);
  // Normal bitmap red, pressed bitmap blue.
  library.AddIcon(7, ritSubMenu, 40, 20, Red, "-1", Blue);
  page->AddIconItem(1, 7, 2, 0, 0);
  auto form = Open(page);
  TMyRunImage* icon = form->RunImages().at(0);
  EXPECT_EQ(PixelOf(icon, {20, 10}), Red);

  // The right button leaves MDown false and the normal bitmap shown.
  QTest::mousePress(icon, Qt::RightButton, Qt::NoModifier, {5, 5});
  EXPECT_FALSE(icon->MDown());
  EXPECT_EQ(PixelOf(icon, {20, 10}), Red);
  QTest::mouseRelease(icon, Qt::RightButton, Qt::NoModifier, {5, 5});

  // A left press shows the pressed bitmap until the release.
  QTest::mousePress(icon, Qt::LeftButton, Qt::NoModifier, {5, 5});
  EXPECT_TRUE(icon->MDown());
  EXPECT_EQ(PixelOf(icon, {20, 10}), Blue);
  QTest::mouseRelease(icon, Qt::LeftButton, Qt::NoModifier, {5, 5});
  EXPECT_FALSE(icon->MDown());
  EXPECT_EQ(PixelOf(icon, {20, 10}), Red);
}

TEST_F(SimulatorForm, ImagesAndBackgroundsHaveNoPressedState) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(1, ritBackground, 100, 100, Blue, "-1");
  library.AddIcon(5, ritImage, 40, 20, Red, "-1");
  page->AddIconItem(-1, 1, 1, 0, 0);
  page->AddIconItem(1, 5, 2, 0, 0);
  auto form = Open(page);
  // Background and plain image alike ignore the press.
  for (TMyRunImage* icon : form->RunImages()) {
    QTest::mousePress(icon, Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_FALSE(icon->MDown()) << icon->IconCode();
    QTest::mouseRelease(icon, Qt::LeftButton, Qt::NoModifier, {5, 5});
  }
}

TEST_F(SimulatorForm, TransparentPartsOfAnIconShowThePageBeneath) {
  TDesignPage* page = library.AddPage(11);
  library.AddIcon(1, ritBackground, 100, 100, Blue, "-1");
  library.AddIcon(5, ritImage, 40, 20, 0xFF00FF, "-1");  // all magenta: fully transparent
  page->AddIconItem(-1, 1, 1, 0, 0);
  page->AddIconItem(1, 5, 2, 10, 10);
  auto form = Open(page);
  // (20, 20) lies inside the icon placed at (10, 10), 40 × 20, yet the blue background shows
  // through its magenta.
  EXPECT_EQ(PixelOf(form.get(), {20, 20}), Blue);
}

TEST_F(SimulatorForm, AClickAnywhereOnStandbyHidesItAndStopsTheClock) {
  TDesignPage* page = library.AddPage(11);
  auto form = Open(page);
  int tick = 0;
  // The captured tick adds minutes, so the test advances the clock by hand.
  form->SetClock([&tick] { return QDateTime(QDate(2023, 12, 31), QTime(23, 58 + tick)); });
  for (QWidget* target : {form->Panel_Standby(), form->Panel_Time(), static_cast<QWidget*>(form->Label_Date()),
                          static_cast<QWidget*>(form->Label_Week()), static_cast<QWidget*>(form->Label_Time())}) {
    tick = 0;
    form->ShowStandby();
    EXPECT_EQ(form->Label_Week()->text(), "Sun.");
    EXPECT_EQ(form->Label_Time()->text(), "23:58");
    tick = 1;
    // Emits the timer's timeout signal directly, one tick without waiting 100 ms; the time label
    // then reads the clock again.
    QMetaObject::invokeMethod(form->CurrTimeTimer(), "timeout");  // one tick of the clock
    EXPECT_EQ(form->Label_Time()->text(), "23:59");
    // Each of the five standby widgets hides the screen and stops the timer when clicked.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, {2, 2});
    EXPECT_TRUE(form->Panel_Standby()->isHidden()) << target->objectName().toStdString();
    EXPECT_FALSE(form->CurrTimeTimer()->isActive());
  }
}

TEST_F(SimulatorForm, TheClockStaysWholeOnTheOutdoorStationScreen) {
  TDesignPage* page = library.AddPage(11);
  auto form = Open(page);
  // The 800 × 480 client and the outdoor 320 × 240 one.
  for (const QSize size : {QSize(800, 480), QSize(320, 240)}) {
    form->SetClientSize(size);
    form->ShowStandby();
    const QRect clock = form->Label_Time()->geometry().translated(form->Panel_Time()->pos());
    EXPECT_TRUE(form->Panel_Standby()->rect().contains(clock)) << size.width();
    // At 240 high the 280-high clock panel sits at (240 − 280) / 2 = −20, yet the time label still
    // falls inside the standby panel.
    EXPECT_EQ(form->Panel_Time()->y(), size.height() == 480 ? 52 : -20);
    form->HideStandby();
  }
}

TEST_F(SimulatorForm, ClosingTheWindowStopsTheClock) {
  TDesignPage* page = library.AddPage(11);
  auto form = Open(page);
  form->show();
  form->ShowStandby();
  // The left edge centres the 280-wide panel in the frame width, using integer division.
  EXPECT_EQ(form->Panel_Time()->x(), (form->frameGeometry().width() - 280) / 2);
  ASSERT_TRUE(form->CurrTimeTimer()->isActive());
  // Closing stops the timer, so no tick runs after the window is gone.
  form->close();
  EXPECT_FALSE(form->CurrTimeTimer()->isActive());
}

}  // namespace
