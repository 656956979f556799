#pragma once
// Colours the main window chooses from the palette, so that its own text stays readable in a
// light and a dark theme: at least 4.5 : 1 against its background, by the WCAG contrast
// ratio.
#include <QColor>
#include <QPalette>

// The relative luminance of a colour (0 black .. 1 white), as WCAG 2 defines it for sRGB.
double RelativeLuminance(const QColor& colour);
// The contrast ratio of two colours, 1 (none) .. 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The ratio text must keep against its background.
inline constexpr double ReadableContrast = 4.5;

// `wanted`, or the nearest mix of it with black or white (whichever the background is further
// from) that keeps ReadableContrast against the background.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// The red of an error count or a warning written on the palette's window colour.
QColor ErrorTextColour(const QPalette& palette);

// The library's group headers: a band set off from the panel with bold text on it.
struct THeaderColours {
  QColor Background;
  QColor Text;
};
THeaderColours LibraryHeaderColours(const QPalette& palette);
