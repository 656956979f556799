// pagewright-cli against files that cannot be read or written: it exits 1 with the reason and
// leaves nothing half-made or overwritten.
#include "TestSupport.h"

#include "cli/CommandLine.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class CommandLineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }
  static QStringList NewMonitor(const QString& folder) {
    return {"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system", "DT", "--language", "1", folder};
  }
  // Runs the built program as a process: its exit code and what it wrote to stderr.
  static std::pair<int, QString> RunProcess(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(PW_BIN_DIR "/pagewright-cli"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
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

}  // namespace
