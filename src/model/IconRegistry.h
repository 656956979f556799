#pragma once
// The icon library of the open project: one entry per icon of the IconConfig file,
// keyed by icon code, with its bitmaps from the project's Icon folder.
#include "model/Records.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

enum TRIconType : std::uint8_t { ritBackground = 0, ritCurve, ritImage, ritSubMenu, rtiButton };

class TRIconItem {
 public:
  TRIconType IconType = ritBackground;
  int Code = 0;
  int Width = 0;
  int Height = 0;
  QString CallID;
  QString ImageFileName;
  int GroupID = 0;
  QString Description;
  int LayerID = 0;
  QString DownImageFileName;

  // The pictures, decoded the first time they are asked for (most of a library is never
  // drawn: a check or an output needs only the sizes); null when there is no bitmap.
  const QImage& Image() const { return FImage.Get(); }
  const QImage& DownImage() const { return FDownImage.Get(); }
  // (Re)reads the normal and, for sub-menu icons, the pressed bitmap: checks each file
  // against its BMP headers and takes the icon's size from them, leaving the pixels for
  // Image(). Throws TError naming the file when a bitmap exists but is not a sound BMP.
  // folder: the project's Icon folder.
  void LoadImage(const QString& folder);
  // The call ID as a number; false when it is not a decimal integer.
  bool CallMenuID(int& menuId) const;

 private:
  // A bitmap file whose picture is decoded on first use.
  class TLazyPicture {
   public:
    void Reset(const QString& path = {});
    const QImage& Get() const;

   private:
    QString FPath;
    mutable QImage FImage;
    mutable bool FDecoded = true;
  };

  TLazyPicture FImage;
  TLazyPicture FDownImage;
};

// Loads a BMP with pure magenta turned fully transparent; a null image when it cannot be
// decoded. Throws TError naming the file when it cannot be read or is not a regular file.
QImage LoadTransparentBitmap(const QString& path);

class TRIconManager {
 public:
  // Appends one entry per child of Root, with its bitmap name from iconFolder; a missing
  // file adds nothing.
  void LoadFromFile(const QString& fileName, const QString& iconFolder);
  void ClearItemList();
  // The first entry of a code, or nullptr.
  TRIconItem* GetItemByCode(int code) const;
  // The entry at a 0-based position, or nullptr.
  TRIconItem* GetItem(int index) const;
  int ItemCount() const { return static_cast<int>(FItemList.size()); }
  // Adds an entry (used by the loader and by tests).
  TRIconItem* Append(std::unique_ptr<TRIconItem> item);

 private:
  TOwnedList<TRIconItem> FItemList;
  QHash<int, TRIconItem*> FFirstByCode;
};

// Reads the IconConfig file of a device type into a registry whose bitmaps lie in iconFolder.
void LoadIconLibrary(TRIconManager& manager, std::uint8_t deviceType, const QString& iconFolder);
