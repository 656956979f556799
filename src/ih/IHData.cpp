/*
 * Holds the IH command tables of a project, reads and writes IHInterface.xml, and builds the
 * fixed-size command strings of the device file. Each TIHInterfaceType value indexes one row of
 * TypeInfos, which gives the type's name, its MenuID and its command names. The loader maps a
 * group's Type text back to that index, and the writer emits one group per row.
 */
#include "ih/IHData.h"

#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/Xml.h"

#include <array>

namespace {

struct TIHTypeInfo {
  const char* Name;
  int MenuID;
  QStringList Commands;
};

// Indexed by the TIHInterfaceType value, so the rows must stay in the enum's order: Lighting,
// AirCon, Curtain, Scenario.
const std::array<TIHTypeInfo, 4>& TypeInfos() {
  static const std::array<TIHTypeInfo, 4> infos{{
      {"Lighting", 61, {"Cmd_Status", "Cmd_Open", "Cmd_Close", "Res_Open", "Res_Close"}},
      {"AirCon", 62,
       {"Cmd_Status", "Cmd_Open", "Cmd_Close", "Cmd_Inc", "Cmd_Dec", "Res_Open", "Res_Close"}},
      {"Curtain", 63, {"Cmd_Up", "Cmd_Stop", "Cmd_Down", "Res_Up", "Res_Stop", "Res_Down"}},
      {"Scenario", 64, {"Cmd_Read", "Cmd_Enable", "Res_Enable", "Res_Disable"}},
  }};
  return infos;
}

// at() throws std::out_of_range for a value past the four rows instead of reading beyond the
// table.
const TIHTypeInfo& Info(TIHInterfaceType type) { return TypeInfos().at(static_cast<size_t>(type)); }

}  // namespace

TIHCmd* TIHInterfaceItem::FindCmd(const QString& cmdName) const {
  for (const auto& cmd : CmdList)
    if (cmd->CmdName == cmdName) return cmd.get();
  return nullptr;
}

QString IHTypeName(TIHInterfaceType type) { return QString::fromLatin1(Info(type).Name); }
int IHTypeMenuID(TIHInterfaceType type) { return Info(type).MenuID; }
const QStringList& IHTypeCommands(TIHInterfaceType type) { return Info(type).Commands; }

// A linear, case-sensitive match against the four names; an unknown or empty Type text in a file
// is read as Lighting.
TIHInterfaceType IHTypeFromName(const QString& name) {
  for (size_t i = 0; i < TypeInfos().size(); ++i)
    if (name == QLatin1String(TypeInfos()[i].Name)) return static_cast<TIHInterfaceType>(i);
  return ihtLighting;
}

bool TIHInterfaceTable::IsIHIcon(int iconCode) const { return FindIHItemByCode(iconCode) != nullptr; }

TIHInterfaceItem* TIHInterfaceTable::FindIHItemByCode(int iconCode) const {
  for (const auto& item : IHInterfaceList)
    if (item->IconCode == iconCode) return item.get();
  return nullptr;
}

bool FlagToBool(const QString& text) { return text == QLatin1String("1"); }
QString BoolToFlag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Records are appended to IHInterfaceList, and records already in it stay.
void TIHInterfaceTable::LoadIHInterface(const QString& projectFolder) {
  const QString fileName = projectFolder + QStringLiteral("IHInterface.xml");
  pugi::xml_document doc;
  if (!LoadXmlFileIfPresent(doc, fileName)) return;
  const pugi::xml_node root = XmlRoot(doc, fileName);
  CurrentIHHeadData = ToAnsi(XmlText(root, "CurrIHHeadData", fileName));
  // Every element child of the root is taken as a group and every element child of a group as a
  // record, whatever its tag; text and comment nodes are skipped. The group's Type and MenuID are
  // copied into each of its records.
  for (pugi::xml_node group : root.children()) {
    if (group.type() != pugi::node_element) continue;
    const QString typeName = XmlText(group, "Type", fileName);
    const int menuId = XmlInt(group, "MenuID", fileName);
    for (pugi::xml_node recordNode : group.children()) {
      if (recordNode.type() != pugi::node_element) continue;
      auto record = std::make_unique<TIHInterfaceItem>();
      record->IconCode = XmlInt(recordNode, "IconCode", fileName);
      record->Enable = FlagToBool(XmlText(recordNode, "Enable", fileName));
      record->IHType = IHTypeFromName(typeName);
      record->MenuID = menuId;
      for (pugi::xml_node cmdNode : recordNode.children()) {
        if (cmdNode.type() != pugi::node_element) continue;
        auto cmd = std::make_unique<TIHCmd>();
        cmd->CmdName = XmlText(cmdNode, "CmdName", fileName);
        cmd->Enable = FlagToBool(XmlText(cmdNode, "Enable", fileName));
        cmd->Cmd = XmlText(cmdNode, "Cmd", fileName);
        record->CmdList.push_back(std::move(cmd));
      }
      IHInterfaceList.push_back(std::move(record));
    }
  }
}

void TIHInterfaceTable::SaveIHInterface(const QString& folder) const {
  WriteFileAtomically(folder + QStringLiteral("IHInterface.xml"), IHInterfaceBytes());
}

// Writes one IHInterface group for each of the four types in table order, even an empty one.
// Records keep their list order within their group, and the MenuID written is the type's, not the
// record's MenuID field.
QByteArray TIHInterfaceTable::IHInterfaceBytes() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  XmlSetText(root, "CurrIHHeadData", FromAnsi(CurrentIHHeadData));
  for (size_t t = 0; t < TypeInfos().size(); ++t) {
    const auto type = static_cast<TIHInterfaceType>(t);
    pugi::xml_node group = root.append_child("IHInterface");
    XmlSetText(group, "Type", IHTypeName(type));
    XmlSetInt(group, "MenuID", IHTypeMenuID(type));
    for (const auto& record : IHInterfaceList) {
      if (record->IHType != type) continue;
      pugi::xml_node recordNode = group.append_child(Info(type).Name);
      XmlSetInt(recordNode, "IconCode", record->IconCode);
      XmlSetText(recordNode, "Enable", BoolToFlag(record->Enable));
      for (const auto& cmd : record->CmdList) {
        pugi::xml_node cmdNode = recordNode.append_child("Cmd");
        XmlSetText(cmdNode, "CmdName", cmd->CmdName);
        XmlSetText(cmdNode, "Enable", BoolToFlag(cmd->Enable));
        XmlSetText(cmdNode, "Cmd", cmd->Cmd);
      }
    }
  }
  return XmlToBytes(doc);
}

void TIHInterfaceTable::ClearIHInterface() { FreeListObjects(IHInterfaceList); }

// The text's GBK bytes come from ConvertEncoding, and any result but Done gives no count. Example:
// head ":" and text "ABC" give 1 + 3 + 2 = 6.
std::optional<int> IHCommandByteCount(const QByteArray& head, const QString& text) {
  QByteArray encoded;
  if (ConvertEncoding("GBK", "UTF-8", text.toUtf8(), encoded) != TConversion::Done) return std::nullopt;
  return static_cast<int>(head.size() + encoded.size()) + 2;  // checksum and end mark
}

QByteArray IHCommandString(const QByteArray& head, int iconCode, const QString& cmdName, const QString& text) {
  QByteArray bytes = head;
  try {
    bytes += ToAnsi(text);
  } catch (const TError& error) {
    throw TError(QStringLiteral("Icon %1, command %2: %3").arg(iconCode).arg(cmdName, error.text()));
  }
  // The checksum starts at 0x0D and adds every head and text byte as unsigned, keeping only the
  // low byte. Example: head ":" (0x3A) and text "A" (0x41) give 0x0D + 0x3A + 0x41 = 0x88, so the
  // string is 0x3A 0x41 0x88 0x0D, four bytes.
  int sum = 0x0D;
  for (const char byte : bytes) sum += static_cast<unsigned char>(byte);
  bytes.append(static_cast<char>(sum & 0xFF));
  bytes.append('\x0D');
  // The check runs on the finished string, so the message reports the full count with checksum and
  // end mark; exactly IHCommandStringSize bytes still fits.
  if (bytes.size() > IHCommandStringSize)
    throw TError(QStringLiteral("Icon %1, command %2 \"%3\" does not fit in UKZ.BIN: with the head, "
                                "checksum and end mark it takes %4 bytes, at most %5 are allowed.")
                     .arg(iconCode)
                     .arg(cmdName, text)
                     .arg(bytes.size())
                     .arg(IHCommandStringSize));
  return bytes;
}
