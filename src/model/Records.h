#pragma once
// The open project's flat lists of small records: menus, user menus, OSD layers,
// library groups and languages.
#include "model/Colors.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <QStringList>
#include <memory>
#include <vector>

// One menu of the device; one design page each.
class TMyMenuItem {
 public:
  int MenuID = 0;
  QString MenuName;
  int BackgroundGroup = 0;
  bool Editable = false;
  bool IsIHInterface = false;
};

// A menu the user may edit, with the icon codes (decimal text) allowed on it.
class TUserMenuItem {
 public:
  int MenuID = 0;
  QStringList AvailableIconList;
};

// The range of the positions and sizes a project file may hold (an icon's Left and Top, a
// layer's Left, Top, Width and Height), far beyond any screen; sums of values in this range
// stay far from the limits of int.
inline constexpr int SmallestPageCoordinate = -32768;
inline constexpr int LargestPageCoordinate = 32767;

// One OSD layer: as configured, or a design page's own copy.
class TOSDItem {
 public:
  int OSDID = 0;
  QString OSDName;
  TColor Color = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Show = false;
};

// A group of the library panel, kept free of widgets; the panel shows one section each.
class TMyLibraryGroupItem {
 public:
  int LibraryGroupID = 0;
  QString LibraryGroupName;
};

// An OSD language.
class TMyLanguageItem {
 public:
  QString Name;
  QString Abbr;
  int ID = 0;
};

template <typename T>
using TOwnedList = std::vector<std::unique_ptr<T>>;

// Frees the records of a list from the last to the first and leaves it empty.
template <typename T>
void FreeListObjects(TOwnedList<T>& list) {
  while (!list.empty()) list.pop_back();
}

// The position of the object `raw` in an owning list, or end().
template <typename List, typename T>
auto FindOwned(List& list, const T* raw) {
  return std::find_if(list.begin(), list.end(), [raw](const auto& item) { return item.get() == raw; });
}
