/*
 * Renders the interface artwork: two full-screen backgrounds and a set of rounded widgets such as
 * buttons, keys, badges, labels, pills, indicators and panels. Each widget function fills an
 * opaque RGB32 canvas with its border colour, paints an inset gradient face with paintFace, and
 * adds a pictogram and/or text. It then ends its painter and calls maskOutside, which sets every
 * pixel outside the rounded outline to the Transparent colour key. Pictograms are designed in a
 * 100 x 100 box that drawPicto translates and scales onto a square target, with colours from an
 * Ink built per picto through accentOf. Text sizes come from fittingSize, which searches downward
 * from a maximum.
 */
#include "Artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QStringList>
#include <QTransform>
#include <cmath>

namespace art {
namespace {

// All text drawn in this file goes through font(), so this one family is used everywhere.
const QString FontFamily = QStringLiteral("DejaVu Sans");

QImage canvas(int w, int h, const QColor& fill) {
  // RGB32 has no alpha channel, so transparency is expressed later by a colour key rather than
  // alpha; rgb() also drops any alpha in the fill colour.
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill.rgb());
  return img;
}

void setupPainter(QPainter& p) {
  // Each public function calls this right after opening its painter, so shapes, text and scaled
  // images are all antialiased.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(qreal pixelSize, bool bold = true) {
  QFont f(FontFamily);
  // The size is rounded to whole pixels and held at 1 or more, so fractional sizes from
  // fittingSize collapse. For example, 13.5 rounds to 14 and gives the same font as 14.0.
  f.setPixelSize(qMax(1, qRound(pixelSize)));
  f.setBold(bold);
  // Hinting is turned off so glyph metrics scale smoothly with the pixel size and with the
  // pictogram transform.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QPainterPath roundedRect(const QRectF& r, qreal radius) {
  QPainterPath path;
  // One radius is used for both axes, in absolute units of the painter's coordinate system.
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Every pixel whose centre lies outside shape becomes pure magenta. The shape is filled without
// antialiasing, so the edge is hard and no blend with magenta can arise.
void maskOutside(QImage& img, const QPainterPath& shape) {
  // The mask starts at 0 everywhere, and only the shape is painted white on it. Any pixel still 0
  // afterwards lies outside the shape.
  QImage mask(img.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter mp(&mask);
  mp.setRenderHint(QPainter::Antialiasing, false);
  mp.setPen(Qt::NoPen);
  mp.setBrush(Qt::white);
  mp.drawPath(shape);
  mp.end();
  // The mask and image have the same size, so row y and column x address the same pixel in both.
  for (int y = 0; y < img.height(); ++y) {
    const uchar* m = mask.constScanLine(y);
    // Each RGB32 pixel is one 32-bit QRgb, so the raw scanline can be handled as a QRgb array.
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (m[x] == 0) line[x] = Transparent;
  }
}

// ---------------------------------------------------------------- pictograms, in a 100 x 100 box

struct Ink {
  QColor Fg;      // main strokes and shapes
  QColor Accent;  // the coloured detail
  QColor Face;    // colour underneath, for fold lines
};

// The pen is cleared so fills get no outline. The pen and brush stay set on the painter for
// whatever is drawn next.
void fillPath(QPainter& p, const QPainterPath& path, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(path);
}

void strokePath(QPainter& p, const QPainterPath& path, const QColor& c, qreal width,
                Qt::PenCapStyle cap = Qt::RoundCap) {
  // Joins are always round, and only the cap style can be chosen.
  p.setPen(QPen(c, width, Qt::SolidLine, cap, Qt::RoundJoin));
  // The brush is cleared so closed paths such as circles and rounded rectangles are outlined, not
  // filled.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void strokeLine(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal width) {
  // With the default round cap, the line reaches half its width beyond each endpoint.
  QPainterPath path(a);
  path.lineTo(b);
  strokePath(p, path, c, width);
}

QPainterPath circle(QPointF c, qreal r) {
  QPainterPath path;
  // The centre and radius are used for both axes, so the result is always a true circle.
  path.addEllipse(c, r, r);
  return path;
}

QPainterPath polygon(std::initializer_list<QPointF> pts) {
  QPainterPath path;
  // Closing the subpath makes sure the last edge exists when the result is later united with or
  // subtracted from other paths.
  path.addPolygon(QPolygonF(QList<QPointF>(pts)));
  path.closeSubpath();
  return path;
}

// Returns the area covered by a stroke as a fillable path, so it can be subtracted from another
// shape. Backspace uses it this way to cut its cross.
QPainterPath stroked(const QPainterPath& centre, qreal width) {
  QPainterPathStroker s;
  s.setWidth(width);
  s.setCapStyle(Qt::RoundCap);
  s.setJoinStyle(Qt::RoundJoin);
  // The two crossing strokes of a cross overlap, and simplified() merges them into one outline.
  return s.createStroke(centre).simplified();
}

// Translating to the pivot, rotating, and translating back turns the path about the pivot instead
// of the origin. The default pivot (50, 50) is the centre of the design box, and with y pointing
// down, positive degrees turn clockwise on screen.
QPainterPath rotated(const QPainterPath& path, qreal degrees, QPointF about = {50, 50}) {
  QTransform t;
  t.translate(about.x(), about.y());
  t.rotate(degrees);
  t.translate(-about.x(), -about.y());
  return t.map(path);
}

// Scales path uniformly so that it fills box, centred.
QPainterPath fitted(const QPainterPath& path, const QRectF& box) {
  const QRectF b = path.boundingRect();
  // Taking the smaller ratio keeps the aspect ratio. For example, 50 x 100 bounds fitted into an
  // 84 x 84 box give k = min(1.68, 0.84) = 0.84, for a 42 x 84 result. The path must have non-zero
  // width and height.
  const qreal k = qMin(box.width() / b.width(), box.height() / b.height());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(k, k);
  // The transforms are applied in reverse order of writing. The bounds centre moves to the origin,
  // is scaled, then moves to the box centre.
  t.translate(-b.center().x(), -b.center().y());
  return t.map(path);
}

// Telephone handset: a curved handle bulging to the lower left with an earpiece at the top and
// a mouthpiece at the right, both cups facing the inside of the curve.
QPainterPath handset() {
  // The handle is a quarter ring about (78, 22) with radii 66 and 46. The outer arc runs from 180
  // degrees, the left point (12, 22), to 270 degrees, the bottom point (78, 88), so the ring
  // bulges to the lower left.
  const QPointF c(78, 22);
  const QRectF outer(c.x() - 66, c.y() - 66, 132, 132), inner(c.x() - 46, c.y() - 46, 92, 92);
  QPainterPath band;
  band.arcMoveTo(outer, 180);
  band.arcTo(outer, 180, 90);
  QPointF innerEnd;
  {
    // A throwaway path finds where the inner arc begins at 270 degrees, the point (78, 68),
    // without adding a stray move to the band.
    QPainterPath probe;
    probe.arcMoveTo(inner, 270);
    innerEnd = probe.currentPosition();
  }
  band.lineTo(innerEnd);
  // Running the inner arc backwards from 270 to 180 degrees ends at (32, 22), and closeSubpath
  // joins it back to the outer start.
  band.arcTo(inner, 270, -90);
  band.closeSubpath();
  QPainterPath shape = band;
  // Cups sit at 50 units from the centre, inside the ring. At 194 degrees the cup centre is about
  // (29.5, 34.1), near the top end, and at 256 degrees it is about (65.9, 70.5), near the lower
  // end.
  for (qreal a : {194.0, 256.0}) {
    QPainterPath cup;
    cup.addRoundedRect(QRectF(-17, -14, 34, 28), 9, 9);
    const qreal rad = a * M_PI / 180.0;
    QTransform t;
    // y subtracts the sine because the screen's y axis points down. This matches the
    // counter-clockwise angle convention used by arcMoveTo.
    t.translate(c.x() + 50 * std::cos(rad), c.y() - 50 * std::sin(rad));
    // rotate(-a) turns the cup's 34-unit width along the radial direction at angle a. Its 28-unit
    // height then runs along the ring.
    t.rotate(-a);
    shape = shape.united(t.map(cup));
  }
  return shape.simplified();
}

QPainterPath house() {
  QPainterPath roof = polygon({{4, 50}, {50, 10}, {96, 50}});
  QPainterPath body;
  body.addRect(QRectF(18, 44, 64, 46));
  QPainterPath chimney;
  chimney.addRect(QRectF(68, 16, 11, 26));
  QPainterPath door;
  door.addRoundedRect(QRectF(42, 60, 17, 30), 3, 3);
  QPainterPath window;
  window.addRect(QRectF(25, 56, 12, 12));
  // Door and window are cut out as holes, so the face colour underneath shows through them.
  return roof.united(body).united(chimney).subtracted(door).subtracted(window);
}

QPainterPath moon() {
  // The second circle is offset up and to the right and bites a crescent out of the first.
  return circle({44, 54}, 34).subtracted(circle({64, 40}, 30));
}

QPainterPath star(QPointF c, qreal outer, qreal inner) {
  QPolygonF poly;
  for (int i = 0; i < 10; ++i) {
    // Ten vertices are placed every 36 degrees, starting at -90. With y pointing down this puts
    // the first outer tip straight up.
    const qreal a = (-90 + i * 36) * M_PI / 180.0;
    // Even indices are tips and odd indices are the notches between them, so the star has five
    // points.
    const qreal r = (i % 2 == 0) ? outer : inner;
    poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  return path;
}

void drawSun(QPainter& p, QPointF c, qreal r, const QColor& color) {
  fillPath(p, circle(c, r), color);
  // Eight rays are spaced 45 degrees apart. Each runs from r + 5 to r + 12, leaving a 5-unit gap
  // after the disc; with r = 13 they span 18 to 25 units from the centre.
  for (int i = 0; i < 8; ++i) {
    const qreal a = i * 45 * M_PI / 180.0;
    strokeLine(p, {c.x() + (r + 5) * std::cos(a), c.y() + (r + 5) * std::sin(a)},
               {c.x() + (r + 12) * std::cos(a), c.y() + (r + 12) * std::sin(a)}, color, 5);
  }
}

// The sign fills the right half of the box, centred at x = 76, so callers draw their main glyph on
// the left. With plus false only the horizontal bar is drawn.
void drawSign(QPainter& p, bool plus, const QColor& color) {
  strokeLine(p, {60, 50}, {92, 50}, color, 10);
  if (plus) strokeLine(p, {76, 34}, {76, 66}, color, 10);
}

void drawText(QPainter& p, const QRectF& r, const QString& text, qreal px, const QColor& c,
              int flags = Qt::AlignCenter) {
  // The font is always bold. Its size is in the painter's current units, so inside drawPicto it
  // scales with the box.
  p.setFont(font(px));
  p.setPen(c);
  p.drawText(r, flags, text);
}

void drawPicto(QPainter& p, Picto picto, const QRectF& box, const Ink& ink) {
  // None returns before save(), so nothing is pushed and nothing needs to be restored.
  if (picto == Picto::None) return;
  p.save();
  p.translate(box.topLeft());
  // This maps the 100-unit design onto the box. Widths, radii and font sizes scale with it. Every
  // caller in this file passes a square box, so the design is not stretched.
  p.scale(box.width() / 100.0, box.height() / 100.0);
  switch (picto) {
    // Listed only so the switch names every enumerator; the early return means it is never reached
    // here.
    case Picto::None:
      break;
    case Picto::VideoCamera: {
      // A rounded body is merged with a trapezoid lens hood that widens to the right.
      QPainterPath body = roundedRect({6, 28, 60, 46}, 9);
      fillPath(p, body.united(polygon({{62, 44}, {94, 26}, {94, 76}, {62, 58}})), ink.Fg);
      fillPath(p, circle({20, 41}, 6), ink.Accent);
      break;
    }
    case Picto::Handset:
      // The handset's raw geometry lies outside the 100-unit box, so it is fitted into an 8-unit
      // margin.
      fillPath(p, fitted(handset(), QRectF(8, 8, 84, 84)), ink.Fg);
      break;
    case Picto::HangUp:
      // The handset is turned 135 degrees about the box centre, then fitted into a wide, short
      // band for the hang-up pose.
      fillPath(p, fitted(rotated(handset(), 135), QRectF(0, 18, 100, 64)), ink.Fg);
      break;
    case Picto::DoorKey: {
      QPainterPath frame;
      frame.addRect(QRectF(10, 8, 48, 84));
      strokePath(p, frame, ink.Fg, 6, Qt::SquareCap);
      // The door leaf is a skewed quadrilateral so it reads as standing open inside the frame.
      fillPath(p, polygon({{16, 14}, {44, 22}, {44, 90}, {16, 86}}), ink.Fg);
      fillPath(p, circle({38, 54}, 4.5), ink.Accent);
      // Key: a stroked ring with radius 11 at the top, a shaft from the ring's bottom at y = 37
      // down to 90, and two teeth to the right.
      strokePath(p, circle({77, 26}, 11), ink.Accent, 6);
      strokeLine(p, {77, 37}, {77, 90}, ink.Accent, 6);
      strokeLine(p, {77, 70}, {88, 70}, ink.Accent, 6);
      strokeLine(p, {77, 82}, {86, 82}, ink.Accent, 6);
      break;
    }
    case Picto::House:
    case Picto::HomeMode:
      fillPath(p, house(), ink.Fg);
      // The accent star is centred at (50, 75), over the door opening cut out by house().
      if (picto == Picto::HomeMode) fillPath(p, star({50, 75}, 10, 4.5), ink.Accent);
      break;
    case Picto::Gear: {
      QPainterPath g = circle({50, 50}, 30);
      QPainterPath tooth;
      // Each tooth spans y 4 to 26 and overlaps the disc, whose top is at y = 20. Rotating it
      // eight times by 45 degrees gives a continuous rim.
      tooth.addRoundedRect(QRectF(42, 4, 16, 22), 3, 3);
      for (int i = 0; i < 8; ++i) g = g.united(rotated(tooth, i * 45));
      // The hub hole is cut after all the teeth are merged, so no tooth can fill it.
      fillPath(p, g.subtracted(circle({50, 50}, 13)).simplified(), ink.Fg);
      break;
    }
    case Picto::Moon:
    case Picto::SleepMode:
      fillPath(p, moon(), ink.Fg);
      if (picto == Picto::SleepMode) {
        // The letters are text, sized in design units so they scale with the box like the shapes.
        drawText(p, QRectF(60, 30, 30, 30), "z", 26, ink.Accent);
        drawText(p, QRectF(70, 4, 30, 30), "Z", 32, ink.Accent);
      } else {
        fillPath(p, star({80, 22}, 9, 4), ink.Accent);
        fillPath(p, star({84, 56}, 6, 2.7), ink.Accent);
      }
      break;
    case Picto::BackArrow: {
      // The shaft goes right, curves down and back around, then returns left at y = 84, forming a
      // U-turn. The triangle head points left at the upper end.
      QPainterPath shaft(QPointF(32, 36));
      shaft.lineTo(64, 36);
      shaft.cubicTo(QPointF(92, 36), QPointF(92, 84), QPointF(64, 84));
      shaft.lineTo(28, 84);
      strokePath(p, shaft, ink.Fg, 12);
      fillPath(p, polygon({{6, 36}, {36, 12}, {36, 60}}), ink.Fg);
      break;
    }
    case Picto::PhotoCamera: {
      QPainterPath body = roundedRect({6, 30, 88, 56}, 10).united(roundedRect({30, 16, 30, 20}, 5));
      // The lens ring is subtracted and a smaller disc is added back. This leaves a face-coloured
      // gap between radii 12 and 20.
      fillPath(p, body.subtracted(circle({50, 58}, 20)).united(circle({50, 58}, 12)), ink.Fg);
      fillPath(p, roundedRect({72, 38, 12, 8}, 2), ink.Accent);
      break;
    }
    case Picto::Cctv: {
      // The housing is tilted 14 degrees about its own centre (45, 37), so it tips without
      // shifting.
      QPainterPath body = rotated(roundedRect({12, 22, 66, 30}, 9), 14, {45, 37});
      fillPath(p, body, ink.Fg);
      fillPath(p, circle({17, 30}, 7), ink.Accent);
      strokeLine(p, {62, 52}, {70, 78}, ink.Fg, 9);
      fillPath(p, roundedRect({54, 76, 36, 12}, 3), ink.Fg);
      break;
    }
    case Picto::Shield: {
      QPainterPath s(QPointF(50, 6));
      s.lineTo(88, 20);
      s.cubicTo(QPointF(88, 60), QPointF(72, 82), QPointF(50, 94));
      // The second curve mirrors the first about x = 50 so the shield is symmetric.
      s.cubicTo(QPointF(28, 82), QPointF(12, 60), QPointF(12, 20));
      s.closeSubpath();
      fillPath(p, s, ink.Fg);
      fillPath(p, star({50, 46}, 20, 8.5), ink.Accent);
      break;
    }
    case Picto::People:
      // The accent figure is drawn first so the Fg figure in front overlaps it.
      fillPath(p, circle({70, 34}, 11).united(roundedRect({52, 52, 38, 40}, 16)), ink.Accent);
      fillPath(p, circle({38, 28}, 14).united(roundedRect({12, 48, 52, 46}, 22)), ink.Fg);
      break;
    case Picto::Bulb: {
      // With y pointing down, 270 degrees is straight up. The five rays therefore fan over the
      // upper half only, from 33 to 44 units around (50, 40).
      for (int a : {180, 225, 270, 315, 0}) {
        const qreal r = a * M_PI / 180.0;
        strokeLine(p, {50 + 33 * std::cos(r), 40 + 33 * std::sin(r)},
                   {50 + 44 * std::cos(r), 40 + 44 * std::sin(r)}, ink.Accent, 5);
      }
      fillPath(p, circle({50, 40}, 25).united(polygon({{37, 56}, {63, 56}, {59, 70}, {41, 70}})),
               ink.Accent);
      fillPath(p, roundedRect({39, 73, 22, 7}, 2).united(roundedRect({41, 83, 18, 7}, 3)), ink.Fg);
      break;
    }
    case Picto::Snowflake:
      for (int i = 0; i < 6; ++i) {
        // Arms start pointing up, at -90 degrees, and repeat every 60 degrees. Each has two
        // 13-unit branches at plus and minus 45 degrees, placed 26 units out.
        const qreal a = (i * 60 - 90) * M_PI / 180.0;
        const QPointF tip(50 + 43 * std::cos(a), 50 + 43 * std::sin(a));
        strokeLine(p, {50, 50}, tip, ink.Accent, 7);
        const QPointF mid(50 + 26 * std::cos(a), 50 + 26 * std::sin(a));
        for (int side : {-1, 1}) {
          const qreal b = a + side * 45 * M_PI / 180.0;
          strokeLine(p, mid, {mid.x() + 13 * std::cos(b), mid.y() + 13 * std::sin(b)}, ink.Accent, 6);
        }
      }
      break;
    case Picto::Curtain: {
      QPainterPath left(QPointF(8, 14));
      left.lineTo(46, 14);
      left.quadTo(QPointF(30, 52), QPointF(44, 90));
      left.lineTo(8, 90);
      left.closeSubpath();
      fillPath(p, left, ink.Fg);
      // This matrix maps x to 100 - x, mirroring the left panel into the right one.
      fillPath(p, QTransform(-1, 0, 0, 1, 100, 0).map(left), ink.Fg);
      // The fold lines use the Face colour so they read as gaps between folds.
      for (qreal x : {18.0, 28.0, 72.0, 82.0}) strokeLine(p, {x, 20}, {x, 84}, ink.Face, 2.5);
      strokeLine(p, {4, 12}, {96, 12}, ink.Accent, 7);
      break;
    }
    case Picto::Star:
      fillPath(p, star({50, 53}, 45, 19), ink.Accent);
      break;
    case Picto::AwayMode: {
      QPainterPath frame;
      frame.addRect(QRectF(8, 10, 46, 82));
      strokePath(p, frame, ink.Fg, 6, Qt::SquareCap);
      strokeLine(p, {36, 51}, {78, 51}, ink.Accent, 10);
      fillPath(p, polygon({{96, 51}, {72, 32}, {72, 70}}), ink.Accent);
      break;
    }
    case Picto::SpeakerMinus:
    case Picto::SpeakerPlus:
      fillPath(p, QPainterPath(roundedRect({6, 36, 18, 28}, 2)).united(
                      polygon({{22, 36}, {48, 14}, {48, 86}, {22, 64}})), ink.Fg);
      drawSign(p, picto == Picto::SpeakerPlus, ink.Accent);
      break;
    case Picto::SunMinus:
    case Picto::SunPlus:
      drawSun(p, {28, 50}, picto == Picto::SunPlus ? 13 : 10, ink.Accent);
      drawSign(p, picto == Picto::SunPlus, ink.Fg);
      break;
    case Picto::Previous:
      fillPath(p, polygon({{72, 12}, {72, 88}, {16, 50}}), ink.Fg);
      break;
    case Picto::Next:
      fillPath(p, polygon({{28, 12}, {28, 88}, {84, 50}}), ink.Fg);
      break;
    case Picto::Clock:
      strokePath(p, circle({50, 50}, 40), ink.Fg, 8);
      strokeLine(p, {50, 50}, {50, 22}, ink.Fg, 7);
      strokeLine(p, {50, 50}, {70, 62}, ink.Accent, 7);
      fillPath(p, circle({50, 50}, 6), ink.Fg);
      break;
    case Picto::Signal:
      // Bar i starts at x = 10 + 22i and is 22 + 16i tall, ending at y = 88. Bar 0 is 22 tall and
      // bar 3 is 70 tall.
      for (int i = 0; i < 4; ++i)
        fillPath(p, roundedRect({10.0 + i * 22, 88.0 - (22 + i * 16), 14, 22.0 + i * 16}, 2),
                 i < 3 ? ink.Accent : ink.Fg);
      break;
    case Picto::Envelope: {
      QPainterPath body = roundedRect({6, 22, 88, 58}, 5);
      fillPath(p, body, ink.Fg);
      QPainterPath flap(QPointF(8, 26));
      flap.lineTo(50, 58);
      flap.lineTo(92, 26);
      // The flap is stroked in the Face colour so it reads as a crease cut into the envelope.
      strokePath(p, flap, ink.Face, 6);
      fillPath(p, circle({84, 24}, 12), ink.Accent);
      break;
    }
    case Picto::Thermometer:
      strokePath(p, roundedRect({38, 6, 24, 66}, 12), ink.Fg, 6);
      // The mercury column and bulb are one accent shape inside the stroked tube.
      fillPath(p, roundedRect({45, 28, 10, 50}, 4).united(circle({50, 78}, 16)), ink.Accent);
      break;
    case Picto::Bell: {
      QPainterPath b(QPointF(16, 74));
      b.cubicTo(QPointF(26, 66), QPointF(24, 54), QPointF(26, 42));
      b.cubicTo(QPointF(28, 16), QPointF(72, 16), QPointF(74, 42));
      b.cubicTo(QPointF(76, 54), QPointF(74, 66), QPointF(84, 74));
      b.closeSubpath();
      fillPath(p, b.united(circle({50, 14}, 6)), ink.Fg);
      fillPath(p, circle({50, 82}, 9), ink.Accent);
      break;
    }
    case Picto::Keypad:
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
          if (row < 3 || col == 1)
            fillPath(p, roundedRect({12.0 + col * 28, 6.0 + row * 24, 20, 18}, 4),
                     (row == 3) ? ink.Accent : ink.Fg);
      break;
    case Picto::Help:
      strokePath(p, circle({50, 50}, 42), ink.Fg, 7);
      drawText(p, QRectF(0, 0, 100, 100), "?", 62, ink.Accent);
      break;
    case Picto::Building: {
      QPainterPath b;
      b.addRect(QRectF(20, 6, 60, 90));
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
          QPainterPath w;
          w.addRect(QRectF(28.0 + col * 17, 14.0 + row * 18, 10, 10));
          // The windows are a 4 x 3 grid of holes cut from the tower. The accent door is drawn
          // afterwards, at the bottom.
          b = b.subtracted(w);
        }
      fillPath(p, b, ink.Fg);
      fillPath(p, roundedRect({42, 82, 16, 14}, 2), ink.Accent);
      break;
    }
    case Picto::Backspace: {
      // The key body is a pentagon pointing left. The cross is cut from it as a hole 9 units wide,
      // using stroked().
      QPainterPath body = polygon({{4, 50}, {30, 18}, {96, 18}, {96, 82}, {30, 82}});
      QPainterPath cross(QPointF(48, 34));
      cross.lineTo(76, 66);
      cross.moveTo(76, 34);
      cross.lineTo(48, 66);
      fillPath(p, body.subtracted(stroked(cross, 9)), ink.Fg);
      break;
    }
    case Picto::Check: {
      QPainterPath c(QPointF(12, 52));
      c.lineTo(40, 80);
      c.lineTo(90, 22);
      strokePath(p, c, ink.Accent, 14);
      break;
    }
  }
  // This restores the painter's transform, pen, brush and font, so the caller's state is
  // unchanged.
  p.restore();
}

// Pictos not listed get the default light blue. pressedAccent recognises exactly these five return
// values, so a colour added here also needs a case there.
QColor accentOf(Picto picto) {
  switch (picto) {
    case Picto::Bulb: case Picto::DoorKey: case Picto::Star: case Picto::SunMinus: case Picto::SunPlus:
    case Picto::Moon: case Picto::SleepMode: case Picto::HomeMode: case Picto::Bell:
      return QColor(0xFFD54A);
    case Picto::Snowflake: case Picto::Curtain: case Picto::People: case Picto::Keypad:
      return QColor(0x8FE3FF);
    case Picto::VideoCamera: case Picto::Thermometer: case Picto::Cctv: case Picto::Envelope:
      return QColor(0xFF5A4F);
    case Picto::Signal: case Picto::Check: case Picto::AwayMode: case Picto::SpeakerMinus:
    case Picto::SpeakerPlus:
      return QColor(0x6BE38A);
    default:
      return QColor(0xA8D6FF);
  }
}

// Accent on the amber face of a pressed button: a dark tone of the same hue.
QColor pressedAccent(const QColor& c) {
  // The match is on exact colour values. Any other colour, including the default light blue, falls
  // through to the dark blue below.
  if (c == QColor(0xFFD54A)) return QColor(0x7A3E00);
  if (c == QColor(0x8FE3FF)) return QColor(0x0B4F7A);
  if (c == QColor(0xFF5A4F)) return QColor(0xB01E16);
  if (c == QColor(0x6BE38A)) return QColor(0x1E6B33);
  return QColor(0x1E3F6E);
}

struct FaceColors {
  QColor Top, Bottom, Border;
};

FaceColors faceColors(Face face, bool pressed) {
  // When pressed the face is ignored, so every pressed button shares the same amber look.
  if (pressed) return {QColor(0xFFC766), QColor(0xE8860F), QColor(0xFFF4D6)};
  switch (face) {
    case Face::Green: return {QColor(0x3FAE62), QColor(0x1D6B38), QColor(0xA6E8B8)};
    case Face::Red: return {QColor(0xD8504A), QColor(0x8E1F1C), QColor(0xF5B0AC)};
    case Face::Teal: return {QColor(0x2FA3A8), QColor(0x15605F), QColor(0x9EE3E6)};
    // Blue breaks out to the fallback return, and that return also covers any value the switch
    // does not list.
    case Face::Blue: break;
  }
  return {QColor(0x3F78BE), QColor(0x1C3F70), QColor(0x9CC4F0)};
}

// Each RGB channel is interpolated linearly, so t = 0 gives a and t = 1 gives b. Alpha is not
// interpolated, and the result is opaque.
QColor mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A rounded face with border and a soft gloss on the upper half; returns the inner rectangle.
QRectF paintFace(QPainter& p, int w, int h, qreal radius, qreal border, const QColor& top,
                 const QColor& bottom, bool gloss = true) {
  const QRectF inner = QRectF(0, 0, w, h).adjusted(border, border, -border, -border);
  QLinearGradient g(0, inner.top(), 0, inner.bottom());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  // The radius is reduced by the border so the inner curve follows the outer outline that
  // maskOutside cuts. It is kept at 1 or more.
  p.drawPath(roundedRect(inner, qMax<qreal>(1, radius - border)));
  if (gloss) {
    QPainterPath upper;
    // The gloss covers the top 45% of the inner face. In the example above it ends at y = 2 + 76 *
    // 0.45 = 36.2, and it is clipped to the face shape.
    upper.addRect(QRectF(0, 0, w, inner.top() + inner.height() * 0.45));
    p.setBrush(QColor(255, 255, 255, 34));
    p.drawPath(roundedRect(inner, qMax<qreal>(1, radius - border)).intersected(upper));
  }
  return inner;
}

// Largest bold pixel size (up to maxPx) at which every line fits width.
qreal fittingSize(const QStringList& lines, qreal width, qreal maxPx) {
  // The size steps down in 0.5 increments until every line fits. If none fits above 8, 8 is
  // returned even though the text may still be too wide.
  for (qreal px = maxPx; px > 8; px -= 0.5) {
    // Measures with the bold font that font() gives by default.
    QFontMetricsF fm(font(px));
    bool fits = true;
    for (const QString& l : lines) fits = fits && fm.horizontalAdvance(l) <= width;
    if (fits) return px;
  }
  return 8;
}

void shadowedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& c,
                  bool shadow, int flags = Qt::AlignCenter) {
  p.setFont(f);
  if (shadow) {
    p.setPen(QColor(0, 0, 0, 120));
    // A half-transparent black copy, offset by (1, 1), is drawn first so the real text lands on
    // top of it.
    p.drawText(r.translated(1, 1), flags, text);
  }
  p.setPen(c);
  p.drawText(r, flags, text);
}

}  // namespace

// ---------------------------------------------------------------- backgrounds

QImage MainBackground(int w, int h, bool outdoor) {
  QImage img = canvas(w, h, Qt::black);
  QPainter p(&img);
  setupPainter(p);
  QLinearGradient body(0, 0, 0, h);
  // outdoor changes only the tints of this gradient, the title bar and its accent line; the layout
  // is the same.
  body.setColorAt(0, outdoor ? QColor(0x0B2A48) : QColor(0x0B2350));
  body.setColorAt(0.55, outdoor ? QColor(0x07203A) : QColor(0x071A3D));
  body.setColorAt(1, outdoor ? QColor(0x03101E) : QColor(0x030B1F));
  p.fillRect(img.rect(), body);

  // A radial glow slightly above the centre, fading to nothing at 55% of the width.
  QRadialGradient glow(QPointF(w * 0.5, h * 0.48), w * 0.55);
  glow.setColorAt(0, QColor(70, 130, 230, 64));
  glow.setColorAt(1, QColor(70, 130, 230, 0));
  p.fillRect(img.rect(), glow);

  // Soft diagonal light bands.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    // The three bands start at 12%, 42% and 72% of the width. Each leans left between the title
    // and status bars, and each is slightly more opaque than the last.
    const qreal x = w * (0.12 + 0.3 * i);
    p.setBrush(QColor(160, 200, 255, 9 + 3 * i));
    p.drawPolygon(QPolygonF({QPointF(x, 64), QPointF(x + w * 0.12, 64), QPointF(x - w * 0.08, h - 64),
                             QPointF(x - w * 0.2, h - 64)}));
  }
  // Faint rings in the lower right corner.
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(120, 170, 255, 16), 2));
    // The ring radii are 170 to 410, centred near the bottom-right corner, so only their arcs fall
    // on screen.
    const qreal r = 170 + 60 * i;
    p.drawEllipse(QPointF(w * 0.88, h * 0.98), r, r);
  }

  // Title bar.
  QLinearGradient title(0, 0, 0, 64);
  title.setColorAt(0, outdoor ? QColor(0x1F5A86) : QColor(0x23569A));
  title.setColorAt(1, outdoor ? QColor(0x103652) : QColor(0x133868));
  // The title bar covers the top 64 rows. It has a highlight at row 0, an accent line at rows 61
  // and 62, and a dark line at row 63.
  p.fillRect(QRectF(0, 0, w, 64), title);
  p.fillRect(QRectF(0, 0, w, 1), QColor(255, 255, 255, 50));
  p.fillRect(QRectF(0, 61, w, 2), outdoor ? QColor(0x6FC8E8) : QColor(0x6FAEF0));
  p.fillRect(QRectF(0, 63, w, 1), QColor(0, 0, 0, 110));

  // Status bar.
  QLinearGradient status(0, h - 64, 0, h);
  status.setColorAt(0, QColor(0x0A1A38));
  status.setColorAt(1, QColor(0x050F24));
  // The status bar covers the bottom 64 rows and is drawn last, so it sits over the bands and
  // rings.
  p.fillRect(QRectF(0, h - 64, w, 64), status);
  p.fillRect(QRectF(0, h - 64, w, 2), QColor(0x2F64A8));
  return img;
}

QImage CameraBackground(int w, int h) {
  QImage img = canvas(w, h, Qt::black);
  QPainter p(&img);
  setupPainter(p);
  // Everything above floorY is wall and everything below is floor. Door, mat, pot and plant are
  // placed relative to it.
  const qreal floorY = h * 0.78;

  // Wall with siding.
  QLinearGradient wall(0, 0, 0, floorY);
  wall.setColorAt(0, QColor(0xC9B79A));
  wall.setColorAt(1, QColor(0x9C8A6E));
  p.fillRect(QRectF(0, 0, w, floorY), wall);
  // The siding lines start at 5% of the height and repeat every twentieth of the height until the
  // floor.
  for (qreal y = h * 0.05; y < floorY; y += h / 20.0) p.fillRect(QRectF(0, y, w, 2), QColor(0, 0, 0, 20));

  // Floor with perspective joints.
  QLinearGradient floor(0, floorY, 0, h);
  floor.setColorAt(0, QColor(0x6A655E));
  floor.setColorAt(1, QColor(0x34312D));
  p.fillRect(QRectF(0, floorY, w, h - floorY), floor);
  p.setPen(QPen(QColor(0, 0, 0, 45), 2));
  for (int i = -6; i <= 6; ++i)
    p.drawLine(QPointF(w * 0.5 + i * w * 0.06, floorY), QPointF(w * 0.5 + i * w * 0.22, h));
  p.fillRect(QRectF(0, floorY, w, 3), QColor(0x2A2724));

  // Door frame, leaf, panels and handle.
  const QRectF frame(w * 0.29, h * 0.15, w * 0.24, floorY - h * 0.15);
  p.fillRect(frame, QColor(0xE6DDCB));
  // The leaf is inset 12 pixels on the left, top and right. Its bottom stays flush with the floor.
  const QRectF leaf = frame.adjusted(12, 12, -12, 0);
  QLinearGradient wood(leaf.left(), 0, leaf.right(), 0);
  wood.setColorAt(0, QColor(0x7A4526));
  wood.setColorAt(1, QColor(0x5A3019));
  p.fillRect(leaf, wood);
  p.setBrush(Qt::NoBrush);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      // The 2 x 2 panels start at 10% and 55% across and at 6% and 54% down. Each is 35% wide and
      // 40% tall.
      const QRectF panel(leaf.left() + leaf.width() * (0.1 + col * 0.45), leaf.top() + leaf.height() * (0.06 + row * 0.48),
                         leaf.width() * 0.35, leaf.height() * 0.4);
      p.setPen(QPen(QColor(0, 0, 0, 70), 3));
      p.drawRect(panel);
      p.setPen(QPen(QColor(255, 220, 180, 40), 1));
      p.drawRect(panel.adjusted(2, 2, -2, -2));
    }
  // The pen stays off for the handle, mat, lamp and plate that follow, until the house-number text
  // changes it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE8C15A));
  p.drawEllipse(QPointF(leaf.right() - leaf.width() * 0.1, leaf.center().y()), 6, 6);
  p.fillRect(QRectF(leaf.right() - leaf.width() * 0.1 - 3, leaf.center().y() + 10, 6, 14), QColor(0xB8923A));

  // Door mat.
  p.setBrush(QColor(0x3A2E28));
  p.drawPolygon(QPolygonF({QPointF(frame.left() + 6, floorY + 6), QPointF(frame.right() - 6, floorY + 6),
                           QPointF(frame.right() + 14, floorY + h * 0.09), QPointF(frame.left() - 14, floorY + h * 0.09)}));

  // Wall lamp with its light.
  const QPointF lamp(w * 0.23, h * 0.33);
  QRadialGradient light(lamp, h * 0.22);
  light.setColorAt(0, QColor(255, 235, 170, 170));
  light.setColorAt(1, QColor(255, 235, 170, 0));
  p.setBrush(light);
  // The light is drawn before the lamp housing so the housing sits on top of its own glow.
  p.drawEllipse(lamp, h * 0.22, h * 0.22);
  p.setBrush(QColor(0x2B2B2B));
  p.drawRoundedRect(QRectF(lamp.x() - 10, lamp.y() - 20, 20, 38), 4, 4);
  p.setBrush(QColor(0xFFF1C2));
  p.drawRoundedRect(QRectF(lamp.x() - 6, lamp.y() - 14, 12, 24), 3, 3);

  // House number.
  const QRectF plate(w * 0.56, h * 0.30, 48, 34);
  p.setBrush(QColor(0x1F2A36));
  p.drawRoundedRect(plate, 5, 5);
  p.setFont(font(22));
  p.setPen(QColor(0xF2F2F2));
  p.drawText(plate, Qt::AlignCenter, "12");

  // Window with reflections.
  const QRectF window(w * 0.64, h * 0.20, w * 0.23, h * 0.30);
  p.fillRect(window, QColor(0xEFE8DA));
  const QRectF glass = window.adjusted(10, 10, -10, -10);
  QLinearGradient pane(glass.topLeft(), glass.bottomRight());
  pane.setColorAt(0, QColor(0x9FB6C6));
  pane.setColorAt(1, QColor(0x4A5F70));
  p.fillRect(glass, pane);
  // The pen is cleared again because the house-number text set it to white.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 45));
  p.drawPolygon(QPolygonF({glass.topLeft() + QPointF(glass.width() * 0.15, 0),
                           glass.topLeft() + QPointF(glass.width() * 0.35, 0),
                           glass.bottomLeft() + QPointF(glass.width() * 0.1, 0), glass.bottomLeft()}));
  // The mullions are drawn after the reflection so they cut across it.
  p.fillRect(QRectF(glass.center().x() - 4, glass.top(), 8, glass.height()), QColor(0xEFE8DA));
  p.fillRect(QRectF(glass.left(), glass.center().y() - 4, glass.width(), 8), QColor(0xEFE8DA));
  p.fillRect(QRectF(window.left() - 8, window.bottom(), window.width() + 16, 10), QColor(0xD9D0BE));

  // Plant pot beside the door.
  const qreal potX = w * 0.56;
  p.setBrush(QColor(0x2F6B34));
  for (int i = 0; i < 5; ++i)
    p.drawEllipse(QPointF(potX + 30 + (i - 2) * 12, floorY - 48 - (i % 2) * 16), 12, 26);
  p.setBrush(QColor(0x8B4A2B));
  p.drawPolygon(QPolygonF({QPointF(potX + 6, floorY - 34), QPointF(potX + 54, floorY - 34),
                           QPointF(potX + 46, floorY + 8), QPointF(potX + 14, floorY + 8)}));

  // Lens vignette.
  QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), w * 0.72);
  // The vignette stays clear out to 55% of its radius and darkens towards the corners.
  vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
  vignette.setColorAt(1, QColor(0, 0, 0, 150));
  p.fillRect(img.rect(), vignette);
  return img;
}

// ---------------------------------------------------------------- icons

QImage MenuButton(int w, int h, Picto picto, const QString& label, Face face, bool pressed) {
  const FaceColors fc = faceColors(face, pressed);
  // A pressed button gets a thicker border. paintFace is also called without gloss.
  const qreal radius = 14, border = pressed ? 3 : 2;
  QImage img = canvas(w, h, fc.Border);
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, border, fc.Top, fc.Bottom, !pressed);
  if (pressed) {
    // Pushed-in look: a shadow along the top inner edge.
    QLinearGradient shade(0, inner.top(), 0, inner.top() + 10);
    shade.setColorAt(0, QColor(120, 50, 0, 90));
    shade.setColorAt(1, QColor(120, 50, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // A shadow fading over the top 10 pixels of the face makes the button look pushed in.
    p.drawPath(roundedRect(inner, radius - border));
  }
  // The picto and label are both shifted down and right by this offset when pressed.
  const QPointF shift = pressed ? QPointF(1, 2) : QPointF(0, 0);
  // "@@@" separates label lines. The text is later joined with newlines and drawn as one block.
  const QStringList lines = label.split("@@@");
  // Multi-line labels start at a 13-pixel maximum and single lines at 14. Both must fit within w -
  // 10.
  const qreal px = fittingSize(lines, w - 10, lines.size() > 1 ? 13 : 14);
  const qreal lineH = px + 2;
  const qreal labelH = lines.size() * lineH + 4;
  const qreal top = 7, bottom = h - labelH - 5;
  // The picto is as large as the space between y = 7 and the label allows, with 14-pixel side
  // margins. For w = h = 100 and one line at 14 pixels: lineH = 16, labelH = 20, bottom = 75, size
  // = min(72, 68) = 68, giving a box at (16, 7).
  const qreal size = qMin<qreal>(w - 28, bottom - top);
  const QRectF box(QPointF((w - size) / 2, top + (bottom - top - size) / 2) + shift, QSizeF(size, size));
  const QColor fg = pressed ? QColor(0x13233F) : QColor(0xF4F8FF);
  const QColor acc = pressed ? pressedAccent(accentOf(picto)) : accentOf(picto);
  // The Face ink is taken 40% of the way down the face gradient, where it roughly matches the
  // colour behind the picto.
  drawPicto(p, picto, box, Ink{fg, acc, mix(fc.Top, fc.Bottom, 0.4)});
  const QRectF textRect(QPointF(4, h - labelH - 3) + shift, QSizeF(w - 8, labelH));
  // On the pressed amber face, text is dark and has no shadow.
  shadowedText(p, textRect, lines.join('\n'), font(px), pressed ? QColor(0x13233F) : QColor(0xFFFFFF), !pressed);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage KeyButton(int w, int h, Picto picto, const QString& text) {
  const QColor top(0x5A6B82), bottom(0x2E3A4C), border(0xB8C6D8);
  const qreal radius = 10;
  QImage img = canvas(w, h, border);
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, top, bottom);
  // A picto takes precedence. The text is drawn only when the picto is None.
  if (picto != Picto::None) {
    // The picto fills 66% of the shorter inner side, centred.
    const qreal size = qMin(inner.width(), inner.height()) * 0.66;
    drawPicto(p, picto, QRectF(inner.center() - QPointF(size / 2, size / 2), QSizeF(size, size)),
              Ink{QColor(0xF4F8FF), accentOf(picto), mix(top, bottom, 0.5)});
  } else {
    // The text is sized to half the button height and is not fitted to the width.
    shadowedText(p, inner, text, font(h * 0.5), QColor(0xFFFFFF), true);
  }
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage Badge(int w, int h, Picto picto) {
  const QColor top(0x143463), bottom(0x0A1C36);
  const qreal radius = 10;
  QImage img = canvas(w, h, QColor(0x4F7FB8));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, top, bottom, false);
  // Leaves a 6-pixel margin on each side of the square picto.
  const qreal size = qMin(inner.width(), inner.height()) - 12;
  drawPicto(p, picto, QRectF(inner.center() - QPointF(size / 2, size / 2), QSizeF(size, size)),
            Ink{QColor(0xF4F8FF), accentOf(picto), mix(top, bottom, 0.5)});
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage PictoLabel(int w, int h, Picto picto, const QString& text) {
  const QColor top(0x17406F), bottom(0x0F2C50);
  const qreal radius = 12;
  QImage img = canvas(w, h, QColor(0x5F93CF));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, top, bottom);
  // The picto is a square 12 pixels shorter than the face, placed 8 pixels from the left and 6
  // from the top.
  const qreal size = inner.height() - 12;
  const QRectF box(inner.left() + 8, inner.top() + 6, size, size);
  drawPicto(p, picto, box, Ink{QColor(0xF4F8FF), accentOf(picto), mix(top, bottom, 0.5)});
  // The text starts 8 pixels right of the picto and ends 4 pixels before the face's right edge.
  const QRectF textRect(box.right() + 8, inner.top(), inner.right() - box.right() - 12, inner.height());
  shadowedText(p, textRect, text, font(fittingSize({text}, textRect.width(), 17)), QColor(0xFFFFFF), true,
               Qt::AlignVCenter | Qt::AlignLeft);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage TitlePill(int w, int h, const QString& text) {
  // A radius of half the height gives fully round ends.
  const qreal radius = h / 2.0;
  QImage img = canvas(w, h, QColor(0x7FB6F2));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = QRectF(0, 0, w, h).adjusted(2, 2, -2, -2);
  QLinearGradient g(inner.left(), 0, inner.right(), 0);
  g.setColorAt(0, QColor(0x0F3463));
  g.setColorAt(0.5, QColor(0x2163AE));
  g.setColorAt(1, QColor(0x0F3463));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(roundedRect(inner, radius - 2));
  // The text is fitted to the inner width minus both round ends so it stays clear of the curves.
  shadowedText(p, inner, text, font(fittingSize({text}, inner.width() - 2 * radius, 19)), QColor(0xFFFFFF), true);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage Logo(int w, int h) {
  const qreal radius = h / 2.0;
  QImage img = canvas(w, h, QColor(0xF0A040));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, QColor(0x102446), QColor(0x081429), false);
  const qreal size = inner.height() - 10;
  const QRectF box(inner.left() + radius * 0.6, inner.top() + 5, size, size);
  // Fg and Accent are both orange, so the house reads as one colour. House does not use the Face
  // ink.
  drawPicto(p, Picto::House, box, Ink{QColor(0xF0A040), QColor(0xF0A040), QColor(0x0A1A33)});
  const QFont f = font(18);
  QFontMetricsF fm(f);
  const qreal x = box.right() + 8;
  // Text is drawn from a baseline. Adding half of ascent minus descent to the centre puts the
  // glyphs' vertical middle on the face centre.
  const qreal base = inner.center().y() + (fm.ascent() - fm.descent()) / 2;
  p.setFont(f);
  p.setPen(QColor(0xFFFFFF));
  p.drawText(QPointF(x, base), "Door");
  p.setPen(QColor(0xF0A040));
  // The second word starts at the first word's advance, so the two read as one word in two
  // colours.
  p.drawText(QPointF(x + fm.horizontalAdvance("Door"), base), "Link");
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage RecordIndicator(int w, int h) {
  const qreal radius = h / 2.0;
  QImage img = canvas(w, h, QColor(0xFF5A4F));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, QColor(0x2A2A2A), QColor(0x141414), false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF3B30));
  // The dot's centre is one radius in from the left, with a radius of 22% of the height.
  p.drawEllipse(QPointF(inner.left() + radius, inner.center().y()), h * 0.22, h * 0.22);
  // The label area starts 1.6 radii in so the text clears the dot.
  shadowedText(p, inner.adjusted(radius * 1.6, 0, 0, 0), "REC", font(h * 0.42), QColor(0xFFFFFF), false);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage GlowLine(int w, int h) {
  // Orientation follows the aspect ratio. A square counts as horizontal.
  const bool horizontal = w >= h;
  // A radius of half the short side makes the line a capsule.
  const qreal radius = qMin(w, h) / 2.0;
  QImage img = canvas(w, h, QColor(0x1F4F8A));
  QPainter p(&img);
  setupPainter(p);
  QLinearGradient along = horizontal ? QLinearGradient(0, 0, w, 0) : QLinearGradient(0, 0, 0, h);
  along.setColorAt(0, QColor(0x1F4F8A));
  along.setColorAt(0.5, QColor(0xA8D8FF));
  along.setColorAt(1, QColor(0x1F4F8A));
  p.fillRect(img.rect(), along);
  // The cross gradient darkens both long edges and brightens the middle. Laid over the along
  // gradient, it gives a glowing core.
  QLinearGradient across = horizontal ? QLinearGradient(0, 0, 0, h) : QLinearGradient(0, 0, w, 0);
  across.setColorAt(0, QColor(0, 20, 60, 110));
  across.setColorAt(0.5, QColor(255, 255, 255, 60));
  across.setColorAt(1, QColor(0, 20, 60, 110));
  p.fillRect(img.rect(), across);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage CodeField(int w, int h) {
  const qreal radius = 8;
  QImage img = canvas(w, h, QColor(0x4FC3F7));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, QColor(0x030A16), QColor(0x0A1A30), false);
  // A fixed four-asterisk placeholder, sized to 55% of the height.
  shadowedText(p, inner, QStringLiteral("*  *  *  *"), font(h * 0.55), QColor(0x9FD3FF), false);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage TextPanel(int w, int h, const QString& lines) {
  const qreal radius = 12;
  QImage img = canvas(w, h, QColor(0x5F93CF));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, QColor(0x143860), QColor(0x0C2442), false);
  // An empty string still splits into one empty line, so lineH is never a division by zero.
  const QStringList list = lines.split('\n');
  // Each line gets an equal share of the inner height.
  const qreal lineH = inner.height() / list.size();
  // The font is regular weight, but its size comes from fittingSize, which measures bold. The
  // width allowance is slightly less than the text area left after the margins and bullet.
  const QFont f = font(fittingSize(list, inner.width() - 44, 15), false);
  for (int i = 0; i < list.size(); ++i) {
    const QRectF row(inner.left() + 12, inner.top() + i * lineH, inner.width() - 24, lineH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0A040));
    // The bullet sits 6 pixels into the row and is vertically centred. The text starts 18 pixels
    // in.
    p.drawEllipse(QPointF(row.left() + 6, row.center().y()), 4, 4);
    shadowedText(p, row.adjusted(18, 0, 0, 0), list[i], f, QColor(0xFFFFFF), false,
                 Qt::AlignVCenter | Qt::AlignLeft);
  }
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

QImage CallingPicture(int w, int h) {
  const qreal radius = 14;
  QImage img = canvas(w, h, QColor(0x6BE38A));
  QPainter p(&img);
  setupPainter(p);
  const QRectF inner = paintFace(p, w, h, radius, 2, QColor(0x123A5E), QColor(0x0A2240), false);
  const qreal size = inner.height() * 0.56;
  // The handset box is shifted left of centre to leave room on its right for the waves.
  const QRectF box(inner.center().x() - size * 0.7, inner.top() + 8, size, size);
  drawPicto(p, Picto::Handset, box, Ink{QColor(0x6BE38A), QColor(0x6BE38A), QColor(0x0E2A4A)});
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(QColor(0x6BE38A), 4, Qt::SolidLine, Qt::RoundCap));
    // Three wave radii of 30%, 47% and 64% of the box size, about a common centre near the
    // handset's right side.
    const qreal r = size * (0.3 + 0.17 * i);
    // drawArc uses sixteenths of a degree. The start is 30 - 75 = -45 degrees with a 75-degree
    // span, so each wave runs from -45 to 30 degrees on the right side.
    p.drawArc(QRectF(box.right() - size * 0.35 - r, box.top() + size * 0.4 - r, 2 * r, 2 * r), 30 * 16 - 16 * 75,
              16 * 75);
  }
  // The caption fills the space below the handset box, with small gaps above and below.
  shadowedText(p, QRectF(inner.left(), box.bottom() + 2, inner.width(), inner.bottom() - box.bottom() - 4),
               QStringLiteral("Calling..."), font(17), QColor(0xFFFFFF), true);
  p.end();
  maskOutside(img, roundedRect(QRectF(0, 0, w, h), radius));
  return img;
}

}  // namespace art
