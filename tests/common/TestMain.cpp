// Test main: widget tests run on the offscreen platform, so no display is needed. The
// program settings of a run live in a temporary folder, emptied before every test: tests
// never read or change the user's settings, nor each other's.
#include "TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TFreshSettings : public ::testing::EmptyTestEventListener {
 public:
  explicit TFreshSettings(QString folder) : FFolder(std::move(folder)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    QDirIterator files(FFolder, {"*.conf", "*.ini"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) QSettings(files.next(), QSettings::IniFormat).clear();
  }

 private:
  QString FFolder;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settings;
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, settings.path() + (scope == QSettings::UserScope ? "/user" : "/system"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettings(settings.path()));
  ResetToBundledLibrary();
  return RUN_ALL_TESTS();
}
