#pragma once
// What the design checks read of a project, gathered in one place: the menus with their
// pages in the order the device takes them, the IH records and the page geometry.
//
// Two output functions the rules call take the project itself (Source): BuildUKZBin (the
// `budget` rule) and EncodeIHCommand (`ih-command-too-long`, for the interface head).
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class TDesignPage;
class TIHInterfaceItem;
class TMyMenuItem;
class TProject;

// A menu with its design page.
struct TCheckedMenu {
  const TMyMenuItem* Menu = nullptr;
  const TDesignPage* Page = nullptr;  // nullptr when the menu has no page
};

struct TCheckedProject {
  const TProject* Source = nullptr;
  // Every menu, in MenuList order.
  std::vector<const TMyMenuItem*> AllMenus;
  // Each MenuID once, in MenuList order: its first menu (the one UKZ.BIN takes) and that
  // menu's page.
  std::vector<TCheckedMenu> Menus;
  // The first menu of each MenuID.
  QHash<int, const TMyMenuItem*> MenuByID;
  // The IH records, in IHInterface.xml order.
  std::vector<const TIHInterfaceItem*> IHRecords;
  // The folder of the icon bitmaps, ending with "/".
  QString IconFolder;
  std::uint8_t DeviceType = 0;
  int PageWidth = 0;
  int PageHeight = 0;

  // The IH record the program edits for an icon code (FindIHItemByCode), or nullptr.
  const TIHInterfaceItem* IHRecordOf(int iconCode) const;

  static TCheckedProject Of(const TProject& source);
};

// "1_Main": how messages name a menu.
QString MenuText(const TMyMenuItem& menu);
