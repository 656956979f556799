/*
 * Builds the simulator's data for one placed item, scaling its bounds first and then copying the
 * library entry's fields and pictures.
 */
#include "simulator/RunIcon.h"

#include "editor/DesignPage.h"
#include "model/Messages.h"

TRunIconData MakeRunIconData(const TPageItem& item, TExtended ratioWidth, TExtended ratioHeight) {
  TRunIconData data;
  data.Bounds = ScaleRect(item.Bounds(), ratioWidth, ratioHeight);
  const TRIconItem* entry = item.RIcon;
  // An item without a library entry keeps only its scaled bounds, and its other fields stay at
  // their defaults (LinkMenuID −1).
  if (!entry) return data;
  data.FileName = entry->ImageFileName;
  data.IconCode = entry->Code;
  data.IconDec = entry->Description;
  data.IsBackGround = entry->IconType == ritBackground;
  // On a false return nothing is returned, and the error carries the icon code and the raw call
  // ID.
  if (!entry->CallMenuID(data.LinkMenuID))
    throw TError(QStringLiteral("Icon %1: the call ID \"%2\" is not a valid integer value.")
                     .arg(QString::number(entry->Code), entry->CallID));
  data.NormalImage = entry->Image();
  data.HaveSelectStatus = entry->IconType == ritSubMenu;
  if (data.HaveSelectStatus) data.SelectStatusImage = entry->DownImage();
  return data;
}
