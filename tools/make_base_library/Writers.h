#pragma once
// Byte-exact writers of the library files: 24-bit BMP pictures and indented XML documents.
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

// Writes img as an uncompressed 24-bit bottom-up BMP. Fixed header values, so the same picture
// always gives the same bytes. Throws std::runtime_error when the file cannot be written.
void WriteBmp24(const QString& path, const QImage& img);

// One XML element: attributes in the order given, child elements, never text content.
struct XmlElement {
  QString Name;
  std::vector<std::pair<QString, QString>> Attributes;
  std::vector<XmlElement> Children;

  XmlElement& Attr(const QString& name, const QString& value);
  XmlElement& Attr(const QString& name, int value);
  XmlElement& Add(const QString& name);
};

// Serialises the document element with two spaces per nesting level, no XML declaration, UTF-8,
// "<Name a=\"v\" />" for empty elements (the form pugixml writes).
QByteArray SerialiseXml(const XmlElement& root);
void WriteXml(const QString& path, const XmlElement& root);

// Colour text of a 0x00BBGGRR value: a colour name where one matches, else "$" and 8 hex digits.
QString ColorText(quint32 color);
