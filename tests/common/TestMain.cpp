// Test main: widget tests run on the offscreen platform, so no display is needed.
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ResetToBundledLibrary();
  return RUN_ALL_TESTS();
}
