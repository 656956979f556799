#pragma once
// What the program remembers between runs, kept with QSettings under the program's name:
//
//   Places/OpenProject          the folder holding the project last chosen with Open Project
//   Places/ChangeIcon           the folder of the bitmap last chosen with Change Icon
//   Places/ChangeBackground     the folder of the bitmap last chosen with Change Background
//   Places/OutputDestination    the folder Output Config last copied the device files to
//   Places/ExportPageImage      the folder Export Page Image last saved a picture in
//   View/ShowIcon               View > Show Icon, applied when a project opens
//   View/PreviewSizeFor<N>Inch  the preview size (4, 5 or 7) last chosen in a project whose
//                               screen is N inches; never applied to projects of another size
//   View/ShowProblems           View > Problems (the Problems window), shown unless turned off
//   MainWindow/Geometry         the main window's place when it was last closed
//   RecentProjects              the recent project folders, newest first
#include <QSettings>
#include <QString>
#include <memory>

namespace SettingsKeys {
inline const QString OpenProjectPlace = QStringLiteral("Places/OpenProject");
inline const QString ChangeIconPlace = QStringLiteral("Places/ChangeIcon");
inline const QString ChangeBackgroundPlace = QStringLiteral("Places/ChangeBackground");
inline const QString OutputDestination = QStringLiteral("Places/OutputDestination");
inline const QString ExportPageImagePlace = QStringLiteral("Places/ExportPageImage");
inline const QString ShowIcon = QStringLiteral("View/ShowIcon");
// The preview size chosen in projects of one screen size: without a choice of its own, a
// project shows its own size.
inline QString PreviewSizeFor(int screenSize) { return QStringLiteral("View/PreviewSizeFor%1Inch").arg(screenSize); }
inline const QString ShowProblems = QStringLiteral("View/ShowProblems");
inline const QString WindowGeometry = QStringLiteral("MainWindow/Geometry");
inline const QString WindowLayout = QStringLiteral("MainWindow/Layout");          // docks and tool bars
inline const QString LibrarySplitter = QStringLiteral("MainWindow/LibrarySplitter");  // library | pages
inline const QString RecentProjects = QStringLiteral("RecentProjects");
}  // namespace SettingsKeys

// The program's settings (the user's, in the platform's place for them).
std::unique_ptr<QSettings> OpenProgramSettings();

// The folder remembered under key, ending with "/", while it is still a folder; otherwise
// fallback unchanged.
QString RememberedFolder(const QString& key, const QString& fallback);
// Remembers folder (made absolute) under key; an empty folder is ignored.
void RememberFolder(const QString& key, const QString& folder);
// Remembers the folder a chosen file lies in.
void RememberFolderOfFile(const QString& key, const QString& file);
