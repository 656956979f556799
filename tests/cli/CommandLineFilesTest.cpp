// pagewright-cli against files that cannot be read or written: it exits 1 with the reason and
// leaves nothing half-made or overwritten.
#include "TestSupport.h"
#include "CliProcess.h"

#include "cli/CommandLine.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "app/HeadlessProjectView.h"
#include "app/ProjectLifecycle.h"
#include "editor/DesignPage.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CommandLineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  static QStringList NewMonitor(const QString& folder) { return NewMonitorArguments(folder); }
  // Runs the built program as a process: its exit code and what it wrote to stderr.
  static std::pair<int, QString> RunProcess(const QStringList& arguments) {
    const TRun run = RunCliProcess(arguments);
    return {run.ExitCode, run.Err};
  }
  QTemporaryDir dir;
  QString root;
};

TEST_F(CommandLineFiles, NewThatCannotCopyALibraryFileExitsOneAndLeavesNothingToRefuse) {
  // A private copy of the bundled library with a file that cannot be read (a FIFO: reading it
  // would also hang a careless copy).
  const QString app = root + "App/";
  ASSERT_TRUE(QDir().mkpath(app));
  for (const char* sub : {"Base", "Config"})
    ASSERT_EQ(QProcess::execute("cp", {"-r", AppPath + sub, app + sub}), 0);
  const QString fifo = app + "Base/ID/PAL/Icon/090-Pipe.bmp";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  InitAppPaths(app);

  const QString project = root + "p/";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCommandLine(NewMonitor(project)), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("090-Pipe.bmp: cannot be read: it is not a regular file"), std::string::npos) << err;
  EXPECT_FALSE(QFileInfo::exists(project)) << "a retry must find no half project";

  ResetToBundledLibrary();
  InitAppPaths(app);
  ASSERT_TRUE(QFile::remove(fifo));
  EXPECT_EQ(RunCommandLine(NewMonitor(project)), 0);
  EXPECT_TRUE(QFileInfo::exists(project + "ProjectConfig.xml"));
}

// The main menu renamed 主菜单 by a legacy editor on Chinese Windows: MenuConfig.xml in code page
// 936 without a declaration, the page file renamed to match. Every command finds the page, and
// says on stderr which file it read as code page 936.
TEST_F(CommandLineFiles, AMenuConfigInCodePage936WithoutDeclarationKeepsItsPages) {
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  ASSERT_EQ(RunProcess({"output", project}).first, 0);
  const QByteArray menuTable = ReadFileBytes(project + "DTP70100/UKZ.BIN");
  const TRun before = RunCliProcess({"info", project});
  ASSERT_EQ(before.ExitCode, 0);

  const QString mainMenu = QString::fromUtf8("主菜单");
  const QString menuConfig = project + "MenuConfig.xml";
  QByteArray gbk;
  ASSERT_EQ(ConvertEncoding("GBK", "UTF-8",
                            ReadFileBytes(menuConfig).replace("MenuName=\"Main\"", "MenuName=\"" + mainMenu.toUtf8() + "\""),
                            gbk),
            TConversion::Done);
  WriteTextFile(menuConfig, gbk);
  ASSERT_TRUE(QFile::rename(project + "Menu/1_Main.xml", project + "Menu/1_" + mainMenu + ".xml"));

  const QString warning = "pagewright-cli: warning: " + QDir::toNativeSeparators(menuConfig) +
                          " declares no encoding and is not UTF-8 text";
  const TRun info = RunCliProcess({"info", project});
  EXPECT_EQ(info.ExitCode, 0) << info.Err.toStdString();
  EXPECT_EQ(info.Out, QString(before.Out).replace(QRegularExpression("  1_Main( *)"), "  1_" + mainMenu + "\\1 "));  // one character shorter
  EXPECT_TRUE(info.Err.contains(warning)) << info.Err.toStdString();
  const TRun check = RunCliProcess({"check", project, "--rules", "page-file-orphan,bitmap-missing"});
  EXPECT_EQ(check.ExitCode, 0) << check.Err.toStdString();
  EXPECT_TRUE(check.Out.contains(": 0 errors, 0 warnings, 0 infos")) << check.Out.toStdString();
  EXPECT_TRUE(check.Err.contains(warning)) << check.Err.toStdString();
  const TRun output = RunCliProcess({"output", project});
  EXPECT_EQ(output.ExitCode, 0) << output.Err.toStdString();
  EXPECT_TRUE(output.Err.contains(warning)) << output.Err.toStdString();
  EXPECT_EQ(ReadFileBytes(project + "DTP70100/UKZ.BIN"), menuTable) << "the main page is in the menu table";
}

// A command whose output cannot be written has failed, as a script that reads it must learn.
TEST_F(CommandLineFiles, OutputThatCannotBeWrittenToStdoutExitsOneWithTheReason) {
  ASSERT_TRUE(QFileInfo::exists("/dev/full"));
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  for (const QStringList& arguments : {QStringList{"info", project}, QStringList{"check", project},
                                       QStringList{"output", project}, QStringList{"check", project, "--format", "json"},
                                       QStringList{"--help"}}) {
    const TRun run = RunCliProcess(arguments, {}, "/dev/full");
    EXPECT_EQ(run.ExitCode, 1) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.Err.endsWith("pagewright-cli: the output could not be written to stdout: No space left on device\n"))
        << arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
  }
  // The same commands into a file that takes them succeed.
  for (const QStringList& arguments : {QStringList{"info", project}, QStringList{"check", project}}) {
    const TRun run = RunCliProcess(arguments, {}, root + "out.txt");
    EXPECT_EQ(run.ExitCode, 0) << arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
  }
  EXPECT_TRUE(ReadFileBytes(root + "out.txt").contains("Design check of")) << "the output is all there";
}

TEST_F(CommandLineFiles, OutputWithAnUnreadablePageExitsOneAndKeepsTheGoodMenuTable) {
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  ASSERT_EQ(RunProcess({"output", project}).first, 0);
  const QString ukz = project + "DTP70100/UKZ.BIN";
  const QByteArray good = ReadFileBytes(ukz);
  ASSERT_FALSE(good.isEmpty());

  // The main page can no longer be read: read as "no page file" it would output an empty page.
  const QString page = project + "Menu/1_Main.xml";
  ASSERT_TRUE(QFile::remove(page));
  ASSERT_TRUE(QFile::link(page, page));
  const auto [code, err] = RunProcess({"output", project});
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(err.contains("1_Main.xml: cannot be read: Too many levels of symbolic links")) << err.toStdString();
  EXPECT_EQ(ReadFileBytes(ukz), good);
}

// Output killed (-9) at seeded moments, with and without a copy: as soon as Pagewright next
// looks at the project (here `info`), the three device files in its output folder are one
// run's set, never a mix of two runs, and no temporary is left; the copy is finished by the
// next output there.
TEST_F(CommandLineFiles, AnOutputKilledAtAnyMomentLeavesOneRunsDeviceFiles) {
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  const QString page = project + "Menu/1_Main.xml";
  const QByteArray pageA = ReadFileBytes(page);
  const int at = pageA.indexOf("Left=\"", pageA.indexOf("<Icon", pageA.indexOf("<Icon") + 1));
  ASSERT_GT(at, 0);
  QByteArray pageB = pageA;
  pageB.insert(at + 6, "4");  // another position: another UKZ.BIN
  const QString bitmap = project + "Icon/" + QDir(project + "Icon").entryList({"0*.bmp"}, QDir::Files).value(1);
  const QByteArray bitmapA = ReadFileBytes(bitmap);
  QByteArray bitmapB = bitmapA;
  for (qsizetype i = 60; i < bitmapB.size(); i += 7) bitmapB[i] = char(bitmapB[i] ^ 0x55);  // other pixels: another OSD.DAT
  auto setVariant = [&](int v) {
    WriteTextFile(page, v ? pageB : pageA);
    WriteTextFile(bitmap, v ? bitmapB : bitmapA);
  };
  const QString out = project + "DTP70100/";
  const QString copy = root + "copy/DTP70100/";
  auto deviceSet = [](const QString& folder) {
    QByteArray set;
    for (const char* name : {"OSD.DAT", "UII.BIN", "UKZ.BIN"}) set += ReadFileBytes(folder + name) + '|';
    return set;
  };
  QByteArray sets[2];
  for (int v = 0; v < 2; ++v) {
    setVariant(v);
    ASSERT_EQ(RunProcess({"output", project, "--ignore-checks"}).first, 0);
    sets[v] = deviceSet(out);
  }
  ASSERT_NE(sets[0], sets[1]);

  std::srand(1213);
  for (int run = 0; run < 40; ++run) {
    const bool copying = run % 2;
    setVariant((run / 2) % 2);
    QProcess process;
    QStringList arguments{"output", project, "--ignore-checks"};
    if (copying) arguments << "--copy-to" << root + "copy";
    process.start(QStringLiteral(PW_BIN_DIR "/pagewright-cli"), arguments);
    ASSERT_TRUE(process.waitForStarted());
    QThread::usleep(static_cast<unsigned long>(std::rand() % 60000));
    process.kill();
    process.waitForFinished();
    ASSERT_EQ(RunProcess({"info", project}).first, 0);
    if (QFileInfo::exists(copy)) CompletePendingFileSet(copy);
    const QByteArray now = deviceSet(out);
    ASSERT_TRUE(now == sets[0] || now == sets[1]) << "run " << run << ": a mixed set in the project";
    if (QFileInfo::exists(copy + "UKZ.BIN")) {
      const QByteArray copied = deviceSet(copy);
      ASSERT_TRUE(copied == sets[0] || copied == sets[1]) << "run " << run << ": a mixed set in the copy";
    }
    for (const QString& folder : {out, copy})
      for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ASSERT_FALSE(name.startsWith(".pw-")) << "run " << run << ": " << name.toStdString();
  }
}

// Journals found in an output folder or in the folder a copy goes to are input from outside:
// one that names anything but the set's own files is refused, naming it, and nothing changes.
TEST_F(CommandLineFiles, ACraftedJournalInTheOutputOrCopyFolderIsRefusedAndChangesNothing) {
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  const QString victim = WriteTextFile(root + "home/notes.txt", "the user's notes");
  const QString out = project + "DTP70100/";
  const QString card = root + "card/DTP70100/";
  for (const QString& folder : {out, card}) {
    WriteTextFile(folder + "UKZ.BIN", "old");
    WriteTextFile(folder + FileSetJournalName, "D\t../../home/notes.txt\n");
    // The project's journal stops the command when it opens the project; the card's, once the
    // project's own device files are written.
    const QString watched = folder == out ? root : root + "card/";
    const TFolderContent before = FolderContent(watched);
    const auto [code, err] = RunProcess({"output", project, "--copy-to", root + "card"});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains(folder + FileSetJournalName + ", line 1: ")) << err.toStdString();
    EXPECT_EQ(FolderContent(watched), before) << folder.toStdString();
    if (folder == out) {
      EXPECT_EQ(RunProcess({"info", project}).first, 1);
    }
    QFile::remove(folder + FileSetJournalName);
  }
  EXPECT_EQ(ReadFileBytes(victim), "the user's notes");
  EXPECT_EQ(RunProcess({"output", project, "--copy-to", root + "card"}).first, 0);
}

// Two outputs of one project at once, and `check` beside a program that saves: a writer waits
// for the other's set, and a reader never finishes or cleans a set a live process works on.
TEST_F(CommandLineFiles, CommandsBesideEachOtherAndBesideTheProgramNeverBreakASet) {
  const QString project = root + "p/";
  ASSERT_EQ(RunProcess(NewMonitor(project)).first, 0);
  ASSERT_EQ(RunProcess({"output", project, "--ignore-checks"}).first, 0);
  const QString out = project + "DTP70100/";
  QByteArray whole;
  for (const char* name : {"OSD.DAT", "UII.BIN", "UKZ.BIN"}) whole += ReadFileBytes(out + name);
  for (int pair = 0; pair < 6; ++pair) {
    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second})
      process->start(QStringLiteral(PW_BIN_DIR "/pagewright-cli"), {"output", project, "--ignore-checks"});
    for (QProcess* process : {&first, &second}) {
      ASSERT_TRUE(process->waitForFinished(60000));
      EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    QByteArray now;
    for (const char* name : {"OSD.DAT", "UII.BIN", "UKZ.BIN"}) now += ReadFileBytes(out + name);
    EXPECT_EQ(now, whole) << "pair " << pair;
    for (const QString& name : QDir(out).entryList(QDir::Files | QDir::Hidden))
      EXPECT_FALSE(name.startsWith(".pw-")) << name.toStdString();
  }

  // A program (a child process holding the project's lock) saves its pages again and again
  // while `check` runs beside it.
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(done[0]);
    THeadlessProjectView view;
    TProjectLifecycle lifecycle(view);
    lifecycle.SetLocksProjects(true);
    int failures = RunGuarded([&] { lifecycle.OpenProjectFolder(project); }) ? 0 : 100;
    for (int save = 0; save < 80 && failures == 0; ++save) {
      TDesignPage* page = lifecycle.Project()->FindDesignPage(1);
      page->ItemList().at(1)->Left += save % 2 ? 4 : -4;
      page->MarkChanged();
      if (!RunGuarded([&] { lifecycle.SaveProject(); })) ++failures;
    }
    RunGuarded([&] { lifecycle.CloseProject(); });
    _exit(failures);
  }
  close(done[1]);
  int checks = 0;
  int status = 0;
  while (waitpid(program, &status, WNOHANG) == 0) {
    const TRun run = RunCliProcess({"check", project, "--rules", "tab-order"});
    EXPECT_NE(run.ExitCode, -1);
    ++checks;
  }
  close(done[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed beside check";
  EXPECT_GT(checks, 0);
}

// `new` killed (-9) at seeded moments: the folder is never left half made; the next `new`
// into it makes the project (or finishes it), and it opens.
TEST_F(CommandLineFiles, ANewProjectKilledAtAnyMomentIsMadeWholeByTheNextAttempt) {
  const QString project = root + "p/";
  std::srand(1214);
  for (int run = 0; run < 24; ++run) {
    QDir(project).removeRecursively();
    QProcess process;
    process.start(QStringLiteral(PW_BIN_DIR "/pagewright-cli"), NewMonitor(project));
    ASSERT_TRUE(process.waitForStarted());
    QThread::usleep(static_cast<unsigned long>(std::rand() % 40000));
    process.kill();
    process.waitForFinished();
    const auto [code, err] = RunProcess(NewMonitor(project));
    EXPECT_TRUE(code == 0 || err.contains("The Directory already exists a project!")) << "run " << run << ": " << err.toStdString();
    const TRun info = RunCliProcess({"info", project});
    EXPECT_EQ(info.ExitCode, 0) << "run " << run << ": " << info.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(project + StagingFolderName)) << "run " << run;
  }
}

}  // namespace
