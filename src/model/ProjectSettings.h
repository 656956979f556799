#pragma once
// The settings of a project, as ProjectConfig.xml stores them.
#include "model/SharedState.h"

#include <QString>
#include <cstdint>

struct TProjectSettings {
  std::uint8_t CurrentDeviceType = DeviceMonitor;  // DeviceMonitor or DeviceOutdoorStation
  QString CurrentSystemType;                       // "AT" or "DT"
  QString CurrentVideoStandard;                    // "NTSC" or "PAL"
  int CurrentScreenSize = 0;                       // 4, 5 or 7
  int CurrentLanguage = 1;                         // 1-based position in the language list
  int CurrentMainBackgroundCode = 0;

  // The height of the project's pages (480 NTSC, 576 PAL); every page is DesignPageWidth wide.
  int PageHeight() const { return PageHeightOf(CurrentVideoStandard); }
};
