// The background manager: replacing the main background's bitmap and applying it to the pages.
#include "ShellFixture.h"

#include "app/ui/LibraryPanel.h"
#include "app/ui/ManageBackgroundForm.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

namespace {

// Backgrounds 0 and 1 of the page size; menu 1 shows the main background (group 0), menu 2
// has its own (group 1). Both pages start with background 1.
TProjectFixture TwoBackgrounds(int pageHeight) {
  TProjectFixture f;
  // Icons 0 and 1 are 720 wide and as tall as the page, so a replacement must be 720 by
  // pageHeight; icon 2 is a 40 by 40 icon, making three library entries in all.
  f.Icons = {{0, 1, 720, pageHeight, 1}, {1, 1, 720, pageHeight, 1}, {2, 3, 40, 40, 2}};
  f.Menus = {{1, "Main", 0}, {2, "Setup", 1}};
  f.UserMenus = {{1, "2"}};
  // Page 1 shows background 1 at the origin plus icon 2 at 100,100; page 2 shows only background
  // 1, so the first item of each page tells which background it uses.
  f.Pages[1] = {{-1, 1, 0, 0, 1}, {1, 2, 100, 100, 2}};
  f.Pages[2] = {{-1, 1, 0, 0, 1}};
  return f;
}

}  // namespace

class ManageBackground : public ShellTest {
 protected:
  void Make(const QString& video) {
    // PAL pages are 576 tall and any other standard gives 480, so Make("NTSC") builds backgrounds
    // of 720 by 480.
    MakeWorld(TwoBackgrounds(video == "PAL" ? 576 : 480), 0, video);
    Open(project);
    // The main background's bitmap in the project's Icon folder; its first bytes are kept so tests
    // can see whether a replacement reached the disk.
    target = project + "Icon/000-Background.bmp";
    original = ReadFileBytes(target);
  }
  // "Manage Background": the dialog replaces the bitmap with `chosen` (when given), then
  // OK or Cancel.
  void Run(const QString& chosen, bool ok) {
    // The answer is queued before the menu is triggered and runs while the dialog is open; chosen
    // and ok are copied into it, and the dialog's result becomes the answer's return value.
    dialogAnswers.push_back([=, this](QDialog& dialog) {
      auto& form = static_cast<TManageBackgroundForm&>(dialog);
      EXPECT_EQ(form.windowTitle(), "Manage Background");
      EXPECT_TRUE(form.Image_MainBackground0()->isEnabled());
      if (!chosen.isEmpty()) {
        // The scripted file chooser hands this path to the Change Background command triggered
        // next.
        ui->Files.push_back(chosen);
        form.Menu_ChangeBackground()->trigger();
        // Read before OK or Cancel, so it records whether the replacement was taken, not how the
        // dialog ended.
        changed = form.BackgroundChange();
      }
      ProcessPostedMessages();  // the refresh arrives while the dialog is still open
      // OK goes through the form's handler directly, Cancel through its button.
      if (ok) form.Btn_OKClick();
      else form.Btn_Cancel()->click();
      return form.result();
    });
    // Opening the dialog runs the queued answer; messages left by its closing are handled right
    // after.
    window->Menu_ManageBackground()->trigger();
    ProcessPostedMessages();
  }
  QString target;
  QByteArray original;
  // Stays false when Run gets no file, since only the chooser branch sets it.
  bool changed = false;
};

TEST_F(ManageBackground, OnlyABitmapOfThePageSizeIsAccepted) {
  const struct {
    const char* video;
    int height;
    bool accepted;
  } cases[] = {{"PAL", 576, true}, {"PAL", 480, false}, {"NTSC", 480, true}, {"NTSC", 576, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.video) + " " + std::to_string(c.height));
    // Each case rebuilds the fixture, so the project, its target file and the recorded errors
    // start new.
    TearDown();
    SetUp();
    Make(c.video);
    const QString chosen = WriteBitmap(root + "new.bmp", 720, c.height, 0x00ff00);
    // Cancel is enough here: an accepted bitmap is already on disk before the dialog closes.
    Run(chosen, false);
    EXPECT_EQ(changed, c.accepted);
    // Accepted, the project's file becomes a byte-for-byte copy of the chosen bitmap; refused, it
    // keeps its original bytes.
    EXPECT_EQ(ReadFileBytes(target), c.accepted ? ReadFileBytes(chosen) : original);
    EXPECT_EQ(ui->Errors, c.accepted ? QStringList()
                                     : QStringList({"The Size of  replace icon and original icon is different!"}));
  }
}

TEST_F(ManageBackground, ATruncatedBitmapIsRefusedAndChangesNothing) {
  Make("PAL");
  const QString chosen = WriteBitmap(root + "cut.bmp", 720, 576, 0x00ff00);
  QFile file(chosen);
  // Cutting the last byte leaves a bitmap whose data is shorter than its header says.
  ASSERT_TRUE(file.resize(file.size() - 1));
  Run(chosen, false);
  EXPECT_FALSE(changed);
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains("cut.bmp: the file is truncated")) << ui->Errors[0].toStdString();
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ManageBackground, AReplacementShowsInTheLibraryAndStaysAfterCancel) {
  Make("PAL");
  Run(WriteBitmap(root + "new.bmp", 720, 576, 0x00ff00), false);
  EXPECT_TRUE(changed);
  const TLibraryPanel* panel = window->Panel_Left();
  // Green at 26,26 of the first large thumbnail shows it was rebuilt from the new bitmap.
  EXPECT_EQ(panel->LargeImageList()[0].toImage().pixelColor(26, 26), QColor(0, 255, 0));
  EXPECT_EQ(Project().IconManager.GetItemByCode(0)->Image().pixelColor(0, 0), QColor(0, 255, 0));
  // Three fixture icons give three entries; a refresh that added the replaced icon again would
  // make four.
  EXPECT_EQ(panel->Groups()[0]->count(), 3);  // each icon once
  EXPECT_FALSE(Project().IsModified());  // no page changed: the file replacement is already on disk
}

TEST_F(ManageBackground, AReplacementAndOkShowTheNewPictureOnEveryGroupZeroPage) {
  Make("PAL");
  Run(WriteBitmap(root + "new.bmp", 720, 576, 0x00ff00), true);
  ASSERT_TRUE(changed);
  // Menu 1 (group 0) now shows the main background, icon 0, with the new picture; menu 2
  // (group 1) keeps its own.
  const TPageItem* main = Project().FindDesignPage(1)->ItemList().front().get();
  EXPECT_EQ(main->Code(), 0);
  EXPECT_EQ(main->RIcon->Image().pixelColor(0, 0), QColor(0, 255, 0));
  EXPECT_EQ(Project().FindDesignPage(2)->ItemList().front()->Code(), 1);
  // The library holds icon 0 once, with the new thumbnail.
  const TLibraryPanel* panel = window->Panel_Left();
  int entries = 0;
  // Counts every library entry of code 0; exactly one means the refresh replaced the entry instead
  // of adding another.
  for (const TMyNavBarItem& item : panel->Items()) entries += item.Code == 0 ? 1 : 0;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(panel->LargeImageList()[panel->FindItemByCode(0)->ImageIndex].toImage().pixelColor(26, 26),
            QColor(0, 255, 0));
  EXPECT_EQ(panel->Groups()[0]->count(), 3);
}

TEST_F(ManageBackground, ChoosingTheProjectsOwnFileCopiesNothingAndSaysNothing) {
  Make("PAL");
  // Choosing the file the project already uses copies nothing, reports nothing and leaves changed
  // false.
  Run(target, false);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(ui->Errors.isEmpty());
  EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(ManageBackground, AProjectWithoutItsBackgroundFileIsToldSo) {
  Make("PAL");
  // With the main background's file gone, the error names the file pattern and nothing is created
  // in its place.
  QFile::remove(target);
  Run(WriteBitmap(root + "new.bmp", 720, 576, 0x00ff00), false);
  EXPECT_FALSE(changed);
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains("000-*.bmp")) << ui->Errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ManageBackground, OkMakesIconZeroTheMainBackgroundOfGroupZeroPages) {
  Make("PAL");
  // Starting from background 1 lets the test see OK switch the setting to icon 0.
  Project().Settings.CurrentMainBackgroundCode = 1;
  // An empty name skips the chooser, so only the effect of OK is checked.
  Run(QString(), true);
  EXPECT_EQ(Project().Settings.CurrentMainBackgroundCode, 0);
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList().front()->Code(), 0);  // group 0
  EXPECT_EQ(Project().FindDesignPage(2)->ItemList().front()->Code(), 1);  // its own background stays
  // Page 1 now differs from its file: closing must offer the save.
  EXPECT_TRUE(Project().IsModified());
  EXPECT_EQ(window->StatusPanelText(7), "Not saved");
}

TEST_F(ManageBackground, AStepWhoseBitmapCannotBeWrittenIsReportedAndLeavesTheHistoryWhole) {
  const struct {
    const char* name;
    bool ok;    // OK: the bitmap, the background code and the page are one step
    bool redo;  // the failing write is the redo of an undone step
  } cases[] = {{"Cancel, undo", false, false}, {"OK, undo", true, false}, {"OK, redo", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Make("PAL");
    Project().Settings.CurrentMainBackgroundCode = 1;
    Run(WriteBitmap(root + "new.bmp", 720, 576, 0x00ff00), c.ok);
    ASSERT_TRUE(changed);
    QUndoStack& stack = Project().UndoStack();
    ASSERT_EQ(stack.count(), 1);
    // For redo the step is undone first while writes still work, so the write that fails is the
    // redo's.
    if (c.redo) stack.undo();
    ASSERT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
    // Lambdas, so each check reads the project afresh after the undo or redo.
    const auto shownColour = [&] { return Project().IconManager.GetItemByCode(0)->Image().pixelColor(5, 5); };
    const auto pageBackground = [&] { return Project().FindDesignPage(1)->ItemList().front()->Code(); };
    // The state just before the failing undo or redo; all four must come back unchanged.
    const QByteArray heldFile = ReadFileBytes(target);
    const QColor heldColour = shownColour();
    const int heldCode = Project().Settings.CurrentMainBackgroundCode;
    const int heldPageBackground = pageBackground();
    {
      // Writes fail only inside this block, so the undo or redo meets the failure and the checks
      // below run with writing working again.
      const TFileWritesFail full;
      if (c.redo)
        stack.redo();
      else
        stack.undo();
    }
    ASSERT_EQ(ui->Errors.size(), 1);
    EXPECT_TRUE(ui->Errors[0].contains("000-Background.bmp")) << ui->Errors[0].toStdString();
    // The failed step leaves the stack empty instead of staying as an undo or redo entry.
    EXPECT_EQ(stack.count(), 0) << "the history would claim a bitmap the disk does not hold";
    EXPECT_EQ(ReadFileBytes(target), heldFile);
    EXPECT_EQ(shownColour(), heldColour);
    // The file read from disk and the icon held in memory must show the same colour at 5,5.
    EXPECT_EQ(QImage(target).pixelColor(5, 5), shownColour()) << "memory shows what the disk holds";
    EXPECT_EQ(Project().Settings.CurrentMainBackgroundCode, heldCode) << "the step stays whole";
    EXPECT_EQ(pageBackground(), heldPageBackground) << "the step stays whole";
  }
}
