/*
 * Builds the library files byte for byte. Pictures become 24-bit BMP headers and pixel rows, and
 * element trees built with Attr and Add become indented UTF-8 XML. Both go through one file writer
 * that throws on any failure.
 */
#include "Writers.h"

#include "model/Colors.h"

#include <QFile>
#include <stdexcept>

namespace {

// Stores the low byte first, so multi-byte header fields come out little-endian as BMP expects.
void put16(QByteArray& b, quint16 v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}

void put32(QByteArray& b, quint32 v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write counts as a failure, just like a failed open.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

QString escape(const QString& s) {
  QString r;
  for (QChar c : s) {
    switch (c.unicode()) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

// Attributes are written in the order they were added, and their values are escaped. An element
// with no children closes itself on one line.
void serialise(const XmlElement& e, int depth, QString& out) {
  out += QString(depth * 2, ' ') + '<' + e.Name;
  for (const auto& [name, value] : e.Attributes) out += ' ' + name + "=\"" + escape(value) + '"';
  if (e.Children.empty()) {
    out += " />\n";
    return;
  }
  out += ">\n";
  for (const XmlElement& c : e.Children) serialise(c, depth + 1, out);
  out += QString(depth * 2, ' ') + "</" + e.Name + ">\n";
}

}  // namespace

void WriteBmp24(const QString& path, const QImage& source) {
  // Converting to RGB32 lets each scanline be read as QRgb values, and any alpha is dropped.
  const QImage img = source.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  // Pads each row to a multiple of 4 bytes; for example, w=5 gives 15 bytes, and (15+3)&~3 = 16.
  const int rowSize = (w * 3 + 3) & ~3;
  const quint32 dataSize = quint32(rowSize) * quint32(h);
  QByteArray b;
  b.reserve(54 + int(dataSize));
  b.append("BM");
  put32(b, 54 + dataSize);  // file size
  put32(b, 0);              // reserved
  put32(b, 54);             // offset of the pixels
  put32(b, 40);             // info header size
  put32(b, quint32(w));
  put32(b, quint32(h));     // positive: rows bottom-up
  put16(b, 1);              // planes
  put16(b, 24);             // bits per pixel
  put32(b, 0);              // no compression
  put32(b, dataSize);
  put32(b, 2835);           // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  // Rows run from the last scanline to the first to match the positive height, in blue, green, red
  // order.
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      b.append(char(qBlue(line[x])));
      b.append(char(qGreen(line[x])));
      b.append(char(qRed(line[x])));
    }
    for (int pad = w * 3; pad < rowSize; ++pad) b.append('\0');
  }
  writeFile(path, b);
}

XmlElement& XmlElement::Attr(const QString& name, const QString& value) {
  Attributes.emplace_back(name, value);
  return *this;
}

XmlElement& XmlElement::Attr(const QString& name, int value) { return Attr(name, QString::number(value)); }

// The returned reference stays usable only until the next Add on the same element, because
// Children may reallocate.
XmlElement& XmlElement::Add(const QString& name) {
  Children.push_back(XmlElement{name, {}, {}});
  return Children.back();
}

QByteArray SerialiseXml(const XmlElement& root) {
  QString out;
  serialise(root, 0, out);
  return out.toUtf8();
}

void WriteXml(const QString& path, const XmlElement& root) { writeFile(path, SerialiseXml(root)); }

QString ColorText(quint32 color) { return ColorToText(static_cast<TColor>(color)); }
