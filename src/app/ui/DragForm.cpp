/*
 * Builds the frameless, always-on-top 48 x 48 drag window around one label and produces the
 * pictures a drag cursor shows from it.
 */
#include "app/ui/DragForm.h"

#include <QLabel>
#include <QPainter>

TDragForm::TDragForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      FDragImage(new QLabel(this)) {
  setObjectName(QStringLiteral("DragForm"));
  // Together with WindowDoesNotAcceptFocus and NoFocus, showing the window leaves the focus where
  // the drag began.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // 130 / 255 gives about 0.51 opacity for the window itself.
  setWindowOpacity(Alpha / 255.0);
  setFixedSize(ClientSize, ClientSize);
  FDragImage->setObjectName(QStringLiteral("DragImage"));
  FDragImage->setGeometry(0, 0, ClientSize, ClientSize);
  FDragImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Without scaling, a pixmap larger than 48 x 48 is clipped at the right and bottom instead of
  // shrunk.
  FDragImage->setScaledContents(false);
}

void TDragForm::SetDragImage(const QList<QPixmap>& imageList, int index) {
  if (index < 0 || index >= imageList.size()) {
    FDragImage->clear();
    return;
  }
  FDragImage->setPixmap(imageList.at(index));
}

QPixmap TDragForm::Picture() const {
  // A smaller shown pixmap leaves the rest of the 48 x 48 picture transparent.
  QPixmap picture(ClientSize, ClientSize);
  picture.fill(Qt::transparent);
  const QPixmap shown = FDragImage->pixmap();
  if (!shown.isNull()) {
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, shown);
  }
  return picture;
}

QPixmap TDragForm::TranslucentPicture() const {
  QPixmap picture(ClientSize, ClientSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // The same 130 / 255 as the window's opacity, so the cursor image looks like the window.
  painter.setOpacity(Alpha / 255.0);
  painter.drawPixmap(0, 0, Picture());
  return picture;
}
