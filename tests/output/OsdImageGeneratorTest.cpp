// The generator's files are read back with a decoder written here from the documented byte
// layout, and every image is compared pixel by pixel with its source bitmap.
#include "TestSupport.h"
#include "model/IconRegistry.h"
#include "output/OsdImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>

namespace {

// Opaque magenta as a QRgb: the one colour the device files store as transparent.
constexpr QRgb Magenta = 0xFFFF00FF;

// An icon picture: random colours, a magenta (transparent) block and near-magenta pixels,
// which stay opaque. `colours` > 0 limits it to that many colours, for palette bitmaps.
QImage Pattern(int width, int height, quint32 seed, int colours = 0) {
  // Seeded, so each picture is the same on every run and a failing pixel can be reproduced.
  QRandomGenerator random(seed);
  QList<QRgb> palette;
  // Each palette entry is a random 24-bit colour with full alpha.
  for (int i = 0; i < colours; ++i) palette << (0xFF000000u | random.bounded(0x1000000u));
  // The first palette entry is magenta, so palette bitmaps can contain transparent pixels too.
  if (colours > 0) palette[0] = Magenta;
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      QRgb pixel = colours > 0 ? palette[random.bounded(colours)] : (0xFF000000u | random.bounded(0x1000000u));
      // Direct-colour pictures get a magenta block over the left third and top half, for example
      // 24 x 29 in a 72 x 58 picture.
      if (colours == 0 && x < width / 3 && y < height / 2) pixel = Magenta;
      image.setPixel(x, y, pixel);
    }
  if (colours == 0 && width > 2) {
    // Two pixels in the top row are one step off magenta in a single channel and must come out
    // opaque.
    image.setPixel(width - 1, 0, 0xFFFE00FF);
    image.setPixel(width - 2, 0, 0xFFFF01FF);
  }
  return image;
}

void Put16(QByteArray& out, quint16 value) { out.append(reinterpret_cast<const char*>(&value), 2); }
void Put32(QByteArray& out, quint32 value) { out.append(reinterpret_cast<const char*>(&value), 4); }

// A BMP file of the image written byte by byte, so every layout the reader knows is covered:
// 1/4/8-bit palettes, RLE8, 16-bit 565 bit fields, 24 and 32 bits, bottom-up or top-down.
QByteArray EncodeBmp(const QImage& image, int bitCount, bool topDown = false, bool rle8 = false) {
  const int width = image.width();
  const int height = image.height();
  QList<QRgb> palette;
  // The palette collects the distinct pixel colours in scan order, and the check guards that the
  // picture fits in 2^bitCount entries, for example 200 colours in an 8-bit table.
  if (bitCount <= 8) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (!palette.contains(image.pixel(x, y))) palette << image.pixel(x, y);
    EXPECT_LE(palette.size(), 1 << bitCount);
  }
  QByteArray pixels;
  // Rows are padded to a multiple of four bytes: 13 pixels at 24 bits take 39 bytes, so the stride
  // is 40.
  const int stride = ((width * bitCount + 31) / 32) * 4;
  for (int row = 0; row < height; ++row) {
    // A bottom-up BMP stores the picture's last row first.
    const int y = topDown ? row : height - 1 - row;
    if (rle8) {
      // RLE8 is written as runs of length 1, each pixel a (1, index) pair, and every line ends
      // with the escape 0, 0.
      for (int x = 0; x < width; ++x) pixels.append('\x01').append(static_cast<char>(palette.indexOf(image.pixel(x, y))));
      pixels.append(QByteArray(2, '\0'));  // end of line
      continue;
    }
    QByteArray line(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const QRgb p = image.pixel(x, y);
      auto* d = reinterpret_cast<unsigned char*>(line.data());
      switch (bitCount) {
        case 32: d[x * 4] = qBlue(p); d[x * 4 + 1] = qGreen(p); d[x * 4 + 2] = qRed(p); d[x * 4 + 3] = 0xFF; break;
        case 24: d[x * 3] = qBlue(p); d[x * 3 + 1] = qGreen(p); d[x * 3 + 2] = qRed(p); break;
        case 16: {
          // The 565 value keeps the top five bits of red and blue and six of green. The decoded
          // device image keeps only five of green, which is what ExpectSamePixels compares.
          const quint16 v = (qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3;
          d[x * 2] = v & 0xFF;
          d[x * 2 + 1] = v >> 8;
          break;
        }
        case 8: d[x] = palette.indexOf(p); break;
        // In 4-bit rows the even pixel takes the high nibble.
        case 4: d[x / 2] |= palette.indexOf(p) << (x % 2 ? 0 : 4); break;
        // In 1-bit rows the leftmost pixel takes the highest bit.
        case 1: d[x / 8] |= palette.indexOf(p) << (7 - x % 8); break;
      }
    }
    pixels += line;
  }
  // The escape 0, 1 ends the RLE8 bitmap.
  if (rle8) pixels.append('\0').append('\x01');  // end of bitmap

  QByteArray extra;  // bit fields or colour table
  // For 16 bits the three channel masks follow the 40-byte header, in the place a colour table
  // would take.
  if (bitCount == 16) {
    Put32(extra, 0xF800);
    Put32(extra, 0x07E0);
    Put32(extra, 0x001F);
  }
  // Each palette entry is written as 0x00RRGGBB, giving blue, green, red and a zero byte in the
  // file.
  for (const QRgb colour : palette) Put32(extra, colour & 0x00FFFFFF);
  // Pixels start after the 14-byte file header, the 40-byte info header and the masks or colour
  // table.
  const quint32 offset = 14 + 40 + extra.size();
  QByteArray file("BM");
  Put32(file, offset + pixels.size());
  Put32(file, 0);
  Put32(file, offset);
  Put32(file, 40);
  Put32(file, width);
  // A negative height marks top-down row order.
  Put32(file, topDown ? -height : height);
  Put16(file, 1);
  Put16(file, bitCount);
  // Compression 1 is RLE8, 3 is bit fields and 0 is none.
  Put32(file, rle8 ? 1 : bitCount == 16 ? 3 : 0);
  Put32(file, pixels.size());
  Put32(file, 2835);
  Put32(file, 2835);
  // The colours-used field is the palette size, and 0 for direct-colour bitmaps.
  Put32(file, palette.size());
  Put32(file, 0);
  return file + extra + pixels;
}

// What UII.BIN says about one icon, with its images read from OSD.DAT.
struct TDecodedIcon {
  // Bit 0 set means the icon also has a pressed image.
  quint16 Flags = 0;
  QImage Normal;
  QImage Pressed;
};

quint16 U16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 U32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// ARGB1555 back to a picture: A=0 is fully transparent, channels widened by three bits.
QImage DecodeImage(const QByteArray& data, quint32 offset, int width, int height) {
  EXPECT_EQ(offset % 4, 0u);
  EXPECT_LE(offset + static_cast<qsizetype>(width) * height * 2, data.size());
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const quint16 v = U16(data, offset + (static_cast<qsizetype>(y) * width + x) * 2);
      image.setPixel(x, y, v & 0x8000 ? qRgb((v >> 10 & 0x1F) << 3, (v >> 5 & 0x1F) << 3, (v & 0x1F) << 3) : 0);
    }
  return image;
}

// Checks both 16-byte headers, then reads the 20-byte index entries: code, flags, and width,
// height and offset for the normal and the pressed image. Codes must strictly ascend, and without
// the pressed flag the pressed fields must be zero. If either file is shorter than a header, a
// failure is recorded and an empty map returned.
std::map<int, TDecodedIcon> DecodeDeviceFiles(const QString& folder) {
  const QByteArray index = ReadFileBytes(folder + "UII.BIN");
  const QByteArray data = ReadFileBytes(folder + "OSD.DAT");
  std::map<int, TDecodedIcon> icons;
  if (index.size() < 16 || data.size() < 16) {
    ADD_FAILURE() << "device files missing";
    return icons;
  }
  EXPECT_EQ(data.left(4), "OSDD");
  EXPECT_EQ(U16(data, 4), 1);
  EXPECT_EQ(U16(data, 6), 1);  // ARGB1555
  // The data size in OSD.DAT excludes its own 16-byte header, while the index's field below holds
  // the whole file size.
  EXPECT_EQ(U32(data, 12), static_cast<quint32>(data.size() - 16));
  EXPECT_EQ(index.left(4), "UIIB");
  EXPECT_EQ(U16(index, 4), 1);
  EXPECT_EQ(U16(index, 6), 20);
  EXPECT_EQ(U32(index, 12), static_cast<quint32>(data.size()));
  const quint32 count = U32(index, 8);
  EXPECT_EQ(index.size(), 16 + 20 * static_cast<qsizetype>(count));
  quint32 images = 0;
  int previousCode = -1;
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype e = 16 + 20 * i;
    const int code = U16(index, e);
    EXPECT_GT(code, previousCode) << "entries ascend by code";
    previousCode = code;
    TDecodedIcon& icon = icons[code];
    icon.Flags = U16(index, e + 2);
    icon.Normal = DecodeImage(data, U32(index, e + 8), U16(index, e + 4), U16(index, e + 6));
    ++images;
    if (icon.Flags & 1) {
      icon.Pressed = DecodeImage(data, U32(index, e + 16), U16(index, e + 12), U16(index, e + 14));
      ++images;
    } else {
      EXPECT_EQ(U16(index, e + 12) | U16(index, e + 14) | U32(index, e + 16), 0u);
    }
  }
  // The image count covers pressed images as well as normal ones.
  EXPECT_EQ(U32(data, 8), images);
  return icons;
}

// The source bitmap as the device shows it: magenta transparent, five bits per channel.
void ExpectSamePixels(const QImage& decoded, const QString& sourcePath) {
  const QImage source = LoadTransparentBitmap(sourcePath);
  ASSERT_FALSE(source.isNull()) << sourcePath.toStdString();
  ASSERT_EQ(decoded.size(), source.size()) << sourcePath.toStdString();
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const QRgb s = source.pixel(x, y);
      const QRgb expected = qAlpha(s) == 0 ? 0 : qRgb(qRed(s) & 0xF8, qGreen(s) & 0xF8, qBlue(s) & 0xF8);
      ASSERT_EQ(decoded.pixel(x, y), expected) << sourcePath.toStdString() << " at " << x << "," << y;
    }
}

class OsdImageGeneratorTest : public ::testing::Test {
 protected:
  QString Icons() const { return FDir.path() + "/Icon/"; }
  QString Output() const { return FDir.path() + "/Out/"; }
  void SetUp() override {
    QDir().mkpath(Icons());
    QDir().mkpath(Output());
  }
  // Writes the bytes into the icon folder and returns the result of WriteTextFile.
  QString Write(const QString& name, const QByteArray& bytes) { return WriteTextFile(Icons() + name, bytes); }

  QTemporaryDir FDir;
};

// Every layout EncodeBmp can produce, plus odd sizes, a top-down file, a 1023-pixel width, an
// upper-case extension and a pressed image whose size differs from its normal one.
TEST_F(OsdImageGeneratorTest, EveryBitmapLayoutRoundTripsPixelByPixel) {
  struct Source {
    const char* name;
    QByteArray bytes;
  };
  const Source sources[] = {
      {"000-Background.bmp", EncodeBmp(Pattern(72, 58, 1), 24)},
      {"001-Odd.bmp", EncodeBmp(Pattern(13, 7, 2), 24)},
      {"002-TopDown.bmp", EncodeBmp(Pattern(9, 5, 3), 24, true)},
      {"003-Deep.bmp", EncodeBmp(Pattern(11, 6, 4), 32)},
      {"004-HighColour.bmp", EncodeBmp(Pattern(10, 4, 5), 16)},
      {"005-Palette.bmp", EncodeBmp(Pattern(15, 9, 6, 200), 8)},
      {"006-Sixteen.bmp", EncodeBmp(Pattern(7, 3, 7, 16), 4)},
      {"007-Mono.bmp", EncodeBmp(Pattern(19, 3, 8, 2), 1)},
      {"008-Rle.bmp", EncodeBmp(Pattern(6, 4, 9, 30), 8, false, true)},
      {"010-Button.bmp", EncodeBmp(Pattern(12, 8, 10), 24)},
      {"010s-Button.bmp", EncodeBmp(Pattern(14, 9, 11), 32)},
      {"999-Widest.bmp", EncodeBmp(Pattern(1023, 1, 12), 24)},
      {"012-Lower.BMP", EncodeBmp(Pattern(3, 3, 13), 24)},
  };
  for (const Source& s : sources) Write(s.name, s.bytes);
  // A bitmap written by Qt's own BMP encoder as well as the hand-made ones.
  QImage saved = Pattern(21, 17, 14);  // one written by QImage as well
  ASSERT_TRUE(saved.convertToFormat(QImage::Format_RGB888).save(Icons() + "011-Saved.bmp", "BMP"));
  // Not icons: passed over.
  Write("readme.txt", "text");
  Write("abc-Stray.bmp", "not a bitmap");
  Write("01-Short.bmp", "not a bitmap");
  Write("013x-Other.bmp", "not a bitmap");

  // GenOSD must pass over the stray files above without failing.
  GenOSD(Icons(), Output());

  const std::map<int, TDecodedIcon> icons = DecodeDeviceFiles(Output());
  std::vector<int> codes;
  for (const auto& entry : icons) codes.push_back(entry.first);
  // Code 9 has no file, 010s-Button.bmp is part of entry 10 rather than an entry of its own, and
  // 011-Saved.bmp gives code 11.
  EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 999}));
  for (const auto& [code, icon] : icons) {
    const QString prefix = QStringLiteral("%1-").arg(code, 3, 10, QLatin1Char('0'));
    // Pressed files start with "NNNs-", so the "NNN-" prefix finds only the normal bitmap.
    const QString normal = QDir(Icons()).entryList({prefix + "*"}).value(0);
    ExpectSamePixels(icon.Normal, Icons() + normal);
    // Only code 10 has a pressed image, so only its flags are 1.
    EXPECT_EQ(icon.Flags, code == 10 ? 1 : 0) << code;
  }
  ExpectSamePixels(icons.at(10).Pressed, Icons() + "010s-Button.bmp");
  // Only the two device files are left in the output folder, with no temporary files.
  EXPECT_EQ(QDir(Output()).entryList(QDir::Files), (QStringList{"OSD.DAT", "UII.BIN"}));
}

// The example of docs/osd-image-formats.md, byte for byte.
TEST_F(OsdImageGeneratorTest, DocumentedExampleIsWrittenByteForByte) {
  QImage normal(2, 1, QImage::Format_RGB32);
  normal.setPixel(0, 0, Magenta);
  normal.setPixel(1, 0, 0xFFFFFFFF);
  QImage pressed(1, 1, QImage::Format_RGB32);
  pressed.fill(Qt::black);
  Write("007-Lamp.bmp", EncodeBmp(normal, 24));
  Write("007s-Lamp.bmp", EncodeBmp(pressed, 24));
  GenOSD(Icons(), Output());
  EXPECT_EQ(ReadFileBytes(Output() + "OSD.DAT").toHex(' '),
            "4f 53 44 44 01 00 01 00 02 00 00 00 08 00 00 00 00 00 ff ff 00 80 00 00");
  EXPECT_EQ(ReadFileBytes(Output() + "UII.BIN").toHex(' '),
            "55 49 49 42 01 00 14 00 01 00 00 00 18 00 00 00 "
            "07 00 01 00 02 00 01 00 10 00 00 00 01 00 01 00 14 00 00 00");
}

// OsdFileSizes tells the sizes of the files GenOSD writes, from the bitmaps' headers: odd
// pixel counts with their padding, pressed images, every bitmap layout, names in any case,
// files that are no icons.
TEST_F(OsdImageGeneratorTest, ComputedSizesAreThoseOfTheWrittenFiles) {
  // Sizes are computed from the bitmaps before GenOSD writes the files and are then compared with
  // the real file sizes, and stage labels each failure.
  auto expectSizesOfWrittenFiles = [&](const char* stage) {
    const TOsdFileSizes sizes = OsdFileSizes(Icons());
    GenOSD(Icons(), Output());
    EXPECT_EQ(sizes.Data, QFileInfo(Output() + "OSD.DAT").size()) << stage;
    EXPECT_EQ(sizes.Index, QFileInfo(Output() + "UII.BIN").size()) << stage;
  };
  // Even with no icons, both files have their headers, so the computed sizes must match those too.
  expectSizesOfWrittenFiles("empty folder");
  Write("000-Background.bmp", EncodeBmp(Pattern(72, 58, 1), 24));
  Write("001-Odd.bmp", EncodeBmp(Pattern(13, 7, 2), 24));
  Write("005-Palette.bmp", EncodeBmp(Pattern(15, 9, 6, 200), 8));
  Write("008-Rle.bmp", EncodeBmp(Pattern(6, 4, 9, 30), 8, false, true));
  Write("010-Button.bmp", EncodeBmp(Pattern(12, 8, 10), 24));
  // A pressed image that is smaller than its normal one and stored top-down at 32 bits.
  Write("010s-Button.bmp", EncodeBmp(Pattern(3, 3, 11), 32, true));
  Write("012-Lower.BMP", EncodeBmp(Pattern(1, 1, 13), 24));
  Write("readme.txt", "text");
  Write("abc-Stray.bmp", "not a bitmap");
  expectSizesOfWrittenFiles("icons");
}

TEST_F(OsdImageGeneratorTest, EmptyIconFolderGivesEmptyIndex) {
  GenOSD(Icons(), Output());
  EXPECT_TRUE(DecodeDeviceFiles(Output()).empty());
  // An empty folder still gives the 16-byte OSD.DAT header and no entries.
  EXPECT_EQ(ReadFileBytes(Output() + "OSD.DAT").size(), 16);
}

TEST_F(OsdImageGeneratorTest, MissingIconFolderIsAnError) {
  EXPECT_THROW(GenOSD(FDir.path() + "/NoIcons/", Output()), TError);
}

// Bad input is reported by file name; the old device files stay as they were and no
// temporary file is left behind.
TEST_F(OsdImageGeneratorTest, BadBitmapsAreReportedByNameAndWriteNothing) {
  const QByteArray good = EncodeBmp(Pattern(8, 8, 1), 24);
  struct Case {
    QStringList files;
    QList<QByteArray> contents;
    QString named;
  };
  const Case cases[] = {
      {{"003-Text.bmp"}, {"hello, I am no bitmap"}, "003-Text.bmp"},
      {{"004-Cut.bmp"}, {good.left(good.size() - 5)}, "004-Cut.bmp"},
      {{"004-Header.bmp"}, {good.left(30)}, "004-Header.bmp"},
      {{"005-Wide.bmp"}, {EncodeBmp(Pattern(1024, 1, 2), 24)}, "005-Wide.bmp"},
      {{"006-Tall.bmp"}, {EncodeBmp(Pattern(1, 1024, 3), 24)}, "006-Tall.bmp"},
      {{"007-A.bmp", "007-B.bmp"}, {good, good}, "007-B.bmp"},
      {{"008-A.bmp", "008s-A.bmp", "008s-B.bmp"}, {good, good, good}, "008s-B.bmp"},
      {{"009s-Down.bmp"}, {good}, "009s-Down.bmp"},
  };
  for (const Case& c : cases) {
    QDir(Icons()).removeRecursively();
    QDir().mkpath(Icons());
    Write("001-Fine.bmp", good);
    for (qsizetype i = 0; i < c.files.size(); ++i) Write(c.files[i], c.contents[i]);
    // Known old contents, so the checks below show that a failed run leaves the previous files as
    // they were.
    WriteTextFile(Output() + "OSD.DAT", "old data");
    WriteTextFile(Output() + "UII.BIN", "old index");
    try {
      GenOSD(Icons(), Output());
      ADD_FAILURE() << "no error for " << c.named.toStdString();
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().contains(c.named)) << error.text().toStdString();
    }
    EXPECT_THROW(OsdFileSizes(Icons()), TError) << "the sizes of files that cannot be made: " << c.named.toStdString();
    EXPECT_EQ(ReadFileBytes(Output() + "OSD.DAT"), "old data") << c.named.toStdString();
    EXPECT_EQ(ReadFileBytes(Output() + "UII.BIN"), "old index") << c.named.toStdString();
    EXPECT_EQ(QDir(Output()).entryList(QDir::Files), (QStringList{"OSD.DAT", "UII.BIN"}));
  }
}

// The output path lies below a plain file, so it cannot be a folder and GenOSD throws a TError.
TEST_F(OsdImageGeneratorTest, UnwritableOutputFolderIsAnError) {
  Write("001-Fine.bmp", EncodeBmp(Pattern(8, 8, 1), 24));
  const QString plainFile = WriteTextFile(FDir.path() + "/file", "x");
  EXPECT_THROW(GenOSD(Icons(), plainFile + "/"), TError);
}

// ToArgb1555 takes 0xRRGGBB. Only exact 0xFF00FF gives 0, and any other colour sets the top bit,
// so 0xFE00FF gives 0x8000 | 31 << 10 | 31 = 0xFC1F.
TEST(Argb1555Test, MagentaIsTheOnlyTransparentColour) {
  EXPECT_EQ(ToArgb1555(0xFF00FF), 0x0000);
  EXPECT_EQ(ToArgb1555(0xFE00FF), 0xFC1F);
  EXPECT_EQ(ToArgb1555(0x000000), 0x8000);
  EXPECT_EQ(ToArgb1555(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(ToArgb1555(0x123456), 0x8000 | (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | 0x56 >> 3);
}

}  // namespace
