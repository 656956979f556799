#include "app/ui/FindingNavigation.h"

#include "checks/FindingItems.h"
#include "editor/DesignPage.h"
#include "editor/ui/PageView.h"

#include <QScrollArea>
#include <QTabWidget>

namespace {

// The tab of the pager that holds the widget, or -1.
int TabHolding(const QTabWidget& pager, const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const int index = pager.indexOf(const_cast<QWidget*>(widget)); index >= 0) return index;
  return -1;
}

QScrollArea* ScrollAreaOf(const QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(parent)) return scroll;
  return nullptr;
}

}  // namespace

void ShowFindingOnPage(QTabWidget& pager, TPageView& frame, const TFinding& finding) {
  if (const int tab = TabHolding(pager, &frame); tab >= 0) pager.setCurrentIndex(tab);
  TDesignPage* page = frame.Page();
  if (!page) return;
  const std::vector<TPageItem*> items = ItemsOfFinding(*page, finding);
  page->SelectItems(items);
  frame.setFocus(Qt::OtherFocusReason);  // from the Problems panel back to the page, for its keys
  frame.activateWindow();                // also when the panel floats

  QRect shown;
  for (const TPageItem* item : items) shown |= item->Bounds();
  if (shown.isNull() && finding.Position) shown = QRect(*finding.Position, QSize(1, 1));
  QScrollArea* scroll = ScrollAreaOf(&frame);
  if (shown.isNull() || !scroll) return;
  // Page pixels to the frame's (at its zoom); the frame is the scroll area's content.
  shown = frame.ToFrame(shown);
  const QPoint centre = shown.center();
  scroll->ensureVisible(centre.x(), centre.y(), shown.width() / 2 + 16, shown.height() / 2 + 16);
}
