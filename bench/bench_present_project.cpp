// Presenting a project in the real main window (offscreen), from OpenProjectFolder to the
// first page painted, beside the headless load of the same project (what pagewright-cli
// reads), and the peak memory of the process.
//   bench_present_project [MENUS] [benchmark options]
// MENUS (default 100) menus of 40 icons each on a 256-icon library of 88 x 88 bitmaps, made in
// a temporary folder; 0 presents the bundled indoor-monitor project instead.
// Goals: presenting 200 menus at most 4 x their headless load, 200 menus at most 2.2 x 100.
#include "../tests/common/ProjectFixture.h"
#include "BenchProject.h"

#include "app/ProjectData.h"
#include "app/ui/MainWindow.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "storage/PageFiles.h"
#include "storage/ProjectConfig.h"
#include "storage/ProjectFolder.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>

namespace {
TMainWindow* Window = nullptr;
QString Project;

// A monitor project, 7 inch PAL, as New Project makes it from the bundled base library.
bool MakeBundledProject(const QString& folder) {
  TProjectSettings settings;
  settings.CurrentDeviceType = DeviceMonitor;
  settings.CurrentVideoStandard = QStringLiteral("PAL");
  settings.CurrentSystemType = QStringLiteral("AT");
  settings.CurrentScreenSize = 7;
  settings.CurrentLanguage = 1;
  const QString base = GetBaseFolder(settings);
  TProjectCopy copy;
  CopyProjectFolders(base, folder, copy);
  if (!copy.Failures.isEmpty()) return false;
  CopyConfigTemplates(folder, settings.CurrentDeviceType, copy);
  WriteProjectConfig(folder, settings);
  return true;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PresentProject(benchmark::State& state) {
  size_t pages = 0;
  for (auto _ : state) {
    Window->Lifecycle().OpenProjectFolder(Project);
    QCoreApplication::sendPostedEvents();
    Window->repaint();  // the first page painted
    state.PauseTiming();
    pages = Window->Project()->MenuList.size();
    Window->Lifecycle().CloseProject();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["peak_MB"] = PeakMegabytes();
}

// What the command line reads of the same project: library, pages and page files.
void BM_HeadlessLoad(benchmark::State& state) {
  for (auto _ : state) {
    LoadProjectData(Bench(), Project);
    CreatePageData(Bench());
    ApplyUserMenuData(Bench());
    LoadPageFiles(Bench(), Project);
    state.PauseTiming();
    DropBenchProject();
    state.ResumeTiming();
  }
}

// Console output as usual, and the median time of each benchmark kept for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
        Seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
};

}  // namespace

int main(int argc, char** argv) {
  int menus = 100;
  if (argc > 1 && argv[1][0] != '-') {
    char* end = nullptr;
    menus = static_cast<int>(std::strtol(argv[1], &end, 10));
    if (*end != '\0' || menus < 0 || menus > 1000) {
      std::fprintf(stderr, "bench_present_project: MENUS is a number from 0 to 1000, not %s\n", argv[1]);
      return 2;
    }
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString root = WithTrailingSeparator(dir.path());
  bool made = dir.isValid();
  // The window remembers what it opened: in the temporary folder, not the user's settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + QStringLiteral("Settings"));
  if (made && menus == 0) {
    InitAppPaths(QStringLiteral(PW_SOURCE_DIR));  // the bundled Base/ and Config/
    Project = root + QStringLiteral("Lobby/");
    made = MakeBundledProject(Project);
  } else if (made) {
    const TProjectFixture project = TProjectFixture::Large(menus, 40, 256, 88, 88);
    project.WriteAppFolder(root + QStringLiteral("App/"));
    InitAppPaths(root + QStringLiteral("App/"));
    Project = root + QStringLiteral("Large/");
    project.WriteProject(Project);
    made = QFileInfo::exists(Project + QStringLiteral("MenuConfig.xml"));
  }
  if (!made) {
    std::fprintf(stderr, "bench_present_project: the project could not be made in %s\n", qPrintable(root));
    return 1;
  }
  std::printf("Project: %s, %d cores\n", menus == 0 ? "the bundled indoor monitor" : qPrintable(QStringLiteral("%1 menus x 40 icons").arg(menus)),
              QThread::idealThreadCount());
  TMainWindow window;
  Window = &window;
  window.Lifecycle().FirstActivation();
  window.show();
  QCoreApplication::processEvents();

  benchmark::RegisterBenchmark("BM_HeadlessLoad", BM_HeadlessLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
  benchmark::RegisterBenchmark("BM_PresentProject", BM_PresentProject)->Unit(benchmark::kMillisecond)->Repetitions(5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Seconds.count("BM_PresentProject") && reporter.Seconds.count("BM_HeadlessLoad"))
    std::printf("present / headless load: %.1f (goal at 200 menus: at most 4); peak memory %.0f MB\n",
                reporter.Seconds["BM_PresentProject"] / reporter.Seconds["BM_HeadlessLoad"], PeakMegabytes());
  Window = nullptr;
  return 0;
}
