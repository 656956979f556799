// Opening the bundled indoor-monitor project in the real main window (offscreen): from
// OpenProjectFolder to the first page painted. Goal: under 500 ms.
// The project is made from the bundled base library (Base/ID/PAL) as New Project makes it.
#include "app/ProjectData.h"
#include "app/ui/UserMainForm.h"
#include "editor/DesignPage.h"
#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "storage/ProjectConfig.h"
#include "storage/ProjectFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

TUserMainForm* Window = nullptr;
QString Project;

// A monitor project, 7 inch PAL, as New Project makes it from the bundled base library.
bool MakeBundledProject(const QString& folder) {
  CurrentDeviceType = DeviceMonitor;
  CurrentVideoStandard = QStringLiteral("PAL");
  CurrentSystemType = QStringLiteral("AT");
  CurrentScreenSize = 7;
  CurrentLanguage = 1;
  BasePath = GetBaseFolder();
  TProjectCopy copy;
  CopyProjectFolders(BasePath, folder, copy);
  if (!copy.Failures.isEmpty()) return false;
  CopyConfigTemplates(folder, copy);
  WriteProjectConfig(folder);
  return true;
}

void BM_PresentBundledProject(benchmark::State& state) {
  size_t pages = 0;
  for (auto _ : state) {
    Window->Lifecycle().OpenProjectFolder(Project);
    QCoreApplication::sendPostedEvents();
    Window->repaint();  // the first page painted
    state.PauseTiming();
    pages = MenuList.size();
    Window->Lifecycle().CloseProject();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PresentBundledProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitAppPaths(QStringLiteral(PW_SOURCE_DIR));  // the bundled Base/ and Config/
  QTemporaryDir dir;
  Project = WithTrailingSeparator(dir.path()) + QStringLiteral("Lobby/");
  if (!MakeBundledProject(Project)) {
    std::fprintf(stderr, "the bundled base library could not be copied\n");
    return 1;
  }
  TUserMainForm window;
  Window = &window;
  window.Lifecycle().FirstActivation();
  window.show();
  QCoreApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Window = nullptr;
  return 0;
}
