// make_app_icon: draws the application icon, a door-phone monitor showing a menu page, into
// OUTDIR/hicolor/<N>x<N>/apps/<ID>.png for every size the desktop asks for and
// OUTDIR/hicolor/scalable/apps/<ID>.svg. The pictures and the SVG come from one list of
// shapes, so they always agree. The build runs it; `cmake --install` installs its output.
//   make_app_icon ID OUTDIR
#include "model/FileIO.h"
#include "model/Messages.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

// The icon is drawn on a 256 x 256 canvas.
constexpr double Canvas = 256;
constexpr int Sizes[] = {16, 32, 48, 64, 128, 256};

// A rounded rectangle (or, with radius = half its side, a circle) filled with a vertical
// gradient from Top to Bottom (the same colour for a flat fill).
struct TShape {
  QRectF Rect;
  double Radius;
  QColor Top;
  QColor Bottom;
};

std::vector<TShape> Shapes() {
  std::vector<TShape> shapes = {
      {{16, 24, 224, 212}, 30, QColor(0x44, 0x50, 0x5f), QColor(0x22, 0x29, 0x33)},  // the monitor's case
      {{34, 42, 188, 144}, 12, QColor(0x24, 0x62, 0xb0), QColor(0x0c, 0x27, 0x55)},  // the screen
      {{46, 52, 164, 20}, 7, QColor(0x6c, 0xa8, 0xf0), QColor(0x4a, 0x86, 0xd4)},    // the title bar
      {{117, 198, 22, 22}, 11, QColor(0xa9, 0xb8, 0xc8), QColor(0x7d, 0x8e, 0xa1)},  // the call button
  };
  // Six menu icons in two rows; the second one has the focus.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      const QRectF tile(52 + column * 56, 86 + row * 48, 40, 36);
      const bool focused = row == 0 && column == 1;
      shapes.push_back({tile, 8, focused ? QColor(0xff, 0xc2, 0x4a) : QColor(0xf2, 0xf6, 0xfb),
                        focused ? QColor(0xf0, 0x8c, 0x1e) : QColor(0xc4, 0xd3, 0xe6)});
    }
  return shapes;
}

QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / Canvas, size / Canvas);
  painter.setPen(Qt::NoPen);
  for (const TShape& shape : Shapes()) {
    QLinearGradient fill(shape.Rect.topLeft(), shape.Rect.bottomLeft());
    fill.setColorAt(0, shape.Top);
    fill.setColorAt(1, shape.Bottom);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape.Rect, shape.Radius, shape.Radius);
  }
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QString Number(double value) { return QString::number(value, 'g', 6); }

QByteArray Svg() {
  QString defs;
  QString body;
  int index = 0;
  for (const TShape& shape : Shapes()) {
    const QString id = QStringLiteral("fill%1").arg(index++);
    defs += QStringLiteral(
                "    <linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
                "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
                "    </linearGradient>\n")
                .arg(id, shape.Top.name(), shape.Bottom.name());
    body += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"url(#%6)\"/>\n")
                .arg(Number(shape.Rect.x()), Number(shape.Rect.y()), Number(shape.Rect.width()),
                     Number(shape.Rect.height()), Number(shape.Radius), id);
  }
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
             "  <defs>\n%1  </defs>\n%2</svg>\n")
      .arg(defs, body)
      .toUtf8();
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw TError(QStringLiteral("The icon cannot be encoded as PNG."));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_app_icon ID OUTDIR\n", stderr);
    return 2;
  }
  const QString id = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor/");
  try {
    for (const int size : Sizes) {
      const QString folder = out + QStringLiteral("%1x%1/apps/").arg(size);
      CreateFolders(folder);
      WriteFileAtomically(folder + id + QStringLiteral(".png"), Png(DrawIcon(size)));
    }
    CreateFolders(out + QStringLiteral("scalable/apps/"));
    WriteFileAtomically(out + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg"), Svg());
  } catch (const TError& error) {
    std::fprintf(stderr, "make_app_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
