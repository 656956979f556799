#pragma once
// Sizes of the page preview (4, 5 or 7 inch) and of the simulator opened from it.
#include "simulator/Scaling.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

// The area of the page's tool window that holds the preview.
constexpr int PreviewAreaWidth = 400;
constexpr int PreviewAreaHeight = 240;

// Where the preview of a size choice (4, 5 or 7) lies in the preview area; nothing for any
// other choice.
std::optional<QRect> PreviewPlacement(int choice);

struct TScaleFactors {
  TExtended Width = 0;
  TExtended Height = 0;
};

// Preview pixels per design-page pixel for a preview of that size (pages DesignPageWidth
// wide and pageHeight high).
TScaleFactors PreviewRatios(const QSize& previewSize, int pageHeight);
// The simulator shows a monitor at twice the preview's scale, an outdoor station at the same.
TScaleFactors SimulatorScale(std::uint8_t deviceType, const TScaleFactors& previewRatios);
// Client size of the simulator: the design page (pageHeight high) at the simulator's scale.
QSize SimulatorClientSize(const TScaleFactors& scale, int pageHeight);
// "7 Inch Simulator" (800 × 480), "5 Inch Simulator" (640 × 480), "3.5 Inch Simulator"
// (320 × 240), otherwise "Simulator".
QString SimulatorCaption(const QSize& clientSize);
