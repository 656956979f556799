// The page preview repaints after every change of its page (each mouse move of a dragged
// icon), and the simulator rebuilds its icons on every menu change. A page of a background
// and 30 icons. Goals: a preview repaint under 2 ms, a simulator menu change under 5 ms.
#include "BenchProject.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/SharedState.h"
#include "simulator/PreviewPainter.h"
#include "simulator/ui/SimulatorForm.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace {
void AddIcon(int code, TRIconType type, int width, int height) {
  const QString name = QStringLiteral("%1-Icon.bmp").arg(code, 3, 10, QLatin1Char('0'));
  QImage bitmap(width, height, QImage::Format_RGB888);
  bitmap.fill(QColor::fromHsv(code * 11 % 360, 200, 200));
  for (int y = 0; y < height / 4; ++y)  // a transparent corner, as real icons have
    for (int x = 0; x < width / 4; ++x) bitmap.setPixelColor(x, y, QColor(255, 0, 255));
  bitmap.save(Bench().ProjectPath + QStringLiteral("Icon/") + name, "BMP");
  if (type == ritSubMenu) bitmap.save(Bench().ProjectPath + QStringLiteral("Icon/") + name.left(3) + "s" + name.mid(3), "BMP");
  auto entry = std::make_unique<TRIconItem>();
  entry->Code = code;
  entry->IconType = type;
  entry->CallID = QStringLiteral("-1");
  entry->ImageFileName = name;
  entry->LoadImage(Bench().IconFolder());
  Bench().IconManager.Append(std::move(entry));
}

// Two menus of the same 31 icons.
void BuildProject(const QString& folder) {
  PlaceBenchProject(folder);
  AddIcon(0, ritBackground, 720, 480);
  for (int code = 1; code <= 30; ++code) AddIcon(code, code % 2 ? ritSubMenu : ritImage, 104, 88);
  for (int menuId : {1, 2}) {
    auto menu = std::make_unique<TMyMenuItem>();
    menu->MenuID = menuId;
    Bench().MenuList.push_back(std::move(menu));
    Bench().AddDesignPage(menuId);
    TDesignPage* page = Bench().DesignPages().back().get();
    page->AddIconItem(-1, 0, 1, 0, 0);
    for (int i = 0; i < 30; ++i) page->AddIconItem(i, 1 + i, 3, (i % 6) * 112, (i / 6) * 92);
  }
}

void BM_PreviewRepaint(benchmark::State& state) {
  QImage target(400, 240, QImage::Format_ARGB32_Premultiplied);
  const TScaleFactors ratios{400.0L / 720, 240.0L / 480};
  for (auto _ : state) {
    target.fill(PreviewPanelColor);
    QPainter painter(&target);
    PaintPagePreview(painter, Bench().DesignPages().front().get(), ratios);
  }
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

void BM_SimulatorMenuChange(benchmark::State& state) {
  TSimulatorForm simulator(Bench(), 1);
  simulator.SetShowRatio(800.0L / 720, 1);
  simulator.SetClientSize({800, 480});
  int menuId = 1;
  for (auto _ : state) {
    simulator.ShowMenu(menuId);
    benchmark::DoNotOptimize(simulator.RunImages().size());
    menuId = 3 - menuId;
  }
}
BENCHMARK(BM_SimulatorMenuChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  BuildProject(folder.isValid() ? folder.path() : QString());
  return RunBenchmarks(argc, argv);
}
