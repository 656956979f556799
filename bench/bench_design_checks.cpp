// Every design check rule on a large project: 100 menus of 40 icons each on a 256-icon library
// of 88 x 88 bitmaps, generated into a temporary folder at start and opened as the program
// opens a project. The storage budget reads the header of every bitmap and builds UKZ.BIN.
// Goal on a 2-core machine: all rules below 20 ms (median); printed at the end.
#include "../tests/common/ProjectFixture.h"
#include "BenchProject.h"

#include "app/ProjectData.h"
#include "checks/DesignChecks.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "storage/PageFiles.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {
constexpr double GoalMilliseconds = 20;

void BM_RunDesignChecks(benchmark::State& state) {
  std::size_t findings = 0;
  for (auto _ : state) findings = RunDesignChecks(Bench()).size();
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_RunDesignChecks)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

// One rule alone, to see where the time goes.
void BM_Rule(benchmark::State& state, const QString& rule) {
  const TCheckOptions one{{rule}, {}};
  for (auto _ : state) benchmark::DoNotOptimize(RunDesignChecks(Bench(), one));
}


}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "bench_design_checks: no temporary folder: %s\n", qPrintable(dir.errorString()));
    return 1;
  }
  const QString root = WithTrailingSeparator(dir.path());
  const TProjectFixture project = TProjectFixture::Large(100, 40, 256, 88, 88);
  project.WriteAppFolder(root + "App/");
  InitAppPaths(root + "App/");
  const QString folder = root + "Large/";
  project.WriteProject(folder);
  try {
    LoadProjectData(Bench(), folder);
    CreatePageData(Bench());
    ApplyUserMenuData(Bench());
    ActivatePageData(Bench(), Bench().DesignPages().front().get());
    LoadPageFiles(Bench(), folder);
  } catch (const TError& error) {
    std::fprintf(stderr, "bench_design_checks: the project cannot be opened: %s\n", qPrintable(error.text()));
    return 1;
  }
  std::size_t icons = 0;
  for (const auto& page : Bench().DesignPages()) icons += page->ItemList().size();
  if (Bench().DesignPages().size() != 100 || icons != 4000) {
    std::fprintf(stderr, "bench_design_checks: the project has %zu pages and %zu icons, not 100 and 4000\n",
                 Bench().DesignPages().size(), icons);
    return 1;
  }

  for (const TCheckRuleInfo& rule : DesignCheckRules())
    benchmark::RegisterBenchmark(("BM_Rule/" + rule.Id).toStdString().c_str(), BM_Rule, rule.Id)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TMedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  DropBenchProject();
  const auto median = reporter.Milliseconds.find("BM_RunDesignChecks/");
  if (median != reporter.Milliseconds.end())
    std::printf("All design checks, 100 menus x 40 icons: median %.2f ms (goal: under %.0f ms)\n", median->second,
                GoalMilliseconds);
  return 0;
}
