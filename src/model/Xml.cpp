#include "model/Xml.h"

#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace {


}  // namespace

void LoadXmlFile(pugi::xml_document& doc, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw TError(QStringLiteral("%1: cannot be read: %2").arg(Native(fileName), file.errorString()));
  const QByteArray bytes = file.readAll();
  const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), bytes.size());
  if (!result)
    throw TError(QStringLiteral("%1: not a well-formed XML document (%2 at byte %3)")
                     .arg(Native(fileName), QString::fromUtf8(result.description()))
                     .arg(result.offset));
}

pugi::xml_node XmlRoot(const pugi::xml_document& doc, const QString& fileName) {
  const pugi::xml_node root = doc.child("Root");
  if (!root) throw TError(QStringLiteral("%1: the document element Root is missing").arg(Native(fileName)));
  return root;
}

QString XmlRecordName(pugi::xml_node node) {
  int position = 1;
  for (pugi::xml_node n = node.previous_sibling(); n; n = n.previous_sibling())
    if (n.type() == pugi::node_element) ++position;
  return QStringLiteral("record %1 <%2>").arg(position).arg(QString::fromUtf8(node.name()));
}

QString XmlText(pugi::xml_node node, const char* attribute, const QString& fileName) {
  const pugi::xml_attribute attr = node.attribute(attribute);
  if (!attr)
    throw TError(QStringLiteral("%1, %2: the attribute %3 is missing")
                     .arg(Native(fileName), XmlRecordName(node), QString::fromUtf8(attribute)));
  return QString::fromUtf8(attr.value());
}

int XmlInt(pugi::xml_node node, const char* attribute, const QString& fileName) {
  const QString text = XmlText(node, attribute, fileName);
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (!ok)
    throw TError(QStringLiteral("%1, %2: the attribute %3 has the value \"%4\", which is not an integer")
                     .arg(Native(fileName), XmlRecordName(node), QString::fromUtf8(attribute), text));
  return value;
}

TColor XmlColor(pugi::xml_node node, const char* attribute, const QString& fileName) {
  const QString text = XmlText(node, attribute, fileName);
  TColor color = 0;
  if (!TryTextToColor(text, color))
    throw TError(QStringLiteral("%1, %2: the attribute %3 has the value \"%4\", which is not a colour")
                     .arg(Native(fileName), XmlRecordName(node), QString::fromUtf8(attribute), text));
  return color;
}

void XmlSetText(pugi::xml_node node, const char* attribute, const QString& value) {
  node.append_attribute(attribute).set_value(value.toUtf8().constData());
}

void XmlSetInt(pugi::xml_node node, const char* attribute, int value) {
  XmlSetText(node, attribute, QString::number(value));
}

QByteArray XmlToBytes(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

void SaveXmlFile(const pugi::xml_document& doc, const QString& fileName) {
  QSaveFile file(fileName);
  const QByteArray bytes = XmlToBytes(doc);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw TError(QStringLiteral("%1: cannot be written: %2").arg(Native(fileName), file.errorString()));
}

int XmlIntInRange(pugi::xml_node node, const char* attribute, const QString& fileName, int minimum,
                  int maximum) {
  const QString text = XmlText(node, attribute, fileName);
  bool ok = false;
  // Read wider than int: a value beyond int is out of the range, not "not an integer".
  const qlonglong value = text.toLongLong(&ok, 10);
  if (!ok)
    throw TError(QStringLiteral("%1, %2: the attribute %3 has the value \"%4\", which is not an integer")
                     .arg(Native(fileName), XmlRecordName(node), QString::fromUtf8(attribute), text));
  if (value < minimum || value > maximum)
    throw TError(QStringLiteral("%1, %2: the attribute %3 has the value \"%4\", which is not between %5 "
                                "and %6")
                     .arg(Native(fileName), XmlRecordName(node), QString::fromUtf8(attribute), text)
                     .arg(minimum)
                     .arg(maximum));
  return static_cast<int>(value);
}
