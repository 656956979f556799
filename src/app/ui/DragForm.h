#pragma once
// The small translucent window that shows the icon being dragged out of the library:
// frameless, always on top, 48 x 48, shown without taking the focus.
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;

class TDragForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ClientSize = 48;
  static constexpr int Alpha = 130;  // of 255

  explicit TDragForm(QWidget* parent = nullptr);

  // Shows entry `index` of the image list drawn at its natural size from the top-left corner,
  // so a 52 x 52 thumbnail shows its top-left 48 x 48 pixels. An index outside the list
  // leaves the window empty.
  void SetDragImage(const QList<QPixmap>& imageList, int index);
  // The window's picture: what it shows, 48 x 48.
  QPixmap Picture() const;
  // The picture with the window's opacity applied, as the drag cursor shows it.
  QPixmap TranslucentPicture() const;

 private:
  QLabel* FDragImage;
};
