/*
 * Implements the fixture's builders on top of the registry helpers and the shared test project,
 * plus Hex, which turns spaced hex tokens into bytes. The bundled library is reset before and
 * after each test.
 */
#include "OutputFixture.h"

#include "TestSupport.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

void TOutputProjectTest::SetUp() {
  ResetToBundledLibrary();
}

void TOutputProjectTest::TearDown() {
  ResetToBundledLibrary();
}

TRIconItem* TOutputProjectTest::AddIcon(int code, TRIconType type, int width, int height) {
  TRIconItem* icon = AddRegistryIcon(code, type, width, height);
  icon->Description = QStringLiteral("Icon");
  return icon;
}

void TOutputProjectTest::AddLayer(int osdId, bool show, int left, int top, int width, int height) {
  AddRegistryLayer(osdId, QRect(left, top, width, height), show);
}

TMyMenuItem* TOutputProjectTest::AddMenu(int menuId, bool isIH) {
  return AddRegistryMenu(menuId, QStringLiteral("Menu%1").arg(menuId), isIH);
}

TDesignPage* TOutputProjectTest::AddPage(int menuId) {
  TestProject().AddDesignPage(menuId);
  // The new page is taken as the last one in DesignPages.
  TDesignPage* page = TestProject().DesignPages().back().get();
  // The page copies the configured layers here, so layers must be added before the page.
  page->LoadBaseOSDLayer();
  return page;
}

TIHInterfaceItem* TOutputProjectTest::AddIHRecord(int iconCode, int menuId, TIHInterfaceType type,
                                                  const QStringList& texts) {
  auto record = std::make_unique<TIHInterfaceItem>();
  record->IconCode = iconCode;
  record->MenuID = menuId;
  record->IHType = type;
  const QStringList& names = IHTypeCommands(type);
  // Texts and the type's command names pair by position; anything beyond the shorter list is
  // dropped.
  for (qsizetype i = 0; i < names.size() && i < texts.size(); ++i) {
    // Skipping keeps later texts with their own names: {"ST", "", "OFF"} gives Cmd_Status and the
    // third command, with no Cmd_Open.
    if (texts[i].isEmpty()) continue;
    auto cmd = std::make_unique<TIHCmd>();
    cmd->CmdName = names[i];
    cmd->Cmd = texts[i];
    record->CmdList.push_back(std::move(cmd));
  }
  TestProject().IH.IHInterfaceList.push_back(std::move(record));
  return TestProject().IH.IHInterfaceList.back().get();
}

QByteArray Hex(const QString& text) {
  QByteArray bytes;
  for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList parts = token.split(QLatin1Char('x'));
    // The part before x is read as hex; a bad digit gives 0.
    const char byte = static_cast<char>(parts[0].toInt(nullptr, 16));
    // The repeat count is decimal: "FFx240" gives 240 bytes of 0xFF.
    const int repeat = parts.size() > 1 ? parts[1].toInt() : 1;
    bytes.append(QByteArray(repeat, byte));
  }
  return bytes;
}
