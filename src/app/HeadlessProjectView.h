#pragma once
// The project lifecycle without windows: a view made of the data steps alone, and a
// stand-in for the main window that follows the open project's requests to show a menu.
// Used by the command-line tool and the tests.
#include "app/ProjectInfo.h"
#include "app/ProjectView.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class TProjectLifecycle;

class THeadlessProjectView : public IProjectView {
 public:
  // One answer per showing of the Project Info dialog: it gets the values the dialog opens
  // with, changes what the user would change and returns true for OK, false for Cancel.
  // Without an answer left the dialog is cancelled. Fields the dialog disables in a mode
  // keep their values whatever the answer sets.
  using TProjectInfoAnswer = std::function<bool(TProjectInfoValues&)>;
  std::deque<TProjectInfoAnswer> ProjectInfoAnswers;

  TProjectInfoResult ShowProjectInfo(TProjectInfoMode mode, TProjectPlace& place) override;
  // Asks the installed user interface (ChooseOpenFile).
  QString ChooseProjectFile() override;
  void PresentProject(TProject& project, const QString& folder) override;
  void CloseProjectView() override {}
  void HideProjectControls() override { ProjectControlsShown = false; }
  void ShowStartPicture() override { StartPictureShown = true; }
  void SetDirtyIndicator(const QString& text) override { DirtyIndicator = text; }

  // What a window would show.
  bool ProjectControlsShown = false;
  bool StartPictureShown = true;
  QString DirtyIndicator;
};

// While it lives, the lifecycle's showMenuRequested (queued: once the running handler has
// returned) activates the data of that menu's page in the open project, as the main window
// switches to its tab.
class THeadlessMessageReceiver : public QObject {
 public:
  explicit THeadlessMessageReceiver(TProjectLifecycle& lifecycle);

 private:
  void ShowMenu(int menuId);

  TProjectLifecycle& FLifecycle;
};
