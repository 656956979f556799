#pragma once
// "Manage Background": shows the main background (library icon 0, a bitmap of the full page
// size in the project's Icon folder) and replaces its file with another of exactly the page
// size. The main window refreshes the library and the pages on the project's iconFileReplaced.
#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

class TProject;

class TManageBackgroundForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int PictureWidth = 360;
  static constexpr int PictureHeight = 288;

  // The form for a project (its icon 0 and main background setting).
  explicit TManageBackgroundForm(TProject& project, QWidget* parent = nullptr);

  // True when the last replacement attempt in this dialog copied a new file.
  bool BackgroundChange() const { return FBackgroundChange; }

  // "Change Background" from the picture's right-click menu.
  void Menu_ChangeBackgroundClick();
  // Copies the chosen bitmap over icon 0's file (never destructively) and tells the project
  // (iconFileReplaced); false when the chosen file is icon 0's own. Throws TError when
  // the project has no such file or the write fails.
  bool ReplaceBackgroundFile(const QString& chosenFile, const QByteArray& bytes);
  // Makes icon 0 the main background and closes with OK.
  void Btn_OKClick();

  QLabel* Image_MainBackground0() const { return FPicture; }
  QAction* Menu_ChangeBackground() const { return FChangeBackground; }
  QPushButton* Btn_OK() const { return FOK; }
  QPushButton* Btn_Cancel() const { return FCancel; }

 private:
  void ShowPicture(const QImage& image);

  TProject& FProject;
  bool FBackgroundChange = false;
  QLabel* FPicture;
  QMenu* FPopup;
  QAction* FChangeBackground;
  QPushButton* FOK;
  QPushButton* FCancel;
};
