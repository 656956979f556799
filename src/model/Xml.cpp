#include "model/Xml.h"

#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"

#include <QRegularExpression>
#include <cerrno>
#include <iconv.h>
#include <limits>
#include <sstream>

namespace {

// The encoding named in the XML declaration, or empty when there is none (UTF-8 then).
QByteArray DeclaredEncoding(const QByteArray& bytes) {
  if (!bytes.startsWith("<?xml")) return {};
  const qsizetype end = bytes.indexOf("?>");
  if (end < 0) return {};
  static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
  const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
  return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

bool IsUtf8Name(const QByteArray& name) {
  const QByteArray upper = name.toUpper();
  return upper == "UTF-8" || upper == "UTF8";
}

// Decodes UTF-8 (which checks it) or GB18030 text into UTF-8. Returns the offset of the first
// byte that cannot be decoded (also one that begins a sequence cut short by the end), or -1
// when the whole text was decoded.
qsizetype DecodeToUtf8(const char* from, const QByteArray& bytes, QByteArray& utf8) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw TError(QStringLiteral("The system cannot convert %1 text: %2").arg(QString::fromLatin1(from), SystemErrorText(errno)));
  // UTF-8 and GB18030 characters take at most one and a half times their bytes in UTF-8.
  utf8 = QByteArray(bytes.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* out = utf8.data();
  size_t outLeft = static_cast<size_t>(utf8.size());
  const bool done = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!done) {
    utf8.clear();
    return in - bytes.constData();
  }
  utf8.truncate(utf8.size() - static_cast<qsizetype>(outLeft));
  return -1;
}

// UTF-16 or UTF-32 text without a byte-order mark: the XML parser tells it from the "<" it
// begins with.
bool LooksLikeWideText(const QByteArray& bytes) {
  return bytes.startsWith('\0') || bytes.startsWith(QByteArray("<\0", 2));
}

// A file that declares no encoding is UTF-8. Editors on Chinese Windows write their ANSI code
// page (936) without saying so: a file that is not valid UTF-8 is read as GB18030, which holds
// every GBK text, and the user is told which file was read that way. Pagewright writes UTF-8.
QByteArray UndeclaredToUtf8(const QByteArray& bytes, const QString& fileName, pugi::xml_encoding& encoding) {
  if (LooksLikeWideText(bytes)) return bytes;
  QByteArray utf8;
  const qsizetype notUtf8 = DecodeToUtf8("UTF-8", bytes, utf8);
  if (notUtf8 < 0) return bytes;
  const qsizetype notGb18030 = DecodeToUtf8("GB18030", bytes, utf8);
  if (notGb18030 >= 0)
    throw TError(QStringLiteral("%1: the file declares no encoding, and it is neither UTF-8 nor code page 936 "
                                "(GB18030) text: the first byte GB18030 cannot read is 0x%2 at offset %3 (the first "
                                "UTF-8 cannot read is at offset %4).")
                     .arg(Native(fileName),
                          QStringLiteral("%1").arg(static_cast<unsigned char>(bytes[notGb18030]), 2, 16, QLatin1Char('0')).toUpper())
                     .arg(notGb18030)
                     .arg(notUtf8));
  UserInterface().ShowStatusWarning(
      QStringLiteral("%1 declares no encoding and is not UTF-8 text (the byte at offset %2 is not): it was read in "
                     "code page 936 (GB18030).")
          .arg(Native(fileName))
          .arg(notUtf8));
  encoding = pugi::encoding_utf8;
  return utf8;
}

// Files Pagewright writes are UTF-8 without a declaration; files from other tools may declare
// another encoding (GB2312, GBK, ISO-8859-1 ...) and are decoded by it, or declare none and
// are UTF-8 or code page 936 (UndeclaredToUtf8). Files with a byte-order mark are left to the
// XML parser, which reads the mark.
QByteArray ToUtf8(const QByteArray& bytes, const QString& fileName, pugi::xml_encoding& encoding) {
  encoding = pugi::encoding_auto;
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
    return bytes;
  const QByteArray declared = DeclaredEncoding(bytes);
  if (declared.isEmpty()) return UndeclaredToUtf8(bytes, fileName, encoding);
  if (IsUtf8Name(declared)) return bytes;
  QByteArray utf8;
  switch (ConvertEncoding("UTF-8", declared.constData(), bytes, utf8)) {
    case TConversion::Done:
      encoding = pugi::encoding_utf8;
      return utf8;
    case TConversion::UnknownEncoding:
      throw TError(QStringLiteral("%1: the file declares the encoding \"%2\", which cannot be read")
                       .arg(Native(fileName), QString::fromLatin1(declared)));
    case TConversion::InvalidText:
      break;
  }
  throw TError(QStringLiteral("%1: the file is not valid %2 text, as its declaration says")
                   .arg(Native(fileName), QString::fromLatin1(declared)));
}

bool ParseXml(pugi::xml_document& doc, const QByteArray& raw, const QString& fileName) {
  pugi::xml_encoding encoding = pugi::encoding_auto;
  const QByteArray bytes = ToUtf8(raw, fileName, encoding);
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default, encoding);
  if (!result)
    throw TError(QStringLiteral("%1: not a well-formed XML document (%2 at byte %3)")
                     .arg(Native(fileName), QString::fromUtf8(result.description()))
                     .arg(result.offset));
  return true;
}

}  // namespace

void LoadXmlFile(pugi::xml_document& doc, const QString& fileName) {
  ParseXml(doc, ReadRegularFile(fileName), fileName);
}

bool LoadXmlFileIfPresent(pugi::xml_document& doc, const QString& fileName) {
  const std::optional<QByteArray> bytes = ReadRegularFileIfPresent(fileName);
  return bytes && ParseXml(doc, *bytes, fileName);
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
  return XmlIntInRange(node, attribute, fileName, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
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
  WriteFileAtomically(fileName, XmlToBytes(doc));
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
