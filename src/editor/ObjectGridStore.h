#pragma once
// The in-memory table behind a page's object grid ("MQuery"): one record per placed icon
// with Code (0..255), Description (up to 200 characters), Left, Top (device units) and Tab.
// Records keep their append order; nothing sorts them. The store has a current record
// (the grid's focused row) that is edited, posted and deleted like a data set's, and four
// events through which its page reacts to user edits.
#include <QObject>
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

class TObjectGridStore : public QObject {
  Q_OBJECT

 public:
  static constexpr int MaxDescriptionLength = 200;
  // The field names, which are also the grid's column captions, in column order.
  static const QStringList& FieldNames();

  // Drops every record.
  void Clear();
  // Appends a record; throws TError naming the field and its range when Code is not 0..255.
  // A longer description is cut to 200 characters. The new record becomes current. The page
  // appends its own records, so no edit event fires.
  int Append(const TObjectGridRecord& record);
  // Makes the row current and deletes it (AfterDelete follows).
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
  // Replaces a record without the edit cycle and its events (the page's own writes); the
  // current record stays. Throws TError when Code is not 0..255.
  void Write(int row, const TObjectGridRecord& record);

  // The current record: -1 when the store is empty.
  int CurrentRow() const { return FCurrentRow; }
  void SetCurrentRow(int row);
  // Makes the first record with the code current; false (current unchanged) when none has it.
  bool Locate(int code);

  // Editing the current record: Edit copies it into the edit buffer and fires AfterEdit,
  // which may refuse the edit (false: nothing is being edited). SetField* change the buffer;
  // Post fires BeforePost (which may adjust the buffer), stores it and fires AfterPost;
  // Cancel drops the buffer.
  bool Edit();
  bool Editing() const { return FEditing; }
  // Field by name ("Code", "Description", "Left", "Top", "Tab"). Integer fields throw
  // TError for a text that is not an integer; "Code" throws TError outside 0..255.
  void SetFieldText(const QString& field, const QString& text);
  void SetFieldInt(const QString& field, int value);
  TObjectGridRecord& EditBuffer() { return FBuffer; }
  void Post();
  void Cancel();
  // Deletes the current record; AfterDelete follows.
  void DeleteCurrent();

  // The page's handlers of the store's events.
  std::function<bool()> AfterEdit;                     // false refuses the edit
  std::function<void(TObjectGridRecord&)> BeforePost;  // may adjust the record to post
  std::function<void(int row)> AfterPost;
  std::function<void()> AfterDelete;

 signals:
  // For the grid's table model.
  void aboutToReset();
  void reset();
  void aboutToAppend(int row);
  void appended(int row);
  void aboutToDelete(int row);
  void deleted(int row);
  void aboutToMove(int from, int to);
  void moved(int from, int to);
  void recordChanged(int row);
  void currentRowChanged(int row);

 private:
  static void CheckCode(int code);
  void Store(int row, TObjectGridRecord record);

  std::vector<TObjectGridRecord> FRecords;
  int FCurrentRow = -1;
  bool FEditing = false;
  TObjectGridRecord FBuffer;
};
