// Painting a full design page: a background and 59 icons (60 in all) on an NTSC page, in
// label view and in icon view, and one step of a mouse drag of 30 selected icons with the
// repaint it causes. Goal: a full paint well under 16 ms; a drag step cheaper still.
#include "BenchProject.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/ui/PageView.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace {
constexpr int IconCount = 59;  // and the background

void AddLibraryIcon(int code, TRIconType type, int width, int height, const QString& description,
                    QRgb colour) {
  const QString fileName = ZeroPad(code, 3) + QLatin1Char('-') + description + QStringLiteral(".bmp");
  QImage bitmap(width, height, QImage::Format_RGB888);
  bitmap.fill(colour);
  for (int y = height / 4; y < height / 2; ++y)  // a magenta hole: transparency is drawn too
    for (int x = width / 4; x < width / 2; ++x) bitmap.setPixelColor(x, y, QColor(255, 0, 255));
  bitmap.save(Bench().ProjectPath + QStringLiteral("Icon/") + fileName, "BMP");
  auto icon = std::make_unique<TRIconItem>();
  icon->Code = code;
  icon->IconType = type;
  icon->ImageFileName = fileName;
  icon->Description = description;
  icon->LoadImage(Bench().IconFolder());
  Bench().IconManager.Append(std::move(icon));
}

// An editable page with a background and 59 icons of 72 x 40 pixels in rows of ten.
std::unique_ptr<TDesignPage> BuildPage() {
  AddLibraryIcon(0, ritBackground, 720, 480, QStringLiteral("Background"), qRgb(20, 30, 60));
  for (int code = 1; code <= IconCount; ++code)
    AddLibraryIcon(code, static_cast<TRIconType>(1 + code % 4), 72, 40,
                   QStringLiteral("Icon %1@@@Line two").arg(code), qRgb(40 + code * 3, 120, 200 - code * 2));
  auto page = std::make_unique<TDesignPage>(Bench(), 1);
  page->Editable = true;
  page->AddIconItem(-1, 0, 1, 0, 0);
  for (int code = 1; code <= IconCount; ++code) {
    TPageItem* icon = page->AddIconItem(code % 16, code, 2, ((code - 1) % 10) * 72, ((code - 1) / 10) * 80);
    icon->CanEdit = true;
  }
  return page;
}

void PaintPage(benchmark::State& state, bool iconView) {
  auto page = BuildPage();
  TPageView frame(page.get());
  frame.ViewIcon(iconView);
  frame.resize(frame.sizeHint());
  QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
  frame.render(&image);  // the first paint fits the labels' fonts once
  for (auto _ : state) {
    frame.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  page->Clear();
  Bench().IconManager.ClearItemList();
}

void BM_PaintPageLabels(benchmark::State& state) { PaintPage(state, false); }
void BM_PaintPageIcons(benchmark::State& state) { PaintPage(state, true); }

// A page painted for the first time: every label's font is fitted.
void BM_PaintNewPageLabels(benchmark::State& state) {
  auto page = BuildPage();
  QImage image(DesignPageWidth, Bench().PageHeight(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    TPageView frame(page.get());
    frame.resize(frame.sizeHint());
    frame.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  page->Clear();
  Bench().IconManager.ClearItemList();
}

// One mouse move of a drag of 30 selected icons, with the repaint of the regions it changed.
void BM_DragStep30Icons(benchmark::State& state) {
  auto page = BuildPage();
  TPageView frame(page.get());
  frame.resize(frame.sizeHint());
  frame.show();
  for (int i = 1; i <= 30; ++i) page->SelectImageItem(page->ItemList()[static_cast<size_t>(i)].get(), true);
  const QPoint start = page->ItemList()[1]->Bounds().center();
  QMouseEvent press(QEvent::MouseButtonPress, start, frame.mapToGlobal(start), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame, &press);
  QApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    const QPoint at = start + QPoint(step % 2 ? 3 : -3, 0);  // back and forth
    ++step;
    QMouseEvent move(QEvent::MouseMove, at, frame.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    QApplication::processEvents();  // the posted change message and the repaint
  }
  QMouseEvent release(QEvent::MouseButtonRelease, start, frame.mapToGlobal(start), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&frame, &release);
  page->Clear();
  Bench().IconManager.ClearItemList();
}

}  // namespace

BENCHMARK(BM_PaintPageLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPageIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNewPageLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep30Icons)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  PlaceBenchProject(folder.isValid() ? folder.path() : QString());
  return RunBenchmarks(argc, argv);
}
