#pragma once
// The main window on a project fixture: a program folder and a project written from scratch,
// the window built (not shown modally anywhere), its dialogs driven instead of exec'ed and
// every message answered by a scripted user interface.
#include "TestSupport.h"
#include "ProjectFixture.h"

#include "app/ProjectData.h"
#include "app/ui/MainWindow.h"
#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "editor/ui/PageView.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    root = WithTrailingSeparator(dir.path());
  }
  void TearDown() override {
    ui.reset();
    window.reset();
    ProcessPostedMessages();
    ResetToBundledLibrary();
  }

  // Writes the program folder and a project "Lobby" from the fixture and builds the window.
  void MakeWorld(const TProjectFixture& world, int deviceType = 0, const QString& video = "PAL") {
    world.WriteAppFolder(root + "App/");
    InitAppPaths(root + "App/");
    project = root + "Lobby/";
    world.WriteProject(project, deviceType, video);
    MakeWindow();
  }

  void MakeWindow() {
    window = std::make_unique<TMainWindow>();
    window->SetWorkAreaProvider([this] { return workArea; });
    window->SetDialogRunner([this](QDialog& dialog) {
      if (!dialogAnswers.empty()) {
        auto answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        return answer(dialog);
      }
      ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
      return int(QDialog::Rejected);
    });
    window->Lifecycle().FirstActivation();
    ui = std::make_unique<TScriptedUserInterface>();  // after the window, so it answers
  }

  // The window's open project; an empty stand-in while none is open.
  TProject& Project() { return window && window->Project() ? *window->Project() : none; }

  // "Show Icon" as the pages apply it: the current page paints its icons' bitmaps.
  bool PageShowsIcons() const {
    const TPageView* frame = window ? window->CurrentPageView() : nullptr;
    return frame && frame->ShowsIcons();
  }

  void Open(const QString& folder) {
    ASSERT_TRUE(RunGuarded([&] { window->Lifecycle().OpenProjectFolder(folder); }));
    ProcessPostedMessages();
  }

  TProject none;
  QTemporaryDir dir;
  QString root;
  QString project;
  QRect workArea{0, 0, 1920, 1050};
  std::unique_ptr<TMainWindow> window;
  std::unique_ptr<TScriptedUserInterface> ui;
  // One answer per modal dialog: drives the dialog and returns its result.
  std::deque<std::function<int(QDialog&)>> dialogAnswers;
};
