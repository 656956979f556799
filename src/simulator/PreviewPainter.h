#pragma once
// Draws a design page scaled down, as the preview shows it: the panel colour, then every
// placed icon's bitmap stretched to its scaled bounds, later icons over earlier ones.
#include "simulator/PreviewGeometry.h"

#include <QColor>

class QPainter;
class TDesignPage;

// RGB 208, 212, 221.
inline const QColor PreviewPanelColor(208, 212, 221);

// Paints the icons of the page (nothing for a null page); the caller fills the background.
void PaintPagePreview(QPainter& painter, const TDesignPage* page, const TScaleFactors& ratios);
