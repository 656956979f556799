/*
 * Derives the values the Project Info dialog opens with from the settings, decides which fields
 * each mode enables, and writes the accepted values back into a TProjectPlace. The commit reports
 * whether anything changed. Unrecognised settings open as defaults rather than as empty fields.
 */
#include "app/ProjectInfo.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

TProjectInfoValues TProjectInfoValues::Initial(TProjectInfoMode mode, const TProjectPlace& place) {
  const TProjectSettings& settings = place.Settings;
  TProjectInfoValues values;
  if (mode == TProjectInfoMode::Edit) values.Folder = place.ProjectPath;
  // Anything other than "NTSC", including an empty value, opens as PAL. Likewise anything other
  // than "AT" opens as DT.
  values.VideoStandard = settings.CurrentVideoStandard == QLatin1String("NTSC") ? QStringLiteral("NTSC")
                                                                       : QStringLiteral("PAL");
  values.SystemType = settings.CurrentSystemType == QLatin1String("AT") ? QStringLiteral("AT")
                                                               : QStringLiteral("DT");
  // Only 4 and 7 are kept as they are; 0 or 6, for example, open as 5.
  values.ScreenSize = settings.CurrentScreenSize == 4 || settings.CurrentScreenSize == 7 ? settings.CurrentScreenSize : 5;
  values.Language = settings.CurrentLanguage > 0 ? settings.CurrentLanguage : 1;
  // A new project always opens as PAL and 5 inches, whatever the settings hold. Its folder stays
  // empty, since only Edit fills it.
  if (mode == TProjectInfoMode::New) {
    values.VideoStandard = QStringLiteral("PAL");
    values.ScreenSize = 5;
  }
  return values;
}

TProjectInfoFieldsEnabled TProjectInfoFieldsEnabled::For(TProjectInfoMode mode, const TProjectPlace& place) {
  TProjectInfoFieldsEnabled enabled;
  // Edit fixes the folder and lets the screen size change only on a monitor. Save As fixes the
  // video standard, screen size and system type. Fields not set here keep the struct's defaults.
  if (mode == TProjectInfoMode::Edit) {
    enabled.Folder = false;
    enabled.ScreenSize = place.Settings.CurrentDeviceType == DeviceMonitor;
  } else if (mode == TProjectInfoMode::SaveAs) {
    enabled.VideoStandard = false;
    enabled.ScreenSize = false;
    enabled.SystemType = false;
  }
  return enabled;
}

bool CommitProjectInfo(const TProjectInfoValues& values, TProjectPlace& place) {
  TProjectSettings& settings = place.Settings;
  if (values.Folder.isEmpty()) ShowError(MessageTexts::SelectProjectSavePath);
  if (values.VideoStandard.isEmpty()) ShowError(MessageTexts::SelectVideoStandard);
  if (values.ScreenSize == 0) ShowError(MessageTexts::SelectScreenSize);
  if (values.SystemType.isEmpty()) ShowError(MessageTexts::SelectSystemType);

  bool changed = false;
  // The folder is compared only after a trailing separator is added, so "x" and "x/" count as the
  // same folder.
  const QString folder = WithTrailingSeparator(values.Folder);
  if (folder != place.ProjectPath) {
    place.ProjectPath = folder;
    changed = true;
  }
  if (values.SystemType != settings.CurrentSystemType) {
    settings.CurrentSystemType = values.SystemType;
    changed = true;
  }
  if (values.VideoStandard != settings.CurrentVideoStandard) {
    settings.CurrentVideoStandard = values.VideoStandard;
    changed = true;
  }
  if (values.ScreenSize != settings.CurrentScreenSize) {
    settings.CurrentScreenSize = values.ScreenSize;
    // The device type follows the screen size and changes only with it: 4 inches becomes an
    // outdoor station, and any other size a monitor.
    settings.CurrentDeviceType = values.ScreenSize == 4 ? DeviceOutdoorStation : DeviceMonitor;
    changed = true;
  }
  if (values.Language != settings.CurrentLanguage) {
    settings.CurrentLanguage = values.Language;
    changed = true;
  }
  return changed;
}
