#pragma once
// Colours as files carry them: 32-bit values 0x00BBGGRR, written as a colour name or "$" + hex.
#include <QString>
#include <cstdint>

using TColor = std::int32_t;

// The name of a colour of the colour name table, or "$" and 8 upper-case hex digits.
QString ColorToText(TColor color);
// A colour name (case ignored), a decimal or a "$"-hex integer; throws TError otherwise.
TColor TextToColor(const QString& text);
// Like TextToColor, but reports failure instead of throwing.
bool TryTextToColor(const QString& text, TColor& color);
