// Undo and redo of a move of every icon of a page (40 and 60 icons, background included),
// through the page's history on a QUndoStack, and the memory 1,000 undo steps hold.
// Goals: undo and redo under 5 ms each; 1,000 steps under 10 MB.
#include "BenchProject.h"
#include "editor/DesignPage.h"
#include "editor/PageHistory.h"
#include "editor/Project.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {
// Writes a bitmap filled with a colour that varies by code into the project's Icon folder, then
// adds the icon to the library and loads its image so pages can place it. If the bitmap cannot be
// written, the program aborts.
void AddLibraryIcon(int code, TRIconType type, int width, int height) {
  const QString fileName = ZeroPad(code, 3) + QStringLiteral("-Icon.bmp");
  QImage bitmap(width, height, QImage::Format_RGB888);
  bitmap.fill(qRgb(40 + code, 120, 200));
  if (!bitmap.save(Bench().ProjectPath + QStringLiteral("Icon/") + fileName, "BMP"))
    qFatal("bench_undo: cannot write %s", qPrintable(Bench().ProjectPath + fileName));
  auto icon = std::make_unique<TRIconItem>();
  icon->Code = code;
  icon->IconType = type;
  icon->ImageFileName = fileName;
  icon->Description = QStringLiteral("Icon");
  icon->LoadImage(Bench().IconFolder());
  Bench().IconManager.Append(std::move(icon));
}

// An editable page of `icons` icons (the first a background) of 40 x 24 pixels, every
// movable one selected.
std::unique_ptr<TDesignPage> BuildPage(int icons) {
  // The library is rebuilt from empty for every page, so its codes are exactly 0 to icons - 1.
  Bench().IconManager.ClearItemList();
  AddLibraryIcon(0, ritBackground, DesignPageWidth, Bench().PageHeight());
  for (int code = 1; code < icons; ++code) AddLibraryIcon(code, ritImage, 40, 24);
  auto page = std::make_unique<TDesignPage>(Bench(), 1);
  page->Editable = true;
  // The background goes in first, at 0,0. As a result ItemList()[1] and the items after it are the
  // movable icons the benchmarks use.
  page->AddIconItem(-1, 0, 1, 0, 0);
  for (int code = 1; code < icons; ++code) {
    // Ten icons per row, 60 apart, with rows 40 apart: code 11 lands at (40, 80). A null result
    // means the icon was not placed, and that would make the timings meaningless.
    TPageItem* icon = page->AddIconItem(code % 16, code, 2, 40 + ((code - 1) % 10) * 60, 40 + ((code - 1) / 10) * 40);
    if (!icon) qFatal("bench_undo: icon %d was not placed", code);
    icon->CanEdit = true;
  }
  page->SelectAllIcons();
  return page;
}

// range(0) is the icon count and range(1) picks the direction (0 times undo, 1 times redo).
// ArgsProduct therefore registers four runs.
void BM_UndoRedoMoveOfAllIcons(benchmark::State& state) {
  const int icons = static_cast<int>(state.range(0));
  auto page = BuildPage(icons);
  QUndoStack stack;
  new TPageHistory(page.get(), &stack);
  {
    // Everything done while drag lives, both the move and the snap, is meant to become one step
    // when drag is destroyed at the closing brace.
    const TPageHistory::TGroup drag(page.get());
    page->MoveSelected(page->ItemList()[1].get(), 8, 8);
    page->SnapSelectionToGrid();
  }
  // The first movable icon was placed at Left 40. After the 8-pixel move and the snap it must be
  // at 48, and the stack must hold exactly one step; otherwise nothing is measured.
  if (stack.count() != 1 || page->ItemList()[1]->Left != 48) {
    state.SkipWithError("the move was not one step");
    return;
  }
  const bool undo = state.range(1) == 0;
  // Only one direction is timed. The opposite call runs while the timer is paused, so every
  // iteration starts from the same stack state.
  for (auto _ : state) {
    if (undo) {
      stack.undo();
      state.PauseTiming();
      stack.redo();
      state.ResumeTiming();
    } else {
      state.PauseTiming();
      stack.undo();
      state.ResumeTiming();
      stack.redo();
    }
  }
  state.SetLabel(QStringLiteral("%1 %2 icons").arg(undo ? "undo" : "redo").arg(icons).toStdString());
  // Empties the page and the library so the next registered run starts from a clean project.
  page->Clear();
  Bench().IconManager.ClearItemList();
}

// 1,000 arrow steps that do not merge (the selection alternates) on a 40-icon page.
void BM_MemoryOf1000Steps(benchmark::State& state) {
  // Keeps the measurement of the last iteration, reported once as a counter after all three.
  double megabytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = BuildPage(40);
    auto stack = std::make_unique<QUndoStack>();
    // In QUndoStack an undo limit of 0 means no limit, so none of the 1000 steps is dropped.
    stack->setUndoLimit(0);
    new TPageHistory(page.get(), stack.get());
    TPageItem* first = page->ItemList()[1].get();
    TPageItem* second = page->ItemList()[2].get();
    state.ResumeTiming();
    // uordblks from glibc's mallinfo2 is the number of bytes allocated and not yet freed. The
    // difference therefore counts everything allocated during the loop, not only the stack's
    // steps.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) {
      page->ClearSelectedItems();
      // The selected icon switches between two icons each step, which keeps steps from merging.
      // The keys go right, right, left, left, so the icons do not drift off the page.
      page->AddToSelection(i % 2 ? first : second);
      // Every step is its own KeyMove group, closed at the end of the loop body.
      const TPageHistory::TGroup step(page.get(), TPageStepKind::KeyMove);
      page->HandleKeyRelease(i % 4 < 2 ? Qt::Key_Right : Qt::Key_Left);
    }
    const size_t after = mallinfo2().uordblks;
    // A count below 1000 means some steps merged or were dropped, so the memory figure would not
    // stand for 1000 steps.
    if (stack->count() != 1000) {
      state.SkipWithError("the steps merged or were lost");
      return;
    }
    // A difference of 5,242,880 bytes, for example, reports 5 MB.
    megabytes = static_cast<double>(after - before) / (1024.0 * 1024.0);
    state.PauseTiming();
    stack.reset();
    page->Clear();
    Bench().IconManager.ClearItemList();
    state.ResumeTiming();
  }
  state.counters["MB_for_1000_steps"] = megabytes;
}

}  // namespace

BENCHMARK(BM_UndoRedoMoveOfAllIcons)
    ->ArgsProduct({{40, 60}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
// Three fixed iterations, each on a freshly built page, because building the page is costly and is
// excluded from timing.
BENCHMARK(BM_MemoryOf1000Steps)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  // The bench project lives in a temporary folder that is deleted when main returns, after every
  // benchmark has run.
  PlaceBenchProject(folder.isValid() ? folder.path() : QString());
  return RunBenchmarks(argc, argv);
}
