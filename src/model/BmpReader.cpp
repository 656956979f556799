/*
 * Decodes BMP files for the icon bitmaps, validating every header field against the file's length
 * before any pixel is read. The constructor checks the file header and info size, then
 * ParseInfoHeader reads size, bit count, compression, channel masks, palette, pixel offset and
 * stride, failing on anything cut short. Kinds it cannot decode itself are handed to QImage, whose
 * RGB32 result then serves the rows instead of the bytes. ReadRow and ConvertRow read either
 * source top-down. ReadCheckedBitmap uses a reader only as a validity check and returns the bytes
 * with a QImage of them.
 */
#include "model/BmpReader.h"

#include "model/FileIO.h"
#include "model/Messages.h"

#include <QDir>
#include <bit>

namespace {

// The file header's length; the info header starts right after it and the pixel offset sits at
// byte 10.
constexpr qsizetype FileHeaderSize = 14;
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiAlphaBitfields = 6;
// Worst case: a 32767-pixel row at 32 bits has a stride of 131068 bytes, and times 32767 rows
// about 4.3e9, which a 64-bit qsizetype holds with room.
constexpr std::int64_t LargestSide = 32767;  // keeps every size computation far from overflow

// Little-endian reads from any alignment, bytes taken as unsigned so none sign-extends.
std::uint16_t U16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t U32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // The top byte is widened before the shift so a set high bit does not overflow a signed int.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
  throw TError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

}  // namespace

TBmpReader::TBmpReader(QByteArray bytes, const QString& fileName) : FBytes(std::move(bytes)) {
  // At least 18 bytes are needed to read the info header's size at offset 14.
  if (FBytes.size() < FileHeaderSize + 4 || FBytes[0] != 'B' || FBytes[1] != 'M')
    Fail(fileName, QStringLiteral("not a BMP file"));
  const std::uint32_t infoSize = U32(FBytes.constData() + FileHeaderSize);
  // Returning here skips ParseInfoHeader; the fallback image supplies size and rows.
  if (infoSize == 12) {  // OS/2 core header: rare, left to QImage
    UseQImage(fileName);
    return;
  }
  // Only headers of 40 bytes or more are parsed directly; larger ones use the same leading fields.
  if (infoSize < 40 || FBytes.size() < FileHeaderSize + 40)
    Fail(fileName, QStringLiteral("not a valid BMP file (the bitmap header is incomplete)"));
  ParseInfoHeader(fileName);
}

void TBmpReader::ParseInfoHeader(const QString& fileName) {
  const char* d = FBytes.constData();
  const std::uint32_t infoSize = U32(d + 14);
  // Read as signed 32-bit: a negative height marks a bitmap stored top-down. Example: -100 gives
  // FHeight 100 and FTopDown true.
  const std::int64_t width = static_cast<std::int32_t>(U32(d + 18));
  const std::int64_t height = static_cast<std::int32_t>(U32(d + 22));
  FBitCount = U16(d + 28);
  const std::uint32_t compression = U32(d + 30);
  const std::uint32_t colorsUsed = U32(d + 46);

  if (width <= 0 || height == 0 || width > LargestSide || height > LargestSide || height < -LargestSide)
    Fail(fileName, QStringLiteral("not a valid BMP file (size %1 x %2)").arg(width).arg(height));
  FWidth = static_cast<int>(width);
  FHeight = static_cast<int>(height < 0 ? -height : height);
  FTopDown = height < 0;

  const bool masked = compression == BiBitfields || compression == BiAlphaBitfields;
  // Bit-field masks are accepted only at 16 and 32 bits; any other combination goes to QImage.
  const bool native = (compression == BiRgb && (FBitCount == 1 || FBitCount == 4 || FBitCount == 8 ||
                                                FBitCount == 16 || FBitCount == 24 || FBitCount == 32)) ||
                      (masked && (FBitCount == 16 || FBitCount == 32));
  if (!native) {  // RLE and other rare kinds
    UseQImage(fileName);
    return;
  }

  // Channel masks follow the 40-byte header (or sit inside the larger V4/V5 headers).
  std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  // The usual defaults for uncompressed 16-bit pixels, used unless masks are read below.
  if (FBitCount == 16) {
    masks[0] = 0x7C00u;
    masks[1] = 0x03E0u;
    masks[2] = 0x001Fu;
  }
  qsizetype paletteOffset = FileHeaderSize + infoSize;
  if (masked) {
    // 52 covers the 40-byte header plus three 4-byte masks.
    if (FBytes.size() < FileHeaderSize + 52)
      Fail(fileName, QStringLiteral("not a valid BMP file (the colour masks are missing)"));
    for (int i = 0; i < 3; ++i) masks[i] = U32(d + FileHeaderSize + 40 + 4 * i);
    // With a 40-byte header the masks lie between header and palette, so the palette starts 12
    // bytes later, or 16 when an alpha mask follows; larger headers hold the masks inside.
    if (infoSize == 40) paletteOffset += compression == BiAlphaBitfields ? 16 : 12;
  }
  FRed = ChannelOf(masks[0]);
  FGreen = ChannelOf(masks[1]);
  FBlue = ChannelOf(masks[2]);

  if (FBitCount <= 8) {
    const std::uint32_t fullCount = 1u << FBitCount;
    // Example: 4 bits with colorsUsed 0 reads all 16 entries, 64 bytes; a count above 16 is also
    // cut to 16.
    const std::uint32_t count = colorsUsed == 0 || colorsUsed > fullCount ? fullCount : colorsUsed;
    if (paletteOffset + static_cast<qsizetype>(count) * 4 > FBytes.size())
      Fail(fileName, QStringLiteral("the file is truncated (the colour table is cut short)"));
    for (std::uint32_t i = 0; i < count; ++i)  // entries beyond the table stay black
      FPalette[i] = U32(d + paletteOffset + 4 * i) & 0x00FFFFFFu;
  }

  FPixelOffset = static_cast<qsizetype>(U32(d + 10));
  // Rows are padded to whole 4-byte words. Example: 5 pixels at 24 bits are 120 bits, (120 + 31) /
  // 32 = 4 words, 16 bytes.
  FStride = ((static_cast<qsizetype>(FWidth) * FBitCount + 31) / 32) * 4;
  const qsizetype needed = FPixelOffset + FStride * FHeight;
  // An offset inside the headers is refused too, since those bytes cannot be pixels.
  if (FPixelOffset < FileHeaderSize + 40 || needed > FBytes.size())
    Fail(fileName, QStringLiteral("the file is truncated (the pixels need %1 bytes, the file has %2)")
                       .arg(needed)
                       .arg(FBytes.size()));
}

void TBmpReader::UseQImage(const QString& fileName) {
  QImage image;
  if (!image.loadFromData(FBytes, "BMP"))
    Fail(fileName, QStringLiteral("not a valid BMP file, or one of a kind that cannot be read"));
  // Converted to RGB32 so every scanline is 32-bit pixels for ReadRow; the raw bytes are dropped
  // as rows now come from FFallback.
  FFallback = image.convertToFormat(QImage::Format_RGB32);
  FWidth = FFallback.width();
  FHeight = FFallback.height();
  FBytes.clear();
}

TBmpReader::TChannel TBmpReader::ChannelOf(std::uint32_t mask) {
  TChannel channel;
  channel.Mask = mask;
  if (mask != 0) {
    // Shift is the position of the mask's lowest set bit, Bits its count of set bits; a zero mask
    // keeps both 0, and Expand then gives 0.
    channel.Shift = std::countr_zero(mask);
    channel.Bits = std::popcount(mask);
  }
  return channel;
}

std::uint32_t TBmpReader::Expand(std::uint32_t pixel, const TChannel& channel) {
  if (channel.Bits == 0) return 0;
  const std::uint32_t value = (pixel & channel.Mask) >> channel.Shift;
  // Narrow channels are shifted up without filling the low bits, as QImage and the editor
  // show them: 16-bit magenta (0xF81F) is 0xF800F8 there, an opaque colour.
  return channel.Bits >= 8 ? value >> (channel.Bits - 8) : value << (8 - channel.Bits);
}

void TBmpReader::ReadRow(int y, std::uint32_t* out) const {
  if (!FFallback.isNull()) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(FFallback.constScanLine(y));
    // The mask clears the alpha byte RGB32 fills in.
    for (int x = 0; x < FWidth; ++x) out[x] = line[x] & 0x00FFFFFFu;
    return;
  }
  const unsigned char* s = RowBytes(y);
  switch (FBitCount) {
    case 24:
      for (int x = 0; x < FWidth; ++x, s += 3)
        out[x] = static_cast<std::uint32_t>(s[2]) << 16 | s[1] << 8 | s[0];
      break;
    case 32:
      // Default masks mean the same byte order as 24-bit with a fourth byte ignored, so the mask
      // arithmetic is skipped.
      if (FRed.Mask == 0x00FF0000u && FGreen.Mask == 0x0000FF00u && FBlue.Mask == 0x000000FFu) {
        for (int x = 0; x < FWidth; ++x, s += 4)
          out[x] = static_cast<std::uint32_t>(s[2]) << 16 | s[1] << 8 | s[0];
        break;
      }
      for (int x = 0; x < FWidth; ++x, s += 4) {
        const std::uint32_t p = s[0] | s[1] << 8 | s[2] << 16 | static_cast<std::uint32_t>(s[3]) << 24;
        out[x] = Expand(p, FRed) << 16 | Expand(p, FGreen) << 8 | Expand(p, FBlue);
      }
      break;
    case 16:
      for (int x = 0; x < FWidth; ++x, s += 2) {
        const std::uint32_t p = s[0] | s[1] << 8;
        out[x] = Expand(p, FRed) << 16 | Expand(p, FGreen) << 8 | Expand(p, FBlue);
      }
      break;
    case 8:
      // Any byte indexes within the 256-entry palette.
      for (int x = 0; x < FWidth; ++x) out[x] = FPalette[s[x]];
      break;
    case 4:
      // The even pixel is the high nibble. Example: x = 3 reads the low nibble of byte 1.
      for (int x = 0; x < FWidth; ++x) out[x] = FPalette[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F];
      break;
    case 1:
      // Most significant bit first. Example: x = 10 reads bit 5 of byte 1.
      for (int x = 0; x < FWidth; ++x) out[x] = FPalette[(s[x >> 3] >> (7 - (x & 7))) & 0x01];
      break;
    // ParseInfoHeader lets only the counts above reach here; out stays untouched otherwise.
    default:
      break;
  }
}

TCheckedBitmap ReadCheckedBitmap(const QString& path) {
  TCheckedBitmap bitmap;
  bitmap.Bytes = ReadRegularFile(path);
  const TBmpReader reader(bitmap.Bytes, path);  // checks the headers against the file's length
  // QImage decodes the picture separately; the reader above only served to refuse bad or truncated
  // files.
  bitmap.Image = QImage::fromData(bitmap.Bytes, "BMP");
  if (bitmap.Image.isNull()) Fail(path, QStringLiteral("not a valid BMP file, or one of a kind that cannot be read"));
  return bitmap;
}
