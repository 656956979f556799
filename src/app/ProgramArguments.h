#pragma once
// The program's name and version, and what `pagewright [PROJECT]` asks for at start.
#include <QString>
#include <QStringList>
#include <optional>

// The name the program shows and keeps its settings under.
inline const QString ProgramName = QStringLiteral("Pagewright");
// The build's project version (CMake's PROJECT_VERSION), such as "1.0".
QString ProgramVersion();
// The desktop entry's name without ".desktop", which is also the icon's name and the
// AppStream id: "org.pagewright.Pagewright".
QString ProgramDesktopId();

struct TProgramArguments {
  // The PROJECT argument as given (a project folder or its ProjectConfig.xml); empty if none.
  QString Project;
  // Set when the program ends at once: 0 after --help or --version, 2 after a usage error.
  std::optional<int> ExitCode;
  // What the program prints then: the help or version on stdout, a usage error on stderr.
  QString Out;
  QString Err;
};

// Reads the command line (arguments[0] is the program).
TProgramArguments ParseProgramArguments(const QStringList& arguments);

// The folder the PROJECT argument names, absolute and ending with "/": the folder itself, or
// the folder of a ProjectConfig.xml file. Relative paths start in the current folder.
QString ProjectFolderFromArgument(const QString& argument);
