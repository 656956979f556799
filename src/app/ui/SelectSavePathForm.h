#pragma once
// Asks, at the end of Output Config, for the folder into which the device files are copied.
#include <QDialog>

class QPushButton;
class TFolderEdit;

class TSelectSavePathForm : public QDialog {
  Q_OBJECT
 public:
  // projectFolder: the open project's folder, offered when no destination is remembered.
  explicit TSelectSavePathForm(const QString& projectFolder, QWidget* parent = nullptr);

  // The confirmed folder, as shown; empty until OK succeeds.
  QString Path() const { return FPath; }
  void Btn_OKClick();

  TFolderEdit* DE_SavePath() const { return FSavePath; }
  QPushButton* Btn_OK() const { return FOK; }
  QPushButton* Btn_Cancel() const { return FCancel; }

 private:
  QString FProjectFolder;
  QString FPath;
  TFolderEdit* FSavePath;
  QPushButton* FOK;
  QPushButton* FCancel;
};
