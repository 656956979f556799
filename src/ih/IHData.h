#pragma once
// Home-automation (IH) command tables of the IH icons, and IHInterface.xml.
#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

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

bool FlagToBool(const QString& text);  // true for exactly "1"
QString BoolToFlag(bool value);        // "1" / "0"
