// The design page as a designer uses it, through real key and mouse events on the main
// window: undo and redo, selection, zoom.
#include "ShellFixture.h"

#include "app/ui/LibraryPanel.h"
#include "editor/ui/PageView.h"
#include "editor/ui/ObjectGridView.h"
#include "editor/ui/ObjectPropertyList.h"
#include "model/FileIO.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>
#include <functional>

namespace {

// Fixture for these tests. It makes the Small project, opens it, then shows and activates the main
// window so that key clicks reach the page view. It also keeps the current page view and its
// design page for the helpers below.
class EditingHistory : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeWorld(TProjectFixture::Small());
    Open(project);
    window->show();
    window->activateWindow();
    // The window must be active before any test sends keys, so a failed activation stops the test
    // here rather than letting later key checks fail for no clear reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frame = window->CurrentPageView();
    ASSERT_NE(frame, nullptr);
    page = frame->Page();
  }
  // Searches the page's items for the first one with the code and returns null when none has it.
  // PageKeysActOnIconsOnlyWhileThePageHasTheKeyboard relies on that null to tell that icon 1 was
  // deleted.
  TPageItem* Icon(int code) const {
    for (const auto& item : page->ItemList())
      if (item->Code() == code) return item.get();
    return nullptr;
  }
  // Lists codes in the order of SelectItemList, not sorted. A Shift+click after selecting icon 3
  // therefore reads {3, 2}.
  QList<int> SelectedCodes() const {
    QList<int> codes;
    for (const TPageItem* item : page->SelectItemList()) codes << item->Code();
    return codes;
  }
  // Maps a page pixel to a point in the view through ToFrame on a 1 x 1 rectangle. At 200 % zoom,
  // page (173, 211) becomes (346, 422), as the zoom test checks.
  QPoint At(int pageX, int pageY) const { return frame->ToFrame(QRect(pageX, pageY, 1, 1)).topLeft(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(frame, Qt::Key(key), modifiers); }
  // Reads status panel 7, which these tests expect to hold "Not saved" after an unsaved change and
  // to be empty when the project is back at its saved state.
  QString NotSaved() const { return window->StatusPanelText(7); }
  // A library drag of an icon code let go at a frame point.
  void DropAt(int code, QPoint framePoint) {
    // The MIME payload is the icon code as decimal text, for example "2". The three events are
    // sent in the order a real drag delivers them.
    QMimeData data;
    data.setData(TPageView::IconCodeMimeType, QByteArray::number(code));
    // Copy and move are both offered, so the view can take whichever action it accepts.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(framePoint, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(frame, &enter);
    QDragMoveEvent move(framePoint, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(frame, &move);
    QDropEvent drop(QPointF(framePoint), actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(frame, &drop);
  }

  TPageView* frame = nullptr;
  TDesignPage* page = nullptr;
};

}  // namespace

TEST_F(EditingHistory, ADragIsOneStepAndUndoingItLeavesTheProjectSaved) {
  // The press at page (110, 110) lands on icon 1, whose top-left is (100, 100).
  QTest::mousePress(frame, Qt::LeftButton, {}, At(110, 110));
  // Ten moves in 5-pixel steps, from x 115 to x 160, make one continuous drag.
  for (int x = 115; x <= 160; x += 5) QTest::mouseMove(frame, At(x, 120));
  QTest::mouseRelease(frame, Qt::LeftButton, {}, At(160, 120));
  // The icon is expected at (148, 108) after the drag, and the whole drag is one undo step named
  // "Move 1 Icon".
  EXPECT_EQ(Icon(1)->Bounds().topLeft(), QPoint(148, 108));
  EXPECT_EQ(NotSaved(), "Not saved");
  EXPECT_EQ(window->Menu_Undo()->text(), "Undo Move 1 Icon");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Icon(1)->Bounds().topLeft(), QPoint(100, 100));
  // Undoing the only step brings the project back to its saved state, so both the status text and
  // IsModified clear.
  EXPECT_EQ(NotSaved(), "") << "the drag was the only change";
  EXPECT_FALSE(Project().IsModified());
  // Ctrl+Shift+Z is the redo key here. Ctrl+Y, used in the next test, is the other redo key.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
  EXPECT_EQ(Icon(1)->Bounds().topLeft(), QPoint(148, 108));
  EXPECT_EQ(NotSaved(), "Not saved");
}

TEST_F(EditingHistory, TenArrowKeysAreOneStep) {
  QTest::mouseClick(frame, Qt::LeftButton, {}, At(110, 110));
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(Icon(1)->Left, 140);
  EXPECT_EQ(window->Lifecycle().UndoStack()->count(), 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Icon(1)->Left, 100);
  EXPECT_EQ(NotSaved(), "");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Icon(1)->Left, 140);
}

TEST_F(EditingHistory, DeletingThreeIconsIsUndoneWithTheirTabsLayersAndGridRows) {
  // The snapshot records each item's code, place, tab and layer, then each grid row's code and
  // tab. Undo must restore all of them, not only the icons.
  const auto snapshot = [this] {
    QStringList lines;
    for (const auto& item : page->ItemList())
      lines << QString("%1 at %2,%3 tab %4 layer %5").arg(item->Code()).arg(item->Left).arg(item->Top).arg(item->TabIndex).arg(item->LayerID);
    for (int row = 0; row < page->Grid.RecordCount(); ++row)
      lines << QString("row %1 tab %2").arg(page->Grid.Record(row).Code).arg(page->Grid.Record(row).Tab);
    return lines;
  };
  const QStringList before = snapshot();
  const int images = frame->ImageCount();
  // This click on empty page space gives the page the keyboard, so Ctrl+A and Delete act on icons.
  QTest::mouseClick(frame, Qt::LeftButton, {}, At(5, 300));  // the page has the keyboard
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedCodes(), QList<int>({1, 2, 3}));
  Key(Qt::Key_Delete);
  // The page starts with four items: the background and icons 1 to 3. Deleting the three icons
  // leaves only the background.
  EXPECT_EQ(page->ItemList().size(), 1u) << "only the background is left";
  EXPECT_EQ(window->Menu_Undo()->text(), "Undo Delete 3 Icons");
  // ui->Questions collects the prompts shown, and an undoable delete must ask no confirmation.
  EXPECT_TRUE(ui->Questions.isEmpty()) << "an undoable delete asks nothing";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(snapshot(), before);
  // The view's image count and the grid model's rows must match the state before the delete, not
  // just the page's own lists.
  EXPECT_EQ(frame->ImageCount(), images);
  EXPECT_EQ(page->Grid.RecordCount(), 4);
  EXPECT_EQ(frame->Grid_Object()->model()->rowCount(), 4);
  EXPECT_EQ(NotSaved(), "");
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(page->ItemList().size(), 1u);
  EXPECT_EQ(page->Grid.RecordCount(), 1);
  EXPECT_EQ(NotSaved(), "Not saved");
}

TEST_F(EditingHistory, ChangeIconUndoneWritesTheOldBitmapBackByteForByte) {
  // The test compares the bitmap file's bytes, not the decoded image. Undo must write back the
  // exact original file.
  const QString target = project + "Icon/001-Image.bmp";
  const QByteArray original = ReadFileBytes(target);
  const QString chosen = WriteBitmap(root + "red.bmp", 40, 40, 0xff0000);
  // A right press on icon 1's library link picks the icon that Change Icon acts on. The chosen
  // file is queued in ui->Files for the file dialog.
  window->Panel_Left()->LinkRightPressed(window->Panel_Left()->FindItemByCode(1)->Link, QPoint());
  ui->Files.push_back(chosen);
  window->Menu_ChangeIcon()->trigger();
  ASSERT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(chosen));
  window->Menu_Undo()->trigger();
  EXPECT_EQ(ReadFileBytes(target), original);
  window->Menu_Redo()->trigger();
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(chosen));
}

// One case makes the undo write fail, and the other makes the redo of an undone step fail. Each
// case starts from a cleared stack and cleared errors.
TEST_F(EditingHistory, AChangeIconStepWhoseBitmapCannotBeWrittenIsReportedAndLeavesTheHistory) {
  const QString target = project + "Icon/001-Image.bmp";
  const QByteArray original = ReadFileBytes(target);
  const QString chosen = WriteBitmap(root + "red.bmp", 40, 40, 0xff0000);
  // Reads pixel (5, 5) of icon 1's in-memory image, which is what the page shows.
  const auto shownColour = [&] { return Project().IconManager.GetItemByCode(1)->Image().pixelColor(5, 5); };
  const struct {
    const char* name;
    bool undoFirst;  // the failing write is the redo of an undone step
  } cases[] = {{"undo", false}, {"redo", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QUndoStack& stack = Project().UndoStack();
    stack.clear();
    ui->Errors.clear();
    window->Panel_Left()->LinkRightPressed(window->Panel_Left()->FindItemByCode(1)->Link, QPoint());
    ui->Files.push_back(chosen);
    window->Menu_ChangeIcon()->trigger();
    ASSERT_EQ(stack.count(), 1);
    if (c.undoFirst) window->Menu_Undo()->trigger();
    ASSERT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
    // The file and the shown colour are recorded before the failing step. The checks after it
    // require both to stay unchanged.
    const QByteArray heldFile = ReadFileBytes(target);
    const QColor heldColour = shownColour();
    {
      // Only the undo or redo inside this block runs while the TFileWritesFail object lives. The
      // checks run after it is gone.
      const TFileWritesFail full;
      if (c.undoFirst)
        window->Menu_Redo()->trigger();
      else
        window->Menu_Undo()->trigger();
    }
    ASSERT_EQ(ui->Errors.size(), 1);
    EXPECT_TRUE(ui->Errors[0].contains("001-Image.bmp")) << ui->Errors[0].toStdString();
    // A step whose write failed empties the whole history, so Undo and Redo are both disabled
    // afterwards.
    EXPECT_EQ(stack.count(), 0) << "the history would claim a bitmap the disk does not hold";
    EXPECT_FALSE(window->Menu_Undo()->isEnabled());
    EXPECT_FALSE(window->Menu_Redo()->isEnabled()) << window->Menu_Redo()->text().toStdString();
    EXPECT_EQ(ReadFileBytes(target), heldFile);
    EXPECT_EQ(shownColour(), heldColour);
    EXPECT_EQ(QImage(target).pixelColor(5, 5), shownColour()) << "memory shows what the disk holds";
    // Restores the original bytes and reloads icon 1's image, so the next case starts from the
    // same bitmap.
    WriteFileAtomically(target, original);
    Project().IconManager.GetItemByCode(1)->LoadImage(project + "Icon/");
  }
}

TEST_F(EditingHistory, RubberBandEscSelectAllAndCtrlClickSelectAsInLayoutTools) {
  // The drag starts at (90, 90), outside every icon, so it draws a rubber band instead of moving
  // anything.
  QTest::mousePress(frame, Qt::LeftButton, {}, At(90, 90));  // the background is empty space
  QTest::mouseMove(frame, At(150, 120));
  QTest::mouseMove(frame, At(210, 120));
  QTest::mouseRelease(frame, Qt::LeftButton, {}, At(210, 120));
  // The band from (90, 90) to (210, 120) touches icons 1 and 2, and the inspector shows icon 1
  // because it was selected first.
  EXPECT_EQ(SelectedCodes(), QList<int>({1, 2})) << "what the band touches";
  EXPECT_EQ(frame->ObjectPropertyList()->Value(0), "1") << "the inspector shows the first";
  Key(Qt::Key_Escape);
  EXPECT_EQ(SelectedCodes(), QList<int>());
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedCodes(), QList<int>({1, 2, 3}));
  // (210, 110) lies inside icon 2 and (310, 110) inside icon 3. The Ctrl+click at (210, 110)
  // removes icon 2 from the selection.
  QTest::mouseClick(frame, Qt::LeftButton, Qt::ControlModifier, At(210, 110));
  EXPECT_EQ(SelectedCodes(), QList<int>({1, 3})) << "Ctrl+click toggles";
  QTest::mouseClick(frame, Qt::LeftButton, {}, At(310, 110));
  EXPECT_EQ(SelectedCodes(), QList<int>({3})) << "a click on one of several selects it alone";
  QTest::mouseClick(frame, Qt::LeftButton, Qt::ShiftModifier, At(210, 110));
  EXPECT_EQ(SelectedCodes(), QList<int>({3, 2})) << "Shift+click adds";
  EXPECT_EQ(page->Grid.CurrentRow(), page->Grid.RowOf(Icon(3))) << "the grid shows the first selected";
  QTest::mouseClick(frame, Qt::LeftButton, {}, At(500, 300));
  EXPECT_EQ(SelectedCodes(), QList<int>()) << "a click on empty space clears";
  // None of these selection gestures may push a step onto the undo stack.
  EXPECT_EQ(window->Lifecycle().UndoStack()->count(), 0) << "selecting changes nothing";
}

// Each case acts on the selection that the case before it left behind. The cases must therefore
// run in this order.
TEST_F(EditingHistory, TheInspectorSaysHowManyIconsAreSelectedAndShowsTheFirst) {
  TObjectPropertyList* inspector = frame->ObjectPropertyList();
  EXPECT_EQ(inspector->Caption(), "No icon selected");
  const struct {
    const char* gesture;
    std::function<void()> act;
    QString caption;
    QString firstCode;
  } cases[] = {
      {"Ctrl+A", [&] { Key(Qt::Key_A, Qt::ControlModifier); }, "3 icons selected, the first shown", "1"},
      {"Ctrl+click on the first",
       [&] { QTest::mouseClick(frame, Qt::LeftButton, Qt::ControlModifier, At(110, 110)); },
       "2 icons selected, the first shown", "2"},
      {"Delete", [&] { Key(Qt::Key_Delete); }, "No icon selected", "2"},
      {"undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, "2 icons selected, the first shown", "2"},
      {"Esc", [&] { Key(Qt::Key_Escape); }, "No icon selected", "2"},
      {"click", [&] { QTest::mouseClick(frame, Qt::LeftButton, {}, At(310, 110)); }, "1 icon selected", "3"},
      {"Shift+click", [&] { QTest::mouseClick(frame, Qt::LeftButton, Qt::ShiftModifier, At(110, 110)); },
       "2 icons selected, the first shown", "3"},
  };
  // Ctrl+click on icon 1 drops it, leaving {2, 3}. After Delete and after Esc, Value(0) still
  // shows "2", the last icon shown. Shift+click after selecting icon 3 gives {3, 1}, so "3" is
  // first.
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(inspector->Caption(), c.caption) << c.gesture;
    EXPECT_EQ(inspector->Value(0), c.firstCode) << c.gesture;
  }
}

TEST_F(EditingHistory, AtTwoHundredPercentADropLandsOnTheSamePagePixel) {
  // The first drop is made at 100 % and only records where icon 2 lands. Undo then removes that
  // drop.
  DropAt(2, At(173, 211));
  ASSERT_EQ(page->ItemList().size(), 5u);
  const QPoint atFull = page->ItemList().back()->Bounds().topLeft();
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(page->ItemList().size(), 4u);
  // Three Ctrl++ presses step the zoom through 125, 150 and 200 %.
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Plus, Qt::ControlModifier);  // 125, 150, 200 %
  EXPECT_EQ(frame->Zoom(), 200);
  EXPECT_EQ(window->findChild<QLabel*>("ZoomPanel")->text(), "200 %");
  EXPECT_EQ(At(173, 211), QPoint(346, 422));
  DropAt(2, At(173, 211));
  ASSERT_EQ(page->ItemList().size(), 5u);
  // The same page pixel at 200 % must give the same top-left as at 100 %.
  EXPECT_EQ(page->ItemList().back()->Bounds().topLeft(), atFull);
  // Hit tests are in page pixels too: a click inside the icon at 200 % selects it.
  Key(Qt::Key_Escape);
  // The click is aimed 30 page pixels inside the dropped icon, so it tests hit-testing at 200 %.
  QTest::mouseClick(frame, Qt::LeftButton, {}, At(atFull.x() + 30, atFull.y() + 30));
  EXPECT_EQ(SelectedCodes(), QList<int>({2}));
  // Ctrl+0 returns the view to 100 %.
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(frame->Zoom(), 100);
}

// Delete, Esc, Ctrl+A and the arrows act on icons only while the page itself has the
// keyboard; in the object grid, its cell editor or the inspector's field they do what they do
// there. Edit > Delete from the menu acts on the page shown wherever the keyboard is.
TEST_F(EditingHistory, PageKeysActOnIconsOnlyWhileThePageHasTheKeyboard) {
  // The grid and the inspector sit in the tool window, so the tool window must be visible for the
  // focus cases.
  ASSERT_TRUE(frame->ToolWindowVisible());
  TObjectGridView* grid = frame->Grid_Object();
  TObjectPropertyList* inspector = frame->ObjectPropertyList();
  const auto selectIconOne = [&] {
    QTest::mouseClick(frame, Qt::LeftButton, {}, At(110, 110));
    ASSERT_EQ(SelectedCodes(), QList<int>({1}));
  };
  // Pager tab 0 holds the object grid and tab 1 holds the inspector.
  const auto showTab = [&](int tab) { frame->ImageObjectPager()->setCurrentIndex(tab); };
  const std::function<void()> inGrid = [&] {
    showTab(0);
    grid->setFocus(Qt::TabFocusReason);
  };
  const std::function<void()> inGridEditor = [&] {
    showTab(0);
    // Opens the editor on icon 1's row in the tab column, so the key goes to a line edit.
    const QModelIndex cell = grid->model()->index(page->Grid.RowOf(Icon(1)), TObjectGridModel::ColumnTab);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
  };
  const std::function<void()> inInspectorField = [&] {
    showTab(1);
    // Cell (8, 1) is the value of the Left row.
    inspector->editItem(inspector->item(8, 1));  // Left
  };
  const struct {
    const char* where;
    // Each case refers to one of the three named focus functions, which outlive the array.
    const std::function<void()>& focus;
    int key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"grid", inGrid, Qt::Key_Delete, {}},
      {"grid", inGrid, Qt::Key_Escape, {}},
      {"grid", inGrid, Qt::Key_A, Qt::ControlModifier},
      {"grid", inGrid, Qt::Key_Right, {}},
      {"grid's cell editor", inGridEditor, Qt::Key_Delete, {}},
      {"inspector's field", inInspectorField, Qt::Key_Delete, {}},
      {"inspector's field", inInspectorField, Qt::Key_A, Qt::ControlModifier},
      {"inspector's field", inInspectorField, Qt::Key_Right, {}},
  };
  for (const auto& c : cases) {
    // The trace names the place and the key, for example "grid Del", so a failing case can be
    // identified.
    SCOPED_TRACE(std::string(c.where) + " " + QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString());
    selectIconOne();
    c.focus();
    // Focus must sit on a child of the view other than the view itself, or the case would test the
    // page's own keys.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(focused, frame);
    ASSERT_TRUE(frame->isAncestorOf(focused));
    auto* field = qobject_cast<QLineEdit*>(focused);
    const QString text = field ? field->text() : QString();
    QTest::keyClick(focused, Qt::Key(c.key), c.modifiers);
    ASSERT_NE(Icon(1), nullptr) << "the icon was deleted";
    EXPECT_EQ(SelectedCodes(), QList<int>({1}));
    EXPECT_EQ(Icon(1)->Bounds().topLeft(), QPoint(100, 100));
    if (field && c.key == Qt::Key_Delete) {
      EXPECT_NE(field->text(), text) << "the field's own Delete";
    }
    // No key in any of these places may reach the page's history.
    EXPECT_EQ(window->Lifecycle().UndoStack()->count(), 0);
    // Esc closes the editor, so the next case starts with no editor open.
    if (field) QTest::keyClick(field, Qt::Key_Escape);  // closes the editor, keeping the value
  }

  // The page with the keyboard: the same Delete deletes the icon.
  selectIconOne();
  // Clicking icon 1 gives the page the keyboard back, and the same Delete then removes icon 1.
  ASSERT_EQ(QApplication::focusWidget(), frame);
  QTest::keyClick(frame, Qt::Key_Delete);
  EXPECT_EQ(Icon(1), nullptr);
  window->Menu_Undo()->trigger();
  ASSERT_NE(Icon(1), nullptr);

  // Edit > Delete chosen from the menu, the keyboard in the grid.
  selectIconOne();
  inGrid();
  // Emitting aboutToShow stands in for opening the Edit menu before its Delete action runs, while
  // focus stays in the grid.
  emit window->Menu_Edit()->aboutToShow();
  window->Menu_Delete()->trigger();
  EXPECT_EQ(Icon(1), nullptr);
}

// Moves focus into the grid first, so that showing tab 1 has to move it to the second page view.
TEST_F(EditingHistory, ThePageTakesTheKeyboardWhenAProjectOpensAndWhenItsTabIsShown) {
  EXPECT_EQ(QApplication::focusWidget(), frame) << "after open";
  frame->Grid_Object()->setFocus(Qt::TabFocusReason);
  window->PageTabs()->setCurrentIndex(1);
  TPageView* second = window->CurrentPageView();
  ASSERT_NE(second, frame);
  EXPECT_EQ(QApplication::focusWidget(), second) << "after its tab is shown";
  // The key goes to whatever widget has focus. Ctrl+A selecting one icon on the second page shows
  // that this focus is that page.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(second->Page()->SelectItemList().size(), 1u) << "its keys act on its icons";

  // A project opened while the keyboard is in a field of the tool window.
  second->Grid_Object()->setFocus(Qt::TabFocusReason);
  // A second Small project is written under root and opened while focus is in the second page's
  // grid.
  const QString other = root + "Other/";
  TProjectFixture::Small().WriteProject(other);
  Open(other);
  ASSERT_NE(window->CurrentPageView(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), window->CurrentPageView()) << "after the next open";
}

// History shows the open project's steps: Close Project takes it away with the project,
// docked or floating, and the next project brings it back when it was shown.
TEST_F(EditingHistory, TheHistoryPanelGoesWithTheClosedProjectAndComesBackWithTheNext) {
  // Each case sets the dock's visibility and floating state, closes the project, and reopens it.
  // The state after reopening must match the state set before closing.
  auto* history = window->findChild<QDockWidget*>("HistoryDock");
  ASSERT_NE(history, nullptr);
  const struct {
    const char* name;
    bool shown;
    bool floating;
  } cases[] = {{"docked", true, false}, {"floating", true, true}, {"closed by the user", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    history->setVisible(c.shown);
    history->setFloating(c.floating);
    ASSERT_EQ(history->isVisible(), c.shown);
    // The test aborts if RunGuarded reports failure. After closing, the start picture shows that
    // no project is open.
    ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().CloseProject(); }));
    ASSERT_TRUE(window->StartPictureShown());
    EXPECT_FALSE(history->isVisible()) << "no project: no steps to show";
    Open(project);
    EXPECT_EQ(history->isVisible(), c.shown);
    EXPECT_EQ(history->isFloating(), c.floating);
    // The History menu item's check mark must follow the dock's visibility.
    EXPECT_EQ(window->Menu_History()->isChecked(), c.shown);
  }
}
