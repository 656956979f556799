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

namespace {

class TReplaceFileStep : public TFileWriteStep {
 public:
  TReplaceFileStep(const QString& text, const QString& path, const QByteArray& before, const QByteArray& after,
                   std::function<void()> refresh)
      : TFileWriteStep(text), FPath(path), FBefore(before), FAfter(after), FRefresh(std::move(refresh)) {}

 protected:
  void Put(bool after) override {
    // A failed write leaves the file as it was, and memory has not been touched yet.
    WriteFileAtomically(FPath, after ? FAfter : FBefore);
    // The file holds this side now: a view that cannot follow is reported, the step stands.
    if (FRefresh) RunGuarded(FRefresh);
  }

 private:
  QString FPath;
  QByteArray FBefore;
  QByteArray FAfter;
  std::function<void()> FRefresh;
};

}  // namespace

std::unique_ptr<TFileWriteStep> MakeReplaceFileStep(const QString& text, const QString& path, const QByteArray& before,
                                                    const QByteArray& after, std::function<void()> refresh) {
  return std::make_unique<TReplaceFileStep>(text, path, before, after, std::move(refresh));
}
