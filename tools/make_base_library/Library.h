#pragma once
// The content of the bundled base library: languages, groups, OSD layers, and for each device
// type its icons, menus, page layouts, user menus and IH command tables.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lib {

inline constexpr int PageWidth = 720;
inline constexpr int NtscHeight = 480;
inline constexpr int PalHeight = 576;

struct IconSpec {
  QString Name;  // file-name description; "@@@" marks a two-line label
  int Kind;      // 1 background, 2 curve, 3 image, 4 sub-menu, 5 button
  int Group;
  int Layer;
  int CallID;
  int Width;
  int Height;  // 0: the page height of the video standard (backgrounds)
  std::function<QImage(int w, int h, bool pressed)> Paint;
};

struct LayerSpec {
  int Id;
  QString Name;
  int Left, Top, Width, Height;
  quint32 Color;  // 0x00BBGGRR
  bool Show;
};

struct Place {
  QString Icon;  // icon name
  int Left, Top;  // NTSC page pixels
  int Tab;        // -1 for the background, 15 for icons outside the focus order
};

struct MenuSpec {
  int Id;
  QString Name;
  int BackgroundGroup;
  bool IsIH;
  bool Editable;
  std::vector<Place> Places;
  std::vector<LayerSpec> LayerOverrides;  // NTSC geometry of layers that differ on this page
  QStringList ExtraAvailable;             // further icons the user may add to an editable page
};

struct IHCmdSpec {
  QString Name, Cmd;
  bool Enable;
};

struct IHRecordSpec {
  QString Icon;
  QString Type;  // Lighting, AirCon, Curtain, Scenario
  bool Enable;
  std::vector<IHCmdSpec> Cmds;
};

struct DeviceSpec {
  QString Prefix;  // ID or OD
  bool Outdoor;
  std::vector<IconSpec> Icons;  // the icon code is the position
  std::vector<MenuSpec> Menus;
  std::vector<IHRecordSpec> IH;

  int CodeOf(const QString& icon) const;  // throws for an unknown name
};

std::vector<LayerSpec> BaseLayers();
DeviceSpec IndoorMonitor();
DeviceSpec OutdoorStation();

// Vertical position on a PAL page of a position on an NTSC page: title bar unchanged, menu area
// stretched from 352 to 448 pixels, status bar moved down by 96.
int PalY(int ntscY);

// Checks the layouts (grid, page bounds, layers, overlaps, links, IH placement); throws
// std::runtime_error naming the first fault.
void Check(const DeviceSpec& device);

// Writes root/Config and root/Base. Old bitmaps and page files in the Base folders are removed
// first, so renamed icons leave nothing behind.
void WriteLibrary(const QString& root);

}  // namespace lib
