#pragma once
// What the project lifecycle needs from the windows. The main window implements it with
// its dialogs, tabs and panels; THeadlessProjectView with the data steps alone.
#include <QString>

class TProject;
struct TProjectPlace;

enum class TProjectInfoMode { New, Edit, SaveAs };

struct TProjectInfoResult {
  bool Accepted = false;  // OK pressed
  bool Changed = false;   // a confirmed value differs from what the place held
};

// The dirty indicator's text while the project has unsaved changes.
inline const QString NotSavedText = QStringLiteral("Not saved");

class IProjectView {
 public:
  virtual ~IProjectView() = default;

  // The modal Project Info dialog in the given mode, showing the place and offered the
  // languages of LanguageConfig.xml. On OK it has written the confirmed values into the place
  // (CommitProjectInfo).
  virtual TProjectInfoResult ShowProjectInfo(TProjectInfoMode mode, TProjectPlace& place) = 0;
  // The project file chooser: starts in AppPath + "Project/", offers only files named
  // ProjectConfig.xml. Returns the chosen file, or empty.
  virtual QString ChooseProjectFile() = 0;
  // Builds the whole view of the project in folder into a fresh, empty project object. No
  // other project is open when it is called. It runs, in this order and with its own steps
  // between them: LoadProjectData(project, folder), CreatePageData, ApplyUserMenuData and,
  // when MenuList is not empty, the activation of the first page (ActivatePageData). Errors
  // propagate; the lifecycle then calls CloseProjectView and destroys the project.
  virtual void PresentProject(TProject& project, const QString& folder) = 0;
  // Discards the view of the project (library panel, status bar, tabs, page list); the
  // lifecycle destroys the project right after. Also called after a failed presentation, so
  // it must cope with a view built only in part, or not at all.
  virtual void CloseProjectView() = 0;
  // No-project menus and panels, narrow window, "Show Icon" unchecked. The lifecycle clears
  // the dirty indicator itself.
  virtual void HideProjectControls() = 0;
  // The start picture that covers the client area while no project is open.
  virtual void ShowStartPicture() = 0;
  // The status bar's dirty indicator: NotSavedText or empty.
  virtual void SetDirtyIndicator(const QString& text) = 0;
  // The project in folder has just been opened, or saved into folder (the main window's
  // recent projects follow it). Nothing by default.
  virtual void ProjectOpenedOrSaved(const QString& /*folder*/) {}
  // The project was opened, changed, saved or closed (every time its unsaved state is set):
  // what the view derives from the project's content, such as its design checks, follows.
  // Nothing by default.
  virtual void ProjectStateChanged() {}
};
