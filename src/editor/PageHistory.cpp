/*
 * Records a design page's editing as undo steps made of whole-page snapshots. TPageHistory gives
 * each item a number the first time it sees it. Record compares a fresh Capture with the last
 * recorded state and, when they differ, pushes a TPageStep holding both. BeginGroup and EndGroup
 * hold recording back until the outermost group ends. A step's undo and redo call Restore, which
 * rebuilds the item list from a state while FRestoring stops the page's own signals from
 * recording, and then makes that state the recorded one.
 */
#include "editor/PageHistory.h"

#include <QSet>
#include <QUndoStack>
#include <algorithm>

namespace {

// Appends an "s" unless n is 1: Count(3, "Icon") gives "3 Icons", Count(1, "Icon") gives "1 Icon".
QString Count(int n, const char* noun) {
  return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(noun)).arg(n == 1 ? "" : "s");
}

// A linear search, so the callers that look up every icon of one state in another cost the product
// of the two sizes.
const TPageIconState* FindState(const TPageState& state, int id) {
  for (const TPageIconState& icon : state)
    if (icon.Id == id) return &icon;
  return nullptr;
}

}  // namespace

// --- TPageHistory -------------------------------------------------------------------------

TPageHistory::TPageHistory(TDesignPage* page, QUndoStack* stack) : QObject(page), FPage(page), FStack(stack) {
  setObjectName(QStringLiteral("PageHistory"));
  // The baseline: the first Record compares against the page as it was when the history was made.
  FRecorded = std::make_shared<const TPageState>(Capture());
  connect(page, &TDesignPage::contentChanged, this, &TPageHistory::Record);
  // Forget drops a removed item's number from both maps, so a later Restore of that number builds
  // a new object instead of using a freed pointer.
  connect(page, &TDesignPage::itemAboutToBeRemoved, this, &TPageHistory::Forget);
  // A tab edit counts as a change when it begins, before the new number is posted: the
  // step is recorded once the row holds it.
  page->Grid.AfterPost = [this, post = page->Grid.AfterPost](int row) {
    // Runs the handler that was already installed first, so the row holds the new value before
    // Capture reads it.
    if (post) post(row);
    Record();
  };
}

TPageHistory* TPageHistory::Of(const TDesignPage* page) {
  // Found by the object name the constructor sets, among direct children only; a null page gives
  // nullptr.
  return page ? page->findChild<TPageHistory*>(QStringLiteral("PageHistory"), Qt::FindDirectChildrenOnly) : nullptr;
}

int TPageHistory::IdOf(const TPageItem* item) {
  const auto found = FIds.constFind(item);
  if (found != FIds.constEnd()) return *found;
  // Numbers start at 1 and only grow, so a number is never handed to a second icon.
  const int id = FNextId++;
  FIds.insert(item, id);
  // Kept mutable so that Restore can take the item back out of the page's list.
  FItems.insert(id, const_cast<TPageItem*>(item));
  return id;
}

void TPageHistory::Forget(const TPageItem* item) {
  const auto found = FIds.constFind(item);
  if (found == FIds.constEnd()) return;
  FItems.remove(*found);
  FIds.erase(found);
}

// Has a side effect: items not seen before get their numbers here.
TPageState TPageHistory::Capture() {
  TPageState state;
  state.reserve(FPage->FItemList.size());
  for (const auto& item : FPage->FItemList)
    state.push_back({IdOf(item.get()), item->RIcon, item->LayerID, item->Left, item->Top, item->TabIndex,
                     item->CanEdit});
  return state;
}

void TPageHistory::BeginGroup(TPageStepKind kind, const QString& text) {
  // Only the outermost BeginGroup records what came before and sets the kind and text; nested
  // calls only count.
  if (FGroupDepth++ > 0) return;
  Record();  // whatever happened before the group is not part of it
  FGroupKind = kind;
  FGroupText = text;
}

void TPageHistory::EndGroup() {
  // An EndGroup with no open group does nothing; only the one that brings the depth to 0 records
  // and resets the kind and text.
  if (FGroupDepth == 0 || --FGroupDepth > 0) return;
  Record();
  FGroupKind = TPageStepKind::Edit;
  FGroupText.clear();
}

void TPageHistory::Record() {
  // While a group is open nothing is compared, so all its changes become one step when it ends.
  if (FRestoring || FGroupDepth > 0) return;
  auto now = std::make_shared<const TPageState>(Capture());
  // An unchanged page pushes nothing and leaves FRecorded as it is.
  if (*now == *FRecorded) return;
  TSharedPageState before = std::exchange(FRecorded, now);
  // Without a stack, the recorded state still advances, so the next step starts from here.
  if (!FStack) return;
  const QString text = FGroupText.isEmpty() ? TPageStep::DescribeChange(*before, *now) : FGroupText;
  // QUndoStack::push calls redo at once (FDone makes that call a no-op) and may merge the step
  // into the previous one.
  FStack->push(new TPageStep(this, std::move(before), std::move(now), FGroupKind, text));
}

void TPageHistory::Restore(const TPageState& state, const std::vector<int>& select) {
  FRestoring = true;
  // Clears FRestoring on every way out of Restore.
  struct TRestoringEnd {
    bool& Flag;
    ~TRestoringEnd() { Flag = false; }
  } restoringEnd{FRestoring};

  // The selection is emptied first, so it holds no item that the next loop deletes.
  for (TPageItem* item : FPage->FSelectItemList) {
    item->Selected = false;
    emit FPage->itemChanged(item);
  }
  FPage->FSelectItemList.clear();

  // Icons the state does not hold go (the page forgets their numbers as they do).
  QSet<int> kept;
  for (const TPageIconState& icon : state) kept.insert(icon.Id);
  // Walks backward; after erase, the iterator is the next element, and the following --it steps to
  // the one before. An item without a number is numbered here, is not in the state, and is
  // removed.
  for (auto it = FPage->FItemList.end(); it != FPage->FItemList.begin();) {
    --it;
    if (kept.contains(IdOf(it->get()))) continue;
    // Through the connection made in the constructor, this also runs Forget for the item.
    emit FPage->itemAboutToBeRemoved(it->get());
    FPage->DeleteObjectGridRecord(it->get());
    it = FPage->FItemList.erase(it);
  }

  // The rest in the state's order, with the state's values; missing ones come back.
  TOwnedList<TPageItem> ordered;
  ordered.reserve(state.size());
  std::vector<TPageItem*> added;
  std::vector<TPageItem*> changed;
  std::vector<TPageItem*> relayered;
  for (const TPageIconState& icon : state) {
    std::unique_ptr<TPageItem> item;
    // Example: the state holds numbers 1 and 3 and the page holds 3 and 5. Item 5 was removed
    // above, 1 is rebuilt, 3 is moved, and the result is [1, 3].
    if (TPageItem* live = FItems.value(icon.Id)) {
      const auto found = FindOwned(FPage->FItemList, live);
      item = std::move(*found);
      FPage->FItemList.erase(found);
    } else {
      item = std::make_unique<TPageItem>(icon.RIcon);
      FIds.insert(item.get(), icon.Id);
      FItems.insert(icon.Id, item.get());
      added.push_back(item.get());
    }
    // Only an item created in this pass is the last one in added.
    const bool isNew = !added.empty() && added.back() == item.get();
    if (!isNew && item->LayerID != icon.LayerID) relayered.push_back(item.get());
    if (!isNew && (item->RIcon != icon.RIcon || item->Left != icon.Left || item->Top != icon.Top ||
                   item->CanEdit != icon.CanEdit))
      changed.push_back(item.get());
    item->RIcon = icon.RIcon;
    // The size always follows the library entry, as when the page file is read.
    item->SetBounds(icon.Left, icon.Top, icon.RIcon ? icon.RIcon->Width : item->Width,
                    icon.RIcon ? icon.RIcon->Height : item->Height);
    item->LayerID = icon.LayerID;
    item->TabIndex = icon.TabIndex;
    item->CanEdit = icon.CanEdit;
    ordered.push_back(std::move(item));
  }
  // The list is replaced as a whole, in the state's order.
  FPage->FItemList = std::move(ordered);

  // The signals follow only once the list is final, so handlers see the restored page.
  for (TPageItem* item : added) emit FPage->itemAdded(item);
  for (TPageItem* item : changed) emit FPage->itemChanged(item);
  for (TPageItem* item : relayered) emit FPage->iconLayerChanged(item);
  FPage->UpdateObjectGrid();

  for (int id : select) {
    TPageItem* item = FItems.value(id);
    // Skips numbers that no longer have an item, and background items, which cannot be selected.
    if (!item || item->IsBackground()) continue;
    item->Selected = true;
    FPage->FSelectItemList.push_back(item);
    emit FPage->itemChanged(item);
  }
  if (!FPage->FSelectItemList.empty()) FPage->FocusGridRow(FPage->FSelectItemList.front());
  FPage->SelectItemNodes();
  emit FPage->selectionChanged(TSelectionChange::Select);
  FPage->UpdatePreview();
  // The next Record compares against the state just restored.
  FRecorded = std::make_shared<const TPageState>(state);
}

// --- TPageStep ----------------------------------------------------------------------------

TPageStep::TPageStep(TPageHistory* history, TSharedPageState before, TSharedPageState after, TPageStepKind kind,
                     const QString& text)
    : QUndoCommand(text), FHistory(history), FBefore(std::move(before)), FAfter(std::move(after)), FKind(kind) {}

void TPageStep::undo() {
  // Selects the icons that undo brings back or changes: those of the before state whose entry in
  // the after state is missing or differs.
  if (FHistory) FHistory->Restore(*FBefore, ChangedIds(*FAfter, *FBefore));
}

void TPageStep::redo() {
  // The first redo is the push: the page has made the change already.
  if (std::exchange(FDone, false)) return;
  if (FHistory) FHistory->Restore(*FAfter, ChangedIds(*FBefore, *FAfter));
}

// Only KeyMove steps have an id; -1 tells QUndoStack never to merge the step.
int TPageStep::id() const { return FKind == TPageStepKind::KeyMove ? KeyMoveId : -1; }

bool TPageStep::mergeWith(const QUndoCommand* other) {
  // Key steps merge while they move the same icons of the same page.
  const auto* next = static_cast<const TPageStep*>(other);
  // QUndoStack calls mergeWith only with a command that has the same id, and only TPageStep
  // returns KeyMoveId.
  if (next->FHistory != FHistory || next->FKind != FKind) return false;
  const auto moved = [](const TPageState& a, const TPageState& b) {
    std::vector<int> ids = ChangedIds(a, b);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  // Compares sorted numbers. Two arrow presses that each move icons 4 and 7 merge; a press that
  // moves only icon 4 does not.
  if (moved(*FBefore, *FAfter) != moved(*next->FBefore, *next->FAfter)) return false;
  FAfter = next->FAfter;
  setText(next->text());
  // When the merged moves cancel out, the step is obsolete and QUndoStack drops it.
  setObsolete(*FBefore == *FAfter);
  return true;
}

// Lists the numbers in after's order; numbers that are only in before are not listed.
std::vector<int> TPageStep::ChangedIds(const TPageState& before, const TPageState& after) {
  std::vector<int> ids;
  for (const TPageIconState& icon : after) {
    const TPageIconState* old = FindState(before, icon.Id);
    if (!old || !(*old == icon)) ids.push_back(icon.Id);
  }
  return ids;
}

// One text, by priority: delete, add, reorder, entry, layer, tab, move. Example: deleting one icon
// and moving another gives "Delete 1 Icon".
QString TPageStep::DescribeChange(const TPageState& before, const TPageState& after) {
  int removed = 0;
  for (const TPageIconState& icon : before)
    if (!FindState(after, icon.Id)) ++removed;
  int added = 0, moved = 0, tabs = 0, layers = 0, entries = 0;
  std::vector<int> kept;
  for (const TPageIconState& icon : after) {
    const TPageIconState* old = FindState(before, icon.Id);
    if (!old) {
      ++added;
      continue;
    }
    kept.push_back(icon.Id);
    moved += old->Left != icon.Left || old->Top != icon.Top;
    tabs += old->TabIndex != icon.TabIndex;
    layers += old->LayerID != icon.LayerID;
    entries += old->RIcon != icon.RIcon;
  }
  std::vector<int> keptBefore;
  for (const TPageIconState& icon : before)
    if (FindState(after, icon.Id)) keptBefore.push_back(icon.Id);
  if (removed > 0) return QStringLiteral("Delete ") + Count(removed, "Icon");
  if (added > 0) return QStringLiteral("Add ") + Count(added, "Icon");
  // Compares the order of the icons present in both states, so a change of order alone gives
  // "Reorder Icons".
  if (kept != keptBefore) return QStringLiteral("Reorder Icons");
  if (entries > 0) return QStringLiteral("Change Background");
  if (layers > 0) return QStringLiteral("Move ") + Count(layers, "Icon") + QStringLiteral(" to Another Layer");
  if (tabs > 0) return QStringLiteral("Change Tab of ") + Count(tabs, "Icon");
  if (moved > 0) return QStringLiteral("Move ") + Count(moved, "Icon");
  return QStringLiteral("Edit Page");
}
