#pragma once
// An undo step that writes a project file: the IH editor's OK (IHInterface.xml), a bitmap
// replaced by Change Icon or Change Background. The change is made, file and memory, before
// the step is pushed; undo and redo write the other side's file and put memory to match.
//
// Undo and redo cannot refuse. A side whose file cannot be written is reported in an error
// box, memory stays as the file still holds it, and the step leaves the history
// (setObsolete), so the history never claims a state that the disk does not hold.
//
// A file step may also be one part of a larger step (PushStepWithFile): the page and
// settings steps a command pushes while it runs, plus the file. Then the file is written
// last in both directions, and a write that fails takes the other parts back, so the whole
// step stays as it was and leaves the history.
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <memory>

class QUndoStack;

class TFileWriteStep : public QUndoCommand {
 public:
  explicit TFileWriteStep(const QString& text);
  void undo() override;
  void redo() override;

 protected:
  // Puts one side of the change into the file and into memory: `after` is the side the step
  // made, otherwise the side before it. Throws when the file cannot be written, with memory
  // as the file still holds it.
  virtual void Put(bool after) = 0;

 private:
  friend class TFileWriteGroupEnd;
  friend void PushStepWithFile(QUndoStack&, const QString&, std::unique_ptr<TFileWriteStep>,
                               const std::function<void()>&);
  // Puts one side; false when the write failed (reported) and the step left the history.
  bool Take(bool after);
  // Runs the undo (or redo) of the group's other parts, in the order the stack runs them.
  void RunOtherParts(bool undo);

  bool FDone = true;               // pushed after the change was made
  QUndoCommand* FGroup = nullptr;  // the larger step this one is the first part of
};

// Runs `change` (which may push page and settings steps onto `stack`) as one step named
// `text` together with `file`, whose change is already made. Without a file, the step holds
// what `change` pushed. A `change` that throws still ends the step, then the exception goes on.
void PushStepWithFile(QUndoStack& stack, const QString& text, std::unique_ptr<TFileWriteStep> file,
                      const std::function<void()>& change);
