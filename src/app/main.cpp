// Pagewright: OSD menu designer for video door-phones.
//   pagewright [PROJECT]     PROJECT: a project folder or its ProjectConfig.xml, opened at start
#include "app/ProgramArguments.h"
#include "app/ui/ProgramStart.h"
#include "app/ui/MainWindow.h"
#include "model/SharedState.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {

// Prints the parser's answer; returns its exit code.
int Answer(const TProgramArguments& arguments) {
  std::fputs(arguments.Out.toLocal8Bit().constData(), stdout);
  std::fputs(arguments.Err.toLocal8Bit().constData(), stderr);
  return arguments.ExitCode.value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered before a display is needed. Anything else is read
  // once the application has taken its own options (such as -platform) off the command line.
  QStringList commandLine;
  for (int i = 0; i < argc; ++i) commandLine << QString::fromLocal8Bit(argv[i]);
  if (const TProgramArguments early = ParseProgramArguments(commandLine); early.ExitCode == 0) return Answer(early);
  QApplication app(argc, argv);
  const TProgramArguments arguments = ParseProgramArguments(QCoreApplication::arguments());
  if (arguments.ExitCode) return Answer(arguments);
  InitAppPaths(LibraryFolderOfProgram(QCoreApplication::applicationDirPath()));
  QApplication::setOrganizationName(ProgramName);
  QApplication::setApplicationName(ProgramName);
  QApplication::setApplicationVersion(ProgramVersion());
  QApplication::setApplicationDisplayName(QString());
  // The installed desktop entry and icon (none when the program runs from its build).
  QGuiApplication::setDesktopFileName(ProgramDesktopId());
  QApplication::setWindowIcon(QIcon::fromTheme(ProgramDesktopId()));
  int result = 0;
  {
    // The language list is read when the window is first activated (its WindowActivate).
    TMainWindow window;
    PlaceMainWindow(window);
    window.show();
    if (!arguments.Project.isEmpty()) OpenProjectArgument(window, arguments.Project);
    result = app.exec();
  }  // the window, and the project it has open, go before the application
  return result;
}
