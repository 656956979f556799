/*
 * Stretches each page item's icon image into its bounds scaled by the preview ratios, skipping
 * items without an icon or image. The painter's state is restored afterwards.
 */
#include "simulator/PreviewPainter.h"

#include "editor/DesignPage.h"

#include <QPainter>

void PaintPagePreview(QPainter& painter, const TDesignPage* page, const TScaleFactors& ratios) {
  if (!page) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Always bitmaps, whatever the icon view of the design page shows.
  for (const auto& item : page->ItemList()) {
    if (!item->RIcon || item->RIcon->Image().isNull()) continue;
    const QRect target = ScaleRect(item->Bounds(), ratios.Width, ratios.Height);
    painter.drawImage(target, item->RIcon->Image());
  }
  painter.restore();
}
