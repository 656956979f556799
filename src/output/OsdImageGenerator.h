#pragma once
// The OSD image generator: turns the icon bitmaps of a project's Icon folder into the two
// device files the firmware draws icons from. OSD.DAT holds the pixels of every normal
// ("NNN-*.bmp") and pressed ("NNNs-*.bmp") image as 16-bit ARGB1555; UII.BIN is the index
// that finds an icon's images by code. docs/osd-image-formats.md describes both byte by byte.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace OsdFormat {
inline constexpr char DataMagic[4] = {'O', 'S', 'D', 'D'};
inline constexpr char IndexMagic[4] = {'U', 'I', 'I', 'B'};
inline constexpr std::uint16_t Version = 1;
inline constexpr std::uint16_t PixelFormatArgb1555 = 1;
inline constexpr int HeaderSize = 16;    // both files
inline constexpr int IndexEntrySize = 20;
inline constexpr int ImageAlignment = 4;  // every image starts on a 4-byte boundary in OSD.DAT
// An icon side of 1023 pixels is 255 device units of 4 pixels: the most UKZ.BIN can place.
inline constexpr int MaxIconSide = 1023;
inline constexpr int MaxIconCode = 999;  // three digits in the file name
inline constexpr std::uint16_t FlagPressed = 0x0001;
// Pure magenta is the transparent colour of the bitmaps.
inline constexpr std::uint32_t TransparentRgb = 0x00FF00FFu;
}  // namespace OsdFormat

// One source pixel 0x00RRGGBB as ARGB1555: magenta becomes 0x0000 (A=0), any other colour
// keeps the top five bits of each channel with A=1.
constexpr std::uint16_t ToArgb1555(std::uint32_t rgb) {
  if ((rgb & 0x00FFFFFFu) == OsdFormat::TransparentRgb) return 0;
  return static_cast<std::uint16_t>(0x8000u | (rgb >> 9 & 0x7C00u) | (rgb >> 6 & 0x03E0u) |
                                    (rgb >> 3 & 0x001Fu));
}

// Writes outputFolder + "OSD.DAT" and + "UII.BIN" from the bitmaps of iconFolder (both paths
// end with "/"). Both files are written under temporary names and renamed into place only when
// both are complete. Throws TError naming the file for a bitmap that is not a valid BMP, is
// truncated, exceeds MaxIconSide, shares its code with another bitmap of the same kind, or is a
// pressed image without its normal image; and for folders that cannot be read or written.
void GenOSD(const QString& iconFolder, const QString& outputFolder);

// The bytes of OSD.DAT and UII.BIN that GenOSD writes, made in memory (same errors).
struct TOsdFiles {
  QByteArray Data;   // OSD.DAT
  QByteArray Index;  // UII.BIN
};
TOsdFiles BuildOSDFiles(const QString& iconFolder);

// The sizes in bytes of the OSD.DAT and UII.BIN that GenOSD would write from iconFolder.
struct TOsdFileSizes {
  qint64 Data = 0;   // OSD.DAT
  qint64 Index = 0;  // UII.BIN
};
// Computed from the same bitmaps GenOSD takes and from their BMP headers alone: no pixel is
// decoded and nothing is written. Throws TError for everything GenOSD refuses.
TOsdFileSizes OsdFileSizes(const QString& iconFolder);
