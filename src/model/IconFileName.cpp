/*
 * Splits an icon bitmap's name into code, pressed flag and description, and builds the pressed
 * name from a normal one.
 */
#include "model/IconFileName.h"

#include "model/Helpers.h"

std::optional<TIconFileName> TIconFileName::Parse(const QString& name) {
  static const QLatin1String extension(".bmp");
  if (name.size() < 4 + extension.size() || !name.endsWith(extension, Qt::CaseInsensitive)) return std::nullopt;
  const QString digits = name.left(3);
  if (!IsDigits(digits)) return std::nullopt;
  TIconFileName parsed;
  parsed.Code = digits.toInt();
  parsed.Pressed = name[3] == QLatin1Char('s');
  const qsizetype dash = parsed.Pressed ? 4 : 3;
  // This second length check covers the pressed form: "013s.bmp" has no room for "-" and is
  // refused.
  if (name.size() < dash + 1 + extension.size() || name[dash] != QLatin1Char('-')) return std::nullopt;
  parsed.Description = name.mid(dash + 1, name.size() - dash - 1 - extension.size());
  return parsed;
}

QString TIconFileName::PressedNameOf(const QString& normalName) {
  return normalName.left(3) + QLatin1Char('s') + normalName.mid(3);
}
