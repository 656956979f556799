// The design checks on one crowded page: a page of 1,000 icons and one of 8,000, each in a
// project of its own, built in memory. The icons stand in rows on a wide page (positions run
// far past the screen, as a page file may place them), every fiftieth overlaps its
// neighbour, and tabs 0 to 14 repeat, so the overlap and tab rules have findings to report in
// proportion to the icons. Goal: the 8,000-icon page costs at most about ten times the
// 1,000-icon page (eight times the icons); printed at the end.
#include "BenchProject.h"

#include "checks/DesignChecks.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/SharedState.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int SmallPage = 1000;
constexpr int LargePage = 8000;
constexpr double GoalRatio = 10;
constexpr int LibraryIcons = 64;
constexpr int IconSize = 16;
constexpr int Step = 20;      // pixels between the icons of a row, and between rows
constexpr int Columns = 100;  // icons per row

std::map<int, std::unique_ptr<TProject>>& Projects() {
  static std::map<int, std::unique_ptr<TProject>> projects;
  return projects;
}

// One menu whose page holds `icons` icons; the project's folder is made below root.
TProject& MakeProject(const QString& root, int icons) {
  auto project = std::make_unique<TProject>();
  const QString folder = QStringLiteral("%1Page%2/").arg(root).arg(icons);
  if (!QDir().mkpath(folder + QStringLiteral("Icon"))) {
    std::fprintf(stderr, "bench_large_page_checks: cannot make the project folder %s\n", qPrintable(folder));
    std::exit(1);
  }
  project->ProjectPath = folder;
  project->Settings.CurrentVideoStandard = QStringLiteral("PAL");
  for (int code = 0; code < LibraryIcons; ++code) {
    auto icon = std::make_unique<TRIconItem>();
    icon->Code = code;
    icon->IconType = code % 2 ? ritSubMenu : ritImage;
    icon->Width = IconSize;
    icon->Height = IconSize;
    icon->ImageFileName = QStringLiteral("%1-Icon.bmp").arg(code, 3, 10, QLatin1Char('0'));
    project->IconManager.Append(std::move(icon));
  }
  auto layer = std::make_unique<TOSDItem>();
  layer->OSDID = 1;
  layer->Show = true;
  layer->Width = 720;
  layer->Height = 576;
  project->OSDLayerList.push_back(std::move(layer));
  auto menu = std::make_unique<TMyMenuItem>();
  menu->MenuID = 1;
  menu->MenuName = QStringLiteral("Crowded");
  project->MenuList.push_back(std::move(menu));
  TDesignPage* page = project->AddDesignPage(1);
  page->LoadBaseOSDLayer();
  {
    const TDesignPage::TLoadBatch batch(*page);
    for (int k = 0; k < icons; ++k) {
      const int left = (k % Columns) * Step - (k % 50 == 49 ? Step / 2 : 0);  // over its left neighbour
      page->AddIconItem(k % 15, k % LibraryIcons, 1, left, (k / Columns) * Step);
    }
  }
  if (static_cast<int>(page->ItemList().size()) != icons) {
    std::fprintf(stderr, "bench_large_page_checks: the page holds %zu icons, not %d\n", page->ItemList().size(),
                 icons);
    std::exit(1);
  }
  TProject& made = *project;
  Projects()[icons] = std::move(project);
  return made;
}

void BM_AllRules(benchmark::State& state) {
  const TProject& project = *Projects().at(static_cast<int>(state.range(0)));
  std::size_t findings = 0;
  for (auto _ : state) findings = RunDesignChecks(project).size();
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_AllRules)->Arg(SmallPage)->Arg(LargePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// One rule alone on each page, to see which rule grows faster than the icons.
void BM_Rule(benchmark::State& state, const QString& rule) {
  const TProject& project = *Projects().at(static_cast<int>(state.range(0)));
  const TCheckOptions one{{rule}, {}};
  for (auto _ : state) benchmark::DoNotOptimize(RunDesignChecks(project, one));
}


}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "bench_large_page_checks: no temporary folder: %s\n", qPrintable(dir.errorString()));
    return 1;
  }
  const QString root = dir.path() + QStringLiteral("/");
  MakeProject(root, SmallPage);
  MakeProject(root, LargePage);

  for (const TCheckRuleInfo& rule : DesignCheckRules())
    benchmark::RegisterBenchmark(("BM_Rule/" + rule.Id).toStdString().c_str(), BM_Rule, rule.Id)
        ->Arg(SmallPage)
        ->Arg(LargePage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TMedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Projects().clear();
  const auto small = reporter.Milliseconds.find("BM_AllRules/" + std::to_string(SmallPage));
  const auto large = reporter.Milliseconds.find("BM_AllRules/" + std::to_string(LargePage));
  if (small != reporter.Milliseconds.end() && large != reporter.Milliseconds.end() && small->second > 0)
    std::printf("All design checks, one page of %d icons: median %.2f ms; of %d icons: %.2f ms; %.1f times "
                "(goal: at most %.0f times)\n",
                SmallPage, small->second, LargePage, large->second, large->second / small->second, GoalRatio);
  return 0;
}
