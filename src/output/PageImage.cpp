/*
 * Draws design pages into RGB32 images, rescales them, lays several of them out on a contact sheet
 * and encodes the result as PNG. RenderPageImage composes a page from its layers and icons;
 * ScalePageImage resizes that picture; TContactSheetLayout computes every position and size that
 * RenderContactSheet paints; EncodePng and WritePngFile turn any of these images into bytes or a
 * file.
 */
#include "output/PageImage.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/FileIO.h"
#include "model/Messages.h"
#include "model/Records.h"
#include "model/SharedState.h"
#include "storage/PageFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

QSize ProjectPageSize(const TProject& project) { return {DesignPageWidth, project.PageHeight()}; }

QImage RenderPageImage(const TDesignPage& page, QSize pageSize) {
  QImage screen(pageSize, QImage::Format_RGB32);
  screen.fill(EmptyScreenColor);
  QPainter painter(&screen);
  const QRect whole(QPoint(0, 0), pageSize);
  for (const auto& layer : page.OSDItemList()) {
    // A layer with OSDID 0 or below, or one that is hidden, is skipped, so its icons are never
    // drawn.
    if (layer->OSDID <= 0 || !layer->Show) continue;
    // The layer window is cut to the screen; a window lying wholly outside it draws nothing.
    const QRect window = QRect(layer->Left, layer->Top, layer->Width, layer->Height).intersected(whole);
    if (window.isEmpty()) continue;
    painter.setClipRect(window);
    for (const auto& item : page.ItemList()) {
      // Icons are matched to the current layer by LayerID, so an icon whose layer the page lacks
      // is never reached. An icon without a library icon is skipped.
      if (!item->IsIcon() || item->LayerID != layer->OSDID || !item->RIcon) continue;
      const QImage& bitmap = item->RIcon->Image();
      if (bitmap.isNull()) continue;
      // The clip keeps the bitmap inside the layer window, and the source rectangle cuts it to the
      // icon's width and height.
      painter.drawImage(QPoint(item->Left, item->Top), bitmap, QRect(0, 0, item->Width, item->Height));
    }
  }
  return screen;
}

QImage ScalePageImage(const QImage& image, double scale) {
  // The test is written as a negation so that NaN also fails and throws.
  if (!(scale >= SmallestPageImageScale && scale <= LargestPageImageScale))
    throw TError(QStringLiteral("The scale %1 is outside %2 to %3.")
                     .arg(scale)
                     .arg(SmallestPageImageScale)
                     .arg(LargestPageImageScale));
  // A factor of exactly 1 returns the picture itself, without resampling.
  if (scale == 1.0) return image;
  // Each side is rounded to the nearest pixel: 720 x 480 at 0.1 gives 72 x 48. The minimum of 1
  // keeps a tiny picture from collapsing to an empty size.
  const QSize size(std::max(1, static_cast<int>(std::lround(image.width() * scale))),
                   std::max(1, static_cast<int>(std::lround(image.height() * scale))));
  // Whole factors use FastTransformation, so each source pixel becomes a block of equal pixels.
  const bool whole = scale == std::floor(scale);
  return image.scaled(size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

QString PageImageFileName(const TMyMenuItem& menu) {
  return QFileInfo(PageFileName(QString(), menu)).completeBaseName() + QStringLiteral(".png");
}

// --- Contact sheet ---------------------------------------------------------------------------

int TContactSheetLayout::Columns() const { return std::clamp(Count, 1, ContactSheetColumns); }

// Ceiling division: 5 pages in 4 columns need 2 rows. For a Count of 0, Columns gives 1 and the
// result is still 1 row.
int TContactSheetLayout::Rows() const { return std::max(1, (Count + Columns() - 1) / Columns()); }

QSize TContactSheetLayout::SheetSize() const {
  // Example: with a 720 x 480 cell and 5 pages, the width is 24 + 4 * 744 = 3000 and the height is
  // 24 + 2 * (480 + 28 + 24) = 1088.
  return {ContactSheetMargin + Columns() * (Cell.width() + ContactSheetMargin),
          ContactSheetMargin + Rows() * (Cell.height() + ContactSheetLabelHeight + ContactSheetMargin)};
}

QRect TContactSheetLayout::ImageRect(int index) const {
  const int column = index % Columns();
  const int row = index / Columns();
  return {QPoint(ContactSheetMargin + column * (Cell.width() + ContactSheetMargin),
                 ContactSheetMargin + row * (Cell.height() + ContactSheetLabelHeight + ContactSheetMargin)),
          Cell};
}

// QRect::bottom is top + height - 1, so the label band starts on the first row below the picture.
QRect TContactSheetLayout::LabelRect(int index) const {
  const QRect image = ImageRect(index);
  return {image.left(), image.bottom() + 1, image.width(), ContactSheetLabelHeight};
}

QImage RenderContactSheet(const std::vector<TContactSheetPage>& pages) {
  if (pages.empty()) throw TError(QStringLiteral("A contact sheet needs at least one page."));
  // The cell size comes from the first page, and every later page is checked against it.
  const TContactSheetLayout layout{static_cast<int>(pages.size()), pages.front().Image.size()};
  for (const auto& page : pages)
    if (page.Image.size() != layout.Cell)
      throw TError(QStringLiteral("The page %1 is %2 x %3 pixels; the sheet's pages are %4 x %5.")
                       .arg(page.Label)
                       .arg(page.Image.width())
                       .arg(page.Image.height())
                       .arg(layout.Cell.width())
                       .arg(layout.Cell.height()));
  QImage sheet(layout.SheetSize(), QImage::Format_RGB32);
  sheet.fill(ContactSheetColor);
  QPainter painter(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(15);
  painter.setFont(font);
  const QFontMetrics metrics(font, &sheet);
  for (int i = 0; i < layout.Count; ++i) {
    const QRect place = layout.ImageRect(i);
    // The frame lies outside the picture, which keeps every one of its pixels.
    painter.setPen(QPen(ContactSheetTextColor.darker(220), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(place.adjusted(-2, -2, 1, 1));
    painter.drawImage(place.topLeft(), pages[static_cast<size_t>(i)].Image);
    painter.setPen(ContactSheetTextColor);
    const QRect label = layout.LabelRect(i);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(pages[static_cast<size_t>(i)].Label, Qt::ElideRight, label.width()));
  }
  return sheet;
}

// --- Files -----------------------------------------------------------------------------------

QByteArray EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image is refused before any save is attempted.
  if (image.isNull() || !image.save(&buffer, "PNG"))
    throw TError(QStringLiteral("The picture of %1 x %2 pixels cannot be encoded as PNG.")
                     .arg(image.width())
                     .arg(image.height()));
  return bytes;
}

// The PNG is encoded before the file is touched, so an encoding failure leaves an existing file as
// it was.
void WritePngFile(const QString& path, const QImage& image) { WriteFileAtomically(path, EncodePng(image)); }
