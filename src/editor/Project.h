#pragma once
// One open project: its folder and settings, the icon library, the menu, user-menu, layer and
// group lists, the IH records and one design page per menu. The lifecycle makes it when a
// project opens and destroys it when the project closes, so "no project" is the absence of
// this object and two projects never share anything.
//
// Every change of the project's content reaches it through its pages (contentChanged); it
// keeps the modified state and tells it with one signal. Once the project records its history
// (after the load), each page operation is a step of its undo stack and the modified state is
// the stack's: undoing back to the saved step shows the project unchanged again.
#include "editor/DesignPage.h"
#include "ih/IHData.h"
#include "model/IconRegistry.h"
#include "model/ProjectSettings.h"
#include "model/Records.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

class TProject : public QObject {
  Q_OBJECT

 public:
  TProject();
  // Clears the pages last to first before freeing them, then the lists they point into.
  ~TProject() override;

  QString ProjectPath;  // the project folder, ending with "/"
  QString ProjectName;  // the project folder's own name
  TProjectSettings Settings;

  TRIconManager IconManager;
  TOwnedList<TMyMenuItem> MenuList;
  TOwnedList<TUserMenuItem> UserMenuList;
  TOwnedList<TOSDItem> OSDLayerList;
  TOwnedList<TMyLibraryGroupItem> LibraryGroupList;
  TIHInterfaceTable IH;

  // The design pages, in MenuList order.
  const TOwnedList<TDesignPage>& DesignPages() const { return FDesignPages; }
  // Appends the page of a menu; its changes count as changes of the project.
  TDesignPage* AddDesignPage(int menuId);
  // Replaces the page at a position by a fresh, empty page of a menu.
  TDesignPage* ReplaceDesignPage(size_t index, int menuId);

  // The active page (the one the user edits), and its menu: -1 when no menu has that page.
  TDesignPage* CurrentPage = nullptr;
  int CurrentMenuID = -1;

  QString IconFolder() const { return ProjectPath + QStringLiteral("Icon/"); }
  int PageHeight() const { return Settings.PageHeight(); }

  // First menu of MenuList with that MenuID, or nullptr.
  TMyMenuItem* FindMenuByID(int menuId) const;
  // First user menu of UserMenuList with that MenuID, or nullptr.
  TUserMenuItem* FindUserMenu(int menuId) const;
  // Every user menu by MenuID (the first of a MenuID), in one pass.
  QHash<int, TUserMenuItem*> UserMenusByMenuID() const;
  // The page of a menu (named "Design_Page_" + MenuID), or nullptr.
  TDesignPage* FindDesignPage(int menuId) const;
  // Every page by MenuID (the first page of a MenuID, as FindDesignPage finds it): one pass,
  // for work that visits every menu, so it stays linear in the number of menus.
  QHash<int, TDesignPage*> DesignPagesByMenuID() const;

  // The project's undo stack: one per project.
  QUndoStack& UndoStack() { return FUndoStack; }
  // Makes every page record its operations as steps of UndoStack from now on; the stack's
  // clean state becomes the saved state.
  void RecordHistory();
  // Pushes a step whose change is already in the project's files (a bitmap replaced, the IH
  // editor's OK): a project that was saved stays saved.
  void PushSavedStep(std::unique_ptr<QUndoCommand> step);

  // Unsaved changes: set by every page operation that changed content, cleared by a save or
  // a load. modifiedChanged is emitted when the state flips. Setting it moves the stack's
  // clean step: the present one when saved, none for unsaved work that is no step (restored
  // from a recovery folder).
  bool IsModified() const { return FModified; }
  void SetModified(bool modified);
  // A user operation changed the content: the project is modified (contentChanged).
  void MarkChanged();

 signals:
  void modifiedChanged(bool modified);
  // Once per user operation that changed the content of a page.
  void contentChanged();
  // Asks the windows to show the page of a menu ("Go to Link Menu", a placement problem found
  // before saving). Windows connect it queued: the page changes once the running handler has
  // returned, and a menu without a page is ignored.
  void showMenuRequested(int menuId);
  // A bitmap of the Icon folder was replaced on disk (the file's path): the library and every
  // page that shows it load it again.
  void iconFileReplaced(const QString& fileName);
  // A simulator runs on one of the pages: the main window covers its pages with the start
  // picture meanwhile (true), and uncovers them when the simulator has closed (false).
  void startPictureRequested(bool shown);

 private:
  TDesignPage* Adopt(std::unique_ptr<TDesignPage> page);
  void ShowModified(bool modified);

  TOwnedList<TDesignPage> FDesignPages;
  QUndoStack FUndoStack;  // declared after the pages: its steps go first
  bool FRecordsHistory = false;
  bool FModified = false;
};
