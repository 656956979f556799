#pragma once
// The project a benchmark program works on in memory: made on first use, dropped by
// DropBenchProject (at the latest before the application goes, as a project's pages and
// undo stack are Qt objects).
#include "editor/Project.h"

#include <memory>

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
