// The project info dialog: its modes, defaults, validation messages and what OK stores.
#include "TestSupport.h"

#include "app/ui/FolderEdit.h"
#include "app/ui/ProjectInfoForm.h"
#include "model/SharedState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ProjectInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared library state is reset before and after each test, so no test sees another's
    // leftovers.
    ResetToBundledLibrary();
    // Four languages with IDs 1 to 4, listed by the dialog in this order.
    for (const auto& [id, name, abbr] : {std::tuple{1, "English", "EN"}, std::tuple{2, "Deutsch", "DE"},
                                         std::tuple{3, "Chinese", "CN"}, std::tuple{4, "Espanol", "ES"}}) {
      auto language = std::make_unique<TMyLanguageItem>();
      language->ID = id;
      language->Name = name;
      language->Abbr = abbr;
      Languages.push_back(std::move(language));
    }
  }
  void TearDown() override { ResetToBundledLibrary(); }

  // A dialog as the main window opens it, without showing it.
  std::unique_ptr<TProjectInfoForm> Open(bool edit = false, bool saveAs = false) {
    // The dialog reads Place and, on OK, writes it; FormActivate fills the controls as showing the
    // dialog does.
    auto form = std::make_unique<TProjectInfoForm>(Place);
    form->SetLanguageNameList(Languages);
    form->SetEdit(edit);
    form->SetSaveAs(saveAs);
    form->FormActivate();
    return form;
  }
  // An open monitor project: 7 inch NTSC AT, third language.
  void SetOpenProject(std::uint8_t device = DeviceMonitor, int size = 7) {
    // The folder carries its trailing separator, as stored projects do.
    Place.ProjectPath = "/work/Lobby/";
    Place.Settings.CurrentDeviceType = device;
    Place.Settings.CurrentScreenSize = size;
    Place.Settings.CurrentVideoStandard = "NTSC";
    Place.Settings.CurrentSystemType = "AT";
    Place.Settings.CurrentLanguage = 3;
  }
  // The scripted chooser answers the Browse button with folder, as a user picking it would.
  static void ChooseFolder(TProjectInfoForm& form, TScriptedUserInterface& ui, const QString& folder) {
    ui.Folders.push_back(folder);
    form.Edit_ProjectSavePath()->Browse();
  }

  TOwnedList<TMyLanguageItem> Languages;
  TProjectPlace Place;  // what the dialog shows and its OK changes
  TScriptedUserInterface ui;
};

}  // namespace

TEST_F(ProjectInfo, NewProjectStartsWithPalFiveInchAndAnEmptyFolder) {
  // New Project takes the system type from the settings, so AT is set here to be found in the
  // list.
  Place.Settings.CurrentSystemType = "AT";
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "New Project Info");
  EXPECT_EQ(form->Edit_ProjectSavePath()->text(), "");
  EXPECT_EQ(form->CB_VideoStandard()->currentText(), "PAL");
  EXPECT_EQ(form->CB_ScreenSize()->currentText(), "5 Inch");
  EXPECT_EQ(form->CB_SystemType()->currentText(), "AT");
  // Entries read ID-Name (Abbr).
  EXPECT_EQ(form->CB_Language()->currentText(), "1-English (EN)");
  for (QWidget* control : {static_cast<QWidget*>(form->Edit_ProjectSavePath()), static_cast<QWidget*>(form->CB_ScreenSize()),
                           static_cast<QWidget*>(form->CB_VideoStandard()), static_cast<QWidget*>(form->CB_SystemType()),
                           static_cast<QWidget*>(form->CB_Language())})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  // The size list offers exactly 4, 5 and 7 inch; the folder cannot be typed.
  QStringList sizes;
  // Every entry of the size list is collected so the whole list can be compared at once.
  for (int i = 0; i < form->CB_ScreenSize()->count(); ++i) sizes << form->CB_ScreenSize()->itemText(i);
  EXPECT_EQ(sizes, QStringList({"4 Inch", "5 Inch", "7 Inch"}));
  EXPECT_TRUE(form->Edit_ProjectSavePath()->Edit()->isReadOnly());
  EXPECT_FALSE(form->CB_Language()->isEditable());

  // OK with no folder chosen keeps the dialog open and Place untouched.
  form->Btn_OKClick();
  EXPECT_EQ(ui.Errors, QStringList({"Please select the Project Save Path!"}));
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_EQ(Place.ProjectPath, "");
}

TEST_F(ProjectInfo, ModesEnableTheirControls) {
  const struct {
    bool edit, saveAs;
    std::uint8_t device;
    const char* caption;
    bool folder, size, video, system;
  } cases[] = {
      {true, false, DeviceMonitor, "Edit Project Info", false, true, true, true},
      {true, false, DeviceOutdoorStation, "Edit Project Info", false, false, true, true},
      {false, true, DeviceMonitor, "Save As Project Info", true, false, false, false},
  };
  // Edit keeps the folder fixed and locks the size of an outdoor station; Save As opens only the
  // folder; the language is enabled in every mode.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Monitors start at 7 inch, outdoor stations at 4.
    SetOpenProject(c.device, c.device == DeviceMonitor ? 7 : 4);
    auto form = Open(c.edit, c.saveAs);
    EXPECT_EQ(form->windowTitle(), c.caption);
    EXPECT_EQ(form->Edit_ProjectSavePath()->isEnabled(), c.folder);
    EXPECT_EQ(form->CB_ScreenSize()->isEnabled(), c.size);
    EXPECT_EQ(form->CB_VideoStandard()->isEnabled(), c.video);
    EXPECT_EQ(form->CB_SystemType()->isEnabled(), c.system);
    EXPECT_TRUE(form->CB_Language()->isEnabled());
    // Edit shows the open project's folder; Save As starts empty, so a new folder must be chosen.
    EXPECT_EQ(form->Edit_ProjectSavePath()->text(), c.edit ? "/work/Lobby/" : "");
    EXPECT_EQ(form->CB_VideoStandard()->currentText(), "NTSC");
    EXPECT_EQ(form->CB_SystemType()->currentText(), "AT");
  }
}

TEST_F(ProjectInfo, TheThirdLanguageIsSelectedForCurrentLanguageThree) {
  SetOpenProject();
  auto form = Open(true);
  EXPECT_EQ(form->CB_Language()->count(), 4);
  // Language 3 is the third entry, index 2; with language 0 the first entry is selected.
  EXPECT_EQ(form->CB_Language()->currentIndex(), 2);
  EXPECT_EQ(form->CB_Language()->itemText(1), "2-Deutsch (DE)");
  Place.Settings.CurrentLanguage = 0;
  EXPECT_EQ(Open(true)->CB_Language()->currentIndex(), 0);
}

TEST_F(ProjectInfo, OkWithoutChangeLeavesChangeFalse) {
  SetOpenProject();
  auto form = Open(true);
  form->Btn_OKClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // Change stays false when nothing differs, and Place keeps its folder.
  EXPECT_FALSE(form->Change());
  EXPECT_EQ(Place.ProjectPath, "/work/Lobby/");
  EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(ProjectInfo, ValidationMessagesComeInTheirOrderAndKeepTheDialogOpen) {
  auto form = Open();
  ChooseFolder(*form, ui, "/work/Demo");
  const struct {
    QComboBox* list;
    const char* message;
  } cases[] = {
      {form->CB_VideoStandard(), "Please select the Video Standard!"},
      {form->CB_ScreenSize(), "Please select the Screen Size!"},
      {form->CB_SystemType(), "Please select the System Type!"},
  };
  // All three lists are emptied first, so each OK reports only the first one still empty: video,
  // then size, then system type.
  for (const auto& c : cases) c.list->setCurrentIndex(-1);
  for (const auto& c : cases) {
    ui.Errors.clear();
    form->Btn_OKClick();
    EXPECT_EQ(ui.Errors, QStringList({c.message}));
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(Place.ProjectPath, "");
    c.list->setCurrentIndex(0);  // corrected, the next message comes
  }
  // With all three corrected, OK accepts.
  ui.Errors.clear();
  form->Btn_OKClick();
  EXPECT_TRUE(ui.Errors.isEmpty());
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(ProjectInfo, OkStoresTheFolderWithASeparatorAndTheScreenSizeDecidesTheDevice) {
  const struct {
    const char* size;
    int inches;
    std::uint8_t device;
  } cases[] = {{"4 Inch", 4, DeviceOutdoorStation}, {"5 Inch", 5, DeviceMonitor}, {"7 Inch", 7, DeviceMonitor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // Place starts empty each round, and the device is set to the opposite of the expected one so
    // that OK must set it.
    Place = {};
    Place.Settings.CurrentDeviceType = c.device == DeviceMonitor ? DeviceOutdoorStation : DeviceMonitor;
    auto form = Open();
    ChooseFolder(*form, ui, "/work/Demo");
    // The size decides the device: 4 inch makes an outdoor station, 5 and 7 inch a monitor.
    form->CB_ScreenSize()->setCurrentText(c.size);
    form->Btn_OKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->Change());
    // The chosen "/work/Demo" is stored with a trailing separator.
    EXPECT_EQ(Place.ProjectPath, "/work/Demo/");
    EXPECT_EQ(Place.Settings.CurrentScreenSize, c.inches);
    EXPECT_EQ(Place.Settings.CurrentDeviceType, c.device);
    // The video standard keeps its PAL default.
    EXPECT_EQ(Place.Settings.CurrentVideoStandard, "PAL");
  }
}

TEST_F(ProjectInfo, DeviceTypeChangesOnlyWithTheScreenSize) {
  // Save As keeps the size, so a device type that disagrees with it stays as it is.
  SetOpenProject(DeviceOutdoorStation, 7);
  // Save As on a 7-inch outdoor station: the size is disabled, so the device is not worked out
  // again.
  auto form = Open(false, true);
  // A folder already ending in a separator keeps just one.
  ChooseFolder(*form, ui, "/work/Copy/");
  form->Btn_OKClick();
  EXPECT_TRUE(form->Change());
  EXPECT_EQ(Place.ProjectPath, "/work/Copy/");
  EXPECT_EQ(Place.Settings.CurrentDeviceType, DeviceOutdoorStation);
  // Editing a monitor project to 4 inch makes it an outdoor station.
  SetOpenProject(DeviceMonitor, 7);
  auto edit = Open(true);
  // In edit mode a change to 4 inch changes the device as well.
  edit->CB_ScreenSize()->setCurrentText("4 Inch");
  edit->Btn_OKClick();
  EXPECT_TRUE(edit->Change());
  EXPECT_EQ(Place.Settings.CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(Place.Settings.CurrentScreenSize, 4);
}

TEST_F(ProjectInfo, CancelChangesNothing) {
  SetOpenProject();
  auto form = Open(false, true);
  ChooseFolder(*form, ui, "/work/Other");
  form->CB_Language()->setCurrentIndex(0);
  // Cancel keeps the folder and language picked in the dialog out of Place.
  form->Btn_Cancel()->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(Place.ProjectPath, "/work/Lobby/");
  EXPECT_EQ(Place.Settings.CurrentLanguage, 3);
}

TEST_F(ProjectInfo, ShowingTheDialogInitialisesItOnce) {
  // No FormActivate here: showing the dialog must fill the controls by itself.
  auto form = std::make_unique<TProjectInfoForm>(Place);
  form->SetLanguageNameList(Languages);
  form->show();
  // Lets the show event run before the controls are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(form->CB_VideoStandard()->currentText(), "PAL");
  EXPECT_EQ(form->CB_ScreenSize()->currentText(), "5 Inch");
  EXPECT_EQ(form->CB_Language()->count(), 4);
  form->close();
}
