#pragma once
// The file name of an icon bitmap in a project's Icon folder: three digits of the icon code,
// "s" for the pressed image of a sub-menu icon, "-", a description and ".bmp" (any case):
// "013-Light.bmp" is icon 13, "013s-Light.bmp" its pressed image. Every reader of the Icon
// folder uses this one rule, so a stray file is passed over the same way everywhere.
#include <QString>
#include <optional>

class TIconFileName {
 public:
  // The parts of an icon bitmap's name; nothing for any other name ("013x-Other.bmp",
  // "13-Short.bmp", "013-Light.png").
  static std::optional<TIconFileName> Parse(const QString& name);
  // The pressed image's name that belongs to a normal image's name: "013-Light.bmp" gives
  // "013s-Light.bmp".
  static QString PressedNameOf(const QString& normalName);

  int Code = 0;
  bool Pressed = false;
  QString Description;  // between "-" and ".bmp"
};
