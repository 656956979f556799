// GenOSD on an icon set the benchmark makes itself (121 bitmaps: sizes like the bundled library's,
// 24-bit, magenta transparent areas, one 720 x 576 background), side by side with a plain
// reference loop in the same process and run: read each file, turn every pixel into ARGB1555,
// write the pixels and a small index as one crash-safe set, as the generator writes OSD.DAT and
// UII.BIN. Prints the ratio at the end (goal: at most 1.1).
//   bench_osd_generator                    the benchmark
//   bench_osd_generator --gen ICONS/ OUT/  one GenOSD run, for whole-process timing
#include "model/FileIO.h"
#include "model/Messages.h"
#include "output/OsdImageGenerator.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int IconCount = 121;
QString IconFolder;
QString OutputFolder;

// Sizes as the bundled library has them, with some odd widths for row padding.
constexpr QSize IconSizes[] = {{96, 88}, {88, 88}, {208, 32}, {80, 80}, {64, 64}, {176, 48},
                               {48, 48}, {160, 40}, {96, 40}, {57, 43}, {181, 119}, {93, 41}};

// A deterministic icon: a gradient with a framed shape, magenta outside the shape.
QImage MakeIcon(int code, QSize size) {
  QImage image(size, QImage::Format_RGB888);
  image.fill(QColor(255, 0, 255));
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, QColor::fromHsv((code * 37) % 360, 200, 230));
  gradient.setColorAt(1, QColor::fromHsv((code * 37 + 120) % 360, 180, 90));
  painter.setBrush(gradient);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawRoundedRect(QRect(QPoint(2, 2), size - QSize(5, 5)), 8, 8);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::number(code));
  return image;
}

bool MakeIconSet() {
  if (!QDir().mkpath(IconFolder) || !QDir().mkpath(OutputFolder)) return false;
  for (int code = 0; code < IconCount; ++code) {
    const QSize size = code == 0 ? QSize(720, 576) : IconSizes[code % std::size(IconSizes)];
    const QString name = QStringLiteral("%1-Icon%2.bmp").arg(code, 3, 10, QLatin1Char('0')).arg(code);
    if (!MakeIcon(code, size).save(IconFolder + name, "BMP")) return false;
  }
  return true;
}

// The plain job: every 24-bit bitmap's pixels as ARGB1555 into one file.
void ReferenceLoop() {
  QByteArray out;
  for (const QString& name : ListFolderFiles(IconFolder)) {
    const QByteArray bytes = ReadRegularFile(IconFolder + name);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int offset = d[10] | d[11] << 8 | d[12] << 16 | d[13] << 24;
    const int width = d[18] | d[19] << 8;
    const int height = d[22] | d[23] << 8;
    const int stride = (width * 3 + 3) & ~3;
    const qsizetype start = out.size();
    out.resize(start + qsizetype(width) * height * 2);
    auto* pixel = reinterpret_cast<std::uint16_t*>(out.data() + start);
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = d + offset + qsizetype(height - 1 - y) * stride;
      for (int x = 0; x < width; ++x, row += 3)
        *pixel++ = ToArgb1555(std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0]);
    }
  }
  // Written as the generator writes its two files: one crash-safe set, so both loops pay the
  // same for a safe write and the ratio shows the reading and converting.
  TFileSetWriter files(OutputFolder);
  files.Add(OutputFolder + QStringLiteral("reference.bin"), out);
  files.Add(OutputFolder + QStringLiteral("reference.idx"), QByteArray(16, '\0'));
  files.Commit();
}

void BM_GenOSD(benchmark::State& state) {
  for (auto _ : state) GenOSD(IconFolder, OutputFolder);
  state.SetItemsProcessed(state.iterations() * IconCount);
}

void BM_ReferenceLoop(benchmark::State& state) {
  for (auto _ : state) ReferenceLoop();
  state.SetItemsProcessed(state.iterations() * IconCount);
}

// Console output as usual, and the time of each benchmark kept for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // A single run, or the median of repetitions.
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        Seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        CpuSeconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;
  std::map<std::string, double> CpuSeconds;
};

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
  IconFolder = dir.path() + QStringLiteral("/icons/");
  OutputFolder = dir.path() + QStringLiteral("/out/");
  if (!dir.isValid() || !MakeIconSet()) {
    std::fprintf(stderr, "bench_osd_generator: the icon set could not be made in %s\n", qPrintable(dir.path()));
    return 1;
  }

  benchmark::RegisterBenchmark("BM_GenOSD", BM_GenOSD)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
  benchmark::RegisterBenchmark("BM_ReferenceLoop", BM_ReferenceLoop)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Seconds.count("BM_GenOSD") && reporter.Seconds.count("BM_ReferenceLoop"))
    std::printf("GenOSD / reference loop, same process and run: %.2f real time, %.2f CPU time (goal: at most 1.1)\n",
                reporter.Seconds["BM_GenOSD"] / reporter.Seconds["BM_ReferenceLoop"],
                reporter.CpuSeconds["BM_GenOSD"] / reporter.CpuSeconds["BM_ReferenceLoop"]);
  return 0;
}
