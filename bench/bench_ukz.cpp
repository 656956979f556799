// UKZ.BIN of a large project: 100 menus of 40 icons each, a 256-icon library, five layers and
// IH records on the four IH menus. Goal: WriteUKZBin under 5 ms.
#include "BenchProject.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "model/SharedState.h"
#include "output/UKZBin.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace {
// Fills the shared bench project in memory, with no files: 256 library icons, five layers, 100
// menus with a page each, then the IH records. Code 0 is the background and every other code takes
// type 1 + code % 4, so code 6 gets type 3. Widths run from 40 to 119 and heights from 40 to 89.
void BuildProject() {
  for (int code = 0; code < 256; ++code) {
    auto icon = std::make_unique<TRIconItem>();
    icon->Code = code;
    icon->IconType = code == 0 ? ritBackground : static_cast<TRIconType>(1 + code % 4);
    icon->Width = 40 + code % 80;
    icon->Height = 40 + code % 50;
    icon->ImageFileName = QStringLiteral("%1-Icon.bmp").arg(code, 3, 10, QLatin1Char('0'));
    Bench().IconManager.Append(std::move(icon));
  }
  for (int id = 1; id <= 5; ++id) {
    auto layer = std::make_unique<TOSDItem>();
    layer->OSDID = id;
    layer->Show = true;
    layer->Width = 720;
    layer->Height = 576;
    Bench().OSDLayerList.push_back(std::move(layer));
  }
  for (int menuId = 0; menuId < 100; ++menuId) {
    auto menu = std::make_unique<TMyMenuItem>();
    menu->MenuID = menuId;
    menu->IsIHInterface = menuId >= 61 && menuId <= 64;
    Bench().MenuList.push_back(std::move(menu));
    Bench().AddDesignPage(menuId);
    TDesignPage* page = Bench().DesignPages().back().get();
    page->LoadBaseOSDLayer();
    // Forty icons per page on an 8-column grid, 88 apart across and 110 down. The icon code is
    // (menuId * 7 + i * 3) % 256, so menu 2 with i = 5 places code 29.
    for (int i = 0; i < 40; ++i)
      page->AddIconItem(i % 16, (menuId * 7 + i * 3) % 256, 1 + i % 5, (i % 8) * 88, (i / 8) * 110);
  }
  // Ten records per IH menu, each for an icon on its page.
  for (int type = ihtLighting; type <= ihtScenario; ++type) {
    const int menuId = 61 + type;
    for (int i = 0; i < 10; ++i) {
      auto record = std::make_unique<TIHInterfaceItem>();
      record->IHType = static_cast<TIHInterfaceType>(type);
      record->MenuID = menuId;
      // This uses the same formula as the icon placement above with i below 10, so every record
      // names an icon that lies on its menu's page.
      record->IconCode = (menuId * 7 + i * 3) % 256;
      // Each record gets one command per name that IHTypeCommands lists for its type, with command
      // text CMD0 to CMD9 taken from the record index.
      for (const QString& name : IHTypeCommands(record->IHType)) {
        auto cmd = std::make_unique<TIHCmd>();
        cmd->CmdName = name;
        cmd->Cmd = QStringLiteral("CMD%1").arg(i);
        record->CmdList.push_back(std::move(cmd));
      }
      Bench().IH.IHInterfaceList.push_back(std::move(record));
    }
  }
}

// Times building the bytes alone, with no file output. DoNotOptimize keeps the result from being
// discarded as unused.
void BM_BuildUKZBin(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildUKZBin(Bench()));
}

// Measured in wall-clock time (UseRealTime), because CPU time would leave out time spent waiting
// on the file write. The byte counter comes from one further build after the loop, which is not
// timed.
void BM_WriteUKZBin(benchmark::State& state) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/");
  for (auto _ : state) WriteUKZBin(Bench(), folder);
  state.counters["bytes"] = static_cast<double>(BuildUKZBin(Bench()).size());
}

}  // namespace

BENCHMARK(BM_BuildUKZBin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteUKZBin)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Both benchmarks read Bench() without any setup of their own, so the project must be complete
  // before they run.
  BuildProject();
  return RunBenchmarks(argc, argv);
}
