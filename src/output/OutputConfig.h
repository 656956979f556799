#pragma once
// "Output Config": makes the device files of the open project in its output folder
// (ProjectPath + e.g. "DTP70100/") and copies them to a folder the user chooses.
#include "model/ProjectSettings.h"

#include <QString>
#include <QStringList>
#include <functional>

class TProject;

// The answer of the output path dialog: confirmed or not, and the chosen folder text.
struct TOutputPathChoice {
  bool Confirmed = false;
  QString Path;
};
// Asks where the device files go (the dialog starts with ProjectPath); the command-line tool
// answers with its --copy-to value.
using TChooseOutputPath = std::function<TOutputPathChoice()>;

struct TOutputConfigResult {
  QString OutputFolder;  // ProjectPath + folder name + "/": holds the device files
  QString CopiedTo;      // the destination folder the files were copied to; empty when not copied
};

// The device files, in copy order, and what a generator may leave behind beside them.
inline const QStringList OutputDeviceFiles{"OSD.DAT", "UII.BIN", "UKZ.BIN"};
inline const QStringList OutputByProducts{"OSD.H", "OSD.TXT", "UII.TXT", "UII_ICON_SIZE.BIN",
                                          "UII_ICON_SIZE.TXT"};

// CurrentSystemType + first letter of CurrentVideoStandard + CurrentScreenSize +
// ZeroPad(CurrentLanguage, 2) + "00" of the settings, such as "DTP70100". Throws TError for a setting outside
// AT/DT, NTSC/PAL, 4/5/7 or language 1..99, so the name is always a plain folder name.
QString OutputFolderName(const TProjectSettings& settings);

// The chosen folder with a trailing "/", then the output folder name and "/".
QString OutputDestination(const QString& chosenFolder, const QString& folderName);

// Copies OSD.DAT, UII.BIN and UKZ.BIN from source to destination (both end with "/").
// The new files are copied under temporary names first and renamed over the old ones only
// when all three are there, so the destination never holds a mixed or incomplete set.
// Returns false with a message naming the file when one is missing or cannot be copied, or
// when a folder stands in a device file's place in the destination (nothing is replaced then).
bool CopyOutputFiles(const QString& source, const QString& destination, QString* error = nullptr);

// The command, for a project. Runs the OSD image generator, writes UKZ.BIN, removes the by-products, asks
// for the destination, copies and shows "Output Config File success!" with, on the lines
// below it, the output folder and the folder the files were copied to. Every failure throws
// TError with a clear message (and no success message is shown).
TOutputConfigResult OutputConfig(const TProject& project, const TChooseOutputPath& chooseDestination);
