#pragma once
// A small world for design editor tests: an icon registry of the test's own, with bitmaps in
// a temporary Icon folder that TestProject().ProjectPath points at, an NTSC page geometry, and a log
// that stands in for the main window and records the project's requests to show a menu.
#include "TestSupport.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/SharedState.h"
#include "editor/Project.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// Stands in for the main window: keeps what the project and the pages told it, in order.
class TMessageLog : public QObject {
 public:
  std::vector<std::pair<int, qintptr>> Messages;
};

class TEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToBundledLibrary();
    ASSERT_TRUE(FFolder.isValid());
    TestProject().ProjectPath = FFolder.path() + QStringLiteral("/");
    TestProject().Settings.CurrentVideoStandard = QStringLiteral("NTSC");
    // Queued, as the main window connects it: the request arrives once the handler returned.
    QObject::connect(&TestProject(), &TProject::showMenuRequested, &Log,
                     [this](int menuId) { Log.Messages.push_back(ShowMenu(menuId)); }, Qt::QueuedConnection);
  }

  void TearDown() override {
    QCoreApplication::removePostedEvents(&Log);
    ResetToBundledLibrary();
  }

  // Registers an icon with a bitmap of its size in the project's Icon folder.
  TRIconItem* AddIcon(int code, int width, int height, TRIconType type = ritImage,
                      const QString& description = QStringLiteral("Icon"),
                      const QString& callId = QStringLiteral("0"), int layerId = 2,
                      unsigned rgb = 0x336699) {
    const QString fileName = ZeroPad(code, 3) + QLatin1Char('-') + description + QStringLiteral(".bmp");
    WriteBitmap(TestProject().ProjectPath + QStringLiteral("Icon/") + fileName, width, height, rgb);
    auto item = std::make_unique<TRIconItem>();
    item->Code = code;
    item->IconType = type;
    item->ImageFileName = fileName;
    item->Description = description;
    item->CallID = callId;
    item->LayerID = layerId;
    item->LoadImage(TestProject().IconFolder());
    return TestProject().IconManager.Append(std::move(item));
  }

  // An editable page holding nothing yet; its changes are logged as ChangeData(), the
  // notice the project takes from it.
  std::unique_ptr<TDesignPage> MakePage(bool editable = true, int menuId = 1) {
    auto page = std::make_unique<TDesignPage>(TestProject(), menuId);
    page->Editable = editable;
    QObject::connect(page.get(), &TDesignPage::contentChanged, &Log,
                     [this] { Log.Messages.push_back(ChangeData()); });
    return page;
  }

  // Places an icon and makes it movable or not.
  static TPageItem* Place(TDesignPage& page, int code, int left, int top, bool canEdit = true,
                          int tab = 1, int layerId = 2) {
    TPageItem* icon = page.AddIconItem(tab, code, layerId, left, top);
    if (icon) icon->CanEdit = canEdit;
    return icon;
  }

  // The requests to show a menu since the last call, once the event loop has delivered them,
  // and the pages' change notices.
  std::vector<std::pair<int, qintptr>> TakeMessages() {
    ProcessPostedMessages();
    return std::exchange(Log.Messages, {});
  }

  // The log entry of one contentChanged.
  static std::pair<int, qintptr> ChangeData() { return {-1, 1}; }
  // The log entry of one showMenuRequested.
  static std::pair<int, qintptr> ShowMenu(int menuId) { return {1, menuId}; }

  TMessageLog Log;

 private:
  QTemporaryDir FFolder;
};
