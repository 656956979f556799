/*
 * Builds the icon library: LoadFromFile turns IconConfig records into TRIconManager entries,
 * taking each bitmap name from one listing of the Icon folder. TRIconItem::LoadImage checks bitmap
 * headers for sizes and leaves pixels to TLazyPicture, which decodes on first Get. The manager
 * owns items in FItemList and indexes each code's first item in FFirstByCode, so both change
 * together.
 */
#include "model/IconRegistry.h"

#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/IconFileName.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"

#include <QDir>

QImage LoadTransparentBitmap(const QString& path) {
  const QByteArray bytes = ReadRegularFile(path);
  QImage image = QImage::fromData(bytes, "BMP");
  if (image.isNull()) image = QImage::fromData(bytes);
  if (image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0x00FFFFFFu) == 0x00FF00FFu) line[x] = 0;  // pure magenta is transparent
  }
  return image;
}

namespace {

// The size of a bitmap file, from its headers once they are checked against the file;
// throws TError naming the file when it is not a sound BMP.
QSize CheckedBitmapSize(const QString& path) {
  try {
    const TBmpReader bitmap(ReadRegularFile(path), path);
    return {bitmap.Width(), bitmap.Height()};
  } catch (const TError& error) {
    // The reader's message is kept, with the reason appended.
    throw TError(QStringLiteral("%1 (the bitmap cannot be decoded)").arg(error.text()));
  }
}

}  // namespace

void TRIconItem::TLazyPicture::Reset(const QString& path) {
  FPath = path;
  FImage = QImage();
  // An empty path counts as decoded, so Get returns a null image without touching the disk.
  FDecoded = path.isEmpty();
}

const QImage& TRIconItem::TLazyPicture::Get() const {
  if (!FDecoded) {
    // Set before loading, so a failing file is tried once; later calls return the cached null
    // image.
    FDecoded = true;
    try {
      FImage = LoadTransparentBitmap(FPath);
    } catch (const TError&) {
      // Checked when loaded; a file that went away since draws nothing rather than failing a paint.
      FImage = QImage();
    }
  }
  return FImage;
}

void TRIconItem::LoadImage(const QString& folder) {
  if (!ImageFileName.isEmpty() && PathIsPresent(folder + ImageFileName)) {
    // Checked before Reset, so a bitmap failing its headers throws before picture or size change.
    const QSize size = CheckedBitmapSize(folder + ImageFileName);
    FImage.Reset(folder + ImageFileName);
    Width = size.width();
    Height = size.height();
  }
  if (IconType == ritSubMenu) {
    DownImageFileName = TIconFileName::PressedNameOf(ImageFileName);
    if (!ImageFileName.isEmpty() && PathIsPresent(folder + DownImageFileName)) {
      // Only validates the pressed bitmap; Width and Height come from the normal one.
      CheckedBitmapSize(folder + DownImageFileName);
      FDownImage.Reset(folder + DownImageFileName);
    }
  }
}

bool TRIconItem::CallMenuID(int& menuId) const {
  bool ok = false;
  // Base 10 after trimming: " 12 " gives 12 and true, "0x1" gives false.
  menuId = CallID.trimmed().toInt(&ok, 10);
  return ok;
}

void TRIconManager::LoadFromFile(const QString& fileName, const QString& iconFolder) {
  if (!PathIsPresent(fileName)) return;
  const QHash<int, QString> bitmaps = IconFileNamesByCode(iconFolder);  // one listing for the whole library
  ForEachXmlRecord(fileName, [&](pugi::xml_node child) {
    auto item = std::make_unique<TRIconItem>();
    item->Code = XmlInt(child, "IconCode", fileName);
    item->ImageFileName = bitmaps.value(item->Code);
    if (const auto name = TIconFileName::Parse(item->ImageFileName)) item->Description = name->Description;
    item->GroupID = XmlInt(child, "GroupID", fileName);
    item->LayerID = XmlInt(child, "LayerID", fileName);
    item->CallID = XmlText(child, "CallID", fileName);
    const QString type = QString::fromUtf8(child.attribute("IconType").value());
    // "1".."5" map by position to ritBackground..rtiButton, so "4" is ritSubMenu; a missing or
    // other value becomes ritBackground.
    static const QStringList kinds{"1", "2", "3", "4", "5"};
    const int kind = kinds.indexOf(type);
    item->IconType = kind < 0 ? ritBackground : static_cast<TRIconType>(kind);
    Append(std::move(item));
  });
}

TRIconItem* TRIconManager::Append(std::unique_ptr<TRIconItem> item) {
  TRIconItem* raw = item.get();
  FItemList.push_back(std::move(item));
  // Duplicates stay in the list, but lookup by code keeps returning the earliest.
  if (!FFirstByCode.contains(raw->Code)) FFirstByCode.insert(raw->Code, raw);
  return raw;
}

void TRIconManager::ClearItemList() {
  // The map holds raw pointers to the list's items, so it is emptied along with them.
  FFirstByCode.clear();
  FreeListObjects(FItemList);
}

TRIconItem* TRIconManager::GetItemByCode(int code) const { return FFirstByCode.value(code, nullptr); }

TRIconItem* TRIconManager::GetItem(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return FItemList[static_cast<size_t>(index)].get();
}

void LoadIconLibrary(TRIconManager& manager, std::uint8_t deviceType, const QString& iconFolder) {
  manager.LoadFromFile(ConfigPath + DevicePrefix(deviceType) + QStringLiteral("_IconConfig.xml"), iconFolder);
}
