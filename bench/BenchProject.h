#pragma once
// The project a benchmark program works on in memory: made on first use, dropped by
// DropBenchProject (at the latest before the application goes, as a project's pages and
// undo stack are Qt objects).
#include "editor/Project.h"

#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TProject>& BenchProjectSlot() {
  static std::unique_ptr<TProject> project;
  return project;
}

inline TProject& Bench() {
  std::unique_ptr<TProject>& project = BenchProjectSlot();
  if (!project) project = std::make_unique<TProject>();
  return *project;
}

inline void DropBenchProject() { BenchProjectSlot().reset(); }

// Console output as usual, and the median time of each benchmark kept for a goal, by
// "function/arguments" ("BM_AllRules/" for one without arguments).
class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "median")
        Milliseconds[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Milliseconds;
};

// Points the benchmark's project at folder (an NTSC project with an empty Icon folder there).
// A folder that cannot be made stops the program with the reason: no benchmark runs on nothing.
inline void PlaceBenchProject(const QString& folder) {
  Bench().ProjectPath = folder + QStringLiteral("/");
  if (folder.isEmpty() || !QDir().mkpath(Bench().ProjectPath + QStringLiteral("Icon"))) {
    std::fprintf(stderr, "benchmark: cannot make the project folder %s\n", qPrintable(Bench().ProjectPath));
    std::exit(1);
  }
  Bench().Settings.CurrentVideoStandard = QStringLiteral("NTSC");
}

// Runs the registered benchmarks with the program's arguments, then drops the project.
inline int RunBenchmarks(int& argc, char** argv) {
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  DropBenchProject();
  return 0;
}
