#pragma once
// Reading and writing the system's XML files: document element Root, records as its
// children, every value an attribute. Errors name the file, the record and the attribute.
#include "model/Colors.h"

#include <QString>
#include <pugixml.hpp>

// Loads a file; throws TError naming the file when it cannot be read or is not well-formed.
// A file that declares an encoding other than UTF-8 is decoded by it.
void LoadXmlFile(pugi::xml_document& doc, const QString& fileName);
// The same, but false (no error) when the file does not exist.
bool LoadXmlFileIfPresent(pugi::xml_document& doc, const QString& fileName);
// The top-level element "Root"; throws TError naming the file when there is none.
pugi::xml_node XmlRoot(const pugi::xml_document& doc, const QString& fileName);

// A record's description for messages, such as "record 3 <Icon>".
QString XmlRecordName(pugi::xml_node node);

// Attribute readers; a missing attribute or a value that does not convert throws TError
// naming the file, the record, the attribute and the value.
QString XmlText(pugi::xml_node node, const char* attribute, const QString& fileName);
int XmlInt(pugi::xml_node node, const char* attribute, const QString& fileName);
TColor XmlColor(pugi::xml_node node, const char* attribute, const QString& fileName);

// Runs `read` for every record (child element of Root) of a file; a missing file does nothing.
template <typename F>
void ForEachXmlRecord(const QString& fileName, F&& read) {
  pugi::xml_document doc;
  if (!LoadXmlFileIfPresent(doc, fileName)) return;
  for (pugi::xml_node child : XmlRoot(doc, fileName).children())
    if (child.type() == pugi::node_element) read(child);
}

void XmlSetText(pugi::xml_node node, const char* attribute, const QString& value);
void XmlSetInt(pugi::xml_node node, const char* attribute, int value);

// Writes the document in UTF-8, indented by two spaces, without a declaration. The file is
// written to a temporary file beside it and renamed, so a failed write leaves the old file.
// Throws TError naming the file on failure.
void SaveXmlFile(const pugi::xml_document& doc, const QString& fileName);
// The bytes SaveXmlFile writes.
QByteArray XmlToBytes(const pugi::xml_document& doc);

// XmlInt that also refuses a value outside minimum..maximum, with a TError naming the file,
// the record, the attribute, the value and the range.
int XmlIntInRange(pugi::xml_node node, const char* attribute, const QString& fileName, int minimum,
                  int maximum);
