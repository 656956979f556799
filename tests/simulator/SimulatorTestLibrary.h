#pragma once
// A small project of the simulator tests: icons with one-colour bitmaps in a temporary Icon
// folder, menus and their design pages.
#include "TestSupport.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QColor>
#include <QTemporaryDir>

class TSimulatorTestLibrary {
 public:
  TSimulatorTestLibrary() {
    ResetToBundledLibrary();
    TestProject().ProjectPath = WithTrailingSeparator(Dir.path());
    TestProject().Settings.CurrentVideoStandard = QStringLiteral("NTSC");
  }
  ~TSimulatorTestLibrary() {
    ResetToBundledLibrary();
  }

  // An icon of one colour (a sub-menu icon gets a pressed bitmap of `pressed`).
  TRIconItem* AddIcon(int code, TRIconType type, int width, int height, QRgb color,
                      const QString& callId = QStringLiteral("-1"), QRgb pressed = 0x0000FF) {
    const QString name = ZeroPad(code, 3) + QStringLiteral("-Icon%1.bmp").arg(code);
    WriteBitmap(TestProject().ProjectPath + "Icon/" + name, width, height, color & 0xFFFFFF);
    if (type == ritSubMenu)
      WriteBitmap(TestProject().ProjectPath + "Icon/" + name.left(3) + "s" + name.mid(3), width, height, pressed & 0xFFFFFF);
    auto entry = std::make_unique<TRIconItem>();
    entry->Code = code;
    entry->IconType = type;
    entry->CallID = callId;
    entry->ImageFileName = name;
    entry->Description = name.mid(4, name.size() - 8);
    entry->LoadImage(TestProject().IconFolder());
    return TestProject().IconManager.Append(std::move(entry));
  }

  // A menu with its design page.
  TDesignPage* AddPage(int menuId) {
    AddRegistryMenu(menuId, QStringLiteral("Menu%1").arg(menuId));
    TestProject().AddDesignPage(menuId);
    return TestProject().DesignPages().back().get();
  }

  QTemporaryDir Dir;
};
