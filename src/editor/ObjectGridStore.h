#pragma once
// The in-memory table behind a page's object grid: one record per placed icon with
// Code (0..255), Description (up to 200 characters), Left, Top (device units) and Tab.
#include <QString>
#include <functional>
#include <vector>

class TPageItem;

struct TObjectGridRecord {
  int Code = 0;
  QString Description;
  int Left = 0;
  int Top = 0;
  int Tab = -1;
  TPageItem* Item = nullptr;  // the placed icon this record belongs to
};

class TObjectGridStore {
 public:
  // Drops every record.
  void Clear();
  // Appends a record; throws TError naming the field and its range when Code is not 0..255.
  // A longer description is cut to 200 characters.
  int Append(const TObjectGridRecord& record);
  void Delete(int row);
  int RecordCount() const { return static_cast<int>(FRecords.size()); }
  const TObjectGridRecord& Record(int row) const { return FRecords.at(static_cast<size_t>(row)); }
  TObjectGridRecord& Record(int row) { return FRecords.at(static_cast<size_t>(row)); }
  // The row of the record that belongs to the icon, or -1.
  int RowOf(const TPageItem* item) const;
  // The first row with a code, or -1.
  int FirstRowWithCode(int code) const;
  // Moves a record to another position, keeping the others in order.
  void Move(int from, int to);

 private:
  std::vector<TObjectGridRecord> FRecords;
};
