/*
 * Parses the command line with QCommandLineParser into a TProgramArguments. That result tells the
 * caller either to exit at once, with what to print and the exit code, or which project to open.
 * ProjectFolderFromArgument later turns that project argument into a folder. The version and
 * desktop id are compile-time definitions supplied by the build.
 */
#include "app/ProgramArguments.h"

#include "model/Helpers.h"

#include <QCommandLineParser>
#include <QFileInfo>

QString ProgramVersion() { return QStringLiteral(PAGEWRIGHT_VERSION); }

QString ProgramDesktopId() { return QStringLiteral(PAGEWRIGHT_APP_ID); }

TProgramArguments ParseProgramArguments(const QStringList& arguments) {
  // With an empty argument list the messages use "pagewright" as the program name.
  const QString program = QFileInfo(arguments.value(0, QStringLiteral("pagewright"))).fileName();
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Designs the on-screen-display menus of video door-phones and writes their device files."));
  // Help of its own: the built-in one would offer --help-all, which needs the running application.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("PROJECT"),
                               QStringLiteral("A project folder, or its ProjectConfig.xml, to open at start."),
                               QStringLiteral("[PROJECT]"));
  TProgramArguments result;
  // Sets Err and exit code 2 and returns the result, so each error check can return its call
  // directly. With program "pagewright" the text "the project argument is empty" becomes
  // "pagewright: the project argument is empty" followed by the hint line.
  auto usageError = [&](const QString& text) {
    result.Err = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, text);
    result.ExitCode = 2;
    return result;
  };
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  // Help is checked before version, so giving both prints the help.
  if (parser.isSet(help)) {
    // Without a running application the parser cannot know the program's file name.
    result.Out = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    result.ExitCode = 0;
    return result;
  }
  if (parser.isSet(version)) {
    result.Out = QStringLiteral("%1 %2\n").arg(ProgramName, ProgramVersion());
    result.ExitCode = 0;
    return result;
  }
  const QStringList positional = parser.positionalArguments();
  // Two project paths give "got 2 arguments" and exit code 2.
  if (positional.size() > 1)
    return usageError(QStringLiteral("only one project can be opened; got %1 arguments").arg(positional.size()));
  if (!positional.isEmpty()) {
    // An explicitly empty argument such as '' is rejected rather than treated as no project.
    if (positional.first().isEmpty()) return usageError(QStringLiteral("the project argument is empty"));
    result.Project = positional.first();
  }
  return result;
}

QString ProjectFolderFromArgument(const QString& argument) {
  const QFileInfo named(argument);
  // Only an existing file named exactly ProjectConfig.xml maps to its containing folder. Any other
  // path, whether or not it exists, is taken as the folder itself: "/p/ProjectConfig.xml" gives
  // "/p/", and "/p" gives "/p/".
  if (named.isFile() && named.fileName() == QLatin1String("ProjectConfig.xml"))
    return WithTrailingSeparator(named.absolutePath());
  return WithTrailingSeparator(named.absoluteFilePath());
}
