/*
 * Opens a project named on the command line and places the main window at program start, each step
 * in the order the main window needs it.
 */
#include "app/ui/ProgramStart.h"

#include "app/ProgramArguments.h"
#include "app/ProgramSettings.h"
#include "app/ui/MainWindow.h"
#include "model/Messages.h"

bool OpenProjectArgument(TMainWindow& window, const QString& argument) {
  // The language list is read before the project, as when the user opens one.
  RunGuarded([&] { window.Lifecycle().FirstActivation(); });
  return RunGuarded([&] { window.Lifecycle().OpenProjectFolder(ProjectFolderFromArgument(argument)); });
}

void PlaceMainWindow(TMainWindow& window) {
  window.RestoreLayout();
  const QByteArray saved = OpenProgramSettings()->value(SettingsKeys::WindowGeometry).toByteArray();
  if (!saved.isEmpty() && window.restoreGeometry(saved)) return;
  const QRect area = window.WorkArea();
  // Centres the window in its work area: a 1920 x 1080 area at 0,0 with an 886 x 546 window gives
  // 517,267.
  window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}
