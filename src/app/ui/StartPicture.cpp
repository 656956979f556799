/*
 * Paints the whole start picture in paintEvent: a dark vertical gradient, a drawn device centred
 * in the upper part, the program name and a subtitle below it, and the how-to-begin line while the
 * hint flag is set. Every size and place is derived from the widget's current width and height, so
 * the picture rescales on each repaint.
 */
#include "app/ui/StartPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TStartPicture::TStartPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Show"));
  setAutoFillBackground(false);
}

void TStartPicture::SetStartHintShown(bool shown) {
  // An unchanged flag returns early, so no repaint is requested.
  if (FStartHintShown == shown) return;
  FStartHintShown = shown;
  update();
}

void TStartPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(18, 36, 74));
  sky.setColorAt(1, QColor(6, 12, 28));
  p.fillRect(rect(), sky);

  // A stylised indoor monitor: the product this tool designs screens for.
  const int w = qMin(width() * 2 / 5, 360), h = w * 2 / 3;
  const QRectF device((width() - w) / 2.0, height() * 0.18, w, h);
  p.setPen(QPen(QColor(90, 110, 150), 3));
  p.setBrush(QColor(30, 34, 44));
  p.drawRoundedRect(device, 18, 18);
  // The screen is inset 8% of the width on the left and 25% on the right, which leaves a strip for
  // the three dots.
  const QRectF screen = device.adjusted(w * 0.08, h * 0.1, -w * 0.25, -h * 0.1);
  QLinearGradient glow(screen.topLeft(), screen.bottomRight());
  glow.setColorAt(0, QColor(40, 90, 170));
  glow.setColorAt(1, QColor(20, 50, 110));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(screen, 6, 6);
  p.setBrush(QColor(255, 255, 255, 200));
  // Three tiles of 0.9 cell each, spaced 1.2 cells apart; a cell is a quarter of the screen width.
  const qreal cell = screen.width() / 4;
  for (int i = 0; i < 3; ++i)
    p.drawRoundedRect(QRectF(screen.left() + cell * (0.35 + i * 1.2), screen.center().y() - cell * 0.4,
                             cell * 0.9, cell * 0.8), 6, 6);
  p.setBrush(QColor(70, 200, 120));
  for (int i = 0; i < 3; ++i)
    p.drawEllipse(QPointF(device.right() - w * 0.125, screen.top() + (i + 0.7) * screen.height() / 3.2),
                  w * 0.035, w * 0.035);

  p.setPen(QColor(230, 236, 250));
  QFont title = font();
  title.setPointSize(28);
  title.setBold(true);
  p.setFont(title);
  // The text rows hang below the device at offsets of 24, 74 and 104, so they move with it.
  p.drawText(QRectF(0, device.bottom() + 24, width(), 50), Qt::AlignCenter, QStringLiteral("Pagewright"));
  QFont sub = font();
  sub.setPointSize(12);
  p.setFont(sub);
  p.setPen(QColor(160, 176, 210));
  p.drawText(QRectF(0, device.bottom() + 74, width(), 30), Qt::AlignCenter,
             QStringLiteral("OSD menu designer for video door-phones"));
  if (FStartHintShown)
    p.drawText(QRectF(0, device.bottom() + 104, width(), 30), Qt::AlignCenter,
               QStringLiteral("Project \u2192 New Project (Ctrl+N) or Open Project (Ctrl+O) to begin"));
}
