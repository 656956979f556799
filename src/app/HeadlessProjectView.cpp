#include "app/HeadlessProjectView.h"

#include "app/ProjectData.h"
#include "app/ProjectLifecycle.h"
#include "editor/DesignPage.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/WindowMessages.h"

TProjectInfoResult THeadlessProjectView::ShowProjectInfo(TProjectInfoMode mode) {
  if (ProjectInfoAnswers.empty()) return {};
  const TProjectInfoAnswer answer = std::move(ProjectInfoAnswers.front());
  ProjectInfoAnswers.pop_front();
  const TProjectInfoValues initial = TProjectInfoValues::Initial(mode);
  TProjectInfoValues values = initial;
  if (!answer(values)) return {};
  // The fields the dialog disables in this mode keep their values.
  const auto enabled = TProjectInfoFieldsEnabled::For(mode);
  if (!enabled.Folder) values.Folder = initial.Folder;
  if (!enabled.VideoStandard) values.VideoStandard = initial.VideoStandard;
  if (!enabled.ScreenSize) values.ScreenSize = initial.ScreenSize;
  if (!enabled.SystemType) values.SystemType = initial.SystemType;
  return {true, CommitProjectInfo(values)};
}

QString THeadlessProjectView::ChooseProjectFile() {
  return UserInterface().ChooseOpenFile(QStringLiteral("Open Project"), AppPath + QStringLiteral("Project/"),
                                        QStringLiteral("Project Config file (ProjectConfig.xml)"));
}

void THeadlessProjectView::PresentProject(const QString& folder) {
  LoadProjectData(folder);
  CreatePageData();
  ApplyUserMenuData();
  if (!DesignPages.empty()) ActivatePageData(DesignPages.front().get());
  ProjectControlsShown = true;
  StartPictureShown = false;
}

void THeadlessProjectView::CloseProjectView() { CloseProjectData(); }

THeadlessMessageReceiver::THeadlessMessageReceiver(TProjectLifecycle& lifecycle)
    : FLifecycle(lifecycle) {
  SetMainWindowTarget(this);
}

THeadlessMessageReceiver::~THeadlessMessageReceiver() {
  if (MainWindowTarget() == this) SetMainWindowTarget(nullptr);
}

bool THeadlessMessageReceiver::event(QEvent* event) {
  const int type = static_cast<int>(event->type());
  if (type != WM_CHANGEDATA && type != WM_CHANGEMENU) return QObject::event(event);
  const qintptr wParam = static_cast<TWindowMessage*>(event)->WParam;
  RunGuarded([&] {
    if (type == WM_CHANGEDATA)
      FLifecycle.WMChangeData(wParam);
    else if (TDesignPage* page = MenuPage(static_cast<int>(wParam)))
      ActivatePageData(page);
  });
  return true;
}
