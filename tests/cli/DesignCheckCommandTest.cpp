// pagewright-cli check: the design checks from a shell or CI, and output's refusal of a
// project with check errors.
#include "TestSupport.h"
#include "CliProcess.h"

#include "cli/CommandLine.h"
#include "model/Helpers.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// Every test gets its own temporary folder, and `ResetToBundledLibrary` is called in `SetUp`, in
// `TearDown` and after each in-process `Run`, so that no test or command starts from the state
// another one left.
class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    // `root` ends with a separator, so project names are appended to it directly.
    root = WithTrailingSeparator(dir.path());
  }
  void TearDown() override { ResetToBundledLibrary(); }

  // Runs one command in this process, capturing what it prints.
  TRun Run(const QStringList& arguments) {
    // Both streams must be captured before `RunCommandLine` starts, or its first lines reach the
    // console instead; each `GetCaptured` call below ends its own capture.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TRun run;
    run.ExitCode = RunCommandLine(arguments);
    run.Out = QString::fromStdString(testing::internal::GetCapturedStdout());
    run.Err = QString::fromStdString(testing::internal::GetCapturedStderr());
    ResetToBundledLibrary();  // each call is a process of its own
    return run;
  }
  QString NewProject(const QString& name, const QString& device = "monitor", const QString& video = "PAL",
                     const QString& size = "7") {
    const QString folder = root + name + "/";
    // Projects are made in-process with fixed system "DT" and language 1; only device, video
    // standard and size vary, with the defaults being a 7-inch PAL monitor.
    const TRun made = Run({"new", "--device", device, "--video", video, "--size", size, "--system", "DT",
                           "--language", "1", folder});
    EXPECT_EQ(made.ExitCode, 0) << made.Err.toStdString();
    return folder;
  }
  // Places a second copy of the main page's first icon after the background on top of it.
  static void AddOverlap(const QString& project) {
    const QString page = project + "Menu/1_Main.xml";
    QByteArray xml = ReadFileBytes(page);
    // The search for "<Icon" starts one byte past the first match, so `first` is the start of the
    // second icon element: the first icon after the background. When there is none, `indexOf`
    // gives -1, and the ASSERT ends the helper before anything is written.
    const int first = xml.indexOf("<Icon", xml.indexOf("<Icon") + 1);
    ASSERT_GT(first, 0);
    // The copy runs from `first` through the first '>' after it, i.e. the whole self-closing tag
    // (for a tag at bytes 120..180 that is 61 bytes). It keeps the same Code, Left and Top, so the
    // new icon lies exactly on the original, and it goes in just before "</Root>".
    xml.insert(xml.indexOf("</Root>"), xml.mid(first, xml.indexOf('>', first) - first + 1) + "\n");
    WriteTextFile(page, xml);
  }
  // Renumbers the main page's last focus tab so that the tabs skip a number: a warning.
  static void AddTabGap(const QString& project) {
    const QString page = project + "Menu/1_Main.xml";
    QByteArray xml = ReadFileBytes(page);
    // The ASSERT stops the helper when the page has no tab 5; `replace` renumbers every occurrence
    // of that attribute, leaving tab 4 followed by tab 7.
    ASSERT_TRUE(xml.contains("TabIndex=\"5\""));
    WriteTextFile(page, xml.replace("TabIndex=\"5\"", "TabIndex=\"7\""));
  }

  QTemporaryDir dir;
  QString root;
};

TEST_F(CheckCommand, BundledLibraryProjectsHaveNoErrors) {
  const struct {
    const char *Device, *Video, *Size;
  } kinds[] = {{"monitor", "PAL", "7"}, {"monitor", "NTSC", "5"}, {"outdoor", "PAL", "4"}, {"outdoor", "NTSC", "4"}};
  for (const auto& kind : kinds) {
    const QString name = QString("%1-%2").arg(kind.Device, kind.Video);
    const QString project = NewProject(name, kind.Device, kind.Video, kind.Size);
    const TRun check = Run({"check", project});
    EXPECT_EQ(check.ExitCode, 0) << name.toStdString() << "\n" << check.Out.toStdString() << check.Err.toStdString();
    // The multiline option lets ^ and $ match the summary on any line of the output. The summary
    // must show exactly 0 errors and 1 info; the count of warnings is free, and "warnings?"
    // accepts both singular and plural.
    EXPECT_TRUE(check.Out.contains(QRegularExpression(R"(^Design check of \d+ menus: 0 errors, \d+ warnings?, 1 info$)",
                                                      QRegularExpression::MultilineOption)))
        << check.Out.toStdString();
    EXPECT_EQ(check.Err, "");
  }
}

TEST_F(CheckCommand, PrintsALinePerFindingAndExitsOneOnlyForErrors) {
  const QString project = NewProject("p");
  AddTabGap(project);
  // A finding line is "menu:codes: severity: message [rule]", where menu is a number or "-", codes
  // is a comma list of numbers or "-", and the rule is a lowercase hyphenated name.
  const QRegularExpression findingLine(R"(^(\d+|-):(\d+(,\d+)*|-): (error|warning|info): .+ \[[a-z-]+\]$)");

  const TRun warned = Run({"check", project});
  // Warnings alone must not fail the run: the exit code is 1 only when there are errors.
  EXPECT_EQ(warned.ExitCode, 0) << "warnings alone: " << warned.Out.toStdString();
  EXPECT_TRUE(warned.Out.contains(
      "1:15: warning: The tab numbers skip 5 to 6: tab 7 (icon 15) follows tab 4. [tab-gap]\n"))
      << warned.Out.toStdString();

  AddOverlap(project);
  const TRun failed = Run({"check", project});
  EXPECT_EQ(failed.ExitCode, 1);
  QStringList lines = failed.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  // `takeLast` removes the summary, so the loop below checks only the finding lines against
  // `findingLine`.
  EXPECT_TRUE(lines.takeLast().startsWith("Design check of 11 menus: 1 error, ")) << failed.Out.toStdString();
  for (const QString& line : lines) EXPECT_TRUE(findingLine.match(line).hasMatch()) << line.toStdString();
  // The overlap error names the menu once and both icon codes, as "1:a,b".
  EXPECT_TRUE(failed.Out.contains(QRegularExpression(
      R"(^1:\d+,\d+: error: Icon placement error: Icon Code \d+ or \d+ in the 1_Main \[placement-overlap\]$)",
      QRegularExpression::MultilineOption)))
      << failed.Out.toStdString();
  // Besides the findings on stdout, stderr gets one line with the count and the first error.
  EXPECT_TRUE(failed.Err.startsWith("pagewright-cli: the design check found 1 error; the first: Icon placement error"))
      << failed.Err.toStdString();

  // Only the rules asked for run, and only their errors count.
  const TRun gapsOnly = Run({"check", project, "--rules", "tab-gap"});
  EXPECT_EQ(gapsOnly.ExitCode, 0);
  lines = gapsOnly.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2);
  lines.removeLast();  // the summary
  for (const QString& line : lines) EXPECT_TRUE(line.endsWith("[tab-gap]")) << line.toStdString();
  // A comma-separated rule list may have a space after the comma, and adding placement-overlap
  // brings its error back, so the exit code is 1 again.
  EXPECT_EQ(Run({"check", project, "--rules", "tab-gap, placement-overlap"}).ExitCode, 1);

  // A budget the files do not fit.
  const TRun tight = Run({"check", project, "--rules", "budget", "--budget", "1000"});
  EXPECT_EQ(tight.ExitCode, 1);
  EXPECT_TRUE(tight.Out.contains("more than the given storage budget of 1000 bytes. [budget]")) << tight.Out.toStdString();
}

TEST_F(CheckCommand, JsonFromTheProgramParses) {
  const QString project = NewProject("p");
  // The same project serves both passes: the first has no error, and the second adds one overlap,
  // so exactly one error is expected.
  for (const bool withError : {false, true}) {
    if (withError) AddOverlap(project);
    // Run as a real process so that stdout holds exactly what the program writes, and nothing
    // else, for the JSON parser.
    const TRun run = RunCliProcess({"check", project, "--format", "json"});
    EXPECT_EQ(run.ExitCode, withError ? 1 : 0) << run.Err.toStdString();
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(run.Out.toUtf8(), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString() << "\n"
                                                          << run.Out.toStdString();
    EXPECT_EQ(json["errors"].toInt(), withError ? 1 : 0);
    int errors = 0;
    for (const QJsonValue finding : json["findings"].toArray()) {
      // Every finding carries all six keys, whatever its severity.
      for (const char* key : {"rule", "severity", "menu", "codes", "position", "message"})
        EXPECT_TRUE(finding.toObject().contains(key)) << key;
      // Only findings of severity "error" are counted; warnings and infos are skipped.
      if (finding["severity"].toString() != "error") continue;
      ++errors;
      EXPECT_EQ(finding["rule"].toString(), "placement-overlap");
      EXPECT_EQ(finding["menu"].toInt(), 1);
      EXPECT_EQ(finding["codes"].toArray().size(), 2);
    }
    EXPECT_EQ(errors, withError ? 1 : 0);
  }
}

TEST_F(CheckCommand, OutputRefusesAProjectWithCheckErrorsUnlessTold) {
  const QString project = NewProject("p");
  AddOverlap(project);
  const QString ukz = project + "DTP70100/UKZ.BIN";
  // `output` runs the design check first; with an error it writes nothing to stdout and no device
  // file, and it exits 1.
  const TRun refused = RunCliProcess({"output", project});
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(refused.Out, "");
  EXPECT_TRUE(refused.Err.contains("error: Icon placement error: Icon Code")) << refused.Err.toStdString();
  EXPECT_TRUE(refused.Err.contains(
      "pagewright-cli: Output Config was not run: the design check found 1 error (--ignore-checks runs it anyway)"))
      << refused.Err.toStdString();
  // The device file must not exist after the refusal.
  EXPECT_FALSE(QFileInfo::exists(ukz));

  const TRun forced = RunCliProcess({"output", project, "--ignore-checks"});
  EXPECT_EQ(forced.ExitCode, 0) << forced.Err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(ukz));

  // A budget the device files do not fit is a check error like any other.
  const QString clean = NewProject("clean");
  // A budget of 1000 bytes is too small for a clean project, so the output fails on the budget
  // alone; 100000000 bytes is enough.
  EXPECT_EQ(RunCliProcess({"output", clean, "--budget", "1000"}).ExitCode, 1);
  EXPECT_FALSE(QFileInfo::exists(clean + "DTP70100/UKZ.BIN"));
  EXPECT_EQ(RunCliProcess({"output", clean, "--budget", "100000000"}).ExitCode, 0);
}

TEST_F(CheckCommand, CheckChangesNoFile) {
  const QString project = NewProject("p");
  AddOverlap(project);
  // The folder snapshot is taken after the overlap is added, so the comparison proves that the
  // failing check itself writes nothing.
  const TFolderContent before = FolderContent(project);
  EXPECT_EQ(RunCliProcess({"check", project}).ExitCode, 1);
  EXPECT_EQ(FolderContent(project), before);
}

// A bitmap in the Icon folder that no library entry names is read by the check alone (the
// image files take every bitmap): a FIFO there is reported with its reason, without waiting.
TEST_F(CheckCommand, AFileTheCheckCannotReadExitsOneWithTheReason) {
  const QString project = NewProject("p");
  const QString fifo = project + "Icon/099-Pipe.bmp";
  // `mkfifo` returns 0 on success. A reader that opened the FIFO as a file would block until a
  // writer appears, so reporting it at all shows the program looked at the file type first.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const TRun run = RunCliProcess({"check", project});
  EXPECT_EQ(run.ExitCode, 1);
  // The reason for the file goes to stderr, and stdout gets the budget error that follows from it.
  EXPECT_TRUE(run.Err.contains("099-Pipe.bmp: cannot be read: it is not a regular file")) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.contains("error: The size of the device files cannot be computed: ")) << run.Out.toStdString();
}

TEST_F(CheckCommand, BadOptionsAreUsageErrors) {
  const QString project = NewProject("p");
  // Each case is a usage error: an unknown rule; an empty rule after a trailing comma; an unknown
  // format; a budget that is zero, has a suffix or is negative; `--ignore-checks` given to check;
  // and `--rules` given to output.
  const QStringList cases[] = {
      {"check", project, "--rules", "no-such-rule"},
      {"check", project, "--rules", "tab-gap,"},
      {"check", project, "--format", "xml"},
      {"check", project, "--budget", "0"},
      {"check", project, "--budget", "12k"},
      {"check", project, "--budget", "-5"},
      {"check", project, "--ignore-checks"},
      {"output", project, "--rules", "tab-gap"},
  };
  for (const QStringList& arguments : cases) {
    const TRun run = Run(arguments);
    EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.Err.contains("Usage:")) << arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
  }
  // The usage lists every rule.
  const TRun help = Run({"check", "--help"});
  // Each rule name must appear as its own entry, with two leading spaces and one space after it,
  // so that a name inside another word does not count.
  for (const char* rule : {"placement-overlap", "menu-unreachable", "ih-command-too-long", "budget"})
    EXPECT_TRUE(help.Out.contains(QString("  %1 ").arg(rule))) << rule;
}

}  // namespace
