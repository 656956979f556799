// The record store behind the object grid: its field rules, current record and events.
#include "editor/ObjectGridStore.h"
#include "model/Messages.h"

#include <gtest/gtest.h>

namespace {

// Builds a record with the given code and tab and the description "Icon <code>"; every other field
// keeps its default.
TObjectGridRecord Row(int code, int tab = 1) {
  TObjectGridRecord record;
  record.Code = code;
  record.Description = QStringLiteral("Icon %1").arg(code);
  record.Tab = tab;
  return record;
}

}  // namespace

TEST(ObjectGridStoreTest, CodeOutsideZeroTo255IsRefusedNamingFieldAndRange) {
  TObjectGridStore store;
  // -1 and 256 are the first values outside 0 to 255 on each side. Append must throw a TError
  // whose text names both the field and the range, and a code that got stored anyway counts as a
  // failure.
  for (int code : {-1, 256}) {
    try {
      store.Append(Row(code));
      ADD_FAILURE() << code << " was stored";
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().contains("Code")) << error.text().toStdString();
      EXPECT_TRUE(error.text().contains("0 to 255")) << error.text().toStdString();
    }
  }
  // The refused codes left nothing behind, while both ends of the range, 0 and 255, are stored.
  EXPECT_EQ(store.RecordCount(), 0);
  store.Append(Row(0));
  store.Append(Row(255));
  EXPECT_EQ(store.RecordCount(), 2);

  // Edit opens the current record, row 1 after the second Append. Both refused field values throw,
  // and Cancel drops the edit buffer, so the stored Code is still 255.
  ASSERT_TRUE(store.Edit());
  EXPECT_THROW(store.SetFieldInt("Code", 300), TError);
  EXPECT_THROW(store.SetFieldText("Tab", "x1"), TError);
  store.Cancel();
  EXPECT_EQ(store.Record(1).Code, 255);
}

TEST(ObjectGridStoreTest, DescriptionsKeepAtMost200Characters) {
  TObjectGridStore store;
  TObjectGridRecord record = Row(1);
  record.Description = QString(250, QLatin1Char('d'));
  store.Append(record);
  // The limit holds on Append as well as on Post: 250 characters are stored as 200, and 300 typed
  // characters are posted as the first 200.
  EXPECT_EQ(store.Record(0).Description.size(), 200);
  ASSERT_TRUE(store.Edit());
  store.SetFieldText("Description", QString(300, QLatin1Char('e')));
  store.Post();
  EXPECT_EQ(store.Record(0).Description, QString(200, QLatin1Char('e')));
}

TEST(ObjectGridStoreTest, RecordsKeepAppendOrderAndLocateFindsTheFirstOfACode) {
  TObjectGridStore store;
  store.Append(Row(9));
  store.Append(Row(3, 4));
  store.Append(Row(3, 5));
  EXPECT_EQ(store.CurrentRow(), 2);  // an appended record becomes current
  // Two records carry code 3. Locate lands on row 1, the earlier of them, and a Locate that finds
  // nothing leaves the current row where it was.
  EXPECT_TRUE(store.Locate(3));
  EXPECT_EQ(store.CurrentRow(), 1);
  EXPECT_FALSE(store.Locate(77));
  EXPECT_EQ(store.CurrentRow(), 1);
  EXPECT_EQ(store.Record(0).Code, 9);
}

TEST(ObjectGridStoreTest, EditPostAndDeleteRunTheEventsInOrder) {
  TObjectGridStore store;
  store.Append(Row(1, 2));
  store.Append(Row(2, -1));
  QStringList events;
  // AfterEdit decides whether Edit may go on. Its result is false for row 1, whose Tab is -1.
  store.AfterEdit = [&] {
    events << "AfterEdit";
    return store.EditBuffer().Tab >= 0;
  };
  // BeforePost may rewrite the record before it is stored; here it caps the typed 40 at 15.
  store.BeforePost = [&](TObjectGridRecord& record) {
    events << "BeforePost";
    record.Tab = std::min(record.Tab, 15);
  };
  store.AfterPost = [&](int row) { events << QStringLiteral("AfterPost %1").arg(row); };
  store.AfterDelete = [&] { events << "AfterDelete"; };

  store.SetCurrentRow(0);
  ASSERT_TRUE(store.Edit());
  store.SetFieldText("Tab", "40");
  EXPECT_EQ(store.Record(0).Tab, 2);  // nothing is stored before the post
  store.Post();
  EXPECT_EQ(store.Record(0).Tab, 15);

  store.SetCurrentRow(1);
  EXPECT_FALSE(store.Edit());  // refused by AfterEdit
  EXPECT_FALSE(store.Editing());

  // Deleting row 0 while row 1 is current leaves one record, which becomes row 0 and stays
  // current. No Post ran for row 1, so the events end with its AfterEdit and then AfterDelete.
  store.Delete(0);
  EXPECT_EQ(store.RecordCount(), 1);
  EXPECT_EQ(store.CurrentRow(), 0);
  EXPECT_EQ(events, QStringList({"AfterEdit", "BeforePost", "AfterPost 0", "AfterEdit", "AfterDelete"}));
}

TEST(ObjectGridStoreTest, MoveKeepsTheOtherRecordsInOrder) {
  TObjectGridStore store;
  for (int code : {1, 2, 3, 4}) store.Append(Row(code));
  // Move(3, 1) takes the record at row 3 (code 4) out and puts it back in at row 1, so 1, 2, 3, 4
  // becomes 1, 4, 2, 3.
  store.Move(3, 1);
  std::vector<int> codes;
  for (int row = 0; row < store.RecordCount(); ++row) codes.push_back(store.Record(row).Code);
  EXPECT_EQ(codes, (std::vector{1, 4, 2, 3}));
}
