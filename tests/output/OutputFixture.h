#pragma once
// Builds the in-memory project the output code reads: library icons, OSD layers, menus,
// design pages with placed icons and IH records.
#include "editor/DesignPage.h"
#include "ih/IHData.h"
#include "model/IconRegistry.h"
#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class TOutputProjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A library icon with a bitmap file name (so it can be placed) and the given size.
  TRIconItem* AddIcon(int code, TRIconType type, int width, int height);
  void AddLayer(int osdId, bool show, int left, int top, int width, int height);
  TMyMenuItem* AddMenu(int menuId, bool isIH = false);
  // A design page carrying a copy of every configured layer.
  TDesignPage* AddPage(int menuId);
  // A record whose commands get the texts in the type's device-file order; an empty text
  // leaves that command out of the record.
  TIHInterfaceItem* AddIHRecord(int iconCode, int menuId, TIHInterfaceType type, const QStringList& texts);
};

// "55 90 01" -> bytes; "FFx4" repeats a byte.
QByteArray Hex(const QString& text);
