#pragma once
// Scaling from design-page pixels to preview and simulator pixels.
#include <QRect>

// The precision in which scale factors are computed and applied.
using TExtended = long double;

// Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfEven(TExtended value);

// Each of left, top, width and height multiplied by its axis factor and rounded half to even.
QRect ScaleRect(const QRect& bounds, TExtended ratioWidth, TExtended ratioHeight);
