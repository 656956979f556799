// The object grid and the property inspector of a design page: the record store's rules
// and events, and the values the inspector shows.
#include "editor/DesignPage.h"

#include "model/Helpers.h"
#include "model/SharedState.h"

#include <algorithm>

void TDesignPage::ConnectGridEvents() {
  // A user edit of a Tab cell: an icon without a tab number (-1) cannot get one here, and
  // the project counts as changed as soon as an edit begins.
  // The store's own appends, clears and writes raise no events: these are user edits only.
  Grid.AfterEdit = [this] {
    if (Grid.EditBuffer().Tab < 0) return false;
    MarkChanged();
    return true;
  };
  Grid.BeforePost = [](TObjectGridRecord& record) { record.Tab = std::clamp(record.Tab, 0, 15); };
  // The tab goes to the row's own icon, so two icons of one code keep their own numbers.
  Grid.AfterPost = [this](int row) {
    TPageItem* icon = Grid.Record(row).Item;
    if (Owns(icon)) icon->TabIndex = Grid.Record(row).Tab;
  };
}

void TDesignPage::AddObjectGridRecord(TPageItem* icon) {
  if (!icon || !icon->IsIcon()) return;
  TObjectGridRecord record;
  record.Code = icon->RIcon->Code;
  record.Description = icon->RIcon->Description;
  record.Left = icon->Left / DeviceUnit;
  record.Top = icon->Top / DeviceUnit;
  record.Tab = icon->TabIndex;
  record.Item = icon;
  Grid.Append(record);
}

void TDesignPage::ClearObjectGrid() { Grid.Clear(); }

void TDesignPage::UpdateObjectGrid() {
  ClearObjectGrid();
  for (const auto& item : FItemList) AddObjectGridRecord(item.get());
}

void TDesignPage::WriteGridPosition(TPageItem* icon) {
  const int row = Grid.RowOf(icon);
  if (row < 0) return;
  TObjectGridRecord record = Grid.Record(row);
  record.Left = icon->Left / DeviceUnit;
  record.Top = icon->Top / DeviceUnit;
  Grid.Write(row, record);  // the grid's focused row stays where the user left it
}

void TDesignPage::FocusGridRow(const TPageItem* icon) {
  const int row = Grid.RowOf(icon);
  if (row >= 0) Grid.SetCurrentRow(row);
}

void TDesignPage::UpdateGridPosition() {
  for (TPageItem* item : FSelectItemList)
    if (item->IsIcon()) WriteGridPosition(item);
}

void TDesignPage::DeleteObjectGridRecord(TPageItem* icon) {
  const int row = Grid.RowOf(icon);
  if (row >= 0) Grid.Delete(row);
}

void TDesignPage::SelectGridRow(int row) {
  if (!Editable || row < 0 || row >= Grid.RecordCount()) return;
  TPageItem* icon = Grid.Record(row).Item;
  // Background icons are never selected, from the page or from the grid.
  if (!Owns(icon) || icon->IsBackground()) return;
  ClearSelection();
  FSelectItemList.push_back(icon);
  SetItemSelected(icon, true);
  SelectItemNodes();
  emit selectionChanged(TSelectionChange::GridRow);
}

bool TDesignPage::EditGridTab(int row, const QString& text) {
  if (!Editable || row < 0 || row >= Grid.RecordCount()) return false;
  Grid.SetCurrentRow(row);
  if (!Grid.Edit()) return false;
  try {
    Grid.SetFieldText(QStringLiteral("Tab"), text);
  } catch (...) {
    Grid.Cancel();
    throw;
  }
  Grid.Post();
  return true;
}

bool TDesignPage::CanDragGridRow(int row) const {
  if (!Editable || row < 0 || row >= Grid.RecordCount()) return false;
  const TPageItem* icon = Grid.Record(row).Item;
  return Owns(icon) && !icon->IsBackground();
}

bool TDesignPage::DropGridRow(int dragRow, int targetRow) {
  if (!CanDragGridRow(dragRow) || targetRow < 0 || targetRow >= Grid.RecordCount()) return false;
  TPageItem* dragged = Grid.Record(dragRow).Item;
  const TPageItem* target = Grid.Record(targetRow).Item;
  if (dragged == target || !Owns(target)) return false;
  const auto from = FindOwned(FItemList, dragged);
  std::unique_ptr<TPageItem> moving = std::move(*from);
  FItemList.erase(from);
  FItemList.insert(FindOwned(FItemList, target), std::move(moving));
  UpdateObjectGrid();
  Grid.SetCurrentRow(Grid.RowOf(dragged));
  UpdatePreview();
  MarkChanged();  // the page order is what the page file keeps
  return true;
}

const QStringList& TDesignPage::ObjectPropertyKeys() {
  static const QStringList keys{"Code",    "Description", "FileName", "IconType", "LayerID",
                                "CallID",  "Width",       "Height",   "Left",     "Top"};
  return keys;
}

QString TDesignPage::IconTypeText(TRIconType type) {
  switch (type) {
    case ritBackground: return QStringLiteral("Background");
    case ritCurve: return QStringLiteral("Curve");
    case ritImage: return QStringLiteral("Image");
    case ritSubMenu: return QStringLiteral("SubMenu");
    case rtiButton: return QStringLiteral("Button");
  }
  return {};
}

QStringList TDesignPage::ObjectPropertyValuesOf(const TPageItem& item) {
  const TRIconItem& entry = *item.RIcon;
  return {QString::number(entry.Code),
          entry.Description,
          entry.ImageFileName,
          IconTypeText(entry.IconType),
          QString::number(item.LayerID),
          entry.CallID,
          QString::number(item.Width / DeviceUnit),
          QString::number(item.Height / DeviceUnit),
          QString::number(item.Left / DeviceUnit),
          QString::number(item.Top / DeviceUnit)};
}

bool TDesignPage::ApplyTypedValue(int row, const QString& text) {
  if (!Editable || text.isEmpty() || !IsDigits(text)) return false;
  if (row != PropertyRowLeft && row != PropertyRowTop) return false;
  if (FSelectItemList.empty() || !FSelectItemList.front()->IsIcon()) return false;
  TPageItem* icon = FSelectItemList.front();
  bool ok = false;
  const qlonglong units = text.toLongLong(&ok);
  bool moved = false;
  if (ok && units <= Height() + DesignPageWidth) {  // larger values never fit
    const int pixels = static_cast<int>(units) * DeviceUnit;
    // Strict: typed in, an icon never ends flush with the right or bottom edge.
    if (row == PropertyRowLeft && pixels + icon->RIcon->Width < DesignPageWidth) {
      icon->Left = pixels;
      moved = true;
    } else if (row == PropertyRowTop && pixels + icon->RIcon->Height < Height()) {
      icon->Top = pixels;
      moved = true;
    }
  }
  if (moved) {
    emit itemChanged(icon);
    MarkChanged();  // a typed position is unsaved work too
  }
  UpdateGridPosition();
  UpdatePreview();
  return moved;
}
