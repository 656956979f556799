// Selecting icons of a design page the way users of layout tools expect: click, Shift+click,
// empty space, Esc, Ctrl+A and the rubber band. The page's older rules (SelectImageItem,
// SelectGridRow) stay as they are.
#include "editor/DesignPage.h"

void TDesignPage::SelectionChanged() {
  if (!FSelectItemList.empty()) FocusGridRow(FSelectItemList.front());
  SelectItemNodes();
  emit selectionChanged(TSelectionChange::Select);
}

void TDesignPage::SelectOnly(TPageItem* icon) {
  if (!Owns(icon) || icon->IsBackground()) return;
  if (FSelectItemList.size() == 1 && FSelectItemList.front() == icon) return;
  ClearSelection();
  FSelectItemList.push_back(icon);
  SetItemSelected(icon, true);
  SelectionChanged();
}

void TDesignPage::AddToSelection(TPageItem* icon) {
  if (!Owns(icon) || icon->IsBackground() || icon->Selected) return;
  emit focusRequested();
  FSelectItemList.push_back(icon);
  SetItemSelected(icon, true);
  SelectionChanged();
}

void TDesignPage::ClearSelectedItems() {
  if (FSelectItemList.empty()) return;
  ClearSelection();
  SelectionChanged();
}

void TDesignPage::SelectAllIcons() { SelectIconsIn(QRect(), false); }

void TDesignPage::SelectIconsIn(const QRect& rect, bool add) {
  const bool all = rect.isNull();
  if (!add) ClearSelection();
  for (const auto& item : FItemList) {
    TPageItem* icon = item.get();
    if (icon->IsBackground() || icon->Selected || !icon->Visible) continue;
    if (!all && !rect.intersects(icon->Bounds())) continue;
    FSelectItemList.push_back(icon);
    SetItemSelected(icon, true);
  }
  SelectionChanged();
}
