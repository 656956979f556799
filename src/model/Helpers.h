#pragma once
// Small helpers shared across the system.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct TProjectSettings;

// The base library folder for the settings' device type and video standard, such as
// AppPath + "Base/OD/PAL/". An empty video standard becomes "PAL" for good.
QString GetBaseFolder(TProjectSettings& settings);

// The bitmap file name (no folder) of icon `code` in a project's Icon folder, or empty.
// Names are looked at in sorted order: three digits of the code, "-", a description, ".bmp"
// (extension in any case); names whose first three characters are not digits are skipped.
QString FindIconFileName(const QString& iconFolder, int code);

// The file names of a project's Icon folder that are icon bitmaps, by code: for each code the
// first such name in sorted order (the answer FindIconFileName gives for it).
QHash<int, QString> IconFileNamesByCode(const QString& iconFolder);

// Icon descriptions (and the bitmap names they come from) mark a line break with "@@@".
// Lists, tables and trees show each marker as a blank; the icon's own label breaks the line.
QString DescriptionForDisplay(const QString& text);
QString DescriptionWithLineBreaks(const QString& text);

// True when every character is 0..9 (also for the empty text).
bool IsDigits(const QString& text);
bool SameSize(int width1, int width2, int height1, int height2);
// Decimal text of value, padded on the left with "0" to at least `width` characters.
QString ZeroPad(int value, int width);

// A path as the user's system writes it, for messages.
QString Native(const QString& path);
// Two path texts that name the same file or folder: equal once absolute and cleaned, or the
// same existing entry (through links).
bool SamePath(const QString& a, const QString& b);

// The folder path with exactly one trailing "/" (empty stays empty).
QString WithTrailingSeparator(const QString& folder);
// The last folder name of a folder path: "/work/Lobby/" gives "Lobby".
QString LastFolderName(const QString& folder);

// Whether an empty text can serve as a file-name part: a menu's page file "5_.xml" has an
// empty MenuName, while a setting that becomes a folder name needs one.
enum class TEmptyPart { Refused, Allowed };
// Why text cannot serve as one part of a file name, or empty when it can: "contains a path
// separator", "contains \"..\"", "contains a control character", "is \".\"" or "is empty".
QString FileNamePartProblem(const QString& text, TEmptyPart empty = TEmptyPart::Refused);
// True when text can serve as one part of a file name: no path separator, no "..", no
// control character, not "." and (unless allowed) not empty.
bool IsPlainFileNamePart(const QString& text, TEmptyPart empty = TEmptyPart::Refused);
// Throws TError naming the file, the attribute, the value and what is wrong with it when it
// is not a plain part.
void RequirePlainFileNamePart(const QString& text, const QString& fileName, const QString& what,
                              TEmptyPart empty = TEmptyPart::Refused);

// The device's byte encoding (code page 936, GBK). ASCII is unchanged.
// ToAnsi throws TError when the text cannot be encoded.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

enum class TConversion { Done, UnknownEncoding, InvalidText };
// Converts bytes between two encodings that iconv knows by name.
TConversion ConvertEncoding(const char* to, const char* from, const QByteArray& input, QByteArray& output);
