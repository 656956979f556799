#pragma once
// An item on a design page, painted by the page on its own surface (no window of its own):
// a placed icon, shown as its bitmap or as a code-and-description label, or an OSD layer
// rectangle. The item's data (position, selection, layer, ...) is a TPageItem of the page;
// this class paints it and turns the mouse into the page's editing operations.
#include "editor/DesignPage.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class TPageView;

class TIconItemView {
 public:
  TIconItemView(TPageView* designFrame, TPageItem* item);

  TPageItem* Item() const { return FItem; }
  bool Selected() const { return FItem->Selected; }
  bool CanEdit() const { return FItem->CanEdit; }
  QRect Bounds() const { return FItem->Bounds(); }
  bool Visible() const { return FItem->Visible; }
  // The left button went down on the item and is still held.
  bool MDown() const { return FMDown; }
  // The page area the item covered when it was last asked to repaint.
  QRect ShownRect;

  // Paints the item with the painter's origin at the page's top-left corner.
  void Paint(QPainter& painter);

  // Mouse handlers; positions are page coordinates.
  void MousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pagePos);
  void MouseMove(QPoint pagePos);
  void MouseRelease(Qt::MouseButton button);

  // The label's fitted texts: what the label mode of Paint draws.
  struct TLabelLayout {
    QString CodeText;         // "7#"
    QString DescriptionText;  // "@@@" replaced by line breaks
    int CodeFontSize = 0;  // points; 0 when even the smallest size did not fit: not drawn
    int DescriptionFontSize = 0;
    QFont CodeFont;
    QFont DescriptionFont;
    QRect CodeRect;         // item coordinates, centred in the upper half
    QRect DescriptionRect;  // centred in the lower half
  };
  const TLabelLayout& LabelLayout(const QPainter& painter);

  static constexpr int LabelFontSize = 30;  // points; shrunk until the label fits

  // Shrinks the canvas font to the largest size at which the text fits the rectangle (never
  // below minFontSize; found in growing strides, then by halving) and returns the text's size
  // at that font.
  static QSize GetPrintSize(QPainter& canvas, const QString& outStr, const QRect& rect,
                            int minFontSize, bool wordWrap);

 private:
  struct TLabelKey {
    const TRIconItem* Entry = nullptr;
    int Code = -1;
    QString Description;
    QSize Size;
    QString FontKey;
    bool operator==(const TLabelKey&) const = default;
  };

  void PaintLabel(QPainter& painter);
  void PaintFrame(QPainter& painter) const;

  TPageView* FDesignFrame;
  TPageItem* FItem;
  QPoint FSavePoint;
  bool FMDown = false;
  TLabelKey FLabelKey;
  TLabelLayout FLabel;
};
