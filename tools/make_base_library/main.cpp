// make_base_library <folder>: writes the bundled base library (Base/ and Config/) into folder.
// Deterministic: the same program always writes the same bytes.
#include "Library.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: make_base_library <repository folder>\n");
    return 2;
  }
  try {
    lib::WriteLibrary(args[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_base_library: %s\n", e.what());
    return 1;
  }
  return 0;
}
