/*
 * Implements the windowless view and the menu-request receiver. Project Info answers come from a
 * queue of callbacks, one used per showing. Each callback edits the dialog's initial values;
 * fields the mode disables are then restored before CommitProjectInfo writes the place. Presenting
 * runs the ProjectData steps and sets the flags a window would show, and the receiver turns queued
 * menu requests into page activation.
 */
#include "app/HeadlessProjectView.h"

#include "app/ProjectData.h"
#include "app/ProjectLifecycle.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Messages.h"
#include "model/SharedState.h"

TProjectInfoResult THeadlessProjectView::ShowProjectInfo(TProjectInfoMode mode, TProjectPlace& place) {
  if (ProjectInfoAnswers.empty()) return {};
  // The answer is removed from the queue before it runs, so it is used up even when it cancels.
  const TProjectInfoAnswer answer = std::move(ProjectInfoAnswers.front());
  ProjectInfoAnswers.pop_front();
  const TProjectInfoValues initial = TProjectInfoValues::Initial(mode, place);
  TProjectInfoValues values = initial;
  // Cancel returns the default result and leaves place untouched.
  if (!answer(values)) return {};
  // The fields the dialog disables in this mode keep their values.
  const auto enabled = TProjectInfoFieldsEnabled::For(mode, place);
  if (!enabled.Folder) values.Folder = initial.Folder;
  if (!enabled.VideoStandard) values.VideoStandard = initial.VideoStandard;
  if (!enabled.ScreenSize) values.ScreenSize = initial.ScreenSize;
  if (!enabled.SystemType) values.SystemType = initial.SystemType;
  return {true, CommitProjectInfo(values, place)};
}

QString THeadlessProjectView::ChooseProjectFile() {
  return UserInterface().ChooseOpenFile(QStringLiteral("Open Project"), AppPath + QStringLiteral("Project/"),
                                        QStringLiteral("Project Config file (ProjectConfig.xml)"));
}

void THeadlessProjectView::PresentProject(TProject& project, const QString& folder) {
  LoadProjectData(project, folder);
  CreatePageData(project);
  ApplyUserMenuData(project);
  // A project without pages activates nothing.
  if (!project.DesignPages().empty()) ActivatePageData(project, project.DesignPages().front().get());
  ProjectControlsShown = true;
  StartPictureShown = false;
}


THeadlessMessageReceiver::THeadlessMessageReceiver(TProjectLifecycle& lifecycle)
    : FLifecycle(lifecycle) {
  connect(&lifecycle, &TProjectLifecycle::showMenuRequested, this,
          [this](int menuId) { RunGuarded([&] { ShowMenu(menuId); }); }, Qt::QueuedConnection);
}

void THeadlessMessageReceiver::ShowMenu(int menuId) {
  // Does nothing when no project is open or when the menu id has no page.
  if (TProject* project = FLifecycle.Project())
    if (TDesignPage* page = MenuPage(*project, menuId)) ActivatePageData(*project, page);
}
