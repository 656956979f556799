/*
 * Rounds scaled design-page values to whole pixels, half to even, and applies this to each of a
 * rectangle's four values.
 */
#include "simulator/Scaling.h"

#include <cmath>

int RoundHalfEven(TExtended value) {
  const TExtended lower = std::floor(value);
  const TExtended fraction = value - lower;
  long long result = static_cast<long long>(lower);
  // Negative halves work too: −2.5 floors to −3 with fraction 0.5, and −3 is odd, so the result is
  // −2.
  if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0)) ++result;
  return static_cast<int>(result);
}

QRect ScaleRect(const QRect& bounds, TExtended ratioWidth, TExtended ratioHeight) {
  return {RoundHalfEven(bounds.left() * ratioWidth), RoundHalfEven(bounds.top() * ratioHeight),
          RoundHalfEven(bounds.width() * ratioWidth), RoundHalfEven(bounds.height() * ratioHeight)};
}
