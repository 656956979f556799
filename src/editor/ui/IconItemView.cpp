#include "editor/ui/IconItemView.h"

#include "editor/ui/PageView.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>

namespace {

const QColor LabelColor(0, 255, 255);      // aqua
const QColor SelectedMovable(0, 255, 0);   // lime
const QColor SelectedFixed(255, 0, 0);     // red
const QColor Unselected(128, 128, 128);    // grey, dotted

QSize Measure(const QFont& font, const QPaintDevice* device, const QString& text, QSize box,
              bool wordWrap) {
  const QFontMetrics metrics(font, device);
  if (wordWrap)
    return metrics.boundingRect(QRect(0, 0, box.width(), box.height()), Qt::TextWordWrap, text).size();
  return {metrics.horizontalAdvance(text), metrics.height()};
}

// The font shrinks one point at a time while the text does not fit and the size is still at
// least minFontSize; so it may end one point below it. Returns the final point size (0: the
// text is too large even at one point and is not drawn) and the size measured last.
// A text that fits at a size fits at every smaller one, so the first fitting size is found
// by stepping down in growing strides and then halving the gap: a few measurements instead
// of one per point, each costly for a wrapped text.
int FitFont(QFont& font, const QPaintDevice* device, const QString& text, QSize box,
            int minFontSize, bool wordWrap, QSize& measured) {
  const int start = font.pointSize() > 0 ? font.pointSize() : 1;
  measured = Measure(font, device, text, box, wordWrap);
  const auto fits = [box](QSize size) { return size.width() <= box.width() && size.height() <= box.height(); };
  if (fits(measured) || start < std::max(minFontSize, 1)) return start;
  // Where the shrinking stops when nothing fits.
  const int lowest = std::max(minFontSize, 1) - 1;
  QSize atSize;
  const auto fitsAt = [&](int size) {
    font.setPointSize(size);
    atSize = Measure(font, device, text, box, wordWrap);
    return fits(atSize);
  };
  // tooLarge does not fit; fitting fits (or is lowest, not measured).
  int tooLarge = start;
  int fitting = lowest;
  QSize fittingSize;
  for (int stride = 1; tooLarge - stride > lowest; stride *= 2) {
    if (fitsAt(tooLarge - stride)) {
      fitting = tooLarge - stride;
      fittingSize = atSize;
      break;
    }
    tooLarge -= stride;
  }
  while (tooLarge - fitting > 1) {
    const int middle = fitting + (tooLarge - fitting) / 2;
    if (fitsAt(middle)) {
      fitting = middle;
      fittingSize = atSize;
    } else {
      tooLarge = middle;
    }
  }
  if (fitting > lowest) {
    font.setPointSize(fitting);
    measured = fittingSize;
  } else if (lowest > 0) {
    fitsAt(lowest);  // measured last even though it does not fit
    measured = atSize;
  } else {
    if (start > 1) font.setPointSize(1);  // the last size tried
    measured = {0, 0};
  }
  return fitting;
}

// The rectangle a text of textSize is drawn in: rect with its free space split evenly.
QRect CenteredRect(QRect rect, QSize textSize) {
  const int dx = rect.width() - textSize.width();
  const int dy = rect.height() - textSize.height();
  rect.setLeft(rect.left() + dx / 2);
  rect.setRight(rect.right() - dx / 2);
  rect.setTop(rect.top() + dy / 2);
  rect.setBottom(rect.bottom() - dy / 2);
  return rect;
}

constexpr int LabelTextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip;

// One pixmap per library bitmap, shared by every icon of that bitmap.
QPixmap IconPixmap(const QImage& image) {
  const QString key = QStringLiteral("pw-icon-%1").arg(image.cacheKey());
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

}  // namespace

TIconItemView::TIconItemView(TPageView* designFrame, TPageItem* item)
    : ShownRect(item->Bounds()), FDesignFrame(designFrame), FItem(item) {}

QSize TIconItemView::GetPrintSize(QPainter& canvas, const QString& outStr, const QRect& rect,
                             int minFontSize, bool wordWrap) {
  QFont font = canvas.font();
  QSize measured;
  FitFont(font, canvas.device(), outStr, rect.size(), minFontSize, wordWrap, measured);
  canvas.setFont(font);
  return measured;
}

const TIconItemView::TLabelLayout& TIconItemView::LabelLayout(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const TRIconItem* entry = FItem->RIcon;
  const TLabelKey key{entry, entry ? entry->Code : -1, entry ? entry->Description : QString(),
                      FItem->Bounds().size(),
                      painter.font().key() + QLatin1Char('/') + QString::number(device->logicalDpiY())};
  if (key == FLabelKey) return FLabel;
  FLabelKey = key;

  const int width = FItem->Width;
  const int height = FItem->Height;
  const QRect upper(0, 0, width, height / 2);
  const QRect lower(QPoint(0, height / 2), QPoint(width - 1, height - 1));
  QFont font = painter.font();
  font.setPointSize(LabelFontSize);
  QSize measured;

  FLabel.CodeText = QString::number(key.Code) + QLatin1Char('#');
  FLabel.CodeFontSize = FitFont(font, device, FLabel.CodeText, upper.size(), 1, true, measured);
  FLabel.CodeFont = font;
  FLabel.CodeRect = CenteredRect(upper, measured);

  // The description starts at the size the code text ended with.
  FLabel.DescriptionText = DescriptionWithLineBreaks(key.Description);
  if (FLabel.CodeFontSize > 0) {
    FLabel.DescriptionFontSize =
        FitFont(font, device, FLabel.DescriptionText, lower.size(), 1, true, measured);
    FLabel.DescriptionFont = font;
    FLabel.DescriptionRect = CenteredRect(lower, measured);
  } else {
    FLabel.DescriptionFontSize = 0;
  }
  return FLabel;
}

void TIconItemView::PaintLabel(QPainter& painter) {
  const TLabelLayout& label = LabelLayout(painter);
  const QRect bounds = Bounds();
  painter.setClipRect(bounds);  // a text too large even at the smallest size stays inside
  painter.setPen(LabelColor);
  if (label.CodeFontSize > 0) {
    painter.setFont(label.CodeFont);
    painter.drawText(label.CodeRect.translated(bounds.topLeft()), LabelTextFlags, label.CodeText);
  }
  if (label.DescriptionFontSize > 0) {
    painter.setFont(label.DescriptionFont);
    painter.drawText(label.DescriptionRect.translated(bounds.topLeft()), LabelTextFlags, label.DescriptionText);
  }
  painter.setClipping(false);
}

void TIconItemView::PaintFrame(QPainter& painter) const {
  QPen pen;
  pen.setWidth(2);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  if (Selected()) {
    pen.setColor(CanEdit() ? SelectedMovable : SelectedFixed);
    pen.setStyle(Qt::SolidLine);
  } else {
    pen.setColor(Unselected);
    pen.setStyle(Qt::DotLine);
  }
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const int left = FItem->Left;
  const int top = FItem->Top;
  const int right = left + FItem->Width - 1;
  const int bottom = top + FItem->Height - 1;
  const QPoint path[] = {{left + 1, top + 1}, {left + 1, bottom}, {right, bottom}, {right, top + 1},
                         {left + 1, top + 1}};
  painter.drawPolyline(path, 5);
}

void TIconItemView::Paint(QPainter& painter) {
  if (!Visible()) return;
  if (FItem->IsIcon()) {
    if (FItem->IsBackground() || FDesignFrame->ShowsIcons()) {
      // Decoded only here: a label needs no bitmap.
      const QImage& image = FItem->RIcon->Image();
      // Unscaled and cut to the item: a bitmap replaced by a larger one since the icon was
      // placed does not spill over its neighbours.
      if (!image.isNull())
        painter.drawPixmap(QPoint(FItem->Left, FItem->Top), IconPixmap(image),
                           QRect(0, 0, FItem->Width, FItem->Height));
    } else {
      PaintLabel(painter);
    }
  }
  PaintFrame(painter);
}

void TIconItemView::MousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pagePos) {
  if (button != Qt::LeftButton || !FItem->IsIcon() || FItem->IsBackground()) return;
  TDesignPage* page = FDesignFrame->Page();
  FMDown = true;
  FSavePoint = pagePos - Bounds().topLeft();
  // Also on read-only pages and for fixed icons: they can be selected, not moved.
  page->SelectImageItem(FItem, modifiers.testFlag(Qt::ControlModifier));
}

void TIconItemView::MouseMove(QPoint pagePos) {
  TDesignPage* page = FDesignFrame->Page();
  if (!FMDown || !page->Editable || !CanEdit()) return;
  const QPoint delta = pagePos - Bounds().topLeft() - FSavePoint;
  page->MoveSelected(FItem, delta.x(), delta.y());
}

void TIconItemView::MouseRelease(Qt::MouseButton button) {
  if (button != Qt::LeftButton || !FMDown) return;
  TDesignPage* page = FDesignFrame->Page();
  FMDown = false;
  page->SnapSelectionToGrid();
}
