#include "ih/FileWriteStep.h"

#include "model/Messages.h"

#include <QUndoStack>
#include <utility>

// The last part of a larger step with a file: redo writes the file there, after every other
// part, so that a failed write can take them back.
class TFileWriteGroupEnd : public QUndoCommand {
 public:
  explicit TFileWriteGroupEnd(TFileWriteStep* file) : FFile(file) {}
  void undo() override {}  // the file step, the first part, writes last on undo
  void redo() override {
    if (std::exchange(FDone, false)) return;
    FFile->Take(true);
  }

 private:
  TFileWriteStep* FFile;  // a sibling: both belong to the same group
  bool FDone = true;
};

TFileWriteStep::TFileWriteStep(const QString& text) : QUndoCommand(text) {}

void TFileWriteStep::undo() { Take(false); }

void TFileWriteStep::redo() {
  if (std::exchange(FDone, false)) return;
  if (!FGroup) Take(true);  // in a group the last part writes
}

bool TFileWriteStep::Take(bool after) {
  if (RunGuarded([&] { Put(after); })) return true;
  // Undo and redo cannot refuse: a step that could not be taken leaves the history.
  setObsolete(true);
  if (FGroup) {
    // The other parts were already taken in this direction: back to where the file still is.
    RunOtherParts(after);
    FGroup->setObsolete(true);
  }
  return false;
}

void TFileWriteStep::RunOtherParts(bool undo) {
  // The parts between this one (the first) and the group's end. The stack hands its steps
  // out read-only; these are the group's own parts, run as the stack would run them.
  const int last = FGroup->childCount() - 2;
  if (undo) {
    for (int i = last; i >= 1; --i) const_cast<QUndoCommand*>(FGroup->child(i))->undo();
  } else {
    for (int i = 1; i <= last; ++i) const_cast<QUndoCommand*>(FGroup->child(i))->redo();
  }
}

void PushStepWithFile(QUndoStack& stack, const QString& text, std::unique_ptr<TFileWriteStep> file,
                      const std::function<void()>& change) {
  TFileWriteStep* first = file.get();
  stack.beginMacro(text);
  if (file) stack.push(file.release());  // its change is made: the push runs nothing
  const auto end = [&] {
    if (first) stack.push(new TFileWriteGroupEnd(first));
    stack.endMacro();
    if (first) first->FGroup = const_cast<QUndoCommand*>(stack.command(stack.index() - 1));
  };
  try {
    change();
  } catch (...) {
    end();
    throw;
  }
  end();
}
