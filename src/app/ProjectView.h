#pragma once
// What the project lifecycle needs from the windows. The main window implements it with
// its dialogs, tabs and panels; THeadlessProjectView with the data steps alone.
#include <QString>

enum class TProjectInfoMode { New, Edit, SaveAs };

struct TProjectInfoResult {
  bool Accepted = false;  // OK pressed
  bool Changed = false;   // a confirmed value differs from what the shared state held
};

// The dirty indicator's text while the project has unsaved changes.
inline const QString NotSavedText = QStringLiteral("Not saved");

class IProjectView {
 public:
  virtual ~IProjectView() = default;

  // The modal Project Info dialog in the given mode, offered the entries of LanguageList.
  // On OK it has written the confirmed values into the shared state (CommitProjectInfo).
  virtual TProjectInfoResult ShowProjectInfo(TProjectInfoMode mode) = 0;
  // The project file chooser: starts in AppPath + "Project/", offers only files named
  // ProjectConfig.xml. Returns the chosen file, or empty.
  virtual QString ChooseProjectFile() = 0;
  // Builds the whole view of the project in folder. No project is open when it is called.
  // It runs, in this order and with its own steps between them: LoadProjectData(folder),
  // CreatePageData(), ApplyUserMenuData() and, when MenuList is not empty, the activation
  // of the first page (ActivatePageData). Errors propagate; the lifecycle then calls
  // CloseProjectView to discard whatever was built.
  virtual void PresentProject(const QString& folder) = 0;
  // Discards the view of the project (library panel, status bar, tabs, page list) and the
  // data with CloseProjectData(). Also called after a failed presentation, so it must cope
  // with a view and data built only in part, or not at all.
  virtual void CloseProjectView() = 0;
  // No-project menus and panels, narrow window, "Show Icon" unchecked (ShowIconView is
  // already false). The lifecycle posts the project-clean notification itself.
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
