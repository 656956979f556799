// pagewright-cli: rebuilds a project's device files without a display.
#include "cli/CommandLine.h"
#include "model/SharedState.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitAppPaths(QCoreApplication::applicationDirPath());
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return RunCommandLine(arguments);
}
