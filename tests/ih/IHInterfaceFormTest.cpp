// The IH interface editor: its frames, its height, OK writing the file before keeping the
// edits, and OK as a step of the project's history.
#include "TestSupport.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "ih/ui/IHFrame.h"
#include "ih/ui/IHInterfaceForm.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class IHInterfaceForm : public ::testing::Test {
 protected:
  // Every test works on one design page for menu 61, made current, with head ":", so byte counts
  // include one head byte.
  void SetUp() override {
    ResetToBundledLibrary();
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
    TestProject().AddDesignPage(61);
    Page = TestProject().DesignPages().back().get();
    TestProject().CurrentPage = Page;
    TestProject().IH.CurrentIHHeadData = ":";
  }
  void TearDown() override {
    ResetToBundledLibrary();
  }

  // A library icon with a one-colour bitmap.
  void AddIcon(int code, TRIconType type, QRgb color = 0x3366CC) {
    // File names are the code padded to three digits, so 20 becomes "020-Icon.bmp". The file is
    // stored under the project's Icon folder, where LoadImage reads it.
    const QString name = ZeroPad(code, 3) + "-Icon.bmp";
    WriteBitmap(TestProject().ProjectPath + "Icon/" + name, 40, 40, color);
    auto entry = std::make_unique<TRIconItem>();
    entry->Code = code;
    entry->IconType = type;
    entry->CallID = "-1";
    entry->ImageFileName = name;
    entry->LoadImage(TestProject().IconFolder());
    TestProject().IconManager.Append(std::move(entry));
  }
  // An IH record with every command of its type: enabled, text = name + code.
  TIHInterfaceItem* AddRecord(int code, TIHInterfaceType type) {
    auto record = std::make_unique<TIHInterfaceItem>();
    record->IconCode = code;
    record->IHType = type;
    // The record gets its type's fixed menu, as a saved file would hold it.
    record->MenuID = IHTypeMenuID(type);
    for (const QString& name : IHTypeCommands(type)) {
      auto cmd = std::make_unique<TIHCmd>();
      cmd->CmdName = name;
      cmd->Enable = true;
      // The text is the last four letters of the command name plus the code. For code 20,
      // Cmd_Status gives "atus20" and Res_Close gives "lose20"; tests compare against these to see
      // that nothing changed.
      cmd->Cmd = name.right(4) + QString::number(code);
      record->CmdList.push_back(std::move(cmd));
    }
    TestProject().IH.IHInterfaceList.push_back(std::move(record));
    return TestProject().IH.IHInterfaceList.back().get();
  }
  // Places the icon at (left, 0); the assertion fails the test if the page refuses it.
  void Place(int code, int left = 0) { ASSERT_TRUE(Page->AddIconItem(1, code, 2, left, 0)); }

  template <typename T>
  static T* Control(QWidget* frame, const QString& name) {
    T* control = frame->findChild<T*>(name);
    EXPECT_TRUE(control) << name.toStdString();
    return control;
  }
  // The bytes are read as UTF-8 so tests can search for attribute text.
  QString SavedFile() const { return QString::fromUtf8(ReadFileBytes(TestProject().ProjectPath + "IHInterface.xml")); }
  // The head and every command of every record, as text to compare.
  static QStringList IHValues() {
    QStringList values{QString::fromLatin1(TestProject().IH.CurrentIHHeadData)};
    for (const auto& record : TestProject().IH.IHInterfaceList)
      for (const auto& cmd : record->CmdList)
        values << QStringLiteral("%1 %2 %3 %4").arg(record->IconCode).arg(cmd->CmdName).arg(cmd->Enable).arg(cmd->Cmd);
    return values;
  }

  QTemporaryDir dir;
  TDesignPage* Page = nullptr;
  // Collects shown errors in place of dialogs for the fixture's lifetime.
  TScriptedUserInterface ui;
};

TEST_F(IHInterfaceForm, WithoutQualifyingIconsTheDialogIsOnlyItsBottomStrip) {
  AddIcon(30, ritImage);
  // Icon 30 is an image, and even with a record only sub-menu icons get frames.
  AddRecord(30, ihtLighting);  // not a sub-menu icon: no frame
  AddRecord(31, ihtAirCon);    // not on the page: no frame
  Place(30);
  TIHInterfaceForm form(*Page);
  EXPECT_EQ(form.windowTitle(), "IH Interface");
  EXPECT_TRUE(form.Frames().empty());
  // 500 by 40 is the bottom strip with the head edit and buttons alone.
  EXPECT_EQ(form.size(), QSize(500, 40));
  EXPECT_EQ(form.Edit_IHHeadData()->text(), ":");
  // The edit takes at most one character; whether it is one byte is checked on OK.
  EXPECT_EQ(form.Edit_IHHeadData()->maxLength(), 1);
}

TEST_F(IHInterfaceForm, ClientHeightSumsTheFramesUpTo650ThenScrolls) {
  // AirCon frames are 178 high and the strip is 40. One frame gives 178 + 40 = 218 and three give
  // 534 + 40 = 574. Four would give 752, so the height is capped at 650 and the frames scroll.
  const struct { int frames; int height; bool scrolls; } cases[] = {{1, 218, false}, {3, 574, false}, {4, 650, true}};
  for (const auto& c : cases) {
    // Each round clears records, page and library before building its own set of frames.
    FreeListObjects(TestProject().IH.IHInterfaceList);
    Page->Clear();
    TestProject().IconManager.ClearItemList();
    for (int i = 0; i < c.frames; ++i) {
      AddIcon(40 + i, ritSubMenu);
      AddRecord(40 + i, ihtAirCon);
      Place(40 + i, i * 40);
    }
    TIHInterfaceForm form(*Page);
    form.show();
    // Sizes are compared only after the window is shown and exposed, once layout has settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Frames().size(), static_cast<size_t>(c.frames));
    EXPECT_EQ(form.height(), c.height) << c.frames;
    EXPECT_EQ(form.width(), 500);
    EXPECT_EQ(form.ScrollBox()->verticalScrollBar()->maximum() > 0, c.scrolls) << c.frames;
    if (c.scrolls) {
      // While scrolling, the content keeps the full height of all four frames.
      EXPECT_EQ(form.ScrollBox()->widget()->height(), 4 * 178);
    }
  }
}

TEST_F(IHInterfaceForm, EachTypeGetsItsFrameWithControlsNamedAfterItsCommands) {
  // Frame height per type, and the commands that get a tick box, in the order the frame creates
  // them. In these cases only Cmd_ commands get tick boxes, while every command gets a text edit.
  const struct { TIHInterfaceType type; int height; QStringList checks; } cases[] = {
      {ihtLighting, 121, {"Cmd_Status", "Cmd_Open", "Cmd_Close"}},
      {ihtAirCon, 178, {"Cmd_Status", "Cmd_Open", "Cmd_Close", "Cmd_Dec", "Cmd_Inc"}},
      {ihtCurtain, 126, {"Cmd_Up", "Cmd_Stop", "Cmd_Down"}},
      {ihtScenario, 121, {"Cmd_Read", "Cmd_Enable"}}};
  for (int i = 0; i < 4; ++i) {
    AddIcon(50 + i, ritSubMenu);
    AddRecord(50 + i, cases[i].type);
  }
  // A background icon at page position 0 shifts the sub-menu icons to positions 1 to 4.
  AddIcon(49, ritBackground);
  Place(49);
  // Placed in reverse, so code 53 is at position 1 and code 50 at position 4.
  for (int i = 3; i >= 0; --i) Place(50 + i, 40 * i);  // page positions 1..4, reversed
  TIHInterfaceForm form(*Page);
  ASSERT_EQ(form.Frames().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Frames follow the record list, not page order. Yet each is named IHI_ plus its icon's page
    // position, so record 0 (code 50) is IHI_4.
    const TIHFrame* frame = form.Frames()[i];  // record order
    EXPECT_EQ(frame->IHType(), cases[i].type);
    EXPECT_EQ(frame->objectName(), QStringLiteral("IHI_%1").arg(4 - i));
    EXPECT_EQ(frame->height(), cases[i].height);
    EXPECT_EQ(frame->IconCode(), 50 + i);
    EXPECT_EQ(frame->Label_IconCode()->text(), QString::number(50 + i));
    QStringList checks;
    // Tick boxes are named "CB_" and edits "Edit_" plus the command name; mid strips the prefix.
    for (const QCheckBox* check : frame->GroupBox()->findChildren<QCheckBox*>()) checks << check->objectName().mid(3);
    EXPECT_EQ(checks, cases[i].checks);
    QStringList edits;
    for (const QLineEdit* edit : frame->GroupBox()->findChildren<QLineEdit*>()) {
      edits << edit->objectName().mid(5);
      // 13 is the text length that, with a one-byte head, checksum and end mark, fills 16 bytes.
      EXPECT_EQ(edit->maxLength(), 13);
    }
    QStringList expected = IHTypeCommands(cases[i].type);
    std::sort(expected.begin(), expected.end());
    // Edits are compared sorted, so only the set of commands is checked and not their order among
    // the children.
    std::sort(edits.begin(), edits.end());
    EXPECT_EQ(edits, expected);
  }
}

TEST_F(IHInterfaceForm, FramesShowTheRecordAndMarkTheChosenIcon) {
  AddIcon(20, ritSubMenu);
  AddIcon(21, ritSubMenu);
  TIHInterfaceItem* light = AddRecord(20, ihtLighting);
  // A disabled command must show unticked, with its text still shown.
  light->FindCmd("Cmd_Open")->Enable = false;
  AddRecord(21, ihtLighting);
  Place(20);
  Place(21, 100);
  // Selecting the second placed icon (code 21) makes it the chosen one.
  Page->SelectImageItem(Page->ItemList().back().get(), false);  // the icon the editor opens for
  TIHInterfaceForm form(*Page);
  ASSERT_EQ(form.Frames().size(), 2u);
  TIHFrame* plain = form.Frames()[0];
  TIHFrame* chosen = form.Frames()[1];
  EXPECT_FALSE(Control<QCheckBox>(plain, "CB_Cmd_Open")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(plain, "CB_Cmd_Close")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(plain, "Edit_Res_Open")->text(), "Open20");

  const QImage plainPicture = plain->Image_Icon()->pixmap().toImage();
  const QImage chosenPicture = chosen->Image_Icon()->pixmap().toImage();
  // The 40 by 40 bitmap is shown stretched inside a 56 by 56 picture framed by an outline.
  EXPECT_EQ(plainPicture.size(), QSize(56, 56));
  EXPECT_EQ(plainPicture.pixel(0, 28) & 0xFFFFFF, 0xC0C0C0u);    // silver outline
  EXPECT_EQ(chosenPicture.pixel(55, 28) & 0xFFFFFF, 0x00FF00u);  // lime outline
  EXPECT_EQ(chosenPicture.pixel(28, 28) & 0xFFFFFF, 0x3366CCu);  // the icon, stretched
  // The chosen frame's group box is also styled with the lime colour; the other is not.
  EXPECT_TRUE(chosen->GroupBox()->styleSheet().contains("rgb(0, 255, 0)"));
  EXPECT_FALSE(plain->GroupBox()->styleSheet().contains("rgb(0, 255, 0)"));
}

TEST_F(IHInterfaceForm, UntickedCommandIsStoredDisabledWithItsTextKept) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtLighting);
  // Record 99 is on no page, so the dialog shows no frame for it, yet saving writes it out
  // unchanged.
  AddRecord(99, ihtCurtain);  // not on the page: written back unchanged
  Place(20);
  TIHInterfaceForm form(*Page);
  form.show();
  TIHFrame* frame = form.Frames().at(0);
  // Clicking at (4, 4) hits the tick box indicator, unticking Cmd_Open.
  QTest::mouseClick(Control<QCheckBox>(frame, "CB_Cmd_Open"), Qt::LeftButton, Qt::NoModifier, {4, 4});
  QLineEdit* resClose = Control<QLineEdit>(frame, "Edit_Res_Close");
  resClose->clear();
  QTest::keyClicks(resClose, "ABCDEFGHIJKLMNOP");  // longer than the 13 allowed
  form.Edit_IHHeadData()->setText("#");
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Errors.isEmpty());
  EXPECT_FALSE(record->FindCmd("Cmd_Open")->Enable);
  EXPECT_EQ(record->FindCmd("Cmd_Open")->Cmd, "Open20");
  // The edit's limit keeps only the first 13 of the 16 typed characters.
  EXPECT_EQ(record->FindCmd("Res_Close")->Cmd, "ABCDEFGHIJKLM");
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, "#");
  const QString file = SavedFile();
  EXPECT_TRUE(file.contains(R"(<Root CurrIHHeadData="#">)")) << file.toStdString();
  // Unticked means Enable "0", and its text "Open20" is still written.
  EXPECT_TRUE(file.contains(R"(<Cmd CmdName="Cmd_Open" Enable="0" Cmd="Open20" />)")) << file.toStdString();
  EXPECT_TRUE(file.contains(R"(<Cmd CmdName="Res_Close" Enable="1" Cmd="ABCDEFGHIJKLM" />)"));
  EXPECT_TRUE(file.contains(R"(<Curtain IconCode="99" Enable="0">)"));
  EXPECT_TRUE(file.contains(R"(<Cmd CmdName="Cmd_Stop" Enable="1" Cmd="Stop99" />)"));
}

TEST_F(IHInterfaceForm, TheSameIconTwiceGivesTwoFramesAndTheLaterOneDecides) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtScenario);
  Place(20);
  // The same code placed twice gives two frames for one record.
  Place(20, 200);
  TIHInterfaceForm form(*Page);
  ASSERT_EQ(form.Frames().size(), 2u);
  EXPECT_EQ(form.Frames()[0]->objectName(), "IHI_0");
  EXPECT_EQ(form.Frames()[1]->objectName(), "IHI_1");
  // Two Scenario frames of 121 each, plus the 40 strip.
  EXPECT_EQ(form.height(), 121 + 121 + 40);
  Control<QLineEdit>(form.Frames()[0], "Edit_Cmd_Read")->setText("first");
  Control<QLineEdit>(form.Frames()[1], "Edit_Cmd_Read")->setText("second");
  Control<QCheckBox>(form.Frames()[0], "CB_Cmd_Enable")->setChecked(false);
  // Both frames write one record, and the second frame's values remain. Its ticked Cmd_Enable
  // overrules the first frame's unticked one.
  form.Btn_OKClick();
  EXPECT_EQ(record->FindCmd("Cmd_Read")->Cmd, "second");
  EXPECT_TRUE(record->FindCmd("Cmd_Enable")->Enable);
}

TEST_F(IHInterfaceForm, AFailedWriteKeepsThePreviousValuesAndTheDialogOpen) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtLighting);
  Place(20);
  // A folder below a regular file cannot be created, whoever runs the test.
  WriteTextFile(TestProject().ProjectPath + "blocker", "x");
  const QString writable = TestProject().ProjectPath;
  TIHInterfaceForm form(*Page);
  form.show();
  // The path changes after the form is built, so only OK's write fails.
  TestProject().ProjectPath = writable + "blocker/project/";
  Control<QLineEdit>(form.Frames()[0], "Edit_Cmd_Status")->setText("changed");
  Control<QCheckBox>(form.Frames()[0], "CB_Cmd_Close")->setChecked(false);
  form.Edit_IHHeadData()->setText("#");
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);

  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains("IHInterface.xml")) << ui.Errors[0].toStdString();
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The file is written before the edits are kept. When the write fails, the text, the tick and
  // the head all stay as before.
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "atus20");
  EXPECT_TRUE(record->FindCmd("Cmd_Close")->Enable);
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, ":");

  // Once the folder can be written, the same OK keeps the edits.
  TestProject().ProjectPath = writable;
  // The dialog stayed open with the edits, so the same click now saves them.
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "changed");
  EXPECT_FALSE(record->FindCmd("Cmd_Close")->Enable);
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, "#");
}

// OK in the dialog with real clicks and typing: Cmd_Open unticked, Cmd_Status retyped, a new head.
void EditAndConfirm(TDesignPage& page) {
  // Expects one record for code 20 placed on the page. An ASSERT here only leaves this helper, so
  // callers check its effects themselves.
  TIHInterfaceForm form(page);
  form.show();
  TIHFrame* frame = form.Frames().at(0);
  // Clicking at (4, 4) unticks Cmd_Open, since AddRecord enables every command.
  QTest::mouseClick(frame->findChild<QCheckBox*>("CB_Cmd_Open"), Qt::LeftButton, Qt::NoModifier, {4, 4});
  QLineEdit* status = frame->findChild<QLineEdit*>("Edit_Cmd_Status");
  // selectAll so the typing replaces the text instead of appending to it.
  status->selectAll();
  QTest::keyClicks(status, "lamp on");
  form.Edit_IHHeadData()->selectAll();
  QTest::keyClicks(form.Edit_IHHeadData(), "#");
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(IHInterfaceForm, OKIsOneStepWhoseUndoAndRedoPutBackTheRecordsAndTheFileByteForByte) {
  AddIcon(20, ritSubMenu);
  AddRecord(20, ihtLighting);
  AddRecord(99, ihtCurtain);
  Place(20);
  const QString path = TestProject().ProjectPath + "IHInterface.xml";
  // The file as another tool left it: undo brings back its very bytes, comment included.
  TestProject().IH.SaveIHInterface(TestProject().ProjectPath);
  // Saving would not produce a hand-written comment and CRLF. Equality after undo therefore shows
  // the old bytes are put back, not rewritten from memory.
  const QByteArray originalFile = ReadFileBytes(path) + "<!-- written by hand -->\r\n";
  WriteTextFile(path, originalFile);
  const QStringList originalValues = IHValues();
  QUndoStack& stack = TestProject().UndoStack();
  // Marks this state as saved. The OK step must keep it so, because it has already written the
  // file.
  stack.setClean();

  EditAndConfirm(*Page);
  // One OK is one step on the project's undo stack, named "Edit IH Interface".
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), "Edit IH Interface");
  EXPECT_TRUE(stack.isClean()) << "the file is written: a saved project stays saved";
  const QByteArray editedFile = ReadFileBytes(path);
  const QStringList editedValues = IHValues();
  ASSERT_NE(editedValues, originalValues);
  EXPECT_TRUE(editedValues.contains("20 Cmd_Status 1 lamp on"));
  EXPECT_TRUE(editedValues.contains("20 Cmd_Open 0 Open20"));

  // Two rounds show that undo and redo can be repeated, each time restoring both memory and the
  // file.
  for (int round = 0; round < 2; ++round) {
    stack.undo();
    EXPECT_EQ(IHValues(), originalValues) << round;
    EXPECT_EQ(ReadFileBytes(path), originalFile) << round;
    stack.redo();
    EXPECT_EQ(IHValues(), editedValues) << round;
    EXPECT_EQ(ReadFileBytes(path), editedFile) << round;
  }
  EXPECT_TRUE(ui.Errors.isEmpty());

  // OK without a change is no step.
  TIHInterfaceForm unchanged(*Page);
  // A fresh dialog confirmed without edits pushes nothing.
  unchanged.Btn_OKClick();
  EXPECT_EQ(stack.count(), 1);
}

TEST_F(IHInterfaceForm, AnUndoOrRedoThatCannotWriteTheFileLeavesMemoryAsTheFileAndLeavesTheHistory) {
  // undoFirst undoes the step before the failing attempt, so there is something to redo; undo
  // picks the direction that fails.
  const struct { const char* name; bool undoFirst; bool undo; } cases[] = {
      {"undo", false, true}, {"redo", true, false}};
  AddIcon(20, ritSubMenu);
  AddRecord(20, ihtLighting);
  Place(20);
  const QString writable = TestProject().ProjectPath;
  // A folder below a regular file cannot be created, whoever runs the test.
  WriteTextFile(writable + "blocker", "x");
  for (const auto& c : cases) {
    QUndoStack& stack = TestProject().UndoStack();
    // Each case starts with empty history and no errors.
    stack.clear();
    ui.Errors.clear();
    EditAndConfirm(*Page);
    ASSERT_EQ(stack.count(), 1) << c.name;
    if (c.undoFirst) stack.undo();
    // Memory and file as they stand just before the failing undo or redo.
    const QStringList heldValues = IHValues();
    const QByteArray heldFile = ReadFileBytes(writable + "IHInterface.xml");

    // Only the undo or redo runs with the unwritable path. The path is put back before reading, so
    // the held file is compared at the writable location.
    TestProject().ProjectPath = writable + "blocker/project/";
    if (c.undo)
      stack.undo();
    else
      stack.redo();
    TestProject().ProjectPath = writable;

    ASSERT_EQ(ui.Errors.size(), 1) << c.name;
    EXPECT_TRUE(ui.Errors[0].contains("IHInterface.xml")) << ui.Errors[0].toStdString();
    // After the failure, memory still matches the unchanged file, and the history has been
    // emptied.
    EXPECT_EQ(IHValues(), heldValues) << c.name;
    EXPECT_EQ(ReadFileBytes(writable + "IHInterface.xml"), heldFile) << c.name;
    EXPECT_EQ(stack.count(), 0) << c.name << ": the history would claim what neither memory nor file holds";
  }
}

TEST_F(IHInterfaceForm, CancelChangesNothing) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtLighting);
  Place(20);
  TIHInterfaceForm form(*Page);
  form.show();
  Control<QLineEdit>(form.Frames()[0], "Edit_Cmd_Status")->setText("changed");
  // The head is cleared too; cancel must keep ":" and must not create the file.
  form.Edit_IHHeadData()->clear();
  QTest::mouseClick(form.Btn_Cancel(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "atus20");
  EXPECT_EQ(TestProject().IH.CurrentIHHeadData, ":");
  // The temporary folder starts empty, so the absent file means nothing was saved.
  EXPECT_FALSE(QFileInfo::exists(TestProject().ProjectPath + "IHInterface.xml"));
}

TEST_F(IHInterfaceForm, TheHeadIsOneByteOrNone) {
  // No icons are placed, so the dialog has only the head.
  TIHInterfaceForm form(*Page);
  form.Edit_IHHeadData()->clear();
  // An empty head is allowed and is saved as an empty attribute.
  form.Btn_OKClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(TestProject().IH.CurrentIHHeadData.isEmpty());
  EXPECT_TRUE(SavedFile().contains(R"(<Root CurrIHHeadData="">)"));

  TIHInterfaceForm wide(*Page);
  // One character fits the edit's limit but takes two bytes in the device encoding. OK refuses it
  // with one error, and the head keeps the empty value from the step before.
  wide.Edit_IHHeadData()->setText(QString::fromUtf8("中"));  // two bytes in the device encoding
  wide.Btn_OKClick();
  EXPECT_NE(wide.result(), QDialog::Accepted);
  EXPECT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(TestProject().IH.CurrentIHHeadData.isEmpty());
}

// A text from the file that the device file cannot take is shown whole, may be shortened but
// not lengthened, and OK refuses it as Output Config would until it fits.
TEST_F(IHInterfaceForm, TextsLongerThanTheLimitAreShownWholeAndOKRefusesThemUntilTheyFit) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtLighting);
  // 16 characters, over the edit's 13, are still shown whole. With the two-byte head "::",
  // checksum and end mark they take 20 bytes.
  record->FindCmd("Cmd_Status")->Cmd = "ABCDEFGHIJKLMNOP";  // 16 characters, from the file
  TestProject().IH.CurrentIHHeadData = "::";
  Place(20);
  TIHInterfaceForm form(*Page);
  form.show();
  QLineEdit* status = Control<QLineEdit>(form.Frames().at(0), "Edit_Cmd_Status");
  EXPECT_EQ(status->text(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(form.Edit_IHHeadData()->text(), "::");
  status->setFocus();
  status->end(false);
  QTest::keyClicks(status, "Q");  // typing never lengthens it
  EXPECT_EQ(status->text(), "ABCDEFGHIJKLMNOP");
  // After one backspace, 15 characters with "::" still take 19 bytes, so typing stays blocked.
  QTest::keyClick(status, Qt::Key_Backspace);
  QTest::keyClicks(status, "Q");  // nor after shortening it, while it is still too long
  EXPECT_EQ(status->text(), "ABCDEFGHIJKLMNO");

  // With a one-byte head the 15 characters take 1 + 15 + 2 = 18 bytes, the count in the refusal.
  form.Edit_IHHeadData()->setText(":");
  form.Btn_OKClick();
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(ui.Errors, QStringList{"Icon 20, command Cmd_Status \"ABCDEFGHIJKLMNO\" does not fit in UKZ.BIN: with the "
                                   "head, checksum and end mark it takes 18 bytes, at most 16 are allowed."});
  // The refused OK keeps the stored text and writes no file.
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "ABCDEFGHIJKLMNOP");
  EXPECT_FALSE(QFileInfo::exists(TestProject().ProjectPath + "IHInterface.xml"));

  // Two more backspaces leave 13 characters: 1 + 13 + 2 = 16, which fits.
  QTest::keyClick(status, Qt::Key_Backspace);
  QTest::keyClick(status, Qt::Key_Backspace);
  form.Btn_OKClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "ABCDEFGHIJKLM");
  EXPECT_TRUE(SavedFile().contains(R"(Cmd="ABCDEFGHIJKLM")"));
}

// Typing stops where the command's string would no longer fit its 16 bytes in the device file
// (a Chinese character takes two), and the bytes left beside the edit follow the text and the
// head.
TEST_F(IHInterfaceForm, TypingStopsWhereTheCommandNoLongerFitsAndTheBytesLeftAreShown) {
  AddIcon(20, ritSubMenu);
  TIHInterfaceItem* record = AddRecord(20, ihtLighting);
  Place(20);
  TIHInterfaceForm form(*Page);
  form.show();
  TIHFrame* frame = form.Frames().at(0);
  QLineEdit* status = Control<QLineEdit>(frame, "Edit_Cmd_Status");
  QLabel* left = Control<QLabel>(frame, "Left_Cmd_Status");
  ASSERT_NE(left, nullptr);
  // In numbers: 1 + 6 + 1 + 1 = 9 bytes, leaving 16 - 9 = 7.
  EXPECT_EQ(Control<QLabel>(frame, "Left_Res_Close")->text(), "7");  // ":lose20", checksum, end mark
  status->clear();
  // An empty text leaves 16 minus head, checksum and end mark, which is 13.
  EXPECT_EQ(left->text(), "13");
  status->setFocus();
  auto type = [&](const QString& text) {
    // Characters are sent one at a time as key events carrying text, so the edit's byte limit
    // applies to each keystroke.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, status, Qt::Key_unknown, QString(c), Qt::NoModifier);
  };
  const QString thirteen = QString::fromUtf8("开关灯光空调窗帘场景主菜单");
  type(thirteen);  // 29 bytes with head, checksum and end mark
  // Six two-byte characters give 1 + 12 + 2 = 15 bytes. A seventh would make 17, so typing stops
  // with 1 byte left.
  EXPECT_EQ(status->text(), thirteen.left(6));
  EXPECT_EQ(left->text(), "1");
  // "A" fills the last byte and "B" is refused.
  type("AB");
  EXPECT_EQ(status->text(), thirteen.left(6) + "A");
  EXPECT_EQ(left->text(), "0");

  form.Edit_IHHeadData()->clear();  // no head: one byte more for the text
  // Without a head, 13 bytes of text + 2 = 15, leaving 1.
  EXPECT_EQ(left->text(), "1");
  type("B");
  EXPECT_EQ(status->text(), thirteen.left(6) + "AB");
  EXPECT_EQ(left->text(), "0");

  // With the head back the text no longer fits: OK gives Output Config's refusal.
  form.Edit_IHHeadData()->setText(":");
  // With the head back, 1 + 14 + 2 = 17: the label shows -1, going below zero rather than stopping
  // there.
  EXPECT_EQ(left->text(), "-1");
  form.Btn_OKClick();
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(ui.Errors, QStringList{"Icon 20, command Cmd_Status \"" + thirteen.left(6) +
                                   "AB\" does not fit in UKZ.BIN: with the head, checksum and end mark it takes 17 "
                                   "bytes, at most 16 are allowed."});
  // The refused OK keeps the stored text and writes no file.
  EXPECT_EQ(record->FindCmd("Cmd_Status")->Cmd, "atus20");
  EXPECT_FALSE(QFileInfo::exists(TestProject().ProjectPath + "IHInterface.xml"));
}

TEST_F(IHInterfaceForm, APageWithoutTheRecordsIconsGivesNoFrames) {
  // The icon is in the library and has a record, but is never placed.
  AddIcon(20, ritSubMenu);
  AddRecord(20, ihtLighting);
  TIHInterfaceForm form(*Page);
  EXPECT_TRUE(form.Frames().empty());
  // Only the 40-high strip remains.
  EXPECT_EQ(form.height(), 40);
}

}  // namespace
