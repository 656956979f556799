#pragma once
// Undoable steps of the open project that are not edits of one page: a bitmap replaced in
// the project's Icon folder (Change Icon, Change Background) and settings changed by a
// dialog. Each is pushed once the change is made; undo and redo report a failure in an error
// box (they run from the event loop). A bitmap that cannot be written back leaves the file and
// memory as they were, and the step leaves the history (TFileWriteStep).
#include "ih/FileWriteStep.h"

#include <QByteArray>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <memory>

class TProjectStep : public QUndoCommand {
 public:
  using TAction = std::function<void()>;
  TProjectStep(const QString& text, TAction undo, TAction redo);
  void undo() override;
  void redo() override;

 private:
  TAction FUndo;
  TAction FRedo;
  bool FDone = true;  // pushed after the change was made
};

// A project file whose bytes went from `before` to `after`: undo writes `before` back byte
// for byte (through the safe writer), redo `after`; `refresh` brings memory and the views to
// the file after each write.
std::unique_ptr<TFileWriteStep> MakeReplaceFileStep(const QString& text, const QString& path, const QByteArray& before,
                                                    const QByteArray& after, std::function<void()> refresh);
