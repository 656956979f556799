/*
 * Captures the IH values and the file bytes on both sides of an IH editor OK, and replays either
 * side on undo and redo: the values go into memory and the matching bytes into the file. TIHValues
 * keeps each command object's address with a copy of it, and ApplyTo writes the copies back
 * through those addresses. The table must therefore still hold the same command objects that were
 * captured.
 */
#include "ih/IHEditStep.h"

#include "model/FileIO.h"

namespace {

const QString FileName = QStringLiteral("IHInterface.xml");

bool SameCommand(const TIHCmd& a, const TIHCmd& b) {
  return a.Cmd == b.Cmd && a.Enable == b.Enable && a.CmdName == b.CmdName;
}

}  // namespace

TIHValues TIHValues::Of(const TIHInterfaceTable& table) {
  TIHValues values;
  values.FHead = table.CurrentIHHeadData;
  for (const auto& record : table.IHInterfaceList)
    for (const auto& cmd : record->CmdList) values.FCommands.emplace_back(cmd.get(), *cmd);
  return values;
}

void TIHValues::ApplyTo(TIHInterfaceTable& table) const {
  table.CurrentIHHeadData = FHead;
  for (const auto& [cmd, value] : FCommands) *cmd = value;
}

// Compares in capture order, address and content together; record-level fields such as a record's
// Enable are not part of the values.
bool TIHValues::operator==(const TIHValues& other) const {
  if (FHead != other.FHead || FCommands.size() != other.FCommands.size()) return false;
  for (size_t i = 0; i < FCommands.size(); ++i)
    if (FCommands[i].first != other.FCommands[i].first ||
        !SameCommand(FCommands[i].second, other.FCommands[i].second))
      return false;
  return true;
}

TIHEditStep::TIHEditStep(TIHInterfaceTable& table, TFolder folder, TIHState before, TIHState after)
    : TFileWriteStep(QStringLiteral("Edit IH Interface")),
      FTable(table),
      FFolder(std::move(folder)),
      FBefore(std::move(before)),
      FAfter(std::move(after)) {}

// Memory is set to the target before the write. If the write throws, memory goes back to the side
// the file still holds, and the exception goes on to TFileWriteStep::Take.
void TIHEditStep::Put(bool after) {
  const TIHState& target = after ? FAfter : FBefore;
  const TIHState& current = after ? FBefore : FAfter;
  target.Values.ApplyTo(FTable);
  try {
    WriteFileAtomically(FFolder() + FileName, target.File);
  } catch (...) {
    current.Values.ApplyTo(FTable);  // the file still holds these
    throw;
  }
}

std::unique_ptr<QUndoCommand> EditIHInterface(TIHInterfaceTable& table, TIHEditStep::TFolder folder,
                                              const std::function<void()>& edit) {
  // Undo puts back the file as it was, byte for byte; a project without the file gets the
  // file its values make.
  TIHState before{TIHValues::Of(table), {}};
  before.File = ReadRegularFileIfPresent(folder() + FileName).value_or(table.IHInterfaceBytes());
  // The file is written first; memory keeps the edits only once the file holds them.
  try {
    edit();
    table.SaveIHInterface(folder());
  } catch (...) {
    before.Values.ApplyTo(table);
    throw;
  }
  TIHState after{TIHValues::Of(table), table.IHInterfaceBytes()};
  // Equal values give no step, although the file has already been written.
  if (after.Values == before.Values) return nullptr;
  return std::make_unique<TIHEditStep>(table, std::move(folder), std::move(before), std::move(after));
}
