#include "editor/ObjectGridStore.h"

#include "model/Messages.h"

void TObjectGridStore::Clear() { FRecords.clear(); }

int TObjectGridStore::Append(const TObjectGridRecord& record) {
  if (record.Code < 0 || record.Code > 255)
    throw TError(QStringLiteral("Code: the value %1 is outside the range 0 to 255").arg(record.Code));
  FRecords.push_back(record);
  FRecords.back().Description.truncate(200);
  return RecordCount() - 1;
}

void TObjectGridStore::Delete(int row) {
  if (row >= 0 && row < RecordCount()) FRecords.erase(FRecords.begin() + row);
}

int TObjectGridStore::RowOf(const TPageItem* item) const {
  for (int row = 0; row < RecordCount(); ++row)
    if (FRecords[static_cast<size_t>(row)].Item == item) return row;
  return -1;
}

int TObjectGridStore::FirstRowWithCode(int code) const {
  for (int row = 0; row < RecordCount(); ++row)
    if (FRecords[static_cast<size_t>(row)].Code == code) return row;
  return -1;
}

void TObjectGridStore::Move(int from, int to) {
  if (from < 0 || from >= RecordCount() || to < 0 || to >= RecordCount() || from == to) return;
  TObjectGridRecord record = FRecords[static_cast<size_t>(from)];
  FRecords.erase(FRecords.begin() + from);
  FRecords.insert(FRecords.begin() + to, record);
}
