// pagewright-cli: the program's own project and output code without a display.
#include "TestSupport.h"
#include "CliProcess.h"
#include "ProjectFixture.h"

#include "app/HeadlessProjectView.h"
#include "app/ProjectData.h"
#include "app/ProjectLifecycle.h"
#include "cli/CommandLine.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "output/OutputConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn so the child runs with the same environment as the test.
extern char** environ;

namespace {

// Exit code and captured streams of one spawned run.
struct TProcessResult {
  int ExitCode = -1;  // -1 when the program did not exit normally
  QString Out;
  QString Err;
};

// Runs the built pagewright-cli with these argument bytes, exactly as a shell passes them.
TProcessResult RunCliProcess(const std::vector<QByteArray>& arguments) {
  // Scratch folder for the child's stdout and stderr files. It is removed when the function
  // returns, after both are read.
  const QTemporaryDir outputs;
  const QString scratch = outputs.path();
  const QByteArray program = PW_BIN_DIR "/pagewright-cli";
  // argv[0] is the program path, then the argument bytes untouched. A QStringList could not carry
  // bytes that are not valid UTF-8, which the tests below depend on.
  std::vector<QByteArray> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers point into texts, which must not grow or be reallocated until posix_spawn has
  // copied them.
  for (QByteArray& text : texts) argv.push_back(text.data());
  // posix_spawn needs a null-terminated argv.
  argv.push_back(nullptr);
  const QByteArray outFile = QFile::encodeName(scratch + "/cli.out");
  const QByteArray errFile = QFile::encodeName(scratch + "/cli.err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdout and stderr go to files, not pipes, so waitpid below can block without the child
  // stalling on a full pipe.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn returns an error number instead of setting errno. Any nonzero value means no child
  // was started.
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  TProcessResult result;
  // No child to wait for: ExitCode stays -1 and Err says why.
  if (spawned != 0) {
    result.Err = QString("cannot start %1: error %2").arg(QString::fromUtf8(program)).arg(spawned);
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal leaves ExitCode at -1.
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  result.Out = QString::fromUtf8(ReadFileBytes(scratch + "/cli.out"));
  result.Err = QString::fromUtf8(ReadFileBytes(scratch + "/cli.err"));
  return result;
}

// Runs the command line in this process, resetting the library after each call as a separate
// process would start fresh.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  int Run(const QStringList& arguments) {
    const int code = RunCommandLine(arguments);
    ResetToBundledLibrary();  // each call is a process of its own
    return code;
  }
  QStringList NewMonitor(const QString& folder) { return NewMonitorArguments(folder); }
  QTemporaryDir dir;
  QString root;
};

// Every case must exit 2 and print usage without creating root+"p", which the last check confirms.
TEST_F(CommandLine, UsageErrorsExitTwo) {
  const QStringList cases[] = {
      {},
      {"frobnicate"},
      {"new", "--device", "monitor", root + "p"},
      {"new", "--device", "monitor", "--video", "PAL", "--size", "4", "--system", "DT", "--language", "1",
       root + "p"},  // a monitor has no 4-inch screen
      {"new", "--device", "tv", "--video", "PAL", "--size", "7", "--system", "DT", "--language", "1", root + "p"},
      {"output", root + "p", "--copy-to"},
      {"output", root + "p", "--copy-to", ""},
      {"check"},
      {"info", ""},
      {"info", "a", "b"},
  };
  for (const QStringList& arguments : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(arguments), 2) << arguments.join(' ').toStdString();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Usage:"), std::string::npos) << arguments.join(' ').toStdString() << ": " << err;
  }
  // Asked-for help goes to stdout with exit 0, unlike usage errors, which go to stderr.
  for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"output", "--help"}}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(arguments), 0) << arguments.join(' ').toStdString();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("pagewright-cli output FOLDER [--copy-to DEST]"),
              std::string::npos);
  }
  EXPECT_FALSE(QFileInfo::exists(root + "p"));
}

TEST_F(CommandLine, NewThenOutputWritesTheSameFilesAsTheProgram) {
  const QString project = root + "p/";
  ASSERT_EQ(Run(NewMonitor(project)), 0);
  EXPECT_TRUE(QFileInfo::exists(project + "ProjectConfig.xml"));
  EXPECT_TRUE(QFileInfo::exists(project + "IHInterface.xml"));
  EXPECT_EQ(Run(NewMonitor(project)), 1);  // the folder holds a project now

  // The copy lands in d/DTP70100/, the same output folder name the project uses.
  ASSERT_EQ(Run({"output", project, "--copy-to", root + "d"}), 0);
  const QString copied = root + "d/DTP70100/";
  for (const QString& name : OutputDeviceFiles) EXPECT_TRUE(QFileInfo::exists(copied + name)) << name.toStdString();
  const QByteArray cliUkz = ReadFileBytes(copied + "UKZ.BIN");
  ASSERT_FALSE(cliUkz.isEmpty());

  // The program's own Output Config on the same project.
  {
    // The block ends the view and lifecycle before the device file is compared.
    THeadlessProjectView view;
    TProjectLifecycle lifecycle(view);
    lifecycle.FirstActivation();
    lifecycle.OpenProjectFolder(project);
    ASSERT_TRUE(lifecycle.ProjectIsOpen());
    // Removed first so the comparison below shows OutputConfig wrote UKZ.BIN again, rather than
    // leaving the CLI's file in place.
    QFile::remove(project + "DTP70100/UKZ.BIN");
    // The path-choice callback returns a default-constructed choice.
    OutputConfig(*lifecycle.Project(), [] { return TOutputPathChoice{}; });
  }
  EXPECT_EQ(ReadFileBytes(project + "DTP70100/UKZ.BIN"), cliUkz);
  EXPECT_EQ(Run({"check", project}), 0);

  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"info", project}), 0);
  const QString info = QString::fromStdString(testing::internal::GetCapturedStdout());
  // The trailing space after "1" keeps language 1 from matching a longer ID such as 10.
  for (const char* line : {"System type:     DT", "Video standard:  PAL", "Screen size:     7 inch", "Language:        1 "})
    EXPECT_TRUE(info.contains(line)) << line << "\n" << info.toStdString();
  // Every menu with its icon count and whether its page is editable.
  const QRegularExpression menuLine(R"(^  (\d+)_\S+ +(\d+) icons  (editable|read-only)(  IH)?$)",
                                    QRegularExpression::MultilineOption);
  QStringList kinds;
  // Each menu line looks like "  1_Main   12 icons  editable", optionally ending in "  IH".
  // Capture 1 is the MenuID, 2 the icon count and 3 the kind.
  for (auto match = menuLine.globalMatch(info); match.hasNext();) {
    const QRegularExpressionMatch menu = match.next();
    if (menu.captured(1) == "1") {
      EXPECT_GT(menu.captured(2).toInt(), 0) << "the main page holds icons";
    }
    kinds << menu.captured(3);
  }
  // The new project must list at least one page of each kind.
  EXPECT_TRUE(kinds.contains("editable") && kinds.contains("read-only")) << info.toStdString();
}

TEST_F(CommandLine, CheckReportsAPlacementErrorWithExitOne) {
  const QString project = root + "p/";
  ASSERT_EQ(Run(NewMonitor(project)), 0);
  // Two sub-menu icons of the main page on top of each other.
  const QString page = project + "Menu/1_Main.xml";
  QByteArray xml = ReadFileBytes(page);
  const int first = xml.indexOf("<Icon", xml.indexOf("<Icon") + 1);  // the first icon after the background
  ASSERT_GT(first, 0);
  // The whole first icon tag, up to its closing '>', is appended before </Root>, so two identical
  // icons sit on the same spot.
  const QByteArray copy = xml.mid(first, xml.indexOf('>', first) - first + 1);
  xml.insert(xml.indexOf("</Root>"), copy + "\n");
  WriteTextFile(page, xml);
  testing::internal::CaptureStderr();
  // A placement error fails the check with exit 1, and its message names the page.
  EXPECT_EQ(Run({"check", project}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Icon placement error: Icon Code"), std::string::npos) << err;
  EXPECT_NE(err.find("in the 1_Main"), std::string::npos) << err;
}

TEST_F(CommandLine, FailuresExitOneWithTheReason) {
  testing::internal::CaptureStderr();
  // A folder that does not exist fails both commands with the base-file message.
  EXPECT_EQ(Run({"info", root + "nothing"}), 1);
  EXPECT_EQ(Run({"output", root + "nothing"}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to load the base file!"), std::string::npos) << err;
}

TEST_F(CommandLine, EveryFailureTellsItsReason) {
  const QString project = root + "p/";
  ASSERT_EQ(Run(NewMonitor(project)), 0);
  WriteTextFile(project + "MenuConfig.xml", "<Root>\n</Root>\n");  // lists no menus
  for (const char* command : {"info", "check", "output"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({command, project}), 1) << command;
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(err.contains(QDir::toNativeSeparators(project) +
                             "MenuConfig.xml lists no menus; a project needs at least one."))
        << command << ": " << err.toStdString();
  }

  // A program folder whose LanguageConfig.xml is broken: the command stops before any project.
  TProjectFixture world = TProjectFixture::Small();
  // A small app folder whose LanguageConfig.xml is then overwritten with cut-off XML. InitAppPaths
  // points the next in-process command at it, and Run resets to the bundled library afterwards.
  world.WriteAppFolder(root + "App/");
  TProjectFixture::Write(root + "App/Config/LanguageConfig.xml", "<Root><Language ID=\"x\"");
  InitAppPaths(root + "App/");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"info", project}), 1);
  const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(err.contains("LanguageConfig.xml")) << err.toStdString();
}

TEST_F(CommandLine, ArgumentsThatAreNotUtf8AreRefusedNamingTheirPosition) {
  const QByteArray base = QFile::encodeName(root);
  const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // Position counts argv from 1 for the command word, so the path after "info" is 2 and the folder
  // in the "new" case is 12.
  const struct {
    std::vector<QByteArray> arguments;
    int position;
  } cases[] = {
      {{"info", base + "caf\xE9"}, 2},                 // Latin-1
      {{"check", base + "x\xFF"}, 2},
      {{"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system", "DT", "--language", "1",
        base + "Lobby\xC3"}, 12},                       // a sequence cut short
      {{"info", base + "\xC0\xAF" "etc"}, 2},          // an overlong "/"
      {{"output", base + "p", "--copy-to", base + "\xED\xA0\x80"}, 4},  // a surrogate
  };
  for (const auto& c : cases) {
    const TProcessResult result = RunCliProcess(c.arguments);
    EXPECT_EQ(result.ExitCode, 2) << result.Err.toStdString();
    EXPECT_TRUE(result.Err.startsWith(QString("pagewright-cli: argument %1 (\"").arg(c.position)))
        << result.Err.toStdString();
    EXPECT_TRUE(result.Err.contains("is not valid UTF-8 text")) << result.Err.toStdString();
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);  // no folder of another name
  }
  // The message shows the offending byte escaped as \xE9 rather than passing it through.
  EXPECT_TRUE(RunCliProcess({"info", base + "caf\xE9"}).Err.contains("caf\\xE9"));

  // UTF-8 names are taken as they are.
  const QString cafe = root + QString::fromUtf8("Caf\xC3\xA9/");
  const TProcessResult made = RunCliProcess({"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system",
                                             "DT", "--language", "1", base + "Caf\xC3\xA9"});
  EXPECT_EQ(made.ExitCode, 0) << made.Err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(cafe + "ProjectConfig.xml"));
  const TProcessResult info = RunCliProcess({"info", QFile::encodeName(cafe)});
  EXPECT_EQ(info.ExitCode, 0) << info.Err.toStdString();
  // The project name info reports comes back as the same UTF-8 text the folder was made with.
  EXPECT_TRUE(info.Out.contains(QString::fromUtf8("Project:         Caf\xC3\xA9"))) << info.Out.toStdString();
}

TEST_F(CommandLine, AsAProcessAFailureExitsOneWithItsReason) {
  const QString project = root + "p/";
  ASSERT_EQ(Run(NewMonitor(project)), 0);
  // Two menus sharing MenuID 5, which output must refuse.
  WriteTextFile(project + "MenuConfig.xml",
                "<Root><Menu MenuID=\"5\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
                "<Menu MenuID=\"5\" MenuName=\"Other\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/></Root>");
  // Run as a real process so stdout can be checked as empty on failure.
  const TProcessResult result = RunCliProcess({"output", QFile::encodeName(project)});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_TRUE(result.Err.contains(QDir::toNativeSeparators(project) +
                                  "MenuConfig.xml: the menus \"Main\" and \"Other\" both have the MenuID 5; "
                                  "every menu needs its own MenuID."))
      << result.Err.toStdString();
  // Output stops before any device file is written.
  EXPECT_FALSE(QFileInfo::exists(project + "DTP70100/UKZ.BIN"));
}

}  // namespace
