#include "app/ProjectSteps.h"

#include "model/FileIO.h"
#include "model/Messages.h"

#include <utility>

TProjectStep::TProjectStep(const QString& text, TAction undo, TAction redo)
    : QUndoCommand(text), FUndo(std::move(undo)), FRedo(std::move(redo)) {}

void TProjectStep::undo() {
  if (FUndo) RunGuarded(FUndo);
}

void TProjectStep::redo() {
  if (std::exchange(FDone, false)) return;
  if (FRedo) RunGuarded(FRedo);
}

std::unique_ptr<QUndoCommand> MakeReplaceFileStep(const QString& text, const QString& path, const QByteArray& before,
                                                  const QByteArray& after, std::function<void()> refresh) {
  const auto write = [path, refresh](const QByteArray& bytes) {
    return [path, bytes, refresh] {
      WriteFileAtomically(path, bytes);  // a failed write is reported and leaves the file as it was
      if (refresh) refresh();
    };
  };
  return std::make_unique<TProjectStep>(text, write(before), write(after));
}
