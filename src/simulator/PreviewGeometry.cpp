/*
 * Turns a preview size choice into a rectangle in the 400 × 240 preview area, then into per-axis
 * ratios against the design page. Those ratios are doubled for a monitor's simulator, and the
 * simulator's client size and caption follow from the result. The functions are meant to be
 * chained in that order.
 */
#include "simulator/PreviewGeometry.h"

#include "model/SharedState.h"

std::optional<QRect> PreviewPlacement(int choice) {
  switch (choice) {
    // Centred on both axes: (400 − 320) / 2 = 40 and (240 − 240) / 2 = 0, giving the rect 40, 0,
    // 320, 240.
    case 4: return QRect((PreviewAreaWidth - 320) / 2, (PreviewAreaHeight - 240) / 2, 320, 240);
    case 5: return QRect((PreviewAreaWidth - 320) / 2, 0, 320, 240);
    case 7: return QRect(0, 0, 400, 240);
    default: return std::nullopt;
  }
}

TScaleFactors PreviewRatios(const QSize& previewSize, int pageHeight) {
  return {static_cast<TExtended>(previewSize.width()) / DesignPageWidth,
          static_cast<TExtended>(previewSize.height()) / pageHeight};
}

TScaleFactors SimulatorScale(std::uint8_t deviceType, const TScaleFactors& previewRatios) {
  // A monitor's simulator window comes out twice the preview's size on each axis.
  if (deviceType == DeviceMonitor) return {2 * previewRatios.Width, 2 * previewRatios.Height};
  return previewRatios;
}

QSize SimulatorClientSize(const TScaleFactors& scale, int pageHeight) {
  return {RoundHalfEven(DesignPageWidth * scale.Width), RoundHalfEven(pageHeight * scale.Height)};
}

QString SimulatorCaption(const QSize& clientSize) {
  if (clientSize == QSize(800, 480)) return QStringLiteral("7 Inch Simulator");
  if (clientSize == QSize(640, 480)) return QStringLiteral("5 Inch Simulator");
  if (clientSize == QSize(320, 240)) return QStringLiteral("3.5 Inch Simulator");
  return QStringLiteral("Simulator");
}
