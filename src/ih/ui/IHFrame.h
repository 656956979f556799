#pragma once
// The frames of the IH interface editor: one per IH icon of the page, showing the icon and
// its commands. Controls are bound to commands by their names alone: "CB_" + command name
// for the check box that enables a command, "Edit_" + command name for its text. The record's
// type decides the frame's height and which commands it shows (one table, IHFrame.cpp).
#include "ih/IHData.h"

#include <QFrame>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

// The user types at most `limit` characters into the edit. A longer text given by
// ShowWholeText (read from the file) is shown whole instead of being cut by merely opening
// the editor: the user may shorten it but never lengthen it.
void LimitTyping(QLineEdit* edit, int limit);
void ShowWholeText(QLineEdit* edit, const QString& text, int limit);

class TProject;

class TIHFrame : public QFrame {
  Q_OBJECT

 public:
  // The frame for a record of that type, of the project's IH records and icon library.
  TIHFrame(TIHInterfaceType type, TProject& project, QWidget* parent = nullptr);
  ~TIHFrame() override;

  TIHInterfaceType IHType() const { return FType; }
  int IconCode() const { return FIconCode; }
  // chosen: the icon is the one the user opened the editor for.
  void SetIconCode(int iconCode, bool chosen = false) {
    FIconCode = iconCode;
    FChosen = chosen;
  }
  // The interface head the command strings are counted with (the project's until set): the
  // editor gives the head being edited.
  void SetHead(std::function<QByteArray()> head);
  // Shows each command's bytes left again (after the head changed).
  void UpdateBytesLeft();

  // Fills the frame from the icon's IH record: code, picture (lime outline and border when it
  // is the chosen icon) and every command.
  void DoInitVCLValue();
  // Writes the controls back into the icon's IH record.
  void DoSaveVCLValue();
  // Throws TError, as Output Config refuses it, for the first command whose text in the
  // controls does not fit the device file with that head (IHCommandString).
  void CheckCommandsFit(const QByteArray& head) const;
  // Shows one command in the controls named after it.
  void GetIHVCLValue(const TIHCmd& aCmd);
  // Takes one command from the controls named after it; a command without a control of its
  // name keeps its value.
  void SetIHVCLValue(TIHCmd& aCmd);

  QGroupBox* GroupBox() const { return FGroupBox; }
  QLabel* Image_Icon() const { return FImageIcon; }
  QLabel* Label_IconCode() const { return FLabelIconCode; }

  // Edit boxes hold at most this many characters, and only as many as fit the command string
  // of the device file (IHCommandStringSize bytes with the head, checksum and end mark, the
  // text in code page 936): typing that would not fit is refused. Beside each edit, the label
  // "Left_" + command name shows the bytes left.
  static constexpr int CommandLength = 13;
  static constexpr int IconSize = 56;

 private:
  // One "Cmd_" row: the check box "CB_" + name with its caption, then the edit "Edit_" + name
  // and its bytes left.
  void AddCommandRow(const QString& caption, const QString& cmdName);
  // One "Res_" edit in the third column, under the previous one, labelled with its name.
  void AddResponseEdit(const QString& cmdName);
  // A command's edit with its typing limits, and the label of its bytes left.
  QLineEdit* MakeCommandEdit(const QString& cmdName);
  QLabel* MakeBytesLeftLabel(const QString& cmdName);
  void ShowBytesLeft(const QLineEdit* edit);
  QByteArray Head() const;
  void ShowIconPicture(bool chosen);
  void PackRowsAtTop();

  TIHInterfaceType FType;
  TProject& FProject;
  int FIconCode = 0;
  bool FChosen = false;
  int FCommandRows = 0;
  int FResponseRows = 0;
  QGroupBox* FGroupBox = nullptr;
  QLabel* FImageIcon = nullptr;
  QLabel* FLabelIconCode = nullptr;
  QGridLayout* FGrid = nullptr;
  std::function<QByteArray()> FHead;
};
