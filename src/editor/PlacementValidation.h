#pragma once
// The check run before a project is saved: on the device, Image and SubMenu icons must not
// cover one another.
#include <QRect>

class TPageItem;

// True when the two rectangles share interior area; rectangles that only touch along an
// edge or at a corner do not overlap.
bool RectsOverlap(const QRect& a, const QRect& b);
// The same for two page items, computed from their Left, Top, Width and Height in 64 bits:
// exact for any int values, where the items' QRect bounds would overflow.
bool ItemsOverlap(const TPageItem& a, const TPageItem& b);

// Examines every design page, in MenuList order. Returns true when no two Image or SubMenu
// icons of a page overlap. Otherwise it asks the main window to show the page (posted
// WM_CHANGEMENU) and reports the first overlapping pair with ShowError, which abandons the
// operation that asked for the check.
bool CheckIconPlacement();
