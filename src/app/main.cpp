// Pagewright: OSD menu designer for video door-phones.
#include "app/ui/UserMainForm.h"
#include "ih/IHData.h"
#include "model/SharedState.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitAppPaths(QCoreApplication::applicationDirPath());
  QApplication::setApplicationName(ApplicationTitle);
  QApplication::setApplicationDisplayName(QString());
  TUserMainForm window;
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  window.show();
  const int result = app.exec();
  ClearIHInterface();
  ResetSharedState();
  return result;
}
