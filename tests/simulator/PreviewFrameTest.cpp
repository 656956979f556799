// The page preview: its sizes, its painting and the simulator it opens.
#include "SimulatorTestLibrary.h"

#include "editor/Project.h"
#include "simulator/PreviewPainter.h"
#include "simulator/ui/PreviewFrame.h"
#include "simulator/ui/SimulatorForm.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives TPreviewFrame on a scratch project built by TSimulatorTestLibrary and checks four things:
// how the preview sits inside a 400 × 240 area, its scale ratios, where it paints a red icon, and
// the TSimulatorForm it creates. The fixture builds a tool window holding the area and three size
// buttons. MakePreview writes the device, screen size and video standard into the project settings
// before adding the page, since the page height follows the standard. It then attaches the buttons
// and lets the preview pick its initial choice. Start-picture requests arrive through a queued
// connection, so tests drain posted events before reading them.
constexpr QRgb Red = 0xFF0000;
// Alpha is masked off so the value compares equal to the RGB of pixels grabbed from the widget.
const QRgb Panel = PreviewPanelColor.rgb() & 0xFFFFFF;

// Records the project's requests for the start picture, connected as the main window does.
class TMainWindowRecorder : public QObject {
 public:
  TMainWindowRecorder() {
    // Queued, so a request only lands in StartPicture once posted events run; tests call
    // ProcessPostedMessages before reading it.
    connect(&TestProject(), &TProject::startPictureRequested, this,
            [this](bool shown) { StartPicture.push_back(shown); }, Qt::QueuedConnection);
  }
  std::vector<bool> StartPicture;
};

// The page's tool window: the 400 × 240 preview area and the three size buttons.
class PreviewFrame : public ::testing::Test {
 protected:
  PreviewFrame() {
    Area = new QWidget(&ToolWindow);
    Area->setObjectName("PreviewAreaPanel");
    // Preview geometry is relative to this widget, so a preview filling the area reports (0, 0,
    // 400, 240) whatever this offset is.
    Area->setGeometry(4, 6, 400, 240);
    RB35 = new QRadioButton("4 Inch Preview", &ToolWindow);
    RB35->setObjectName("RB_35InchPreview");
    RB5 = new QRadioButton("5 Inch Preview", &ToolWindow);
    RB5->setObjectName("RB_5InchPreview");
    RB7 = new QRadioButton("7 Inch Preview", &ToolWindow);
    RB7->setObjectName("RB_7InchPreview");
  }

  // A monitor or outdoor page holding the icon at (360, 240) of 72 × 48.
  TPreviewFrame* MakePreview(std::uint8_t device, int screenSize, const char* standard = "NTSC") {
    // Set before AddPage and before the background icon, whose height is taken from PageHeight:
    // 480 under NTSC and 576 under PAL in these tests.
    TestProject().Settings.CurrentDeviceType = device;
    TestProject().Settings.CurrentScreenSize = screenSize;
    TestProject().Settings.CurrentVideoStandard = standard;
    Page = library.AddPage(11);
    library.AddIcon(1, ritBackground, 720, TestProject().PageHeight(), 0x000000, "-1");
    library.AddIcon(7, ritSubMenu, 72, 48, Red, "-1");
    Page->AddIconItem(-1, 1, 1, 0, 0);
    // The red icon at (360, 240), 72 × 48, is what every scaling check traces; at the 7-inch NTSC
    // ratios 400/720 and 240/480 it lands at (200, 120), 40 × 24.
    Page->AddIconItem(1, 7, 2, 360, 240);
    auto* preview = new TPreviewFrame(Page, Area);
    preview->AttachChoiceButtons(&ToolWindow);
    preview->InitPreviewChoice();
    return preview;
  }

  // Where the preview drew the icon's colour.
  static QRect RedArea(TPreviewFrame* preview) {
    const QImage image = preview->grab().toImage();
    QRect found;
    // Unions a 1 × 1 rectangle per red pixel, giving the bounding box of all red; it stays an
    // invalid QRect when nothing red was painted.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == Red) found |= QRect(x, y, 1, 1);
    return found;
  }

  TSimulatorTestLibrary library;
  TScriptedUserInterface ui;
  QWidget ToolWindow;
  QWidget* Area = nullptr;
  QRadioButton* RB35 = nullptr;
  QRadioButton* RB5 = nullptr;
  QRadioButton* RB7 = nullptr;
  TDesignPage* Page = nullptr;
};

TEST_F(PreviewFrame, SevenInchNtscMonitorScalesThePageIntoTheWholeArea) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 7);
  // On a monitor RB35 is hidden and RB5 stays; screen size 7 selects RB7.
  EXPECT_TRUE(RB7->isChecked());
  EXPECT_TRUE(RB35->isHidden());
  EXPECT_FALSE(RB5->isHidden());
  EXPECT_EQ(preview->geometry(), QRect(0, 0, 400, 240));
  EXPECT_EQ(preview->ShowRatioWidth(), 400.0L / 720);
  EXPECT_EQ(preview->ShowRatioHeight(), 240.0L / 480);
  EXPECT_EQ(RedArea(preview), QRect(200, 120, 40, 24));

  const std::unique_ptr<TSimulatorForm> simulator = preview->CreateSimulator();
  ASSERT_TRUE(simulator);
  // The simulator is twice the 400 × 240 placement; at 800/720 by 480/480 the icon goes 360 → 400
  // and 72 → 80, with its height unchanged.
  EXPECT_EQ(simulator->size(), QSize(800, 480));
  EXPECT_EQ(simulator->windowTitle(), "7 Inch Simulator");
  EXPECT_EQ(simulator->CurrShowFrame(), Page);
  // Two run images: the background first, then the red icon.
  ASSERT_EQ(simulator->RunImages().size(), 2);
  EXPECT_EQ(simulator->RunImages().at(1)->geometry(), QRect(400, 240, 80, 48));
}

TEST_F(PreviewFrame, PalPageScalesVerticallyBy240Over576) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 7, "PAL");
  EXPECT_EQ(preview->ShowRatioHeight(), 240.0L / 576);
  // 240 × 240/576 = 100 and 48 × 240/576 = 20, while the width ratio stays 400/720.
  EXPECT_EQ(RedArea(preview), QRect(200, 100, 40, 20));
  const std::unique_ptr<TSimulatorForm> simulator = preview->CreateSimulator();
  EXPECT_EQ(simulator->size(), QSize(800, 480));
  // The simulator's height ratio is 480/576: 240 → 200 and 48 → 40.
  EXPECT_EQ(simulator->RunImages().at(1)->geometry(), QRect(400, 200, 80, 40));
}

TEST_F(PreviewFrame, SwitchingToFiveInchNarrowsAndMovesThePreview) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 7);
  ToolWindow.show();
  QTest::mouseClick(RB5, Qt::LeftButton, Qt::NoModifier, QPoint(5, RB5->height() / 2));
  EXPECT_TRUE(RB5->isChecked());
  EXPECT_FALSE(RB7->isChecked());
  // The 5-inch placement is 320 × 240, 40 in from the left of the 400-wide area; 360 × 320/720 =
  // 160 and 72 × 320/720 = 32.
  EXPECT_EQ(preview->geometry(), QRect(40, 0, 320, 240));
  EXPECT_EQ(RedArea(preview), QRect(160, 120, 32, 24));
  const std::unique_ptr<TSimulatorForm> simulator = preview->CreateSimulator();
  // Again twice the placement: 640 × 480.
  EXPECT_EQ(simulator->size(), QSize(640, 480));
  EXPECT_EQ(simulator->windowTitle(), "5 Inch Simulator");
}

TEST_F(PreviewFrame, OutdoorStationOffersOnlyTheFourInchPreview) {
  TPreviewFrame* preview = MakePreview(DeviceOutdoorStation, 7);
  EXPECT_FALSE(RB35->isHidden());
  EXPECT_TRUE(RB5->isHidden());
  EXPECT_TRUE(RB7->isHidden());
  EXPECT_TRUE(RB35->isChecked());
  // Same placement as the 5-inch choice, but this simulator keeps the placement size, 320 × 240,
  // so the icon scales by 320/720 and 240/480.
  EXPECT_EQ(preview->geometry(), QRect(40, 0, 320, 240));
  const std::unique_ptr<TSimulatorForm> simulator = preview->CreateSimulator();
  EXPECT_EQ(simulator->size(), QSize(320, 240));
  EXPECT_EQ(simulator->windowTitle(), "3.5 Inch Simulator");
  EXPECT_EQ(simulator->RunImages().at(1)->geometry(), QRect(160, 120, 32, 24));
}

TEST_F(PreviewFrame, MonitorOfAnotherScreenSizeHasNoSizeUntilTheUserPicksOne) {
  // Checked beforehand, so the test shows that InitPreviewChoice clears a choice the screen size
  // does not match.
  RB7->setChecked(true);
  TMainWindowRecorder mainWindow;
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 4);
  EXPECT_FALSE(RB5->isChecked() || RB7->isChecked() || RB35->isChecked());
  // Screen size 4 on a monitor matches no button, so no ratio is set and nothing of the page is
  // painted.
  EXPECT_EQ(preview->ShowRatioWidth(), 0);
  EXPECT_EQ(preview->geometry(), QRect(0, 0, 400, 240));
  EXPECT_FALSE(RedArea(preview).isValid());
  EXPECT_EQ(preview->grab().toImage().pixel(5, 5) & 0xFFFFFF, Panel);
  // Without a size there is no simulator, and RunSimulator then requests no start picture at all.
  EXPECT_FALSE(preview->CreateSimulator());
  preview->RunSimulator();
  ProcessPostedMessages();
  EXPECT_TRUE(mainWindow.StartPicture.empty());
}

TEST_F(PreviewFrame, RepaintsWhenThePageChanges) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 7);
  ToolWindow.show();
  // Waits for exposure so the first paint is done before the page changes.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ToolWindow));
  QApplication::processEvents();
  TPageItem* icon = Page->ItemList().back().get();
  icon->SetBounds(0, 0, icon->Width, icon->Height);
  // The previewChanged signal makes the preview repaint; the icon moved to the origin now paints
  // at (0, 0), 40 × 24.
  emit Page->previewChanged();
  EXPECT_EQ(RedArea(preview), QRect(0, 0, 40, 24));
}

TEST_F(PreviewFrame, DoubleClickRunsTheSimulatorBehindTheStartPicture) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 5);
  TMainWindowRecorder mainWindow;
  TestProject().CurrentMenuID = 11;
  QString caption;
  // The double click opens the simulator modally, so mouseDClick only returns after this callback,
  // run from inside the modal loop, rejects it.
  QTimer::singleShot(0, [&] {
    auto* simulator = qobject_cast<TSimulatorForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(simulator);
    caption = simulator->windowTitle();
    EXPECT_EQ(simulator->ShownMenuID(), Page->MenuID);  // it starts at the preview's page
    simulator->ShowMenu(42);  // the simulator moves along its own menus
    simulator->reject();
  });
  QTest::mouseDClick(preview->PreviewPanel(), Qt::LeftButton, Qt::NoModifier, {10, 10});
  EXPECT_EQ(caption, "5 Inch Simulator");
  // ShowMenu moves only the simulator's own menu; the project's CurrentMenuID set before the run
  // is untouched.
  EXPECT_EQ(TestProject().CurrentMenuID, 11);  // the active page's menu stays
  ProcessPostedMessages();
  // Requested shown before the simulator runs and hidden after it closes.
  EXPECT_EQ(mainWindow.StartPicture, (std::vector<bool>{true, false}));
}

TEST_F(PreviewFrame, AFailingSimulatorStillHidesTheStartPicture) {
  TPreviewFrame* preview = MakePreview(DeviceMonitor, 7);
  // Call ID "nine" is no number, so loading the page into the simulator fails and the error
  // reaches the scripted interface.
  library.AddIcon(9, ritImage, 8, 8, Red, "nine");
  Page->AddIconItem(1, 9, 2, 0, 0);
  TMainWindowRecorder mainWindow;
  QTest::mouseDClick(preview->PreviewPanel(), Qt::LeftButton, Qt::NoModifier, {10, 10});
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains("nine"));
  ProcessPostedMessages();
  // Even after the failure, the start picture is requested shown and then hidden.
  EXPECT_EQ(mainWindow.StartPicture, (std::vector<bool>{true, false}));
}

TEST_F(PreviewFrame, WithoutAPageNothingIsDrawnAndNothingRuns) {
  TMainWindowRecorder mainWindow;
  TestProject().Settings.CurrentScreenSize = 7;
  // A preview built with no page: it paints only the panel colour and runs nothing.
  TPreviewFrame preview(nullptr, Area);
  preview.InitPreviewChoice();
  EXPECT_EQ(preview.grab().toImage().pixel(200, 120) & 0xFFFFFF, Panel);
  preview.RunSimulator();
  ProcessPostedMessages();
  EXPECT_TRUE(mainWindow.StartPicture.empty());
}

}  // namespace
