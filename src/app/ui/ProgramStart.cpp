#include "app/ui/ProgramStart.h"

#include "app/ProgramArguments.h"
#include "app/ui/UserMainForm.h"
#include "model/Messages.h"

bool OpenProjectArgument(TUserMainForm& window, const QString& argument) {
  // The language list is read before the project, as when the user opens one.
  RunGuarded([&] { window.Lifecycle().FirstActivation(); });
  return RunGuarded([&] { window.Lifecycle().OpenProjectFolder(ProjectFolderFromArgument(argument)); });
}
