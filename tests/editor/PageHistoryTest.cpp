// Every page operation is one step of the undo stack that puts the page back exactly, icons,
// grid rows, tabs, layers and order, and redoes to exactly what the operation made.
#include "EditorFixture.h"

#include "editor/PageHistory.h"

#include <QUndoStack>
#include <functional>

namespace {

// What the page file, the grid and the layer tree show of a page.
struct TPageView {
  // One entry per page item, in ItemList order. Because of this, a change in order alone makes two
  // views differ.
  std::vector<std::tuple<int, int, int, int, int>> Icons;  // code, left, top, tab, layer
  std::vector<std::tuple<int, int, int, int>> Rows;        // code, left, top, tab
  bool operator==(const TPageView&) const = default;
};

TPageView ViewOf(const TDesignPage& page) {
  TPageView view;
  for (const auto& item : page.ItemList())
    view.Icons.emplace_back(item->Code(), item->Left, item->Top, item->TabIndex, item->LayerID);
  for (int row = 0; row < page.Grid.RecordCount(); ++row) {
    const TObjectGridRecord& record = page.Grid.Record(row);
    view.Rows.emplace_back(record.Code, record.Left, record.Top, record.Tab);
    // Also checks that grid row k points at the k-th item of ItemList, so the grid rows must
    // follow the item order after every undo and redo.
    EXPECT_EQ(record.Item, page.ItemList().at(static_cast<size_t>(row)).get()) << "row " << row << " is its own icon's";
  }
  return view;
}

class PageHistoryTest : public TEditorTest {
 protected:
  void SetUp() override {
    TEditorTest::SetUp();
    // The background is code 0, the size of the whole page, on layer 1. Icons 1 to 4 are each 40 x
    // 40.
    AddIcon(0, DesignPageWidth, TestProject().PageHeight(), ritBackground, "Back", "0", 1);
    for (int code = 1; code <= 4; ++code) AddIcon(code, 40, 40);
    TestProject().OSDLayerList.push_back(std::make_unique<TOSDItem>(TOSDItem{2, "Two", 0, 0, 0, 100, 100, true}));
    TestProject().OSDLayerList.push_back(std::make_unique<TOSDItem>(TOSDItem{3, "Three", 0, 0, 0, 100, 100, true}));
    page = MakePage();
    page->LoadBaseOSDLayer();
    page->ApplyOSDLayers();
    // The background is fixed and has tab -1; icon k is placed at (100 k, 100) with tab k on layer
    // 2.
    Place(*page, 0, 0, 0, false, -1, 1);
    for (int code = 1; code <= 4; ++code) Place(*page, code, 100 * code, 100, true, code);
    // The history watches this page and pushes its steps onto the fixture's stack, which every
    // test here reads.
    history = new TPageHistory(page.get(), &stack);
  }
  TPageItem* Icon(int code) {
    for (const auto& item : page->ItemList())
      if (item->Code() == code) return item.get();
    return nullptr;
  }
  void Select(std::initializer_list<int> codes) {
    page->ClearSelectedItems();
    for (int code : codes) page->AddToSelection(Icon(code));
  }

  QUndoStack stack;
  std::unique_ptr<TDesignPage> page;
  TPageHistory* history = nullptr;
};

}  // namespace

TEST_F(PageHistoryTest, EveryOperationIsOneStepThatUndoesAndRedoesExactly) {
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"Move 2 Icons", [&] {
         Select({1, 2});
         // Grouped like this, the two moves and the snap become one step, named "Move 2 Icons"
         // after the selection.
         const TPageHistory::TGroup drag(page.get());  // as the page widget groups a drag
         page->MoveSelected(Icon(1), 9, 3);
         page->MoveSelected(Icon(1), 13, 7);
         page->SnapSelectionToGrid();
       }},
      {"Left Alignment", [&] {
         Select({2, 3});
         // A group given a kind and a text names the step itself.
         const TPageHistory::TGroup step(page.get(), TPageStepKind::Edit, "Left Alignment");
         page->AlignSelectedEdges(Qt::Key_Left);
       }},
      {"Move 1 Icon", [&] {
         Select({3});
         // A value typed into the Left row of the inspector makes its own step without any group.
         page->ApplyTypedValue(TDesignPage::PropertyRowLeft, "20");
       }},
      {"Change Tab of 1 Icon", [&] { page->EditGridTab(page->Grid.RowOf(Icon(2)), "9"); }},
      {"Reorder Icons", [&] { page->DropGridRow(page->Grid.RowOf(Icon(4)), page->Grid.RowOf(Icon(1))); }},
      {"Move 1 Icon to Another Layer", [&] { page->MoveIconToLayer(Icon(3), 3); }},
      {"Delete 3 Icons", [&] {
         Select({1, 2, 4});
         // The key release deletes all three selected icons in one step.
         page->HandleKeyRelease(Qt::Key_Delete);
       }},
      {"Add 1 Icon", [&] { page->DropLibraryIcon(2, 401, 203); }},
  };
  // Each operation must change the view and push exactly one step with the expected text. Undo
  // must bring back the view from before, and redo the view from after. Each operation starts from
  // the page the previous one left.
  for (const auto& [text, operation] : operations) {
    const TPageView before = ViewOf(*page);
    const int steps = stack.count();
    operation();
    const TPageView after = ViewOf(*page);
    ASSERT_NE(after, before) << text;
    ASSERT_EQ(stack.count(), steps + 1) << text;
    EXPECT_EQ(stack.text(steps), QString(text));
    stack.undo();
    EXPECT_EQ(ViewOf(*page), before) << "undo " << text;
    stack.redo();
    EXPECT_EQ(ViewOf(*page), after) << "redo " << text;
  }
  // Back to the start through every step, and forward again.
  stack.setIndex(0);
  // At index 0 all five items are back and icon 1 is at its starting left of 100. At the end, 5 -
  // 3 deleted + 1 added leaves 3 items.
  EXPECT_EQ(page->ItemList().size(), 5u);
  EXPECT_EQ(Icon(1)->Left, 100);
  stack.setIndex(stack.count());
  EXPECT_EQ(page->ItemList().size(), 3u);
}

TEST_F(PageHistoryTest, KeyStepsOfOneSelectionMergeAndAnotherSelectionStartsANewStep) {
  Select({1, 2});
  for (int i = 0; i < 10; ++i) {
    // Each key release runs in its own KeyMove group. While the selection stays the same, these
    // groups merge into a single step.
    const TPageHistory::TGroup step(page.get(), TPageStepKind::KeyMove);
    page->HandleKeyRelease(Qt::Key_Down);
  }
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.text(0), "Move 2 Icons");
  // Ten downward steps of 4 take Top from 100 to 140.
  EXPECT_EQ(Icon(1)->Top, 140);
  // A different selection ends the merge, so the next key move is a second step.
  Select({3});
  {
    const TPageHistory::TGroup step(page.get(), TPageStepKind::KeyMove);
    page->HandleKeyRelease(Qt::Key_Down);
  }
  EXPECT_EQ(stack.count(), 2);
  // Two undos take back both steps, the ten merged moves counting as one.
  stack.undo();
  stack.undo();
  EXPECT_EQ(Icon(1)->Top, 100);
  EXPECT_EQ(Icon(2)->Top, 100);
  EXPECT_EQ(Icon(3)->Top, 100);
}

TEST_F(PageHistoryTest, UndoSelectsWhatItChangedAndNothingElseIsAStep) {
  // Selecting, selecting all, clearing the selection and a change notice that changed nothing must
  // push no step.
  Select({1});
  page->SelectAllIcons();
  page->ClearSelectedItems();
  page->MarkChanged();  // a change notice that changed nothing
  EXPECT_EQ(stack.count(), 0) << "selecting is no step";
  Select({2, 3});
  page->HandleKeyRelease(Qt::Key_Delete);
  stack.undo();
  // Undoing the delete restores the two icons and selects exactly them, in their selection order,
  // with their Selected flags set.
  ASSERT_EQ(page->SelectItemList().size(), 2u);
  EXPECT_EQ(page->SelectItemList()[0]->Code(), 2);
  EXPECT_EQ(page->SelectItemList()[1]->Code(), 3);
  EXPECT_TRUE(page->SelectItemList()[0]->Selected);
}
