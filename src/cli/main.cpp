// pagewright-cli: rebuilds a project's device files without a display.
#include "cli/CommandLine.h"
#include "model/SharedState.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  // The argument bytes as the shell passed them; RunCommandLineFromBytes refuses what is
  // not UTF-8 instead of decoding it into another name.
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
  QCoreApplication app(argc, argv);
  InitAppPaths(QCoreApplication::applicationDirPath());
  return RunCommandLineFromBytes(arguments);
}
