#pragma once
// The modal dialog in which the user chooses a project's folder, video standard, screen
// size, system type and OSD language, in one of three modes: new project, edit project info
// and save as. On OK it writes the chosen values into the shared state itself and reports
// through Change() whether any of them differed; the screen size also decides the device type.
#include "app/ProjectInfo.h"
#include "app/ProjectView.h"
#include "model/Records.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QPushButton;
class TFolderEdit;

class TProjectInfoForm : public QDialog {
  Q_OBJECT
 public:
  // The dialog for a place (a project's folder and settings), which its OK changes.
  explicit TProjectInfoForm(TProjectPlace& place, QWidget* parent = nullptr);

  // The languages offered (not owned), in list order.
  void SetLanguageNameList(const TOwnedList<TMyLanguageItem>& languages);
  void SetEdit(bool edit) { FEdit = edit; }
  void SetSaveAs(bool saveAs) { FSaveAs = saveAs; }
  // True after an OK whose values differed from the shared state.
  bool Change() const { return FChange; }
  TProjectInfoMode Mode() const;

  // Fills and initialises the controls; runs once, when the dialog is first shown.
  void FormActivate();
  // Validates and commits; the dialog stays open after a validation message.
  void Btn_OKClick();

  QComboBox* CB_VideoStandard() const { return FVideoStandard; }
  QComboBox* CB_ScreenSize() const { return FScreenSize; }
  QComboBox* CB_SystemType() const { return FSystemType; }
  QComboBox* CB_Language() const { return FLanguage; }
  TFolderEdit* Edit_ProjectSavePath() const { return FSavePath; }
  QPushButton* Btn_OK() const { return FOK; }
  QPushButton* Btn_Cancel() const { return FCancel; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadProjectInfo();
  void Commit();

  TProjectPlace& FPlace;
  std::vector<TMyLanguageItem*> FLanguageNameList;
  bool FEdit = false;
  bool FSaveAs = false;
  bool FChange = false;
  bool FActivated = false;

  QComboBox* FVideoStandard;
  QComboBox* FScreenSize;
  QComboBox* FSystemType;
  QComboBox* FLanguage;
  TFolderEdit* FSavePath;
  QPushButton* FOK;
  QPushButton* FCancel;
};
