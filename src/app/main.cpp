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
  int result = 0;
  {
    // The language list is read when the window is first activated (its WindowActivate).
    TUserMainForm window;
    const QRect area = window.WorkArea();
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    window.show();
    result = app.exec();
  }
  ClearIHInterface();
  ResetSharedState();
  return result;
}
