#pragma once
// A fast reader for the icon bitmaps: it checks a BMP file's headers and hands out its rows
// top-down as 0x00RRGGBB pixels. Uncompressed 1, 4, 8, 16, 24 and 32-bit bitmaps are decoded
// directly from the file's bytes; rarer kinds (RLE compression, OS/2 headers) go through QImage.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A bitmap chosen to replace an icon or the background, read and checked completely before
// anything is replaced: the bytes to write and the picture they show.
struct TCheckedBitmap {
  QByteArray Bytes;
  QImage Image;
};
// Throws TError naming the file when it cannot be read, is not a BMP, or is cut short (Qt
// would decode a truncated file without a word and show garbage for the missing rows).
TCheckedBitmap ReadCheckedBitmap(const QString& path);

class TBmpReader {
 public:
  // Takes the file's bytes; throws TError naming the file when they are not a BMP this reader
  // can decode, or when the pixel data is cut short.
  TBmpReader(QByteArray bytes, const QString& fileName);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Decodes row y (0 = top) into Width() pixels 0x00RRGGBB.
  void ReadRow(int y, std::uint32_t* out) const;
  // Decodes row y and converts each pixel 0x00RRGGBB on the way: out[x] = convert(pixel).
  // The common 24-bit bitmaps go from the file's bytes to the output in one pass.
  template <typename T, typename Convert>
  void ConvertRow(int y, T* out, Convert convert) const {
    if (FFallback.isNull() && FBitCount == 24) {
      const auto* s = RowBytes(y);
      for (int x = 0; x < FWidth; ++x, s += 3) out[x] = convert(std::uint32_t(s[2]) << 16 | s[1] << 8 | s[0]);
      return;
    }
    FRowBuffer.resize(static_cast<size_t>(FWidth));
    ReadRow(y, FRowBuffer.data());
    for (int x = 0; x < FWidth; ++x) out[x] = convert(FRowBuffer[static_cast<size_t>(x)]);
  }

 private:
  struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
  };

  void ParseInfoHeader(const QString& fileName);
  void UseQImage(const QString& fileName);
  static TChannel ChannelOf(std::uint32_t mask);
  static std::uint32_t Expand(std::uint32_t pixel, const TChannel& channel);
  // The file's bytes of row y (0 = top).
  const unsigned char* RowBytes(int y) const {
    const int row = FTopDown ? y : FHeight - 1 - y;
    return reinterpret_cast<const unsigned char*>(FBytes.constData() + FPixelOffset + FStride * row);
  }

  QByteArray FBytes;
  int FWidth = 0;
  int FHeight = 0;
  int FBitCount = 0;
  bool FTopDown = false;
  qsizetype FPixelOffset = 0;
  qsizetype FStride = 0;
  std::array<std::uint32_t, 256> FPalette{};
  TChannel FRed, FGreen, FBlue;
  QImage FFallback;  // set when QImage decodes the file
  mutable std::vector<std::uint32_t> FRowBuffer;
};
