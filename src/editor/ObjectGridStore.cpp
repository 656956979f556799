/*
 * Keeps the object grid's records in a vector in append order, with a current row and a one-record
 * edit buffer. Each structural change is bracketed by an about-to signal and a done signal for a
 * table model. Edit copies the current record into the buffer, SetFieldText and SetFieldInt change
 * only the buffer, and Post writes it back through Store. Making another row current drops an open
 * edit unposted.
 */
#include "editor/ObjectGridStore.h"

#include "model/Messages.h"

#include <QStringList>
#include <algorithm>

const QStringList& TObjectGridStore::FieldNames() {
  static const QStringList names{"Code", "Description", "Left", "Top", "Tab"};
  return names;
}

void TObjectGridStore::CheckCode(int code) {
  if (code < 0 || code > 255)
    throw TError(QStringLiteral("Code: the value %1 is outside the range 0 to 255").arg(code));
}

// Afterwards there is no current row, so Edit returns false until a row is made current.
void TObjectGridStore::Clear() {
  emit aboutToReset();
  FRecords.clear();
  FEditing = false;
  FCurrentRow = -1;
  emit reset();
  emit currentRowChanged(FCurrentRow);
}

int TObjectGridStore::Append(const TObjectGridRecord& record) {
  CheckCode(record.Code);
  const int row = RecordCount();
  emit aboutToAppend(row);
  FRecords.push_back(record);
  FRecords.back().Description.truncate(MaxDescriptionLength);
  emit appended(row);
  SetCurrentRow(row);
  return row;
}

void TObjectGridStore::Delete(int row) {
  if (row < 0 || row >= RecordCount()) return;
  SetCurrentRow(row);
  DeleteCurrent();
}

void TObjectGridStore::DeleteCurrent() {
  const int row = FCurrentRow;
  if (row < 0 || row >= RecordCount()) return;
  FEditing = false;
  emit aboutToDelete(row);
  FRecords.erase(FRecords.begin() + row);
  emit deleted(row);
  // Like a data set, the record after the deleted one becomes current (or the new last).
  FCurrentRow = -1;
  SetCurrentRow(std::min(row, RecordCount() - 1));
  if (AfterDelete) AfterDelete();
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
  emit aboutToMove(from, to);
  TObjectGridRecord record = FRecords[static_cast<size_t>(from)];
  FRecords.erase(FRecords.begin() + from);
  FRecords.insert(FRecords.begin() + to, record);
  emit moved(from, to);
  // A current row other than from keeps its index, so it may now point at a different record.
  if (FCurrentRow == from) SetCurrentRow(to);
}

void TObjectGridStore::Write(int row, const TObjectGridRecord& record) {
  if (row < 0 || row >= RecordCount()) return;
  CheckCode(record.Code);
  Store(row, record);
}

void TObjectGridStore::SetCurrentRow(int row) {
  // An index out of range falls back to the first row, or -1 when empty: 7 on a three-record store
  // makes row 0 current.
  if (row < -1 || row >= RecordCount()) row = RecordCount() > 0 ? 0 : -1;
  if (row == FCurrentRow) return;
  FEditing = false;
  FCurrentRow = row;
  emit currentRowChanged(row);
}

bool TObjectGridStore::Locate(int code) {
  const int row = FirstRowWithCode(code);
  if (row < 0) return false;
  SetCurrentRow(row);
  return true;
}

bool TObjectGridStore::Edit() {
  if (FCurrentRow < 0) return false;
  if (FEditing) return true;
  FBuffer = FRecords[static_cast<size_t>(FCurrentRow)];
  FEditing = true;
  // A refused edit leaves the buffer filled but not editing, so a following Post does nothing.
  if (AfterEdit && !AfterEdit()) {
    FEditing = false;
    return false;
  }
  return true;
}

void TObjectGridStore::SetFieldInt(const QString& field, int value) {
  if (!FEditing) throw TError(QStringLiteral("The object grid is not being edited"));
  if (field == QLatin1String("Code")) {
    CheckCode(value);
    FBuffer.Code = value;
  } else if (field == QLatin1String("Left")) {
    FBuffer.Left = value;
  } else if (field == QLatin1String("Top")) {
    FBuffer.Top = value;
  } else if (field == QLatin1String("Tab")) {
    FBuffer.Tab = value;
  } else {
    throw TError(QStringLiteral("Field '%1' is not an integer field").arg(field));
  }
}

void TObjectGridStore::SetFieldText(const QString& field, const QString& text) {
  // Description needs an open edit. Every other name is parsed as a trimmed base-10 integer before
  // SetFieldInt checks the edit and the name, so a bad number throws even without an edit.
  if (field == QLatin1String("Description")) {
    if (!FEditing) throw TError(QStringLiteral("The object grid is not being edited"));
    FBuffer.Description = text.left(MaxDescriptionLength);
    return;
  }
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) throw TError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, field));
  SetFieldInt(field, value);
}

void TObjectGridStore::Post() {
  if (!FEditing) return;
  if (BeforePost) BeforePost(FBuffer);
  // This check runs after BeforePost, so a Code it changes is checked too. FEditing is cleared
  // only after the check, so when the check throws, the edit stays open for Cancel.
  CheckCode(FBuffer.Code);
  const int row = FCurrentRow;
  FEditing = false;
  Store(row, FBuffer);
  if (AfterPost) AfterPost(row);
}

void TObjectGridStore::Cancel() { FEditing = false; }

void TObjectGridStore::Store(int row, TObjectGridRecord record) {
  record.Description.truncate(MaxDescriptionLength);
  FRecords[static_cast<size_t>(row)] = std::move(record);
  emit recordChanged(row);
}
