#pragma once
// The check run before a project is saved: on the device, Image and SubMenu icons must not
// cover one another.
#include <QRect>
#include <QString>
#include <optional>

class TMyMenuItem;
class TPageItem;
class TProject;

// True for the icons the placement check looks at: Image and SubMenu icons.
bool TakesPartInOverlapTest(const TPageItem& item);

// True when the two rectangles share interior area; rectangles that only touch along an
// edge or at a corner do not overlap.
bool RectsOverlap(const QRect& a, const QRect& b);
// The same for two page items, computed from their Left, Top, Width and Height in 64 bits:
// exact for any int values, where the items' QRect bounds would overflow.
bool ItemsOverlap(const TPageItem& a, const TPageItem& b);

// "Icon placement error: Icon Code 12 or 13 in the 1_Main": the report of two icons of a
// menu's page that overlap.
QString PlacementErrorText(int codeA, int codeB, const TMyMenuItem& menu);

// The first overlap of two Image or SubMenu icons in a project (pages in MenuList order): the
// menu whose page holds it and the placement error text.
struct TPlacementProblem {
  int MenuID = 0;
  QString Text;
};
std::optional<TPlacementProblem> FindIconPlacementProblem(const TProject& project);

// Examines every design page of a project, in MenuList order. Returns true when no two Image or SubMenu
// icons of a page overlap. Otherwise it asks the windows to show the page
// (TProject::showMenuRequested) and reports the first overlapping pair with ShowError, which
// abandons the operation that asked for the check.
bool CheckIconPlacement(TProject& project);
