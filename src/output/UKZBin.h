#pragma once
// UKZ.BIN, the device's menu table: a 100-entry page directory followed by each present page's
// layer entries, icon entries and, on IH menus, the IH command blocks of its icons.
// docs/ukz-bin-format.md describes the file byte by byte.
#include "ih/IHData.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class TDesignPage;
class TPageItem;
class TProject;

namespace UKZFormat {
inline constexpr int MenuCount = 100;          // directory entries, MenuIDs 0..99
inline constexpr int DirectoryEntrySize = 4;
inline constexpr int DirectorySize = MenuCount * DirectoryEntrySize;
inline constexpr int LayerEntrySize = 6;
inline constexpr int IconEntrySize = 6;
inline constexpr int IHHeaderSize = 2;
inline constexpr int CommandSize = IHCommandStringSize;  // every command string, exactly
}  // namespace UKZFormat

// The design page that goes into the file for a MenuID 0..99: that of the first menu with the
// MenuID, when it holds at least one icon; otherwise nullptr.
const TDesignPage* FindOutputPage(const TProject& project, int menuId);

// The tab of every icon of a page that has an object grid row, as GetIconTab gives it (the
// tab of its first row), read in one pass over the grid: asking GetIconTab for each icon
// searches the grid each time, which makes a page of n icons cost n * n.
QHash<const TPageItem*, int> PageIconTabs(const TDesignPage& page);

// True when some icon on the page is the library icon of that code.
bool PageHasIcon(const TDesignPage& page, int iconCode);

// The command string of the record's command of that name: IHCommandString (head, text in
// code page 936, checksum, 0x0D) with zero padding to 16 bytes. Empty when the record has no
// such command. Throws TError naming the icon code and the command when the text cannot be
// encoded or the encoded form exceeds 16 bytes.
QByteArray EncodeIHCommand(const QByteArray& head, const TIHInterfaceItem& record, const QString& cmdName);

// The complete file built from a project; empty when its MenuList is empty.
QByteArray BuildUKZBin(const TProject& project);

// Writes folder + "UKZ.BIN" (folder ends with "/") through a temporary file renamed over the
// target, so no partial file is ever left. A project without menus writes nothing and returns
// false. Throws TError when the file cannot be built or written.
bool WriteUKZBin(const TProject& project, const QString& folder);
// Writes bytes built by BuildUKZBin the same way; nothing for empty bytes (returns false).
bool WriteUKZBytes(const QString& folder, const QByteArray& bytes);
