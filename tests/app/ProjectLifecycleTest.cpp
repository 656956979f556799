// The project lifecycle driven through the headless view: open, edit, save, close, new
// project, save as, and the failures that must leave nothing lost and nothing half-open.
#include "TestSupport.h"
#include "ProjectFixture.h"

#include "app/HeadlessProjectView.h"
#include "app/ProjectData.h"
#include "app/ProjectLifecycle.h"
#include "app/Recovery.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "output/OutputConfig.h"
#include "storage/PageFiles.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QCursor>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLockFile>
#include <QMap>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

namespace {

// The headless view, noting the pointer shape while a project is being presented.
class TCursorWatchingView : public THeadlessProjectView {
 public:
  // Records whether the wait cursor is set at the moment the project reaches the view, then
  // presents it as the headless view does.
  void PresentProject(TProject& project, const QString& folder) override {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // With no override cursor this is false; only the wait shape counts.
    PresentedUnderHourglass = cursor && cursor->shape() == Qt::WaitCursor;
    THeadlessProjectView::PresentProject(project, folder);
  }
  bool PresentedUnderHourglass = false;
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app folder is written and registered before the project, since loading reads the base
    // library and configuration from there.
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
    world.WriteAppFolder(root + "App/");
    InitAppPaths(root + "App/");
    lobby = root + "Lobby/";
    world.WriteProject(lobby);
  }
  void TearDown() override {
    // Messages posted by the last operation are handled before the shared library is reset, so
    // none of them runs against the next test's state.
    ProcessPostedMessages();
    ResetToBundledLibrary();
  }

  // The open project; an empty stand-in while none is open.
  TProject& Project() { return lifecycle.Project() ? *lifecycle.Project() : none; }

  void Open(const QString& folder) {
    lifecycle.OpenProjectFolder(folder);
    // Opening finishes through posted messages, so they are handled before the test looks.
    ProcessPostedMessages();
  }
  // What the design editor does when the user moves an icon with the mouse.
  void MoveIcon(int menuId, size_t index, int left, int top) {
    // at() throws on a bad index, so a wrong index fails the test instead of reaching past the
    // list.
    TPageItem* icon = Project().FindDesignPage(menuId)->ItemList().at(index).get();
    icon->Left = left;
    icon->Top = top;
    // MarkChanged is the call that makes the dirty flag and indicator follow; the changed
    // coordinates alone do not.
    Project().FindDesignPage(menuId)->MarkChanged();
    ProcessPostedMessages();
  }
  // Runs an operation as the main window does; false when it was abandoned or failed.
  bool Run(const std::function<void()>& operation) {
    // RunGuarded gives false when the operation was abandoned or failed; posted messages are
    // handled either way.
    const bool done = RunGuarded(operation);
    ProcessPostedMessages();
    return done;
  }
  // No project object: nothing of a load is left anywhere.
  bool NothingLoaded() const { return lifecycle.Project() == nullptr; }

  // Project() returns this empty object while nothing is open, so checks such as IsModified still
  // work after a close.
  TProject none;
  QTemporaryDir dir;
  QString root;
  QString lobby;
  TProjectFixture world = TProjectFixture::Small();
  TScriptedUserInterface ui;
  // view, lifecycle and receiver come in this order because each takes a reference to the one
  // before, and members are built in declaration order.
  TCursorWatchingView view;
  TProjectLifecycle lifecycle{view};
  THeadlessMessageReceiver receiver{lifecycle};
};

TEST_F(Lifecycle, OpenLoadsTheProjectClean) {
  Open(lobby);
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_EQ(Project().ProjectName, "Lobby");
  EXPECT_EQ(Project().PageHeight(), 576);
  ASSERT_EQ(Project().DesignPages().size(), 3u);
  EXPECT_EQ(Project().CurrentPage, Project().DesignPages()[0].get());
  EXPECT_EQ(Project().CurrentMenuID, 1);
  const TDesignPage* main = Project().FindDesignPage(1);
  ASSERT_EQ(main->ItemList().size(), 4u);  // the unknown code 99 is skipped
  EXPECT_EQ(main->ItemList()[1]->Bounds(), QRect(100, 100, 40, 40));
  EXPECT_FALSE(main->ItemList()[0]->CanEdit);  // the background is not in the user menu
  EXPECT_TRUE(main->ItemList()[1]->CanEdit);
  EXPECT_EQ(main->OSDItemList()[1]->Left, 48);
  EXPECT_TRUE(main->Editable);
  EXPECT_FALSE(Project().FindDesignPage(2)->Editable);
  EXPECT_TRUE(Project().FindDesignPage(3)->Editable);
  EXPECT_TRUE(Project().FindDesignPage(3)->IsIHInterface);
  EXPECT_TRUE(view.ProjectControlsShown);
  EXPECT_FALSE(view.StartPictureShown);
  EXPECT_FALSE(Project().IsModified());
  EXPECT_EQ(view.DirtyIndicator, "");
  EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(Lifecycle, OpenProjectUsesTheChosenProjectConfig) {
  // No file is queued for the chooser, so Open Project ends as cancelled, without error.
  EXPECT_TRUE(Run([&] { lifecycle.OpenProject(); }));  // cancelled: nothing happens
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  // The chooser returns ProjectConfig.xml, and the project's folder is taken from it.
  ui.Files.push_back(lobby + "ProjectConfig.xml");
  EXPECT_TRUE(Run([&] { lifecycle.OpenProject(); }));
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
}

// Every kind of page edit reaches "Not saved" through the same route: the page tells its
// change, the project counts it, the indicator follows; a save makes it clean again.
TEST_F(Lifecycle, EveryPageEditShowsNotSavedThroughOneRoute) {
  // Six ways of editing, each reaching the page through its own call; all must end in the same
  // indicator.
  const std::vector<std::pair<const char*, std::function<void(TDesignPage&)>>> edits = {
      {"delete", [](TDesignPage& page) {
         page.SelectImageItem(page.ItemList().at(1).get(), false);
         page.HandleKeyRelease(Qt::Key_Delete);
       }},
      {"drag", [](TDesignPage& page) {
         page.SelectImageItem(page.ItemList().at(1).get(), false);
         page.MoveSelected(page.ItemList().at(1).get(), 8, 4);
       }},
      {"typed position", [](TDesignPage& page) {
         page.SelectImageItem(page.ItemList().at(1).get(), false);
         ASSERT_TRUE(page.ApplyTypedValue(TDesignPage::PropertyRowLeft, "30"));
       }},
      {"layer move", [](TDesignPage& page) {
         TPageItem* icon = page.ItemList().at(1).get();
         // The icon moves to whichever of layers 3 and 4 it is not on, so the move always changes
         // something.
         ASSERT_TRUE(page.MoveIconToLayer(icon, icon->LayerID == 3 ? 4 : 3));
       }},
      {"tab edit", [](TDesignPage& page) { ASSERT_TRUE(page.EditGridTab(1, "9")); }},
      {"library drop", [](TDesignPage& page) { ASSERT_TRUE(page.DropLibraryIcon(2, 400, 300)); }},
  };
  for (const auto& [name, edit] : edits) {
    // Each edit starts from a fresh open, which the previous round's save left clean.
    Open(lobby);
    ASSERT_EQ(view.DirtyIndicator, "") << name;
    edit(*Project().FindDesignPage(1));
    EXPECT_TRUE(Project().IsModified()) << name;
    EXPECT_EQ(view.DirtyIndicator, "Not saved") << name;
    EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); })) << name;
    EXPECT_EQ(view.DirtyIndicator, "") << name;
    EXPECT_FALSE(Project().IsModified()) << name;
  }
}

// Two open projects are two objects: each is edited and saved into its own folder, and neither
// touches the other's memory or files.
TEST_F(Lifecycle, TwoProjectsInOneProcessKeepToThemselves) {
  // A second folder with the same content, opened by a second lifecycle with a view of its own.
  const QString annex = root + "Annex/";
  world.WriteProject(annex);
  THeadlessProjectView otherView;
  TProjectLifecycle other(otherView);
  Open(lobby);
  ASSERT_TRUE(Run([&] { other.OpenProjectFolder(annex); }));
  ASSERT_NE(lifecycle.Project(), other.Project());
  TProject& first = *lifecycle.Project();
  TProject& second = *other.Project();
  // The annex's files before the first save, to show that save writes nothing there.
  const TFolderContent annexBefore = FolderContent(annex);

  first.FindDesignPage(1)->ItemList().at(1)->Left = 104;
  first.FindDesignPage(1)->MarkChanged();
  EXPECT_TRUE(first.IsModified());
  EXPECT_FALSE(second.IsModified());
  EXPECT_EQ(view.DirtyIndicator, "Not saved");
  EXPECT_EQ(otherView.DirtyIndicator, "");
  // The same icon in the second project keeps its own value: the two pages are separate objects.
  EXPECT_NE(second.FindDesignPage(1)->ItemList().at(1)->Left, 104);

  ASSERT_TRUE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_EQ(FolderContent(annex), annexBefore) << "the first save wrote into its own folder only";
  const TFolderContent lobbySaved = FolderContent(lobby);

  second.FindDesignPage(2)->ItemList().at(0)->Top = 204;
  second.FindDesignPage(2)->MarkChanged();
  EXPECT_FALSE(first.IsModified());
  ASSERT_TRUE(Run([&] { other.SaveProject(); }));
  EXPECT_EQ(FolderContent(lobby), lobbySaved) << "the second save wrote into its own folder only";
  // The files show each change landed only in its own project's folder.
  EXPECT_TRUE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Left=\"104\""));
  EXPECT_FALSE(ReadFileBytes(annex + "Menu/1_Main.xml").contains("Left=\"104\""));
  EXPECT_TRUE(ReadFileBytes(annex + "Menu/2_Setup.xml").contains("Top=\"204\""));
  EXPECT_FALSE(ReadFileBytes(lobby + "Menu/2_Setup.xml").contains("Top=\"204\""));

  ASSERT_TRUE(Run([&] { other.CloseProject(); }));
  EXPECT_EQ(other.Project(), nullptr);
  // Closing the second lifecycle leaves the first one's project object in place, edit included.
  ASSERT_EQ(lifecycle.Project(), &first) << "closing one project leaves the other open";
  EXPECT_EQ(first.FindDesignPage(1)->ItemList().at(1)->Left, 104);
}

// A save or an autosave killed at any moment (kill -9 of a process that writes over and over)
// leaves the page files wholly old or wholly new as a set once the project is opened again,
// and no temporary.
TEST_F(Lifecycle, ASaveOrAutosaveKilledAtAnyMomentLeavesTheSetWhollyOldOrWhollyNew) {
  Open(lobby);
  TDesignPage* main = Project().FindDesignPage(1);
  TDesignPage* setup = Project().FindDesignPage(2);
  // Both pages change together, so a set holding one page old and the other new shows as a mixed
  // set.
  auto setState = [&](int left) {
    main->ItemList().at(1)->Left = left;
    setup->ItemList().at(0)->Left = left;
  };
  // states[0] holds the bytes of both pages at Left 100, states[1] at Left 104.
  QMap<QString, QByteArray> states[2];
  for (int s = 0; s < 2; ++s) {
    setState(s == 0 ? 100 : 104);
    states[s]["1_Main.xml"] = PageFileBytes(*main);
    states[s]["2_Setup.xml"] = PageFileBytes(*setup);
  }
  const struct {
    const char* Name;
    QString Folder;  // where the pages are written
    std::function<void()> Write;
  } writers[] = {{"save", lobby, [&] { WritePageFiles(Project(), lobby); }},
                 {"autosave", RecoveryFolder(lobby), [&] { WriteRecovery(Project()); }}};
  // A fixed seed makes the kill moments the same on every run.
  std::srand(20261213);  // the same moments on every run
  for (const auto& writer : writers) {
    // The folder first gets a complete old set, so a kill before any write finishes still leaves
    // states[0].
    setState(100);
    writer.Write();
    int sawNew = 0;
    for (int run = 0; run < 60; ++run) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      // The child writes forever, in turn: n even writes Left 104, n odd Left 100.
      if (child == 0) {
        for (int n = 0;; ++n) {  // writes the two states in turn until it is killed
          setState(n % 2 ? 100 : 104);
          try {
            writer.Write();
          } catch (...) {
            // _exit keeps an exception in the child from returning into the test framework; the
            // parent then sees a normal exit and fails.
            _exit(3);
          }
        }
      }
      // The kill comes 500 to 20499 microseconds after the fork, spreading it over different
      // moments of a write.
      usleep(static_cast<useconds_t>(500 + std::rand() % 20000));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << writer.Name << ": the writing process stopped by itself: " << status;

      // Any set the kill left pending in Menu is completed first; the files read afterwards must
      // then match one state exactly.
      CompletePendingFileSet(writer.Folder, {"Menu/"});
      QMap<QString, QByteArray> files;
      for (const QString& name : QDir(writer.Folder + "Menu").entryList({"*.xml"}, QDir::Files))
        files[name] = ReadFileBytes(writer.Folder + "Menu/" + name);
      ASSERT_TRUE(files == states[0] || files == states[1]) << writer.Name << " run " << run << ": a mixed set";
      // Counts the runs that ended on the new set; the comparison adds 0 or 1.
      sawNew += files == states[1];
      const QStringList left = QDir(writer.Folder).entryList(QDir::Files | QDir::Hidden) +
                               QDir(writer.Folder + "Menu").entryList(QDir::Files | QDir::Hidden);
      // Names starting with ".pw-" are the writer's temporaries; none may remain after completion.
      for (const QString& name : left)
        ASSERT_FALSE(name.startsWith(".pw-")) << writer.Name << " run " << run << ": " << name.toStdString();
    }
    EXPECT_GT(sawNew, 0) << writer.Name << ": no write ever completed, so the loop proves nothing";
  }
}

// A child process that holds the lock of a folder until it is killed.
pid_t HoldLockInChild(const QString& folder) {
  // The pipe lets the parent wait until the child has tried the lock, so the test does not race
  // the child.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(folder + ProjectLockName);
    // tryLock(0) does not wait; '0' tells the parent the folder was already locked.
    const char answer = lock.tryLock(0) ? '1' : '0';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    // The child holds the lock until it is killed, like a program that stays open.
    for (;;) pause();
  }
  char answer = '0';
  // -1 for a failed fork, a failed read, or a lock the child could not take.
  if (child < 0 || read(ready[0], &answer, 1) != 1 || answer != '1') return -1;
  close(ready[0]);
  close(ready[1]);
  return child;
}

TEST_F(Lifecycle, AProjectLockedByALiveProgramIsRefusedNamingItAndAStaleLockIsTakenOver) {
  // Locking is switched on for this lifecycle.
  lifecycle.SetLocksProjects(true);
  const pid_t holder = HoldLockInChild(lobby);
  ASSERT_GT(holder, 0);
  // A lock held by a live process refuses the open, and the error names that process id.
  EXPECT_FALSE(Run([&] { Open(lobby); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains(QString("(process %1 on ").arg(holder))) << ui.Errors[0].toStdString();
  EXPECT_FALSE(lifecycle.ProjectIsOpen());

  // A new project is not made into a folder another program holds either.
  const QString fresh = root + "Fresh/";
  // An empty folder, locked by a second child before New Project picks it.
  QDir().mkpath(fresh);
  const pid_t freshHolder = HoldLockInChild(fresh);
  ASSERT_GT(freshHolder, 0);
  // The queued answer fills the project info dialog and returns true, as OK.
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = fresh;
    v.SystemType = "AT";
    return true;
  });
  EXPECT_FALSE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_TRUE(ui.Errors.last().contains("is open in")) << ui.Errors.last().toStdString();
  // The refused folder gets no project files.
  EXPECT_FALSE(QFileInfo::exists(fresh + "ProjectConfig.xml"));

  // Killing both holders leaves their lock files behind with dead process ids; the next open takes
  // such a lock over.
  for (pid_t child : {holder, freshHolder}) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  ui.Errors.clear();
  EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();  // the stale lock
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  // Open in this program: the lock is ours, with our process id, until the project closes.
  QLockFile probe(lobby + ProjectLockName);
  // tryLock fails because this process now holds the lock; getLockInfo then gives the holder's id.
  EXPECT_FALSE(probe.tryLock(0));
  qint64 pid = 0;
  probe.getLockInfo(&pid, nullptr, nullptr);
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  // Closing removes the lock file.
  EXPECT_FALSE(QFileInfo::exists(lobby + ProjectLockName));
}

// The program's own lifecycle: it keeps unsaved work beside the project.
class LifecycleWithRecovery : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    // The recovery fixture turns on both locking and the keeping of unsaved work.
    lifecycle.SetLocksProjects(true);
    lifecycle.SetKeepsRecovery(true);
  }
  // A program that opens the project, moves icon 1 of the main page by 8 pixels, autosaves
  // and is then killed (-9) before it saves.
  void EditAutosaveAndCrash() {
    // The child edits and autosaves, then tells the parent through the pipe; the kill comes only
    // after that, so the autosave finished before the crash.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      lifecycle.OpenProjectFolder(lobby);
      TDesignPage* page = Project().FindDesignPage(1);
      TPageItem* icon = page->ItemList().at(1).get();
      page->SelectImageItem(icon, false);
      // Icon 1 starts at Left 100, so moving it by 8 gives 108.
      page->MoveSelected(icon, 8, 0);
      lifecycle.Autosave();
      const char done = '1';
      if (write(ready[1], &done, 1) != 1) _exit(2);
      // The child never saves or closes; it waits to be killed.
      for (;;) pause();
    }
    char done = '0';
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
};

TEST_F(LifecycleWithRecovery, WorkKeptBeforeACrashIsRestoredAsUnsavedOrDiscarded) {
  const QByteArray saved = ReadFileBytes(lobby + "Menu/1_Main.xml");

  EditAutosaveAndCrash();
  EXPECT_EQ(ReadFileBytes(lobby + "Menu/1_Main.xml"), saved) << "the project's own files are never touched";
  ui.ChoiceAnswers = {0};  // Restore
  EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();
  ASSERT_EQ(ui.Questions.size(), 1);
  // Only the start and end of the question are checked.
  EXPECT_TRUE(ui.Questions[0].startsWith("This project has unsaved work from ")) << ui.Questions[0].toStdString();
  EXPECT_TRUE(ui.Questions[0].endsWith(". Restore it?")) << ui.Questions[0].toStdString();
  // 100 from the saved file plus the 8-pixel move the autosave kept.
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList().at(1)->Left, 108);
  // Restored work counts as unsaved, so Not saved shows at once.
  EXPECT_TRUE(Project().IsModified());
  EXPECT_EQ(view.DirtyIndicator, "Not saved");
  // Closing without saving gives the work up: the recovery goes, the files stay as saved.
  ui.ChoiceAnswers = {1};
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_FALSE(QFileInfo::exists(lobby + RecoveryFolderName));
  EXPECT_EQ(ReadFileBytes(lobby + "Menu/1_Main.xml"), saved);

  EditAutosaveAndCrash();
  ui.Questions.clear();
  ui.ChoiceAnswers = {2};  // Cancel: both stay, nothing opens
  // Cancel refuses the open and keeps the recovery for a later answer.
  EXPECT_FALSE(Run([&] { Open(lobby); }));
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  EXPECT_TRUE(QFileInfo::exists(lobby + RecoveryFolderName));
  ui.ChoiceAnswers = {1};  // Discard
  EXPECT_TRUE(Run([&] { Open(lobby); }));
  // Discarded, the page opens at its saved Left of 100 and the recovery folder is removed.
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList().at(1)->Left, 100);
  EXPECT_FALSE(Project().IsModified());
  EXPECT_FALSE(QFileInfo::exists(lobby + RecoveryFolderName));
  EXPECT_EQ(ReadFileBytes(lobby + "Menu/1_Main.xml"), saved);
}

TEST_F(LifecycleWithRecovery, ASaveRemovesTheKeptWorkAndAFullDiskIsOneStatusWarning) {
  // The project is written onto a file system that can be filled on demand.
  TFullFileSystem disk;
  lobby = disk.Folder() + "Lobby/";
  world.WriteProject(lobby);
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  disk.Fill();
  // Two autosaves on the full disk give two status warnings and no dialog, and the edit stays in
  // memory.
  lifecycle.Autosave();
  lifecycle.Autosave();
  disk.Free();
  EXPECT_TRUE(ui.Errors.isEmpty()) << "no dialog for a failed autosave";
  ASSERT_EQ(ui.StatusWarnings.size(), 2);
  EXPECT_TRUE(ui.StatusWarnings[0].contains(disk.Reason())) << ui.StatusWarnings[0].toStdString();
  EXPECT_TRUE(Project().IsModified()) << "the work stays in memory";

  lifecycle.Autosave();
  EXPECT_EQ(ui.StatusWarnings.last(), "") << "the warning goes once keeping works again";
  // With room again the autosave writes the page into the recovery folder.
  EXPECT_TRUE(QFileInfo::exists(lobby + RecoveryFolderName + "Menu/1_Main.xml"));
  EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); }));
  // A full save makes the kept work unneeded, so the recovery folder is removed.
  EXPECT_FALSE(QFileInfo::exists(lobby + RecoveryFolderName));
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));  // the lock goes before the disk does
}

TEST_F(LifecycleWithRecovery, KeptWorkThatCannotBeReadIsReportedAndKept) {
  // A folder named written stands where the recovery keeps a file; opening cannot read it, reports
  // it and refuses.
  QDir().mkpath(lobby + RecoveryFolderName + "written");  // a folder where its time should be
  EXPECT_FALSE(Run([&] { Open(lobby); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains(RecoveryFolderName + "written: cannot be read")) << ui.Errors[0].toStdString();
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  EXPECT_TRUE(QFileInfo(lobby + RecoveryFolderName + "written").isDir()) << "never deleted";
}

TEST_F(Lifecycle, DirtyFlagFollowsTheNotifications) {
  Open(lobby);
  // Icon 1 of page 1 moves to 104,100.
  MoveIcon(1, 1, 104, 100);
  EXPECT_TRUE(Project().IsModified());
  EXPECT_EQ(view.DirtyIndicator, "Not saved");
  EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_FALSE(Project().IsModified());
  EXPECT_EQ(view.DirtyIndicator, "");
  EXPECT_TRUE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Left=\"104\""));
}

TEST_F(Lifecycle, CloseAnsweringNoKeepsTheFiles) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  MoveIcon(1, 1, 104, 100);
  // 1 answers No to the save question.
  ui.ChoiceAnswers = {1};
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_EQ(ui.Questions, QStringList({MessageTexts::AskSave}));
  // Answering No writes nothing: the folder is as it was before the edit.
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_TRUE(NothingLoaded());
  EXPECT_EQ(view.DirtyIndicator, "");
  EXPECT_FALSE(Project().IsModified());
  EXPECT_TRUE(view.StartPictureShown);
  EXPECT_FALSE(view.ProjectControlsShown);
  // The settings survive a close: the next New Project starts from them.
  QString offeredSystem;
  // Returns false, cancelling New Project, after noting the system type the dialog was offered.
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& values) {
    offeredSystem = values.SystemType;
    return false;
  });
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_EQ(offeredSystem, "AT");
}

TEST_F(Lifecycle, CancelOnTheSaveQuestionKeepsTheProjectOpenAndUnchanged) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  MoveIcon(1, 1, 104, 100);
  // Three routes to the save question; Cancel on each must leave the edited project open and the
  // folder untouched.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"Close Project", [&] { lifecycle.CloseProject(); }},
      {"Open Project", [&] { lifecycle.OpenProjectFolder(lobby); }},
      {"closing the window", [&] { if (!lifecycle.QueryClose()) throw TAbort(); }}};
  for (const auto& [name, operation] : operations) {
    ui.Questions.clear();
    ui.ChoiceAnswers = {2};  // Cancel, also what Esc answers
    EXPECT_FALSE(Run(operation)) << name;
    EXPECT_EQ(ui.Questions, QStringList({MessageTexts::AskSave})) << name;
    EXPECT_TRUE(lifecycle.ProjectIsOpen()) << name;
    EXPECT_TRUE(Project().IsModified()) << name;
    EXPECT_EQ(view.DirtyIndicator, "Not saved") << name;
    EXPECT_EQ(Project().FindDesignPage(1)->ItemList().at(1)->Left, 104) << name;
    EXPECT_EQ(FolderContent(lobby), before) << name;
  }
}

TEST_F(Lifecycle, CloseAnsweringYesWritesThePagesFirst) {
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  // 0 answers Yes, so the pages are written before the project closes.
  ui.ChoiceAnswers = {0};
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_TRUE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Left=\"104\""));
  // Code 99, skipped on loading, is not written back.
  EXPECT_FALSE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Code=\"99\""));
  EXPECT_TRUE(NothingLoaded());
}

// Overlapping icons: Save shows the placement error and the page, and asks whether to save
// anyway (Cancel the default); the close question's Yes does the same, so the work is never
// lost to an overlap.
TEST_F(Lifecycle, PlacementErrorAsksBeforeSavingAnywayAndShowsThePage) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  TDesignPage* lighting = Project().FindDesignPage(3);
  // Two icons on page 3, the second placed 20 pixels right of and below the first, so they
  // overlap.
  lighting->AddIconItem(1, 1, 2, 100, 100);
  lighting->AddIconItem(2, 2, 3, 120, 120);
  MoveIcon(1, 1, 104, 100);
  const QString question = "Icon placement error: Icon Code 1 or 2 in the 3_Lighting\n\nSave anyway?";
  ui.ChoiceAnswers = {1};  // Cancel
  // Cancel abandons the save; the page holding the overlap becomes the current one so it can be
  // seen.
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_EQ(ui.Questions, QStringList({question}));
  EXPECT_TRUE(ui.Errors.isEmpty());
  EXPECT_EQ(Project().CurrentMenuID, 3);
  EXPECT_EQ(Project().CurrentPage, lighting);
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_TRUE(Project().IsModified());

  // Cancel on the placement question during a close keeps the project open.
  ui.Questions.clear();
  // Two rounds of Yes then Cancel, one for Close Project and one for QueryClose; each asks the
  // save question, then the placement question.
  ui.ChoiceAnswers = {0, 1, 0, 1};
  EXPECT_FALSE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  EXPECT_FALSE(lifecycle.QueryClose());
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_EQ(ui.Questions, QStringList({MessageTexts::AskSave, question, MessageTexts::AskSave, question}));

  // Yes, then Save Anyway: the pages are written as they are, overlap included.
  ui.ChoiceAnswers = {0, 0};
  // Yes then Save Anyway writes the overlap as it stands; reopening shows page 3 with both icons
  // and the earlier move.
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  Open(lobby);
  EXPECT_EQ(Project().FindDesignPage(3)->ItemList().size(), 2u);
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList().at(1)->Left, 104);
}

TEST_F(Lifecycle, ClosingTheWindowOffersTheSaveOnce) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  MoveIcon(1, 1, 104, 100);
  // 1 answers No.
  ui.ChoiceAnswers = {1};
  // QueryClose gives true after one question and writes nothing.
  EXPECT_TRUE(lifecycle.QueryClose());
  EXPECT_EQ(ui.Questions.size(), 1);
  EXPECT_EQ(FolderContent(lobby), before);
}

TEST_F(Lifecycle, FailedSaveIsReportedAndLosesNothing) {
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  // The project folder is deleted (here: moved away) while the project is open.
  const QString away = root + "Away/";
  // The open project's folder moves away, so the save finds no folder.
  ASSERT_TRUE(QDir().rename(lobby, away));
  const TFolderContent saved = FolderContent(away);
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains(lobby.chopped(1) + ": cannot be opened: No such file or directory"))
      << ui.Errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(lobby));
  EXPECT_EQ(view.DirtyIndicator, "Not saved");

  // The Menu folder replaced by a regular file: no page file can be written.
  ASSERT_TRUE(QDir().rename(away, lobby));
  // Moved back, the folder matches its state before the failed save: that save wrote nothing.
  EXPECT_EQ(FolderContent(lobby), saved);
  ASSERT_TRUE(QDir(lobby + "Menu").removeRecursively());
  // A regular file named Menu stands where the page folder was.
  TProjectFixture::Write(lobby + "Menu", "in the way");
  const TFolderContent blocked = FolderContent(lobby);
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  ASSERT_EQ(ui.Errors.size(), 2);
  EXPECT_TRUE(ui.Errors[1].contains("1_Main.xml: cannot be written: " + lobby + "Menu: cannot be used as a folder: a file is in its place"))
      << ui.Errors[1].toStdString();
  // The failed save leaves even the blocking file as it was.
  EXPECT_EQ(FolderContent(lobby), blocked);
  EXPECT_TRUE(Project().IsModified());
}

// Every operation that writes a project file, on a disk that is full: each reports the
// system's reason, and the project's files stay exactly as they were (no empty file, no
// temporary left behind), so the project still opens.
class LifecycleOnAFullDisk : public Lifecycle {
 protected:
  // The project lives on the fillable disk; the replacement bitmap is written under root, outside
  // the disk's folder, so Change Icon can still read it.
  void SetUp() override {
    Lifecycle::SetUp();
    lobby = disk.Folder() + "Lobby/";
    world.WriteProject(lobby);
    WriteBitmap(root + "Replacement.bmp", 40, 40, 0x112233);
  }
  void TearDown() override {
    // The disk is emptied before the base TearDown handles posted messages.
    disk.Free();
    Lifecycle::TearDown();
  }
  TFullFileSystem disk;
};

TEST_F(LifecycleOnAFullDisk, EveryWriteReportsTheReasonAndLosesNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"Save Project", [&] { lifecycle.SaveProject(); }},
      {"IH editor OK", [&] { Project().IH.SaveIHInterface(Project().ProjectPath); }},
      {"Edit Project Info",
       [&] {
         view.ProjectInfoAnswers.push_back([](TProjectInfoValues& v) {
           // A new system type gives Edit Project Info something to write.
           v.SystemType = "DT";
           return true;
         });
         lifecycle.EditProjectInfo();
       }},
      {"Change Icon",
       [&] { WriteFileAtomically(lobby + "Icon/001-Icon.bmp", ReadCheckedBitmap(root + "Replacement.bmp").Bytes); }},
      {"Output Config", [&] { OutputConfig(Project(), [] { return TOutputPathChoice{}; }); }},
  };
  for (const auto& [name, operation] : operations) {
    Open(lobby);
    // Each operation starts from a reopened project with one unsaved move.
    MoveIcon(1, 1, 104, 100);
    ui.Errors.clear();
    const TFolderContent before = FolderContent(lobby);
    disk.Fill();
    // Filled just before and freed just after, so only the operation meets the full disk.
    EXPECT_FALSE(Run(operation)) << name;
    disk.Free();
    ASSERT_FALSE(ui.Errors.isEmpty()) << name;
    EXPECT_TRUE(ui.Errors[0].contains(disk.Reason())) << name << ": " << ui.Errors[0].toStdString();
    QDir(lobby).rmdir(OutputFolderName(Project().Settings));  // Output Config may leave its folder, but empty
    EXPECT_TRUE(FolderContent(lobby) == before) << name;
    // No to the close question gives the move up, so the reopen reads the files as they were.
    ui.ChoiceAnswers = {1};
    EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); })) << name;
    EXPECT_TRUE(Run([&] { Open(lobby); })) << name << ": the project still opens";
  }
}

TEST_F(LifecycleOnAFullDisk, NewAndSaveAsReportTheReasonAndLeaveTheOldProjectWhole) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  const QString fresh = disk.Folder() + "Fresh/";
  const QString copy = disk.Folder() + "Copy/";
  // Save As into a folder on the full disk must fail and keep the open project where it was.
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = copy;
    return true;
  });
  disk.Fill();
  EXPECT_FALSE(Run([&] { lifecycle.SaveProjectAs(); }));
  ASSERT_FALSE(ui.Errors.isEmpty());
  EXPECT_TRUE(ui.Errors.join('\n').contains(disk.Reason())) << ui.Errors.join('\n').toStdString();
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());

  ui.Errors.clear();
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = fresh;
    v.SystemType = "AT";
    return true;
  });
  // New Project on the still-full disk fails too and leaves no folder behind.
  EXPECT_FALSE(Run([&] { lifecycle.NewProject(); }));
  disk.Free();
  ASSERT_FALSE(ui.Errors.isEmpty());
  EXPECT_TRUE(ui.Errors[0].contains(disk.Reason())) << ui.Errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(fresh)) << "nothing a retry would refuse";
  EXPECT_EQ(FolderContent(lobby), before);
}

TEST_F(Lifecycle, SaveOnAFullDiskIsReportedAndLosesNothing) {
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  const TFolderContent before = FolderContent(lobby);
  {
    const TFileWritesFail full(64);  // smaller than any page file
    EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  }
  ASSERT_EQ(ui.Errors.size(), 1);
  // The error names the first page file that could not be written.
  EXPECT_TRUE(ui.Errors[0].contains("1_Main.xml")) << ui.Errors[0].toStdString();
  EXPECT_EQ(FolderContent(lobby), before);  // no page lost, no temporary file left
  EXPECT_TRUE(Project().IsModified());
  // The failed save keeps the project dirty, so nothing claims the edit is on disk.
  EXPECT_EQ(view.DirtyIndicator, "Not saved");

  // Room again: the same save goes through.
  EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_TRUE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Left=\"104\""));
  EXPECT_FALSE(Project().IsModified());
}

TEST_F(Lifecycle, SaveIntoAReadOnlyMenuFolderIsReportedAndLosesNothing) {
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  const QString menu = lobby + "Menu/";
  TReadOnlyFolder readOnly(menu);
  if (!readOnly.Active()) GTEST_SKIP() << "the folder can be made read-only neither by its permissions nor by a mount";
  const TFolderContent before = FolderContent(lobby);
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  // Permissions come back before the checks, so a failing check does not leave the folder
  // read-only.
  readOnly.Release();
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains("1_Main.xml")) << ui.Errors[0].toStdString();
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_TRUE(Project().IsModified());
}

TEST_F(Lifecycle, IncompleteFoldersFailToLoadTheBaseFileAndChangeNothing) {
  // Three parts of the project and one file of the program's own folder, each missing in turn.
  const char* missing[] = {"Icon/", "ProjectConfig.xml", "MenuConfig.xml", "App/Config/LayerConfig.xml"};
  for (const char* part : missing) {
    Open(lobby);
    const QString folder = root + "Incomplete/";
    // The incomplete folder is rebuilt each round so that only one part is missing.
    QDir(folder).removeRecursively();
    world.WriteProject(folder);
    const bool ofProgram = QString(part).startsWith("App/");
    const QString path = (ofProgram ? root : folder) + part;
    // A program file is kept so it can be put back after its round; project parts return with the
    // rebuild.
    const QByteArray saved = ReadFileBytes(path);
    ASSERT_TRUE(path.endsWith('/') ? QDir(path).removeRecursively() : QFile::remove(path)) << part;
    ui.Errors.clear();
    EXPECT_FALSE(Run([&] { lifecycle.OpenProjectFolder(folder); })) << part;
    // Each missing part gives only the base-load message, and the project opened before stays
    // open.
    EXPECT_EQ(ui.Errors, QStringList({MessageTexts::BaseLoadFailed})) << part;
    EXPECT_EQ(Project().ProjectPath, lobby) << part;
    EXPECT_EQ(Project().DesignPages().size(), 3u) << part;
    EXPECT_TRUE(lifecycle.ProjectIsOpen()) << part;
    if (ofProgram) TProjectFixture::Write(path, saved);
  }

  // New Project with an incomplete base library stops before the dialog.
  ASSERT_TRUE(QDir(AppPath + "Base/OD/NTSC/Menu").removeRecursively());
  // With a base library folder removed, the answer queued here must stay unused.
  view.ProjectInfoAnswers.push_back([](TProjectInfoValues&) { return true; });
  ui.Errors.clear();
  EXPECT_FALSE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_EQ(ui.Errors, QStringList({MessageTexts::BaseLoadFailed}));
  EXPECT_EQ(view.ProjectInfoAnswers.size(), 1u);  // the dialog was not shown
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
}

TEST_F(Lifecycle, LoadsRunUnderTheHourglassAndEveryEndRestoresThePointer) {
  Open(lobby);
  // The project reached the view while the wait cursor was set, and no cursor remains after.
  EXPECT_TRUE(view.PresentedUnderHourglass);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  TDesignPage* main = Project().FindDesignPage(1);  // a placement error abandons the save
  main->AddIconItem(1, 1, 2, 300, 300);
  main->AddIconItem(2, 2, 3, 310, 310);
  // Marking the project modified makes Save go on to its placement check.
  Project().SetModified(true);
  ui.ChoiceAnswers = {1};  // Cancel on "Save anyway?"
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  const QString broken = root + "Broken/";  // a load that fails half-way
  world.WriteProject(broken);
  // Page 2's file is cut mid-tag, so the load fails after it has begun.
  TProjectFixture::Write(broken + "Menu/2_Setup.xml", "<Root><Icon");
  ui.ChoiceAnswers = {1};
  // Reset so only the failing open can set it again.
  view.PresentedUnderHourglass = false;
  EXPECT_FALSE(Run([&] { lifecycle.OpenProjectFolder(broken); }));
  EXPECT_TRUE(view.PresentedUnderHourglass);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Lifecycle, SaveAsIntoTheProjectsOwnFolderIsRefused) {
  Open(lobby);
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    // The project's own folder, written without a separator, is still refused.
    v.Folder = root + "Lobby";
    v.Language = 2;
    return true;
  });
  EXPECT_FALSE(Run([&] { lifecycle.SaveProjectAs(); }));
  EXPECT_EQ(ui.Errors, QStringList({MessageTexts::ProjectExists}));
  EXPECT_EQ(Project().ProjectPath, lobby);
  // The refused Save As keeps the language chosen in the dialog out of the settings.
  EXPECT_EQ(Project().Settings.CurrentLanguage, 1);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
}

TEST_F(Lifecycle, SaveAsCopiesTheProjectAndContinuesInTheNewFolder) {
  Open(lobby);
  // IH commands edited in this project (the IH editor writes them at once).
  auto record = std::make_unique<TIHInterfaceItem>();
  // A record for icon 2 with one command, saved to the project at once as the IH editor does.
  record->IconCode = 2;
  auto command = std::make_unique<TIHCmd>();
  command->CmdName = "Cmd_Open";
  command->Cmd = "HALL-ON";
  record->CmdList.push_back(std::move(command));
  Project().IH.IHInterfaceList.push_back(std::move(record));
  Project().IH.CurrentIHHeadData = "#";
  Project().IH.SaveIHInterface(lobby);
  // The original folder after the IH save and before the move; Save As must leave it so.
  const TFolderContent before = FolderContent(lobby);
  MoveIcon(1, 1, 104, 100);
  const QString copy = root + "Copy/";
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = root + "Copy";
    v.Language = 2;
    v.ScreenSize = 4;  // disabled in this mode: stays
    return true;
  });
  ui.ChoiceAnswers = {1};  // the reopen offers the save once more
  EXPECT_TRUE(Run([&] { lifecycle.SaveProjectAs(); }));
  EXPECT_EQ(ui.Questions.size(), 1);
  // The original keeps its files; only the copy holds the move.
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_EQ(Project().ProjectPath, copy);
  EXPECT_EQ(Project().ProjectName, "Copy");
  EXPECT_EQ(Project().Settings.CurrentDeviceType, DeviceMonitor);
  EXPECT_TRUE(ReadFileBytes(copy + "ProjectConfig.xml").contains("CurrLanguage=\"2\""));
  // The size stays 5 although the answer asked for 4, while language 2 is taken.
  EXPECT_TRUE(ReadFileBytes(copy + "ProjectConfig.xml").contains("CurrScreenSize=\"5\""));
  EXPECT_TRUE(ReadFileBytes(copy + "Menu/1_Main.xml").contains("Left=\"104\""));
  EXPECT_EQ(ReadFileBytes(copy + "IHInterface.xml"), ReadFileBytes(lobby + "IHInterface.xml"));
  ASSERT_EQ(Project().IH.IHInterfaceList.size(), 1u);  // reopened from the copy with the edited commands
  EXPECT_EQ(Project().IH.IHInterfaceList[0]->CmdList[0]->Cmd, "HALL-ON");
  EXPECT_EQ(Project().IH.CurrentIHHeadData, QByteArray("#"));
  // Icon bitmaps are copied along with the pages.
  EXPECT_TRUE(QFile::exists(copy + "Icon/002s-SubMenu.bmp"));
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList()[1]->Left, 104);
  EXPECT_FALSE(Project().IsModified());
}

TEST_F(Lifecycle, YesOnTheSaveOfferAfterSaveAsSavesIntoTheCopyNotTheOriginal) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  MoveIcon(1, 1, 108, 100);  // still unsaved when the copy reopens
  const QString copy = root + "Copy/";
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = root + "Copy";
    return true;
  });
  // 0 answers Yes to the save offered when the copy reopens.
  ui.ChoiceAnswers = {0};
  EXPECT_TRUE(Run([&] { lifecycle.SaveProjectAs(); }));
  EXPECT_EQ(ui.Questions.size(), 1);
  EXPECT_EQ(FolderContent(lobby), before) << "the original stays as it was";
  EXPECT_EQ(Project().ProjectPath, copy);
  EXPECT_TRUE(ReadFileBytes(copy + "Menu/1_Main.xml").contains("Left=\"108\""));
  EXPECT_FALSE(Project().IsModified());
}

TEST_F(Lifecycle, NewProjectRefusesAFolderHoldingProjectFiles) {
  Open(lobby);
  // Any one of these three files marks a folder New Project will not use.
  for (const char* file : {"MenuConfig.xml", "ProjectConfig.xml", "IHInterface.xml"}) {
    const QString other = root + "Other_" + file + "/";
    TProjectFixture::Write(other + file, "<Root/>");
    view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
      v.Folder = other;
      v.ScreenSize = 7;
      v.VideoStandard = "NTSC";
      return true;
    });
    ui.Errors.clear();
    EXPECT_FALSE(Run([&] { lifecycle.NewProject(); }));
    EXPECT_EQ(ui.Errors, QStringList({MessageTexts::ProjectExists})) << file;
    // The refused folder keeps only the file it held.
    EXPECT_EQ(FolderContent(other).keys(), QStringList({file}));
    EXPECT_EQ(Project().ProjectPath, lobby);
    // The answer's NTSC and 7 inch never reach the open project's settings.
    EXPECT_EQ(Project().Settings.CurrentVideoStandard, "PAL");
    EXPECT_EQ(Project().Settings.CurrentScreenSize, 5);
    EXPECT_EQ(Project().DesignPages().size(), 3u);
    EXPECT_TRUE(lifecycle.ProjectIsOpen());
  }
}

TEST_F(Lifecycle, NewProjectSavesThePreviousProjectThenCreatesAndOpensTheNewOne) {
  Open(lobby);
  MoveIcon(1, 1, 104, 100);
  const QString fresh = root + "Fresh/";
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    // The dialog starts from an empty folder, PAL and 5 inch.
    EXPECT_EQ(v.Folder, "");
    EXPECT_EQ(v.VideoStandard, "PAL");
    EXPECT_EQ(v.ScreenSize, 5);
    v.Folder = root + "Fresh";
    v.VideoStandard = "NTSC";
    v.ScreenSize = 4;
    v.SystemType = "DT";
    return true;
  });
  // 0 answers Yes: the open project is saved before the new one is made.
  ui.ChoiceAnswers = {0};
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_TRUE(ReadFileBytes(lobby + "Menu/1_Main.xml").contains("Left=\"104\""));
  // A 4-inch screen makes an outdoor station, written with the chosen system, size and standard.
  EXPECT_EQ(ReadFileBytes(fresh + "ProjectConfig.xml"),
            "<Root>\n  <Project CurrDeviceType=\"OutdoorStation\" CurrSystemType=\"DT\" CurrScreenSize=\"4\" "
            "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"NTSC\" CurrLanguage=\"1\" />\n</Root>\n");
  EXPECT_EQ(ReadFileBytes(fresh + "MenuConfig.xml"), ReadFileBytes(ConfigPath + "OD_MenuConfig.xml"));
  EXPECT_FALSE(QFile::exists(fresh + "IHInterface.xml"));  // outdoor stations have none
  EXPECT_EQ(ReadFileBytes(fresh + "Menu/1_Main.xml"), ReadFileBytes(AppPath + "Base/OD/NTSC/Menu/1_Main.xml"));
  EXPECT_EQ(Project().ProjectPath, fresh);
  // NTSC pages are 480 tall.
  EXPECT_EQ(Project().PageHeight(), 480);
  EXPECT_EQ(Project().FindDesignPage(1)->ItemList()[1]->Left, 100);
  EXPECT_FALSE(Project().IsModified());
  EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(Lifecycle, NewProjectThatCannotCopyAFileNamesItAndLeavesNothingBehind) {
  const QString broken = AppPath + "Base/ID/PAL/Icon/077-Broken.bmp";
  // QFile::link makes broken a link to root + "nowhere.bmp", which does not exist.
  ASSERT_TRUE(QFile::link(root + "nowhere.bmp", broken));
  const QString fresh = root + "Fresh/";
  auto answer = [&](TProjectInfoValues& v) {
    v.Folder = fresh;
    v.SystemType = "AT";
    return true;
  };
  view.ProjectInfoAnswers.push_back(answer);
  EXPECT_FALSE(Run([&] { lifecycle.NewProject(); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains("077-Broken.bmp: cannot be read: No such file or directory"))
      << ui.Errors[0].toStdString();
  EXPECT_TRUE(ui.Errors[0].contains("No project was created")) << ui.Errors[0].toStdString();
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  EXPECT_FALSE(QFileInfo::exists(fresh)) << "a retry must not find a half project";

  // Once the library is mended, the same folder takes the project.
  ASSERT_TRUE(QFile::remove(broken));
  view.ProjectInfoAnswers.push_back(answer);
  // The same answer and folder succeed once the link is removed.
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  EXPECT_EQ(Project().ProjectPath, fresh);
}

TEST_F(Lifecycle, NewProjectCancelledChangesNothing) {
  Open(lobby);
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = root + "Fresh";
    // Returning false answers Cancel.
    return false;
  });
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); }));
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  EXPECT_FALSE(QFileInfo::exists(root + "Fresh"));
}

TEST_F(Lifecycle, EditProjectInfoWithoutChangeWritesAndReloadsNothing) {
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  const TDesignPage* page = Project().CurrentPage;
  view.ProjectInfoAnswers.push_back([](TProjectInfoValues&) { return true; });
  EXPECT_TRUE(Run([&] { lifecycle.EditProjectInfo(); }));
  EXPECT_EQ(FolderContent(lobby), before);
  // No reload: the current page is still the same object.
  EXPECT_EQ(Project().CurrentPage, page);
}

TEST_F(Lifecycle, EditProjectInfoStoresTheChangeAndReloads) {
  Open(lobby);
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = root + "Elsewhere";  // the folder cannot be changed here
    v.VideoStandard = "NTSC";
    return true;
  });
  EXPECT_TRUE(Run([&] { lifecycle.EditProjectInfo(); }));
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_TRUE(ReadFileBytes(lobby + "ProjectConfig.xml").contains("CurrVideoStandard=\"NTSC\""));
  // After the reload, NTSC gives pages 480 tall.
  EXPECT_EQ(Project().PageHeight(), 480);
  EXPECT_EQ(Project().DesignPages().size(), 3u);
}

TEST_F(Lifecycle, EditProjectInfoAsksBeforeAMonitorBecomesAnOutdoorStation) {
  // 4 inch would turn the 5-inch monitor into an outdoor station; language 2 shows that nothing of
  // the answer is kept on No.
  const auto toFourInch = [](TProjectInfoValues& v) {
    v.ScreenSize = 4;
    v.Language = 2;
    return true;
  };
  Open(lobby);
  const TFolderContent before = FolderContent(lobby);
  const TDesignPage* page = Project().CurrentPage;

  // No: the settings stay as they were, nothing is written or reloaded.
  view.ProjectInfoAnswers.push_back(toFourInch);
  // Answers holds the yes/no replies: false is No to the outdoor-station question.
  ui.Answers = {false};
  EXPECT_TRUE(Run([&] { lifecycle.EditProjectInfo(); }));
  EXPECT_EQ(ui.Questions, QStringList({MessageTexts::AskBecomeOutdoorStation}));
  EXPECT_EQ(Project().Settings.CurrentDeviceType, DeviceMonitor);
  EXPECT_EQ(Project().Settings.CurrentScreenSize, 5);
  EXPECT_EQ(Project().Settings.CurrentLanguage, 1);
  EXPECT_EQ(FolderContent(lobby), before);
  EXPECT_EQ(Project().CurrentPage, page);
  EXPECT_EQ(Project().DesignPages().size(), 3u);
  EXPECT_TRUE(Project().FindDesignPage(1)->Editable);

  // Yes: stored and reloaded with the outdoor station's library, which has no user menus here.
  TProjectFixture::Write(ConfigPath + "OD_UserMenu.xml", "<Root/>");
  // OD_UserMenu.xml was just written empty, so after the change no page is in a user menu and page
  // 1 loads read-only.
  view.ProjectInfoAnswers.push_back(toFourInch);
  ui.Answers = {true};
  EXPECT_TRUE(Run([&] { lifecycle.EditProjectInfo(); }));
  // Questions accumulate: the earlier No and this Yes.
  EXPECT_EQ(ui.Questions.size(), 2);
  EXPECT_EQ(Project().Settings.CurrentDeviceType, DeviceOutdoorStation);
  EXPECT_EQ(Project().Settings.CurrentLanguage, 2);
  EXPECT_TRUE(ReadFileBytes(lobby + "ProjectConfig.xml").contains("CurrDeviceType=\"OutdoorStation\""));
  ASSERT_TRUE(lifecycle.ProjectIsOpen());
  EXPECT_FALSE(Project().FindDesignPage(1)->Editable);
}

TEST_F(Lifecycle, FailedLoadLeavesNoProjectAndNothingLoaded) {
  const struct {
    const char* file;
    const char* content;
  } breakages[] = {
      {"MenuConfig.xml", "<Root><Menu MenuID=\"1\" MenuName=\"Main\""},          // malformed
      {"Menu/2_Setup.xml", "<Root><Icon TabIndex=\"1\" Code=\"x\" Left=\"0\" Top=\"0\" LayerID=\"2\"/></Root>"},
      {"MenuConfig.xml", "<Root>\n</Root>\n"},  // no menus
      {"MenuConfig.xml",
       "<Root><Menu MenuID=\"1\" MenuName=\"Main\" BackgroundGroup=\"0\" IsIHInterface=\"0\"/>"
       "<Menu MenuID=\"1\" MenuName=\"Setup\" BackgroundGroup=\"1\" IsIHInterface=\"0\"/></Root>"},
      {"Menu/1_Main.xml", "<Root><Icon TabIndex=\"1\" Code=\"1\" Left=\"2147483647\" Top=\"0\" LayerID=\"2\"/></Root>"},
  };
  // Each broken file sits in its own copy of the project: unfinished XML, a code that is no
  // number, no menus, two menus sharing ID 1, and a Left of the largest 32-bit int.
  for (const auto& b : breakages) {
    Open(lobby);
    // Slashes become underscores: Menu/2_Setup.xml gives the folder Broken_Menu_2_Setup.xml/.
    const QString broken = root + "Broken_" + QString(b.file).replace('/', '_') + "/";
    world.WriteProject(broken);
    TProjectFixture::Write(broken + b.file, b.content);
    ui.Errors.clear();
    EXPECT_FALSE(Run([&] { lifecycle.OpenProjectFolder(broken); })) << b.file;
    ASSERT_EQ(ui.Errors.size(), 1);
    // The error names the broken file, for example 2_Setup.xml.
    EXPECT_TRUE(ui.Errors[0].contains(QFileInfo(b.file).fileName())) << ui.Errors[0].toStdString();
    // Unlike a missing part, a broken file leaves no project at all: the one opened before is gone
    // too.
    EXPECT_TRUE(NothingLoaded()) << b.file;
    EXPECT_FALSE(view.ProjectControlsShown);
    EXPECT_TRUE(view.StartPictureShown);
    EXPECT_FALSE(Project().IsModified());
  }
}

TEST_F(Lifecycle, AMenuWithAnEmptyNameOpensAndSavesItsPage) {
  TProjectFixture unnamed = world;
  // An empty menu name gives the page file 5_.xml.
  unnamed.Menus.push_back({5, ""});
  unnamed.Pages[5] = {{1, 1, 300, 200, 2}};
  const QString folder = root + "Unnamed/";
  unnamed.WriteProject(folder);
  ASSERT_TRUE(QFile::exists(folder + "Menu/5_.xml"));
  Open(folder);
  EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join("; ").toStdString();
  ASSERT_EQ(Project().DesignPages().size(), 4u);
  ASSERT_EQ(Project().FindDesignPage(5)->ItemList().size(), 1u);
  // Icon 0 of page 5 moves from Left 300 to 304.
  MoveIcon(5, 0, 304, 200);
  EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); }));
  EXPECT_TRUE(ReadFileBytes(folder + "Menu/5_.xml").contains("Left=\"304\""));
}

TEST_F(Lifecycle, OpeningAFolderWithoutMenuKeepsTheOpenProject) {
  Open(lobby);
  const QString noMenu = root + "NoMenu/";
  world.WriteProject(noMenu);
  ASSERT_TRUE(QDir(noMenu + "Menu").removeRecursively());
  // A folder without its Menu folder fails as a base load, and the open project stays.
  EXPECT_FALSE(Run([&] { lifecycle.OpenProjectFolder(noMenu); }));
  EXPECT_EQ(ui.Errors, QStringList({MessageTexts::BaseLoadFailed}));
  EXPECT_EQ(Project().ProjectPath, lobby);
  EXPECT_EQ(Project().DesignPages().size(), 3u);
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
}

TEST_F(Lifecycle, FirstActivationReadsTheLanguagesOnce) {
  lifecycle.FirstActivation();
  lifecycle.FirstActivation();
  // The second call read nothing more: the list still holds two languages.
  ASSERT_EQ(lifecycle.LanguageList().size(), 2u);
  EXPECT_EQ(lifecycle.LanguageList()[1]->Abbr, "CN");
}

TEST_F(Lifecycle, ShowMenuRequestActivatesThatPage) {
  Open(lobby);
  // Both requests are posted; the unknown menu 42 is dropped when handled.
  emit Project().showMenuRequested(2);
  emit Project().showMenuRequested(42);  // unknown: ignored
  EXPECT_EQ(Project().CurrentMenuID, 1) << "the page changes once the running handler has returned";
  ProcessPostedMessages();
  EXPECT_EQ(Project().CurrentMenuID, 2);
  EXPECT_EQ(Project().CurrentPage, Project().FindDesignPage(2));
}

}  // namespace

namespace {

// The bundled base library beside the programs: every device type and video standard
// makes a project that opens, passes the placement check, saves and opens again unchanged.
TEST(BundledLibrary, NewProjectSavesAndReopensUnchanged) {
  // Four libraries: 5-inch PAL and 7-inch NTSC monitors, and 4-inch outdoor stations in both
  // standards.
  const struct {
    int screenSize;
    const char* video;
  } sets[] = {{5, "PAL"}, {7, "NTSC"}, {4, "PAL"}, {4, "NTSC"}};
  for (const auto& set : sets) {
    // Each set starts from the bundled library, with its own folder, interface and lifecycle.
    ResetToBundledLibrary();
    QTemporaryDir dir;
    TScriptedUserInterface ui;
    THeadlessProjectView view;
    TProjectLifecycle lifecycle(view);
    // The receiver is built after the lifecycle it refers to.
    THeadlessMessageReceiver receiver(lifecycle);
    view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
      // The folder is given without a trailing separator.
      v.Folder = dir.path() + "/Project";
      v.ScreenSize = set.screenSize;
      v.VideoStandard = set.video;
      v.SystemType = "AT";
      return true;
    });
    const QString label = QString("%1 inch %2").arg(set.screenSize).arg(set.video);
    ASSERT_TRUE(RunGuarded([&] { lifecycle.NewProject(); })) << label.toStdString();
    ASSERT_TRUE(lifecycle.ProjectIsOpen()) << label.toStdString();
    ASSERT_TRUE(RunGuarded([&] { lifecycle.SaveProject(); })) << ui.Errors.join("; ").toStdString();
    std::vector<QByteArray> saved;
    // Each page's bytes as they would be written, taken before reopening.
    for (const auto& page : lifecycle.Project()->DesignPages()) saved.push_back(PageFileBytes(*page));
    // At least one page must hold an item, or equal bytes would prove nothing.
    EXPECT_TRUE(std::any_of(lifecycle.Project()->DesignPages().begin(), lifecycle.Project()->DesignPages().end(),
                            [](const auto& page) { return !page->ItemList().empty(); }));
    // Reopening the same folder replaces the project; its pages must give the same bytes.
    ASSERT_TRUE(RunGuarded([&] { lifecycle.OpenProjectFolder(lifecycle.Project()->ProjectPath); }));
    ASSERT_EQ(lifecycle.Project()->DesignPages().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(PageFileBytes(*lifecycle.Project()->DesignPages()[i]), saved[i]) << label.toStdString();
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join("; ").toStdString();
    ProcessPostedMessages();
  }
  // Reset after the last set so later tests do not see its paths.
  ResetToBundledLibrary();
}

}  // namespace

namespace {

// A project folder from someone else: a link where Pagewright keeps its own files is refused
// with a clear message, and nothing outside the project is touched by opening, restoring,
// discarding or saving.
TEST_F(LifecycleWithRecovery, LinksInPlaceOfPagewrightsOwnFoldersAreRefusedAndNothingOutsideIsTouched) {
  // A folder outside the project with a letter, an XML file in a Menu folder and a file named
  // written, all of which must stay untouched.
  const QString mine = root + "mine/";
  WriteTextFile(mine + "letter.txt", "the user's letter");
  WriteTextFile(mine + "Menu/notes.xml", "<the user's own xml/>");
  WriteTextFile(mine + "written", "2099-01-01T00:00:00.000Z\n");
  const TFolderContent outside = FolderContent(mine);
  // Once with an absolute link target and once relative; ../mine seen from the project folder also
  // leads to root + "mine".
  for (const QString& target : {mine, QString("../mine")}) {  // also a relative link
    QFile::remove(lobby + ".pagewright-recovery");
    // A link in the project folder under the name .pagewright-recovery.
    ASSERT_TRUE(QFile::link(target, lobby + ".pagewright-recovery"));
    ui.Errors.clear();
    ui.ChoiceAnswers = {1};  // Discard, should it be asked
    EXPECT_FALSE(Run([&] { Open(lobby); }));
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].contains(lobby + ".pagewright-recovery is a link to ")) << ui.Errors[0].toStdString();
    EXPECT_FALSE(lifecycle.ProjectIsOpen());
    // The open is refused before anything is read or removed through the link.
    EXPECT_EQ(FolderContent(mine), outside);
  }
  QFile::remove(lobby + ".pagewright-recovery");

  // A Menu folder that became a link after the project opened: Save refuses to write or
  // remove anything through it.
  Open(lobby);
  // After the project opened, its page folder is moved away and a link to the outside Menu folder
  // takes its place.
  MoveIcon(1, 1, 104, 100);
  ASSERT_TRUE(QDir(lobby + "Menu").rename(lobby + "Menu", root + "RealMenu"));
  ASSERT_TRUE(QFile::link(mine + "Menu", lobby + "Menu"));
  ui.Errors.clear();
  EXPECT_FALSE(Run([&] { lifecycle.SaveProject(); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains(lobby + "Menu is a link to ")) << ui.Errors[0].toStdString();
  lifecycle.Autosave();  // the recovery folder is a real one of the project's own
  // Autosave writes into the project's own recovery folder, not through the Menu link.
  EXPECT_TRUE(QFileInfo::exists(lobby + RecoveryFolderName + "Menu/1_Main.xml"));
  ui.ChoiceAnswers = {1};  // No: give the work up
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  // No removes the recovery folder; nothing outside has changed.
  EXPECT_FALSE(QFileInfo::exists(lobby + RecoveryFolderName));
  EXPECT_EQ(FolderContent(mine), outside);
  // Opening it again is refused while the link is there.
  ui.Errors.clear();
  // The next open is refused while the link is there.
  EXPECT_FALSE(Run([&] { Open(lobby); }));
  ASSERT_EQ(ui.Errors.size(), 1);
  EXPECT_TRUE(ui.Errors[0].contains(lobby + "Menu is a link to ")) << ui.Errors[0].toStdString();
  EXPECT_EQ(FolderContent(mine), outside);
}

// Crafted journals in the project and in its recovery folder are refused before anything
// changes; the project does not open.
TEST_F(LifecycleWithRecovery, ACraftedJournalIsRefusedNamingItAndChangesNothing) {
  // A file outside the project that neither journal may reach.
  const QString victim = WriteTextFile(root + "home/.bashrc", "the user's shell settings");
  // The journal goes first into the project folder, then into its recovery folder.
  for (const QString& folder : {lobby, lobby + RecoveryFolderName}) {
    const QString journal = folder + FileSetJournalName;
    // A temporary of the writer's naming: the project's own journal may rename it; once that
    // journal is gone, opening removes it as an orphan before it looks at the recovery.
    if (folder == lobby) WriteTextFile(lobby + "Menu/.pw-save-00000000000000aa.tmp", "crafted");
    else QFile::remove(lobby + "Menu/.pw-save-00000000000000aa.tmp");
    // One line names a temporary and a path that leaves the project through ..; the other names
    // the outside file by its absolute path.
    for (const QByteArray& text : {QByteArray("R\tMenu/.pw-save-00000000000000aa.tmp\t../../home/.bashrc\n"),
                                   QByteArray("D\t") + QFile::encodeName(victim) + "\n"}) {
      // The recovery folder is made as one of the program's own, so only the journal's content is
      // refused.
      if (folder != lobby) CreateOwnFolder(folder);
      WriteTextFile(journal, text);
      // The whole temporary root is recorded, so a change anywhere shows.
      const TFolderContent before = FolderContent(root);
      ui.Errors.clear();
      ui.ChoiceAnswers = {1};
      EXPECT_FALSE(Run([&] { Open(lobby); })) << text.toStdString();
      ASSERT_EQ(ui.Errors.size(), 1);
      // The error names the journal and its first line.
      EXPECT_TRUE(ui.Errors[0].startsWith(journal + ", line 1: ")) << ui.Errors[0].toStdString();
      EXPECT_EQ(FolderContent(root), before);
      QFile::remove(journal);
    }
  }
  // The outside file keeps its text after both rounds.
  EXPECT_EQ(ReadFileBytes(victim), "the user's shell settings");
}

// A lock file that is not a lock (a FIFO, a link to an endless device) is never read; a lock
// of another machine is named, and the project opens anyway only when the user says so.
TEST_F(Lifecycle, ALockFileIsReadOnlyWhenItIsALockAndAnotherMachinesLockIsOpenedAnywayOnRequest) {
  lifecycle.SetLocksProjects(true);
  const QString lock = lobby + ProjectLockName;
  // A FIFO in place of the lock file: reading it would block, so it must never be read.
  ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
  EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  // A link to /dev/zero, whose reading would never end.
  ASSERT_TRUE(QFile::link("/dev/zero", lock));
  EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  const QString fresh = root + "Fresh/";
  QDir().mkpath(fresh);
  ASSERT_EQ(mkfifo(QFile::encodeName(fresh + ProjectLockName).constData(), 0644), 0);
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = fresh;
    v.SystemType = "AT";
    return true;
  });
  // New Project also takes a folder whose lock file is a FIFO.
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); })) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));

  // Held on another machine by a process this machine cannot look at.
  WriteTextFile(lock, QByteArray::number(getpid()) + "\npagewright\nbuild-server-7\nffffffffffffffffffffffffffffffff\n0\n");
  ui.ChoiceAnswers = {1};  // Cancel
  // The lock names this process id with another host; the open asks instead of refusing, naming
  // the process and the host.
  EXPECT_FALSE(Run([&] { Open(lobby); }));
  ASSERT_EQ(ui.Questions.size(), 1);
  EXPECT_TRUE(ui.Questions[0].contains("is marked as open in pagewright (process ")) << ui.Questions[0].toStdString();
  EXPECT_TRUE(ui.Questions[0].contains(" on build-server-7)")) << ui.Questions[0].toStdString();
  EXPECT_FALSE(lifecycle.ProjectIsOpen());
  // 0 answers Open Anyway.
  ui.ChoiceAnswers = {0};  // Open Anyway
  EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(lifecycle.ProjectIsOpen());
  qint64 pid = 0;
  QLockFile(lock).getLockInfo(&pid, nullptr, nullptr);
  EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "the lock is ours now";
}

// Opening the project that is open again, with autosaved work: the project is closed first
// (with its save offer), so its pages load from its own folder and nothing is lost.
TEST_F(LifecycleWithRecovery, ReopeningTheOpenProjectAfterAnAutosaveKeepsEveryPage) {
  for (const int answer : {0, 1}) {  // Yes: saved first; No: the work is given up
    // The project files are rewritten each round, so the second round starts from the saved state.
    world.WriteProject(lobby);
    Open(lobby);
    const size_t icons = Project().FindDesignPage(1)->ItemList().size();
    MoveIcon(1, 1, 104, 100);
    // The autosave creates the recovery folder this reopen must not offer to restore.
    lifecycle.Autosave();
    ASSERT_TRUE(QFileInfo::exists(lobby + RecoveryFolderName));
    ui.Questions.clear();
    ui.ChoiceAnswers = {answer};
    EXPECT_TRUE(Run([&] { Open(lobby); })) << ui.Errors.join('\n').toStdString();
    EXPECT_EQ(ui.Questions, QStringList({MessageTexts::AskSave})) << "no recovery question for our own autosave";
    ASSERT_TRUE(lifecycle.ProjectIsOpen());
    EXPECT_EQ(Project().FindDesignPage(1)->ItemList().size(), icons);
    // Yes saved 104 before the reopen; No gave the move up, so 100 loads.
    EXPECT_EQ(Project().FindDesignPage(1)->ItemList().at(1)->Left, answer == 0 ? 104 : 100);
    // Either answer removes the recovery folder.
    EXPECT_FALSE(QFileInfo::exists(lobby + RecoveryFolderName));
    EXPECT_TRUE(Run([&] { lifecycle.SaveProject(); }));
    EXPECT_TRUE(QFileInfo::exists(lobby + "Menu/1_Main.xml"));
    EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  }
}

// An outdoor station copies no IH file, so one lying in the folder is no reason to refuse.
TEST_F(Lifecycle, AnOutdoorStationProjectIsMadeBesideAStrayIHFile) {
  const QString folder = root + "Gate/";
  WriteTextFile(folder + "IHInterface.xml", "<Root/>");
  view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
    v.Folder = folder;
    // 4 inch makes an outdoor station.
    v.ScreenSize = 4;
    v.SystemType = "AT";
    return true;
  });
  EXPECT_TRUE(Run([&] { lifecycle.NewProject(); })) << ui.Errors.join('\n').toStdString();
  EXPECT_EQ(Project().Settings.CurrentDeviceType, DeviceOutdoorStation);
  // The stray file keeps its content.
  EXPECT_EQ(ReadFileBytes(folder + "IHInterface.xml"), "<Root/>");
}

// New Project and Save As build the folder in a staging folder: a process stopped at any point
// leaves a folder that either opens whole or is made again, never a half project.
TEST_F(Lifecycle, AProjectMadeOrCopiedPartWayIsFinishedOrMadeAgain) {
  const QString folder = root + "Half/";
  auto newProject = [&] {
    view.ProjectInfoAnswers.push_back([&](TProjectInfoValues& v) {
      v.Folder = folder;
      v.SystemType = "AT";
      return true;
    });
    return Run([&] { lifecycle.NewProject(); });
  };
  ASSERT_TRUE(newProject()) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  // The complete folder as New Project leaves it, without its staging folder.
  const TFolderContent whole = FolderContent(folder);
  EXPECT_FALSE(whole.contains(StagingFolderName));

  // Stopped while copying: the staging is incomplete, and the next attempt starts afresh.
  QDir(folder).removeRecursively();
  // Stopped while copying: a staging folder, marked as the program's own, holds one partial file
  // and no complete file.
  CreateFolders(folder);
  CreateOwnFolder(folder + StagingFolderName);
  WriteTextFile(folder + StagingFolderName + "Icon/001-Half.bmp", "half a copy");
  // New Project into the same folder starts again and ends with the same files.
  ASSERT_TRUE(newProject()) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_EQ(FolderContent(folder), whole);

  // Stopped while moving into place: the staging was complete, so opening finishes it.
  ASSERT_TRUE(QDir(folder).rename(folder, root + "Whole"));
  // The whole project moves aside; the folder is rebuilt with Icon already in place and everything
  // else in the staging folder.
  CreateFolders(folder + StagingFolderName);
  ASSERT_TRUE(QFile::rename(root + "Whole/Icon", folder + "Icon"));  // moved before the stop
  for (const QString& name : QDir(root + "Whole").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    ASSERT_TRUE(QFile::rename(root + "Whole/" + name, folder + StagingFolderName + name));
  // The own-folder marker and the complete file mark the staging as finished.
  WriteTextFile(folder + StagingFolderName + OwnFolderMarkerName, "");
  WriteTextFile(folder + StagingFolderName + "complete", "");
  // Opening finishes the move, and the folder ends as the whole project.
  EXPECT_TRUE(Run([&] { Open(folder); })) << ui.Errors.join('\n').toStdString();
  EXPECT_TRUE(Run([&] { lifecycle.CloseProject(); }));
  EXPECT_EQ(FolderContent(folder), whole);
}

}  // namespace
