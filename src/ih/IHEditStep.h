#pragma once
// The IH editor's OK as one step of the project's history. The editor writes
// IHInterface.xml itself, so undo and redo do too: each puts the other side's head and
// commands in memory and writes the other side's file bytes. A write that fails is reported,
// memory goes back to what the file still holds, and the step leaves the history
// (TFileWriteStep).
#include "ih/FileWriteStep.h"
#include "ih/IHData.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What the IH editor can change: the head and every command's flag and text, by command.
class TIHValues {
 public:
  static TIHValues Of(const TIHInterfaceTable& table);
  void ApplyTo(TIHInterfaceTable& table) const;
  bool operator==(const TIHValues& other) const;

 private:
  QByteArray FHead;
  std::vector<std::pair<TIHCmd*, TIHCmd>> FCommands;
};

// The values in memory and the bytes of IHInterface.xml that hold them.
struct TIHState {
  TIHValues Values;
  QByteArray File;
};

class TIHEditStep : public TFileWriteStep {
 public:
  // The project's folder at the time of the undo or redo, ending with "/".
  using TFolder = std::function<QString()>;
  TIHEditStep(TIHInterfaceTable& table, TFolder folder, TIHState before, TIHState after);

 protected:
  void Put(bool after) override;

 private:
  TIHInterfaceTable& FTable;
  TFolder FFolder;
  TIHState FBefore;
  TIHState FAfter;
};

// OK of the IH editor: `edit` changes the values in memory, then IHInterface.xml is written
// into the project's folder. A failed write throws with memory as before. Returns the step of
// the change, or nullptr when the values did not change.
std::unique_ptr<QUndoCommand> EditIHInterface(TIHInterfaceTable& table, TIHEditStep::TFolder folder,
                                              const std::function<void()>& edit);
