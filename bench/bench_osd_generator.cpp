// GenOSD on the reference icon set (121 bitmaps, 4.98 MB), side by side with the plain C
// reference converter of the same set, in one run; prints the ratio at the end.
//   bench_osd_generator                    the benchmark
//   bench_osd_generator --gen ICONS/ OUT/  one GenOSD run, for whole-process timing (hyperfine)
#include "model/Messages.h"
#include "output/OsdImageGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

const QString ReferenceFolder = QStringLiteral(PW_SOURCE_DIR "/../shared/bench-reference/");

struct TReferenceSet {
  QString Icons;
  QString Output;
  QString Limit;  // the compiled C reference, empty when no compiler is at hand
};
TReferenceSet Set;

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return false;
  }
  return true;
}

void BM_GenOSD(benchmark::State& state) {
  for (auto _ : state) GenOSD(Set.Icons, Set.Output);
  state.SetItemsProcessed(state.iterations() * 121);
}

// The C reference as a whole process, as its own figures are measured.
void BM_CReference(benchmark::State& state) {
  const std::string limit = Set.Limit.toStdString();
  const std::string out = (Set.Output + "reference.bin").toStdString();
  const std::string icons = Set.Icons.toStdString();
  char* argv[] = {const_cast<char*>(limit.c_str()), const_cast<char*>("-f"), const_cast<char*>("argb1555"),
                  const_cast<char*>(out.c_str()), const_cast<char*>(icons.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the C reference failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 121);
}

// Console output as usual, and the time of each benchmark kept for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // A single run, or the median of repetitions.
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        Seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
};

// Generates the reference set in a temporary folder and compiles the C reference beside it.
bool PrepareReferenceSet(const QTemporaryDir& dir) {
  if (!QFileInfo::exists(ReferenceFolder + "make_icons.py")) {
    std::printf("Skipped: the benchmark reference (%s) is not beside the repository.\n", qPrintable(ReferenceFolder));
    return false;
  }
  Set.Icons = dir.path() + "/icons/";
  Set.Output = dir.path() + "/out/";
  QDir().mkpath(Set.Output);
  if (!RunTool("python3", {ReferenceFolder + "make_icons.py", Set.Icons})) return false;
  // The set holds two bitmaps of code 000; an icon library gives each code one file, so the
  // background takes the first free code. The pixels are the same 121 bitmaps.
  if (!QFile::rename(Set.Icons + "000-Background.bmp", Set.Icons + "120-Background.bmp")) return false;
  if (RunTool("gcc", {"-O2", "-o", dir.path() + "/limit", ReferenceFolder + "limit.c"}))
    Set.Limit = dir.path() + "/limit";
  else
    std::printf("No C compiler: the C reference is left out.\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--gen") {
    try {
      GenOSD(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
      return 0;
    } catch (const TError& error) {
      std::fprintf(stderr, "%s\n", qPrintable(error.text()));
      return 1;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  if (!PrepareReferenceSet(dir)) return 0;

  benchmark::RegisterBenchmark("BM_GenOSD", BM_GenOSD)->Unit(benchmark::kMillisecond)->UseRealTime();
  if (!Set.Limit.isEmpty())
    benchmark::RegisterBenchmark("BM_CReference", BM_CReference)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Seconds.count("BM_GenOSD") && reporter.Seconds.count("BM_CReference"))
    std::printf("GenOSD (in process) / C reference (whole process): %.2f (goal: at most 2)\n",
                reporter.Seconds["BM_GenOSD"] / reporter.Seconds["BM_CReference"]);
  return 0;
}
