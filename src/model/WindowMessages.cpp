/*
 * Posts deferred window messages through the Qt event queue, and keeps one receiver that stands
 * for the main window.
 */
#include "model/WindowMessages.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// A QPointer turns null when its object is destroyed, so messages posted after that are dropped by
// PostWindowMessage's null check.
QPointer<QObject> mainWindowTarget;
}

void PostWindowMessage(QObject* target, int msg, qintptr wParam, std::shared_ptr<void> payload) {
  if (target) QCoreApplication::postEvent(target, new TWindowMessage(msg, wParam, std::move(payload)));
}

void SetMainWindowTarget(QObject* target) { mainWindowTarget = target; }

QObject* MainWindowTarget() { return mainWindowTarget.data(); }

void PostToMainWindow(int msg, qintptr wParam, std::shared_ptr<void> payload) {
  PostWindowMessage(mainWindowTarget.data(), msg, wParam, std::move(payload));
}
