#pragma once
// The values of the Project Info dialog and what its OK does with them, free of widgets,
// so the dialog, the headless view and the command-line tool share one rule.
#include "app/ProjectView.h"
#include "model/ProjectSettings.h"

#include <QString>

// Where a project lives and its settings: what the dialog shows and its OK changes.
struct TProjectPlace {
  QString ProjectPath;  // ends with "/"
  TProjectSettings Settings;
};

struct TProjectInfoValues {
  QString Folder;         // project folder
  QString VideoStandard;  // "NTSC" or "PAL"
  int ScreenSize = 0;     // 4, 5 or 7 inches; 0 when none is chosen
  QString SystemType;     // "AT" or "DT"
  int Language = 1;       // 1-based position of the chosen entry of the language list

  // The values the dialog opens with in a mode: the place's folder (edit mode only), video
  // standard, screen size, system type and language; a new project starts with PAL and 5
  // inches.
  static TProjectInfoValues Initial(TProjectInfoMode mode, const TProjectPlace& place);
};

// The fields the dialog lets the user change in a mode: editing a project keeps its folder
// (and its screen size unless it is an indoor monitor); Save As keeps the video standard,
// screen size and system type.
struct TProjectInfoFieldsEnabled {
  bool Folder = true;
  bool VideoStandard = true;
  bool ScreenSize = true;
  bool SystemType = true;
  static TProjectInfoFieldsEnabled For(TProjectInfoMode mode, const TProjectPlace& place);
};

// The dialog's OK: refuses an empty folder, video standard, screen size or system type with
// ShowError (which abandons), then stores the values into the place (ProjectPath with a
// trailing separator; the device type follows a changed screen size: 4 inches is the outdoor
// station, 5 and 7 the indoor monitor). Returns whether any value changed.
bool CommitProjectInfo(const TProjectInfoValues& values, TProjectPlace& place);
