#pragma once
// Pictures of the design pages as the device shows them, drawn without a display: for the
// command line's `render`, Project > Export Page Image and contact sheets of every page.
//
// The device composes a page from its OSD layers. Each layer is a window onto the screen
// (left, top, width, height) that is shown or hidden; the icons of a layer are drawn inside
// its window only, in page order, each bitmap at the icon's place and cut to the icon's size.
// Layers are stacked in the page's layer order (the order UKZ.BIN lists them), later ones
// over earlier ones. Pure magenta in a bitmap is transparent: what lies beneath shows
// through. Where nothing is drawn the screen stays black. A hidden layer, and an icon whose
// layer the page does not have, show nothing. The pictures keep the bitmaps' own 24-bit
// colours (the device itself stores them in 15 bits, docs/osd-image-formats.md).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class TProject;

class TDesignPage;
class TMyMenuItem;

// The screen where no layer draws anything.
inline const QColor EmptyScreenColor(0, 0, 0);

// The scales a picture may be drawn at, as a factor of the page's pixels.
inline constexpr double SmallestPageImageScale = 0.1;
inline constexpr double LargestPageImageScale = 8.0;

// A project's page size: DesignPageWidth x its page height (720 x 480 for NTSC, 720 x 576
// for PAL).
QSize ProjectPageSize(const TProject& project);

// The page at 1:1 in a screen of pageSize pixels.
QImage RenderPageImage(const TDesignPage& page, QSize pageSize);
// The picture scaled by a factor between SmallestPageImageScale and LargestPageImageScale:
// whole factors repeat every pixel (a sharp enlargement), others are smoothed. The size is
// the page size times the factor, rounded, at least 1 x 1. Throws TError for another factor.
QImage ScalePageImage(const QImage& image, double scale);

// "<MenuID>_<MenuName>.png", as the page's file is named with ".xml". Throws TError when
// MenuName could not be part of a file name.
QString PageImageFileName(const TMyMenuItem& menu);
// The contact sheet's file name.
inline const QString ContactSheetFileName = QStringLiteral("ContactSheet.png");

// A contact sheet: the page pictures in rows of up to ContactSheetColumns, in the given
// order, each framed and with its label centred below it, on a dark sheet.
struct TContactSheetPage {
  QString Label;  // such as "1_Main"
  QImage Image;
};
inline constexpr int ContactSheetColumns = 4;
inline constexpr int ContactSheetMargin = 24;     // around the sheet and between the pages
inline constexpr int ContactSheetLabelHeight = 28;  // the band below each page for its label
inline const QColor ContactSheetColor(48, 48, 52);
inline const QColor ContactSheetTextColor(236, 236, 236);

// Where the sheet places its pictures, all of cellSize: page `index` of `count`.
struct TContactSheetLayout {
  int Count = 0;
  QSize Cell;
  int Columns() const;
  int Rows() const;
  QSize SheetSize() const;
  QRect ImageRect(int index) const;
  QRect LabelRect(int index) const;
};
// The sheet of the pages; every picture must have the size of the first. Throws TError for
// no pages or pictures of different sizes.
QImage RenderContactSheet(const std::vector<TContactSheetPage>& pages);

// The picture as PNG bytes. Throws TError when it cannot be encoded.
QByteArray EncodePng(const QImage& image);
// Writes the picture as a PNG file through the file layer (complete or not at all).
void WritePngFile(const QString& path, const QImage& image);
