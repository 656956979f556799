/*
 * Converts colours to and from text. A value found in the name table is written as its name, any
 * other as "$" and eight upper-case hex digits. Parsing accepts a name in any case, "$" with one
 * to eight hex digits, or a decimal integer; TryTextToColor reports failure and leaves the colour
 * unchanged, while TextToColor throws TError.
 */
#include "model/Colors.h"

#include "model/Messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct TColorName {
  const char* Name;
  std::uint32_t Value;
};

// Base shared by the system colour entries, each adding its own index.
constexpr std::uint32_t SysColor = 0xFF000000u;

// Searched linearly in this order by both directions of conversion.
constexpr std::array<TColorName, 52> ColorNames{{
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0}, {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000}, {"clScrollBar", SysColor + 0}, {"clBackground", SysColor + 1},
    {"clActiveCaption", SysColor + 2}, {"clInactiveCaption", SysColor + 3},
    {"clMenu", SysColor + 4}, {"clWindow", SysColor + 5}, {"clWindowFrame", SysColor + 6},
    {"clMenuText", SysColor + 7}, {"clWindowText", SysColor + 8},
    {"clCaptionText", SysColor + 9}, {"clActiveBorder", SysColor + 10},
    {"clInactiveBorder", SysColor + 11}, {"clAppWorkSpace", SysColor + 12},
    {"clHighlight", SysColor + 13}, {"clHighlightText", SysColor + 14},
    {"clBtnFace", SysColor + 15}, {"clBtnShadow", SysColor + 16},
    {"clGrayText", SysColor + 17}, {"clBtnText", SysColor + 18},
    {"clInactiveCaptionText", SysColor + 19}, {"clBtnHighlight", SysColor + 20},
    {"cl3DDkShadow", SysColor + 21}, {"cl3DLight", SysColor + 22},
    {"clInfoText", SysColor + 23}, {"clInfoBk", SysColor + 24}, {"clHotLight", SysColor + 26},
    {"clGradientActiveCaption", SysColor + 27}, {"clGradientInactiveCaption", SysColor + 28},
    {"clMenuHighlight", SysColor + 29}, {"clMenuBar", SysColor + 30},
}};

}  // namespace

// The first entry with the value wins. Example: a value not in the table, 0x00123456, gives
// "$00123456"; toUpper turns the hex letters upper-case and leaves "$" alone.
QString ColorToText(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  const auto named = std::find_if(ColorNames.begin(), ColorNames.end(),
                                  [&](const TColorName& entry) { return entry.Value == value; });
  if (named != ColorNames.end()) return QString::fromLatin1(named->Name);
  return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

bool TryTextToColor(const QString& text, TColor& color) {
  const auto named = std::find_if(ColorNames.begin(), ColorNames.end(), [&](const TColorName& entry) {
    // Example: "CLRED" and "clred" both match the clRed entry.
    return text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0;
  });
  if (named != ColorNames.end()) {
    color = static_cast<TColor>(named->Value);
    return true;
  }
  bool ok = false;
  if (text.startsWith(QLatin1Char('$'))) {
    const QString digits = text.mid(1);
    // More than eight digits would not fit 32 bits, so they are refused before toUInt runs.
    if (digits.isEmpty() || digits.size() > 8) return false;
    const std::uint32_t value = digits.toUInt(&ok, 16);
    // A failed parse, such as non-hex digits, leaves color unchanged.
    if (ok) color = static_cast<TColor>(value);
    return ok;
  }
  // Neither name nor "$": a signed decimal such as "-1" is accepted; empty text fails here.
  const int value = text.toInt(&ok, 10);
  if (ok) color = value;
  return ok;
}

TColor TextToColor(const QString& text) {
  TColor color = 0;
  // On failure the initial 0 is never returned.
  if (!TryTextToColor(text, color)) throw TError(QStringLiteral("'%1' is not a valid colour").arg(text));
  return color;
}
