/*
 * Routes messages and questions to the installed IUserInterface, or to a console fallback when
 * none is set. ShowError reports and then throws TAbort; RunGuarded swallows TAbort silently,
 * since it was shown already, and shows any other exception once.
 */
#include "model/Messages.h"

#include <QCursor>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Used where no window exists (command line, tests that install nothing): tells on stderr,
// answers No and chooses nothing.
class TConsoleUserInterface : public IUserInterface {
 public:
  void ShowErrorBox(const QString& text) override {
    std::fprintf(stderr, "Error: %s\n", qPrintable(text));
  }
  bool AskConfirm(const QString& text) override {
    std::fprintf(stderr, "%s (answered No)\n", qPrintable(text));
    return false;
  }
  void ShowInfo(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

TConsoleUserInterface consoleUserInterface;
IUserInterface* currentUserInterface = nullptr;

}  // namespace

void SetUserInterface(IUserInterface* ui) { currentUserInterface = ui; }

IUserInterface& UserInterface() {
  // SetUserInterface(nullptr) brings back the console fallback.
  return currentUserInterface ? *currentUserInterface : consoleUserInterface;
}

void ShowError(const QString& text) {
  UserInterface().ShowErrorBox(text);
  throw TAbort();
}

bool AskConfirm(const QString& text) { return UserInterface().AskConfirm(text); }

void ShowInfo(const QString& text) { UserInterface().ShowInfo(text); }

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const TAbort&) {
  } catch (const std::exception& e) {
    UserInterface().ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    UserInterface().ShowErrorBox(QStringLiteral("Unexpected error."));
  }
  return false;
}

TBusyCursor::TBusyCursor() {
  // Only a GUI application can change the cursor; otherwise FActive stays false and the destructor
  // restores nothing.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FActive = true;
  }
}

TBusyCursor::~TBusyCursor() {
  if (FActive) QGuiApplication::restoreOverrideCursor();
}
