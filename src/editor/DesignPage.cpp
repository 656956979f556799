/*
 * Keeps a page's icons, layer rectangles, layer copies and selection as plain data and reports
 * every change through Qt signals that the page widget follows. FItemList, FLayerItems and
 * FOSDItemList own their items, while FSelectItemList only points into FItemList, so icons leave
 * the selection before they are destroyed. Each placed icon gets an object-grid row when it is
 * added, and that row is deleted while the icon still exists. An operation that changes what the
 * page holds calls MarkChanged once at its end. TLoadBatch counts nested page loads and sends
 * loadEnded only when the outermost batch ends.
 */
#include "editor/DesignPage.h"

#include "ih/IHData.h"
#include "editor/Project.h"
#include "model/SharedState.h"

#include <Qt>
#include <algorithm>

namespace {

// Integer division truncating toward zero, as positions are snapped (-3 gives 0, -5 gives -4).
int SnapToGrid(int value) { return GridSpacing * (value / GridSpacing); }

}  // namespace

// A non-null library entry makes an icon and a null one makes a layer rectangle. The type is fixed
// here, so swapping RIcon later (as ChangeMainBackground does) never changes IsIcon.
TPageItem::TPageItem(TRIconItem* icon)
    : RIcon(icon), FImageType(icon ? mitIcon : mitOSD) {}

int TPageItem::LinkedMenuID() const {
  int menuId = 0;
  // menuId starts at 0, so a false call result or an id below 1 (such as 0 or -2) gives 0. Callers
  // like GoToLinkMenu can then test the result as a flag.
  return RIcon && RIcon->CallMenuID(menuId) && menuId >= 1 ? menuId : 0;
}

void TPageItem::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

TDesignPage::TDesignPage(TProject& project, int menuId) : MenuID(menuId), FProject(project) {
  // The object name depends on MenuID, which the initializer list has already set. Menu 7 gives
  // "Design_Page_7".
  setObjectName(Name());
  ConnectGridEvents();
}

TDesignPage::~TDesignPage() = default;

// Asked of the project on each call rather than stored, so a change of video standard shows at
// once.
int TDesignPage::Height() const { return FProject.PageHeight(); }

QString TDesignPage::PageName(int menuId) {
  return QStringLiteral("Design_Page_") + QString::number(menuId);
}

// A linear search by address. Null, an item of another page, a layer rectangle or a removed icon
// all give false.
bool TDesignPage::Owns(const TPageItem* icon) const {
  return icon && FindOwned(FItemList, icon) != FItemList.end();
}

TPageItem* TDesignPage::AddIconItem(int tabIndex, int code, int layerId, int left, int top) {
  TRIconItem* entry = FProject.IconManager.GetItemByCode(code);
  if (!entry || entry->ImageFileName.isEmpty()) return nullptr;
  auto item = std::make_unique<TPageItem>(entry);
  item->LayerID = layerId;
  // Passing -1 leaves the item's own default tab of -1.
  if (tabIndex != -1) item->TabIndex = tabIndex;
  // The size always comes from the library entry, never from a page file.
  item->SetBounds(left, top, entry->Width, entry->Height);
  TPageItem* raw = item.get();
  // The grid row first: a code the grid cannot hold refuses the whole placement, so no icon
  // is left on the page without its row.
  AddObjectGridRecord(raw);
  // The icon joins the list only after its grid row exists, and views hear of it only after both.
  FItemList.push_back(std::move(item));
  emit itemAdded(raw);
  return raw;
}

// Adds no grid row, leaves CanEdit false and calls no MarkChanged.
TPageItem* TDesignPage::AppendItem(std::unique_ptr<TPageItem> item) {
  TPageItem* raw = item.get();
  FItemList.push_back(std::move(item));
  emit itemAdded(raw);
  return raw;
}

// Appends without clearing, so loading twice without Clear doubles the list. Each copy is a
// separate object, so page edits leave the project's layers alone.
void TDesignPage::LoadBaseOSDLayer() {
  for (const auto& layer : FProject.OSDLayerList) {
    FOSDItemList.push_back(std::make_unique<TOSDItem>(*layer));
  }
}

TPageItem* TDesignPage::AddOSDImage(int osdId, int left, int top, int width, int height,
                                    TColor color, bool show) {
  // A null entry makes a layer rectangle. It goes into FLayerItems, not FItemList, so it gets no
  // grid row and Owns never accepts it.
  auto item = std::make_unique<TPageItem>(nullptr);
  item->LayerID = osdId;
  item->SetBounds(left, top, width, height);
  item->CurrOSDColor = color;
  item->Visible = show;
  TPageItem* raw = item.get();
  FLayerItems.push_back(std::move(item));
  emit itemAdded(raw);
  return raw;
}

void TDesignPage::RemoveLayerItems() {
  while (!FLayerItems.empty()) {
    // The signal comes before pop_back so views can drop the pointer while it is still valid.
    emit itemAboutToBeRemoved(FLayerItems.back().get());
    FLayerItems.pop_back();
  }
}

void TDesignPage::ApplyOSDLayers() {
  RemoveLayerItems();
  // Layers with an OSDID of 0 or below get no rectangle. layersChanged is sent once, after all
  // rectangles exist.
  for (const auto& layer : FOSDItemList)
    if (layer->OSDID > 0)
      AddOSDImage(layer->OSDID, layer->Left, layer->Top, layer->Width, layer->Height, layer->Color,
                  layer->Show);
  emit layersChanged();
}

void TDesignPage::Clear() {
  ClearObjectGrid();
  FreeListObjects(FOSDItemList);
  // The selection is emptied before any icon is destroyed, so it never holds a freed pointer.
  // Layer rectangles in FLayerItems are not removed here.
  FSelectItemList.clear();
  while (!FItemList.empty()) {
    emit itemAboutToBeRemoved(FItemList.back().get());
    FItemList.pop_back();
  }
  emit cleared();
}

TDesignPage::TLoadBatch::TLoadBatch(TDesignPage& page) : FPage(page) { ++FPage.FLoadDepth; }

TDesignPage::TLoadBatch::~TLoadBatch() {
  // With two nested batches, the first to end brings the depth from 2 to 1 silently. The second
  // brings it to 0 and sends loadEnded.
  if (--FPage.FLoadDepth == 0) emit FPage.loadEnded();
}

int TDesignPage::GetIconTab(const TPageItem* icon) const {
  const int row = Grid.RowOf(icon);
  // An icon without a grid row, such as one from AppendItem, gives -1.
  return row < 0 ? -1 : Grid.Record(row).Tab;
}

void TDesignPage::UpdateImageRule(const QStringList& availableIcons) {
  for (const auto& item : FItemList)
    if (!item->CanEdit && availableIcons.contains(QString::number(item->Code()))) {
      item->CanEdit = true;
      emit itemChanged(item.get());
    }
}

void TDesignPage::SetEditable(bool editable) {
  Editable = editable;
  // Signals even when the value is unchanged, so the widget can resynchronise.
  emit editableChanged(editable);
}

bool TDesignPage::HasPopup(const TPageItem* item) const {
  if (!item || !item->IsIcon()) return false;
  // Only icons ever get a popup. On an IH interface page any icon does, even a background or one
  // on a read-only page.
  return (Editable && !item->IsBackground()) || IsIHInterface;
}

void TDesignPage::SetItemSelected(TPageItem* item, bool selected) {
  // An unchanged state sends no signal.
  if (item->Selected == selected) return;
  item->Selected = selected;
  emit itemChanged(item);
}

void TDesignPage::ClearSelection() {
  // Sends itemChanged per icon but no selectionChanged; the caller reports the selection change.
  for (TPageItem* item : FSelectItemList) SetItemSelected(item, false);
  FSelectItemList.clear();
}

void TDesignPage::SelectImageItem(TPageItem* image, bool ctrlStatus) {
  if (!Owns(image) || image->IsBackground()) return;
  emit focusRequested();
  if (ctrlStatus) {
    if (image->Selected) {
      // Selected is true only for icons in the list, so find always finds the image here.
      FSelectItemList.erase(std::find(FSelectItemList.begin(), FSelectItemList.end(), image));
      SetItemSelected(image, false);
    } else {
      FSelectItemList.push_back(image);
      SetItemSelected(image, true);
      SelectItemNodes();
      FocusGridRow(image);
    }
    emit selectionChanged(TSelectionChange::CtrlClick);
    return;
  }
  if (image->Selected) return;  // keeps a group for a group drag
  ClearSelection();
  FSelectItemList.push_back(image);
  SetItemSelected(image, true);
  SelectItemNodes();
  FocusGridRow(image);
  emit selectionChanged(TSelectionChange::Select);
}

void TDesignPage::SelectItems(const std::vector<TPageItem*>& items) {
  ClearSelection();
  bool first = true;
  for (TPageItem* item : items) {
    if (!Owns(item) || item->IsBackground() || item->Selected) continue;
    // The first selectable icon replaces the selection, and later ones are added as Ctrl-clicks.
    // For {A, background, A, B}, A is selected, the background and the second A are skipped, and B
    // is added.
    SelectImageItem(item, !first);
    first = false;
  }
  // Each SelectImageItem call has already sent its own selectionChanged.
  if (first) emit selectionChanged(TSelectionChange::Select);  // nothing of the list was selectable
}

// The image argument is not used. Grid rows are not updated here; that is left to
// SnapSelectionToGrid on release.
void TDesignPage::MoveSelected(TPageItem* /*image*/, int dx, int dy) {
  bool moved = false;
  for (TPageItem* item : FSelectItemList) {
    if (!item->CanEdit || item->IsBackground()) continue;
    item->SetBounds(item->Left + dx, item->Top + dy, item->Width, item->Height);
    emit itemChanged(item);
    moved = moved || dx != 0 || dy != 0;
  }
  if (moved) MarkChanged();
}

// With GridSpacing 4, Left 13 snaps to 12. If 12 + Width passes DesignPageWidth, x is pulled back
// to DesignPageWidth - Width, and the final max keeps an icon wider than the page at 0. Reaching a
// background returns at once with the last position. An empty selection returns (0, 0) but still
// refreshes the grid and preview.
QPoint TDesignPage::SnapSelectionToGrid() {
  QPoint last;
  bool moved = false;
  for (TPageItem* item : FSelectItemList) {
    if (item->IsBackground()) return last;
    int x = SnapToGrid(item->Left);
    int y = SnapToGrid(item->Top);
    if (x + item->Width > DesignPageWidth) x = DesignPageWidth - item->Width;
    if (y + item->Height > Height()) y = Height() - item->Height;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x != item->Left || y != item->Top) {
      item->SetBounds(x, y, item->Width, item->Height);
      emit itemChanged(item);
      moved = true;
    }
    last = {x, y};
  }
  // A snap that moved an icon is unsaved work, like any other move.
  if (moved) MarkChanged();
  UpdateGridPosition();
  UpdatePreview();
  return last;
}

void TDesignPage::HandleKeyRelease(int key) {
  if (!Editable) return;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      // A false result means a background or fixed icon was selected, so neither grid nor preview
      // is refreshed.
      if (!MoveSelectedByKey(key)) return;
      UpdateGridPosition();
      MarkChanged();
      UpdatePreview();
      return;
    case Qt::Key_Delete:
      // DeleteSelected already reports the change itself, so only the preview is left to do here.
      if (!DeleteSelected()) return;
      UpdatePreview();
      return;
    default:
      return;
  }
}

// With GridStep 4, an icon at Left 2 pressed Left would reach -2 and stays put, while the other
// selected icons still move. The result is true even when nothing moved.
bool TDesignPage::MoveSelectedByKey(int key) {
  for (TPageItem* item : FSelectItemList) {
    if (item->IsBackground() || !item->CanEdit) return false;
    QPoint to(item->Left, item->Top);
    switch (key) {
      case Qt::Key_Left: to.rx() -= GridStep; break;
      case Qt::Key_Right: to.rx() += GridStep; break;
      case Qt::Key_Up: to.ry() -= GridStep; break;
      case Qt::Key_Down: to.ry() += GridStep; break;
      default: return false;
    }
    // A step is taken only when the icon's edge stays inside the page after it.
    const bool staysInside = (key == Qt::Key_Left && to.x() >= 0) ||
                             (key == Qt::Key_Right && to.x() + item->Width <= DesignPageWidth) ||
                             (key == Qt::Key_Up && to.y() >= 0) ||
                             (key == Qt::Key_Down && to.y() + item->Height <= Height());
    if (!staysInside) continue;
    item->SetBounds(to.x(), to.y(), item->Width, item->Height);
    emit itemChanged(item);
  }
  return true;
}

void TDesignPage::RemoveIcon(TPageItem* icon) {
  // Views are told before the grid row and the object go away, while the pointer is still valid.
  emit itemAboutToBeRemoved(icon);
  DeleteObjectGridRecord(icon);
  // Removes every occurrence, so no pointer to the freed icon stays in the selection.
  FSelectItemList.erase(std::remove(FSelectItemList.begin(), FSelectItemList.end(), icon),
                       FSelectItemList.end());
  // The icon must be owned here; FindOwned's result is erased without a check.
  FItemList.erase(FindOwned(FItemList, icon));
}

bool TDesignPage::DeleteSelected() {
  if (FSelectItemList.empty()) return false;
  bool deleted = false;
  bool complete = true;
  while (!FSelectItemList.empty()) {
    TPageItem* item = FSelectItemList.back();
    // Deleting from the back means a fixed icon stops the loop and stays selected together with
    // every icon before it. For a selection [A, background], nothing is deleted and false is
    // returned.
    if (!item->IsIcon() || item->IsBackground() || !item->CanEdit) {
      complete = false;
      break;
    }
    RemoveIcon(item);
    deleted = true;
  }
  if (deleted) {
    emit selectionChanged(TSelectionChange::Select);
    MarkChanged();
  }
  return complete;
}

void TDesignPage::AlignSelectedEdges(int direction) {
  if (std::any_of(FSelectItemList.begin(), FSelectItemList.end(),
                  [](const TPageItem* item) { return item->IsBackground(); }))
    return;
  // Left and Up start from the page's far edge and Right and Down from 0, so min and max find the
  // extreme edge. With Lefts 8 and 20 and widths 10 and 30, Right gives a reference of max(18, 50)
  // = 50, and the Lefts become 40 and 20.
  int reference = 0;
  switch (direction) {
    case Qt::Key_Left:
      reference = DesignPageWidth;
      for (const TPageItem* item : FSelectItemList) reference = std::min(reference, item->Left);
      break;
    case Qt::Key_Right:
      for (const TPageItem* item : FSelectItemList) reference = std::max(reference, item->Left + item->Width);
      break;
    case Qt::Key_Up:
      reference = Height();
      for (const TPageItem* item : FSelectItemList) reference = std::min(reference, item->Top);
      break;
    case Qt::Key_Down:
      for (const TPageItem* item : FSelectItemList) reference = std::max(reference, item->Top + item->Height);
      break;
    default:
      return;
  }
  bool moved = false;
  // CanEdit is not checked, so fixed icons are aligned too.
  for (TPageItem* item : FSelectItemList) {
    const QPoint before(item->Left, item->Top);
    switch (direction) {
      case Qt::Key_Left: item->Left = reference; break;
      case Qt::Key_Right: item->Left = reference - item->Width; break;
      case Qt::Key_Up: item->Top = reference; break;
      case Qt::Key_Down: item->Top = reference - item->Height; break;
    }
    moved = moved || before != QPoint(item->Left, item->Top);
    emit itemChanged(item);
  }
  if (moved) MarkChanged();
  UpdateGridPosition();
  UpdatePreview();
}

void TDesignPage::GoToLinkMenu() {
  if (FSelectItemList.size() != 1) return;
  // A zero id means the icon opens no menu, so nothing is requested.
  if (const int menuId = FSelectItemList.front()->LinkedMenuID()) emit FProject.showMenuRequested(menuId);
}

bool TDesignPage::PrepareIHInterfaceEdit() const { return FSelectItemList.size() == 1; }

int TDesignPage::IHEditIconCode() const {
  return FSelectItemList.size() == 1 ? FSelectItemList.front()->Code() : -1;
}

// There is no clamp at 0, so an entry larger than the page gets a negative position. With
// pageHeight 100 and height 20, cursor y 95 snaps to 92, and since 112 > 100 it becomes 80.
QPoint TDesignPage::GetDropPosition(QPoint cursor, QSize draggedSize, int pageHeight) {
  int x = SnapToGrid(cursor.x());
  int y = SnapToGrid(cursor.y());
  if (x + draggedSize.width() > DesignPageWidth) x = DesignPageWidth - draggedSize.width();
  if (y + draggedSize.height() > pageHeight) y = pageHeight - draggedSize.height();
  return {x, y};
}

TPageItem* TDesignPage::DropLibraryIcon(int code, int x, int y) {
  TPageItem* icon = nullptr;
  // The dragged library entry is found by its code, whatever its place in the library.
  if (const TRIconItem* entry = FProject.IconManager.GetItemByCode(code)) {
    const QPoint at = GetDropPosition({x, y}, {entry->Width, entry->Height}, Height());
    // The AddIconItem call can still fail when the entry has no bitmap file, leaving icon null.
    icon = AddIconItem(15, entry->Code, entry->LayerID, at.x(), at.y());
    if (icon) {
      icon->CanEdit = true;
      SelectImageItem(icon, false);
      UpdatePreview();
      MarkChanged();  // a placed icon is unsaved work
    }
  }
  return icon;
}

void TDesignPage::ChangeMainBackground() {
  // Only a page whose first icon is a background takes the project's main background.
  if (FItemList.empty() || !FItemList.front()->IsBackground()) return;
  TPageItem* background = FItemList.front().get();
  if (TRIconItem* entry = FProject.IconManager.GetItemByCode(FProject.Settings.CurrentMainBackgroundCode)) {
    const bool changed = background->RIcon != entry;
    background->RIcon = entry;
    emit itemChanged(background);
    // The page now shows a background its file does not hold yet.
    if (changed) MarkChanged();
  }
  // Runs even when the code has no library entry, so the grid and preview are refreshed anyway.
  UpdateObjectGrid();
  UpdatePreview();
}

void TDesignPage::UpdateBackground() {
  if (!FItemList.empty() && FItemList.front()->IsBackground()) emit itemChanged(FItemList.front().get());
}

TOSDItem* TDesignPage::FindOSDItem(int osdId) const {
  // A linear scan that returns the first layer copy with a matching OSDID.
  for (const auto& layer : FOSDItemList)
    if (layer->OSDID == osdId) return layer.get();
  return nullptr;
}

bool TDesignPage::HasLayerNode(const TPageItem* item) {
  // Only icons on layers 2 to 5, inclusive of both, have a node.
  return item && item->IsIcon() && item->LayerID > 1 && item->LayerID < 6;
}

bool TDesignPage::MoveIconToLayer(TPageItem* icon, int osdId) {
  // CanEdit is not checked; only page editability, ownership and an existing layer copy are.
  if (!Editable || !Owns(icon) || osdId <= 0 || !FindOSDItem(osdId)) return false;
  const bool changed = icon->LayerID != osdId;
  icon->LayerID = osdId;
  // Sent even when the layer is unchanged, but only a real change is counted as unsaved work.
  emit iconLayerChanged(icon);
  if (changed) MarkChanged();
  return true;
}

void TDesignPage::SelectItemNodes() { emit itemNodesSelected(); }

void TDesignPage::UpdatePreview() { emit previewChanged(); }

// Not called by Clear, loading, or AppendItem, so those do not count as unsaved work.
void TDesignPage::MarkChanged() { emit contentChanged(); }
