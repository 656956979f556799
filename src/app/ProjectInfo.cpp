#include "app/ProjectInfo.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

TProjectInfoValues TProjectInfoValues::Initial(TProjectInfoMode mode) {
  TProjectInfoValues values;
  if (mode == TProjectInfoMode::Edit) values.Folder = ProjectPath;
  values.VideoStandard = CurrentVideoStandard == QLatin1String("NTSC") ? QStringLiteral("NTSC")
                                                                       : QStringLiteral("PAL");
  values.SystemType = CurrentSystemType == QLatin1String("AT") ? QStringLiteral("AT")
                                                               : QStringLiteral("DT");
  values.ScreenSize = CurrentScreenSize == 4 || CurrentScreenSize == 7 ? CurrentScreenSize : 5;
  values.Language = CurrentLanguage > 0 ? CurrentLanguage : 1;
  if (mode == TProjectInfoMode::New) {
    values.VideoStandard = QStringLiteral("PAL");
    values.ScreenSize = 5;
  }
  return values;
}

TProjectInfoFieldsEnabled TProjectInfoFieldsEnabled::For(TProjectInfoMode mode) {
  TProjectInfoFieldsEnabled enabled;
  if (mode == TProjectInfoMode::Edit) {
    enabled.Folder = false;
    enabled.ScreenSize = CurrentDeviceType == DeviceMonitor;
  } else if (mode == TProjectInfoMode::SaveAs) {
    enabled.VideoStandard = false;
    enabled.ScreenSize = false;
    enabled.SystemType = false;
  }
  return enabled;
}

bool CommitProjectInfo(const TProjectInfoValues& values) {
  if (values.Folder.isEmpty()) ShowError(MessageTexts::SelectProjectSavePath);
  if (values.VideoStandard.isEmpty()) ShowError(MessageTexts::SelectVideoStandard);
  if (values.ScreenSize == 0) ShowError(MessageTexts::SelectScreenSize);
  if (values.SystemType.isEmpty()) ShowError(MessageTexts::SelectSystemType);

  bool changed = false;
  const QString folder = WithTrailingSeparator(values.Folder);
  if (folder != ProjectPath) {
    ProjectPath = folder;
    changed = true;
  }
  if (values.SystemType != CurrentSystemType) {
    CurrentSystemType = values.SystemType;
    changed = true;
  }
  if (values.VideoStandard != CurrentVideoStandard) {
    CurrentVideoStandard = values.VideoStandard;
    changed = true;
  }
  if (values.ScreenSize != CurrentScreenSize) {
    CurrentScreenSize = values.ScreenSize;
    CurrentDeviceType = values.ScreenSize == 4 ? DeviceOutdoorStation : DeviceMonitor;
    changed = true;
  }
  if (values.Language != CurrentLanguage) {
    CurrentLanguage = values.Language;
    changed = true;
  }
  return changed;
}
