// `pagewright [PROJECT]`: the command line as a process, its parsing, and the project it
// opens at start through the same route as Open Project.
#include "ShellFixture.h"

#include "app/ProgramArguments.h"
#include "app/ui/ProgramStart.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

struct TProgramRun {
  int ExitCode = -1;  // -1 when the program did not end by itself
  QString Out;
  QString Err;
};

// Runs the built program on the offscreen platform, with a settings folder of its own.
TProgramRun RunProgram(const QStringList& arguments) {
  // A fresh temporary folder serves as the child's config and runtime folder, so the settings of
  // whoever runs the tests are neither read nor written; it is removed when the function returns.
  QTemporaryDir home;
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the program run with no display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_CONFIG_HOME", home.path());
  environment.insert("XDG_RUNTIME_DIR", home.path());
  process.setProcessEnvironment(environment);
  // PW_BIN_DIR comes from the build, so the program tested is the one built beside the tests.
  process.start(PW_BIN_DIR "/pagewright", arguments);
  TProgramRun run;
  // Ten seconds to start; a program that never starts reports the reason in Err and keeps ExitCode
  // at -1.
  if (!process.waitForStarted(10000)) {
    run.Err = "cannot start: " + process.errorString();
    return run;
  }
  // Thirty seconds to finish; a program still running is killed and waited for, so no child
  // outlives the test.
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    run.Err = "did not end";
    return run;
  }
  // A crash or kill is no normal exit, so only a program that returned by itself gets its exit
  // code.
  if (process.exitStatus() == QProcess::NormalExit) run.ExitCode = process.exitCode();
  run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Err += QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

TProjectFixture OneMenu() {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}, {1, 3, 40, 40, 2}};
  f.Menus = {{1, "Main", 0}, {2, "Setup"}};
  f.UserMenus = {{2, "1"}};
  return f;
}

}  // namespace

TEST(ProgramProcess, VersionAndHelpPrintAndExitZero) {
  const TProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.ExitCode, 0) << version.Err.toStdString();
  // The version line is compared whole, its newline included.
  EXPECT_EQ(version.Out, QString("Pagewright %1\n").arg(PW_PROJECT_VERSION));
  EXPECT_EQ(version.Err, "");

  const TProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.ExitCode, 0) << help.Err.toStdString();
  EXPECT_TRUE(help.Out.contains("[options] [PROJECT]")) << help.Out.toStdString();
  EXPECT_TRUE(help.Out.contains("ProjectConfig.xml")) << help.Out.toStdString();
  EXPECT_TRUE(help.Out.contains("--version")) << help.Out.toStdString();
  // Help starts with the usage line naming the program.
  EXPECT_TRUE(help.Out.startsWith("Usage: pagewright ")) << help.Out.toStdString();

  // Options of the application itself are taken off before the program's own are read.
  const TProgramRun platform = RunProgram({"-platform", "offscreen", "--version"});
  EXPECT_EQ(platform.ExitCode, 0) << platform.Err.toStdString();
  EXPECT_EQ(platform.Out, QString("Pagewright %1\n").arg(PW_PROJECT_VERSION));
}

// Each usage error exits with 2, prints nothing on standard output and names both the reason and
// --help on standard error.
TEST(ProgramProcess, UsageErrorsExitTwoWithTheReasonOnStderr) {
  const struct {
    QStringList arguments;
    const char* reason;
  } cases[] = {
      {{"--no-such-option"}, "no-such-option"},
      {{"/tmp/one", "/tmp/two"}, "only one project"},
      {{""}, "empty"},
  };
  // The cases: an unknown option, two project arguments, and an empty argument.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.startsWith("pagewright: ")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(c.reason)) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("--help")) << run.Err.toStdString();
  }
}

// The argument is kept as typed: a relative path stays relative, and after "--" a name starting
// with two dashes is still a project.
TEST(ProgramArguments, TheProjectArgumentIsKeptAsGiven) {
  const struct {
    QStringList arguments;
    QString project;
  } cases[] = {
      {{"pagewright"}, ""},
      {{"pagewright", "../Lobby"}, "../Lobby"},
      {{"pagewright", "--", "--Lobby"}, "--Lobby"},
  };
  for (const auto& c : cases) {
    const TProgramArguments parsed = ParseProgramArguments(c.arguments);
    // No exit code means the program goes on to start.
    EXPECT_FALSE(parsed.ExitCode.has_value()) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(parsed.Project, c.project);
    EXPECT_EQ(parsed.Out + parsed.Err, "");
  }
}

TEST(ProgramArguments, TheFolderOfAProjectArgument) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/";
  WriteTextFile(root + "Lobby/ProjectConfig.xml", "<Root />");
  WriteTextFile(root + "Lobby/MenuConfig.xml", "<Root />");
  // The current folder moves to the temporary root so relative arguments resolve there; it is
  // restored at the end.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root));
  const struct {
    QString argument;
    QString folder;
  } cases[] = {
      {root + "Lobby", root + "Lobby/"},
      {root + "Lobby/", root + "Lobby/"},
      {root + "Lobby/ProjectConfig.xml", root + "Lobby/"},
      {"Lobby", root + "Lobby/"},
      {"./Lobby/ProjectConfig.xml", root + "Lobby/"},
      // Any other file stays a path that is no project folder.
      {root + "Lobby/MenuConfig.xml", root + "Lobby/MenuConfig.xml/"},
      {root + "Missing", root + "Missing/"},
  };
  // For example "Lobby" and "./Lobby/ProjectConfig.xml" both give root + "Lobby/"; MenuConfig.xml
  // is not stripped and only gains a separator.
  for (const auto& c : cases)
    EXPECT_EQ(ProjectFolderFromArgument(c.argument), c.folder) << c.argument.toStdString();
  QDir::setCurrent(previous);
}

TEST_F(ShellTest, TheProjectArgumentOpensTheProjectAsOpenProjectDoes) {
  MakeWorld(OneMenu());
  // One project spelled three ways: with the trailing separator, without it, and as its
  // ProjectConfig.xml.
  for (const QString& argument : {project, project.chopped(1), project + "ProjectConfig.xml"}) {
    SCOPED_TRACE(argument.toStdString());
    ASSERT_TRUE(OpenProjectArgument(*window, argument));
    // Opening finishes through posted messages, handled before the window is checked.
    ProcessPostedMessages();
    EXPECT_EQ(Project().ProjectPath, project);
    EXPECT_EQ(window->windowTitle(), "Lobby");
    EXPECT_EQ(window->PageTabs()->count(), 2);
    EXPECT_FALSE(window->StartPictureShown());
    // Status panel 4 shows the project's language, here "1_English".
    EXPECT_EQ(window->StatusPanelText(4), "1_English");
  }
  EXPECT_TRUE(ui->Errors.isEmpty()) << ui->Errors.join('\n').toStdString();
}

TEST_F(ShellTest, AProjectArgumentWithoutAProjectShowsTheOpenProjectErrorAndLeavesTheEmptyWindow) {
  MakeWorld(OneMenu());
  // A missing folder, a project file other than ProjectConfig.xml, and a folder with no project in
  // it.
  for (const QString& argument : {root + "Missing", project + "MenuConfig.xml", root}) {
    SCOPED_TRACE(argument.toStdString());
    ui->Errors.clear();
    EXPECT_FALSE(OpenProjectArgument(*window, argument));
    // Each failure shows the message Open Project shows, and the window stays empty with its start
    // picture and no Close Project.
    EXPECT_EQ(ui->Errors, QStringList({"Failed to load the base file!"}));
    EXPECT_TRUE(window->StartPictureShown());
    EXPECT_EQ(window->PageTabs()->count(), 0);
    EXPECT_FALSE(window->Lifecycle().ProjectIsOpen());
    EXPECT_FALSE(window->Menu_CloseProject()->isVisible());
  }
}
