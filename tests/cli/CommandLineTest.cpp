// pagewright-cli: the program's own project and output code without a display.
#include "TestSupport.h"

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
#include <gtest/gtest.h>

namespace {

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
  QStringList NewMonitor(const QString& folder) {
    return {"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system", "DT",
            "--language", "1", folder};
  }
  QTemporaryDir dir;
  QString root;
};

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

  ASSERT_EQ(Run({"output", project, "--copy-to", root + "d"}), 0);
  const QString copied = root + "d/DTP70100/";
  for (const QString& name : OutputDeviceFiles) EXPECT_TRUE(QFileInfo::exists(copied + name)) << name.toStdString();
  const QByteArray cliUkz = ReadFileBytes(copied + "UKZ.BIN");
  ASSERT_FALSE(cliUkz.isEmpty());

  // The program's own Output Config on the same project.
  {
    THeadlessProjectView view;
    TProjectLifecycle lifecycle(view);
    lifecycle.FirstActivation();
    lifecycle.OpenProjectFolder(project);
    ASSERT_TRUE(ProjectIsOpen());
    QFile::remove(project + "DTP70100/UKZ.BIN");
    OutputConfig([] { return TOutputPathChoice{}; });
    CloseProjectData();
  }
  EXPECT_EQ(ReadFileBytes(project + "DTP70100/UKZ.BIN"), cliUkz);
  EXPECT_EQ(Run({"check", project}), 0);

  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"info", project}), 0);
  const QString info = QString::fromStdString(testing::internal::GetCapturedStdout());
  for (const char* line : {"System type:     DT", "Video standard:  PAL", "Screen size:     7 inch", "Language:        1 "})
    EXPECT_TRUE(info.contains(line)) << line << "\n" << info.toStdString();
  // Every menu with its icon count and whether its page is editable.
  const QRegularExpression menuLine(R"(^  (\d+)_\S+ +(\d+) icons  (editable|read-only)(  IH)?$)",
                                    QRegularExpression::MultilineOption);
  QStringList kinds;
  for (auto match = menuLine.globalMatch(info); match.hasNext();) {
    const QRegularExpressionMatch menu = match.next();
    if (menu.captured(1) == "1") EXPECT_GT(menu.captured(2).toInt(), 0) << "the main page holds icons";
    kinds << menu.captured(3);
  }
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
  const QByteArray copy = xml.mid(first, xml.indexOf('>', first) - first + 1);
  xml.insert(xml.indexOf("</Root>"), copy + "\n");
  WriteTextFile(page, xml);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"check", project}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Icon placement error: Icon Code"), std::string::npos) << err;
  EXPECT_NE(err.find("in the 1_Main"), std::string::npos) << err;
}

TEST_F(CommandLine, FailuresExitOneWithTheReason) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"info", root + "nothing"}), 1);
  EXPECT_EQ(Run({"output", root + "nothing"}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to load the base file!"), std::string::npos) << err;
}

}  // namespace
