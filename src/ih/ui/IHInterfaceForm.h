#pragma once
// The modal dialog "IH Interface": the commands of the IH icons on the current design page,
// one frame per IH icon, and the interface head byte. OK writes IHInterface.xml and only
// then keeps the edits, as one step of the project's history; Cancel keeps nothing.
#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;
class TDesignPage;
class TIHFrame;
class TProject;

class TIHInterfaceForm : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog for a design page without showing it: a frame per IH icon of the page,
  // the page's only selected icon marked as the chosen one.
  explicit TIHInterfaceForm(TDesignPage& page, QWidget* owner = nullptr);
  ~TIHInterfaceForm() override;

  static constexpr int ClientWidth = 500;
  static constexpr int BottomPanelHeight = 40;
  static constexpr int MaxClientHeight = 650;
  // The interface head is one byte.
  static constexpr int HeadLength = 1;

  // Sum of the frame heights plus the bottom panel, at most 650: the client height.
  int FHeight() const { return FHeightSum; }
  // The frames in the order they were created.
  const std::vector<TIHFrame*>& Frames() const { return FFrames; }
  QScrollArea* ScrollBox() const { return FScrollBox; }
  QLineEdit* Edit_IHHeadData() const { return FEditIHHeadData; }
  QPushButton* Btn_OK() const { return FBtnOK; }
  QPushButton* Btn_Cancel() const { return FBtnCancel; }

  // Writes the edited head and commands to IHInterface.xml and keeps them in memory once the
  // file is written ("Edit IH Interface" on the undo stack); on failure shows the error, keeps
  // the previous values and stays open.
  void Btn_OKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateFrames();
  void ApplyAndSave();
  // The head being edited as the device file would hold it; one code page 936 cannot write
  // counts with its UTF-8 bytes (OK refuses it).
  QByteArray EditedHead() const;

  TDesignPage& FPage;
  TProject& FProject;
  int FHeightSum = 0;
  std::vector<TIHFrame*> FFrames;
  QScrollArea* FScrollBox = nullptr;
  QWidget* FFrameHolder = nullptr;
  QLineEdit* FEditIHHeadData = nullptr;
  QPushButton* FBtnOK = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

// Shows the dialog modally for a design page and destroys it when it closes: what the page's
// "Edit IH Interface" does.
void DoEditIHInterface(TDesignPage& page, QWidget* owner);
