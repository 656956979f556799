/*
 * Builds two device files from a folder of icon bitmaps. OSD.DAT is a header followed by every
 * image's pixels as 16-bit ARGB1555. UII.BIN is a header followed by one fixed-size entry per icon
 * code, giving the width, height and OSD.DAT offset of its normal and optional pressed image.
 * CollectIconFiles gathers and checks the file names first, then TPixelWriter appends the images
 * in ascending code order. Both headers are written last, because they hold totals. OsdFileSizes
 * computes the same sizes from the bitmaps' dimensions without converting pixels.
 */
#include "output/OsdImageGenerator.h"

#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/IconFileName.h"
#include "model/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QtEndian>
#include <map>
#include <vector>

namespace {


// The normal and pressed bitmap of one icon code.
struct TIconFiles {
  QString Normal;
  QString Pressed;
};

// Where one image landed in OSD.DAT.
struct TPlacedImage {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint32_t Offset = 0;
};

// Little-endian: 0x1234 appends 0x34, then 0x12.
void PutU16(QByteArray& out, std::uint16_t value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>(value >> 8));
}

void PutU32(QByteArray& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

// Sixteen bytes: a 4-byte magic, the format version, one 16-bit word whose meaning depends on the
// file, a 32-bit count and a 32-bit size.
QByteArray Header(const char (&magic)[4], std::uint16_t word, std::uint32_t count, std::uint32_t size) {
  QByteArray header(magic, 4);
  PutU16(header, OsdFormat::Version);
  PutU16(header, word);
  PutU32(header, count);
  PutU32(header, size);
  return header;
}

// Collects the icon bitmaps of the folder by code: "NNN-*.bmp" is the normal image,
// "NNNs-*.bmp" the pressed one. Other files are not icons and are passed over.
std::map<int, TIconFiles> CollectIconFiles(const QString& iconFolder) {
  if (!PathIsPresent(iconFolder))
    throw TError(QStringLiteral("The icon folder %1 does not exist.").arg(Native(iconFolder)));
  std::map<int, TIconFiles> icons;
  for (const QString& name : ListFolderFiles(iconFolder)) {
    const std::optional<TIconFileName> parsed = TIconFileName::Parse(name);
    if (!parsed) continue;
    const bool normal = !parsed->Pressed;
    // operator[] creates an empty pair on a code's first file. The std::map keeps codes ascending,
    // which fixes the order of images and index entries.
    TIconFiles& files = icons[parsed->Code];
    QString& slot = normal ? files.Normal : files.Pressed;
    // For example, two normal files of code 7 fail with both names and "007".
    if (!slot.isEmpty())
      throw TError(QStringLiteral("%1 and %2 are both the %3 image of icon %4; an icon code may be "
                                  "used by one file only.")
                       .arg(Native(iconFolder + slot), Native(iconFolder + name),
                            normal ? QStringLiteral("normal") : QStringLiteral("pressed"), ZeroPad(parsed->Code, 3)));
    slot = name;
  }
  // This is a separate pass after all names are seen, because a pressed file may be listed before
  // its normal one.
  for (const auto& [code, files] : icons)
    if (files.Normal.isEmpty())
      throw TError(QStringLiteral("%1: a pressed image needs the normal image of its icon (%2-*.bmp), "
                                  "which is missing.")
                       .arg(Native(iconFolder + files.Pressed), ZeroPad(code, 3)));
  return icons;
}

// An icon bitmap, its headers checked against the file and its size against the format.
TBmpReader ReadIconBitmap(const QString& path) {
  TBmpReader bitmap(ReadRegularFile(path), path);
  if (bitmap.Width() > OsdFormat::MaxIconSide || bitmap.Height() > OsdFormat::MaxIconSide)
    throw TError(QStringLiteral("%1: the bitmap is %2 x %3 pixels; an icon may be at most %4 x %4.")
                     .arg(Native(path))
                     .arg(bitmap.Width())
                     .arg(bitmap.Height())
                     .arg(OsdFormat::MaxIconSide));
  return bitmap;
}

// The bytes an image takes in OSD.DAT. Images start on a 4-byte boundary: an odd pixel count
// gets one zero pixel of padding.
qsizetype ImageBytes(int width, int height) {
  // The product is taken in qsizetype, so large sides cannot overflow int. For example, 3 x 3 is 9
  // pixels, padded to 10, which is 20 bytes; 4 x 2 is 16 bytes.
  const qsizetype pixelCount = static_cast<qsizetype>(width) * height;
  return (pixelCount + (pixelCount & 1)) * 2;
}

// Gathers images into OSD.DAT's bytes, after room for the header.
class TPixelWriter {
 public:
  explicit TPixelWriter(QByteArray& data) : FData(data) {}

  TPlacedImage Append(const QString& path) {
    const TBmpReader bitmap = ReadIconBitmap(path);
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const qsizetype pixelCount = static_cast<qsizetype>(width) * height;
    const qsizetype bytes = ImageBytes(width, height);
    // Each row is read and converted straight into OSD.DAT's bytes.
    const qsizetype start = FData.size();
    // The buffer is resized before the pointer is taken, because resizing may move it. Rows then
    // lie back to back, width pixels apart.
    FData.resize(start + bytes);
    auto* out = reinterpret_cast<std::uint16_t*>(FData.data() + start);
    for (int y = 0; y < height; ++y)
      bitmap.ConvertRow(y, out + static_cast<qsizetype>(y) * width,
                        [](std::uint32_t rgb) { return qToLittleEndian(ToArgb1555(rgb)); });
    // The padding pixel is set explicitly, since bytes added by resize are not initialised.
    if (pixelCount & 1) out[pixelCount] = 0;
    // The offset is recorded before advancing, so the first image sits at HeaderSize.
    const TPlacedImage placed{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                              FOffset};
    FOffset += static_cast<std::uint32_t>(bytes);
    ++FImageCount;
    return placed;
  }

  std::uint32_t Offset() const { return FOffset; }
  std::uint32_t ImageCount() const { return FImageCount; }

 private:
  QByteArray& FData;
  // The offset starts after the header room the data already holds, so it stays equal to FData's
  // size.
  std::uint32_t FOffset = OsdFormat::HeaderSize;
  std::uint32_t FImageCount = 0;
};

// Twenty bytes per entry: code, flags, the normal image's width, height and offset, then the
// pressed image's. Without a pressed image, the flags and its three fields are 0.
void PutEntry(QByteArray& index, int code, const TPlacedImage& normal, const TPlacedImage* pressed) {
  PutU16(index, static_cast<std::uint16_t>(code));
  PutU16(index, pressed ? OsdFormat::FlagPressed : 0);
  PutU16(index, normal.Width);
  PutU16(index, normal.Height);
  PutU32(index, normal.Offset);
  PutU16(index, pressed ? pressed->Width : 0);
  PutU16(index, pressed ? pressed->Height : 0);
  PutU32(index, pressed ? pressed->Offset : 0);
}

}  // namespace

TOsdFiles BuildOSDFiles(const QString& iconFolder) {
  const std::map<int, TIconFiles> icons = CollectIconFiles(iconFolder);

  QByteArray data(OsdFormat::HeaderSize, '\0');  // room for the header, written last
  // 24-bit pixels become 16-bit ones: the bitmaps' total size is room enough for the usual case.
  qint64 sourceBytes = 0;
  for (const auto& [code, files] : icons)
    sourceBytes += QFileInfo(iconFolder + files.Normal).size() + QFileInfo(iconFolder + files.Pressed).size();
  // Only a capacity hint, capped at MaxDeviceFileSize; the array still grows if the pixels need
  // more.
  data.reserve(OsdFormat::HeaderSize + static_cast<qsizetype>(std::min<qint64>(sourceBytes, MaxDeviceFileSize)));
  TPixelWriter pixels(data);
  QByteArray entries;
  entries.reserve(static_cast<qsizetype>(icons.size()) * OsdFormat::IndexEntrySize);
  for (const auto& [code, files] : icons) {
    // Each pressed image is appended right after its normal one.
    const TPlacedImage normal = pixels.Append(iconFolder + files.Normal);
    if (files.Pressed.isEmpty()) {
      PutEntry(entries, code, normal, nullptr);
    } else {
      const TPlacedImage pressed = pixels.Append(iconFolder + files.Pressed);
      PutEntry(entries, code, normal, &pressed);
    }
  }

  // The data header records only the pixel bytes, while the index header records the whole OSD.DAT
  // size, header included.
  const std::uint32_t dataSize = pixels.Offset();
  data.replace(0, OsdFormat::HeaderSize,
               Header(OsdFormat::DataMagic, OsdFormat::PixelFormatArgb1555, pixels.ImageCount(),
                      dataSize - OsdFormat::HeaderSize));
  TOsdFiles osd;
  osd.Index =
      Header(OsdFormat::IndexMagic, OsdFormat::IndexEntrySize, static_cast<std::uint32_t>(icons.size()), dataSize) +
      entries;
  osd.Data = std::move(data);
  return osd;
}

void GenOSD(const QString& iconFolder, const QString& outputFolder) {
  // Both files are built fully in memory before anything is written.
  const TOsdFiles osd = BuildOSDFiles(iconFolder);
  TFileSetWriter files(outputFolder);
  files.Add(outputFolder + QStringLiteral("OSD.DAT"), osd.Data);
  files.Add(outputFolder + QStringLiteral("UII.BIN"), osd.Index);
  try {
    files.Commit();
  } catch (const TError&) {
    // Never leave a new OSD.DAT beside an index that does not describe it.
    QFile::remove(outputFolder + QStringLiteral("OSD.DAT"));
    // Removing OSD.DAT and rethrowing leaves the failure to reach the caller's error handling.
    throw;
  }
}

// This reads and checks every bitmap the way BuildOSDFiles does, so it fails on the same files,
// but it only adds up ImageBytes.
TOsdFileSizes OsdFileSizes(const QString& iconFolder) {
  const std::map<int, TIconFiles> icons = CollectIconFiles(iconFolder);
  TOsdFileSizes sizes;
  sizes.Data = OsdFormat::HeaderSize;
  for (const auto& [code, files] : icons)
    for (const QString* name : {&files.Normal, &files.Pressed}) {
      if (name->isEmpty()) continue;
      const TBmpReader bitmap = ReadIconBitmap(iconFolder + *name);
      sizes.Data += ImageBytes(bitmap.Width(), bitmap.Height());
    }
  sizes.Index = OsdFormat::HeaderSize + static_cast<qint64>(icons.size()) * OsdFormat::IndexEntrySize;
  return sizes;
}
