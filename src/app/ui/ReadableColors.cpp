#include "app/ui/ReadableColors.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// A colour `share` of the way from a to b, in whole 8-bit steps as a screen shows it.
QColor Mix(const QColor& a, const QColor& b, double share) {
  const auto mix = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
  const QColor from = a.toRgb();
  const QColor to = b.toRgb();
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

bool IsDark(const QColor& colour) { return RelativeLuminance(colour) < 0.18; }

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
  const auto readable = [&](const QColor& colour) { return ContrastRatio(colour, background) >= ReadableContrast; };
  if (readable(wanted)) return wanted.toRgb();
  // Away from the background: towards white on a dark one, towards black on a light one.
  const QColor end = IsDark(background) ? QColor(Qt::white) : QColor(Qt::black);
  for (int step = 1; step < 20; ++step) {
    const QColor mixed = Mix(wanted, end, step / 20.0);
    if (readable(mixed)) return mixed;
  }
  return end;
}

QColor ErrorTextColour(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  // A deep red on a light window, a light one on a dark window.
  return ReadableOn(IsDark(window) ? QColor(0xff, 0x6b, 0x6b) : QColor(0xa0, 0x00, 0x00), window);
}

THeaderColours LibraryHeaderColours(const QPalette& palette) {
  // The button colour tinted a little with the highlight, so the band stands out from the
  // panel in either theme; its text the button text, made readable where it is not.
  const QColor background = Mix(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 0.15);
  return {background, ReadableOn(palette.color(QPalette::ButtonText), background)};
}
