// Opening and saving a large project: 100 menus of 40 icons each on a 256-icon library of
// 88 x 88 bitmaps (the size most icons of the bundled library have), generated into a
// temporary folder at start.
// Goals on a 2-core machine: loading every page file with the library configuration
// below 150 ms, saving every page below 100 ms (medians).
#include "../tests/common/ProjectFixture.h"
#include "BenchProject.h"

#include "app/ProjectData.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/PlacementValidation.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "storage/PageFiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace {
QString ProjectFolder;

void OpenProjectData(const QString& folder) {
  LoadProjectData(Bench(), folder);
  CreatePageData(Bench());
  ApplyUserMenuData(Bench());
  ActivatePageData(Bench(), Bench().DesignPages().front().get());
  LoadPageFiles(Bench(), folder);
}

// Library configuration, icon bitmaps, pages and every page file: a whole open.
void BM_OpenProject(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DropBenchProject();
    state.ResumeTiming();
    OpenProjectData(ProjectFolder);
  }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every page file into fresh pages, the library being loaded already.
void BM_LoadPageFiles(benchmark::State& state) {
  DropBenchProject();
  OpenProjectData(ProjectFolder);
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < Bench().DesignPages().size(); ++i)
      Bench().ReplaceDesignPage(i, Bench().DesignPages()[i]->MenuID);
    state.ResumeTiming();
    LoadPageFiles(Bench(), ProjectFolder);
  }
}
BENCHMARK(BM_LoadPageFiles)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What Save Project does: the placement check, then every page file as one set.
void BM_SaveProject(benchmark::State& state) {
  DropBenchProject();
  OpenProjectData(ProjectFolder);
  for (auto _ : state) {
    CheckIconPlacement(Bench());
    WritePageFiles(Bench(), ProjectFolder);
  }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString root = WithTrailingSeparator(dir.path());
  const TProjectFixture project = TProjectFixture::Large(100, 40, 256, 88, 88);
  project.WriteAppFolder(root + "App/");
  InitAppPaths(root + "App/");
  ProjectFolder = root + "Large/";
  project.WriteProject(ProjectFolder);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DropBenchProject();
  return 0;
}
