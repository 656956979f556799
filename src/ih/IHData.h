#pragma once
// Home-automation (IH) command tables of the IH icons, and IHInterface.xml.
#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

enum TIHInterfaceType : std::uint8_t { ihtLighting = 0, ihtAirCon, ihtCurtain, ihtScenario };

class TIHCmd {
 public:
  QString Cmd;
  bool Enable = false;
  QString CmdName;
};

class TIHInterfaceItem {
 public:
  int IconCode = 0;
  bool Enable = false;
  TOwnedList<TIHCmd> CmdList;
  TIHInterfaceType IHType = ihtLighting;
  int MenuID = 0;

  // The first command of that name, or nullptr.
  TIHCmd* FindCmd(const QString& cmdName) const;
};

// The IH records of a project and the head of its command texts (IHInterface.xml).
class TIHInterfaceTable {
 public:
  TOwnedList<TIHInterfaceItem> IHInterfaceList;
  // The interface head put before every command text in the device file; ":" until a file
  // says otherwise.
  QByteArray CurrentIHHeadData{":"};

  bool IsIHIcon(int iconCode) const;
  TIHInterfaceItem* FindIHItemByCode(int iconCode) const;

  // Reads projectFolder + "IHInterface.xml"; a missing file changes nothing.
  void LoadIHInterface(const QString& projectFolder);
  // Writes folder + "IHInterface.xml" (through a temporary file; throws TError on failure).
  void SaveIHInterface(const QString& folder) const;
  // The bytes SaveIHInterface writes.
  QByteArray IHInterfaceBytes() const;
  // Empties IHInterfaceList.
  void ClearIHInterface();
};

// "Lighting", "AirCon", "Curtain", "Scenario".
QString IHTypeName(TIHInterfaceType type);
// The MenuID under which the file stores a type: 61, 62, 63, 64.
int IHTypeMenuID(TIHInterfaceType type);
// The command names of a type, in device-file order.
const QStringList& IHTypeCommands(TIHInterfaceType type);
// Exact type name to type; any other text gives ihtLighting.
TIHInterfaceType IHTypeFromName(const QString& name);

// A command as the device file stores it: the interface head, the command's text in code
// page 936, a checksum ((the sum of the head and text bytes + 0x0D) modulo 256) and the end
// mark 0x0D, padded with zero bytes to exactly this many bytes.
inline constexpr int IHCommandStringSize = 16;

// The bytes the command string of a text takes before its padding (head + encoded text + 2),
// or nothing when code page 936 cannot write the text. It fits when at most
// IHCommandStringSize.
std::optional<int> IHCommandByteCount(const QByteArray& head, const QString& text);
// The command string of a text without its padding. Throws TError naming the icon code and
// the command when code page 936 cannot write the text, or when the string does not fit
// IHCommandStringSize bytes: the refusal Output Config and the IH editor's OK give.
QByteArray IHCommandString(const QByteArray& head, int iconCode, const QString& cmdName, const QString& text);

bool FlagToBool(const QString& text);  // true for exactly "1"
QString BoolToFlag(bool value);        // "1" / "0"
