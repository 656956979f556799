#pragma once
// The project lifecycle without windows: a view made of the data steps alone, and a
// stand-in for the main window that receives the posted window messages. Used by the
// command-line tool and the tests.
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

// Set as the main-window target while it lives: WM_CHANGEMENU activates the data of that
// menu's page in the open project.
class THeadlessMessageReceiver : public QObject {
 public:
  explicit THeadlessMessageReceiver(TProjectLifecycle& lifecycle);
  ~THeadlessMessageReceiver() override;

 protected:
  bool event(QEvent* event) override;

 private:
  TProjectLifecycle& FLifecycle;
};
