#pragma once
// What the simulator shows for one placed icon: its library data, its scaled bounds and its
// pictures, taken from the page data (no widget involved).
#include "simulator/Scaling.h"

#include <QImage>
#include <QRect>
#include <QString>

class TPageItem;

struct TRunIconData {
  QString FileName;
  int IconCode = 0;
  QString IconDec;
  bool IsBackGround = false;
  int LinkMenuID = -1;           // the MenuID the icon leads to (its call ID)
  QRect Bounds;                  // simulator pixels
  QImage NormalImage;
  QImage SelectStatusImage;      // the pressed image of a sub-menu icon
  bool HaveSelectStatus = false;
};

// The data of a placed icon at the given scale. Throws TError when the icon's call ID is not
// a decimal integer: such a page cannot be simulated.
TRunIconData MakeRunIconData(const TPageItem& item, TExtended ratioWidth, TExtended ratioHeight);
