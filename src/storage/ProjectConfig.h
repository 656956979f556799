#pragma once
// ProjectConfig.xml (a project's settings) and LanguageConfig.xml (the OSD languages).
#include "model/ProjectSettings.h"
#include "model/Records.h"

#include <QString>

// Reads folder + "ProjectConfig.xml" into settings; a missing file does nothing. Each value
// is assigned the moment it is read.
void ReadProjectConfig(const QString& folder, TProjectSettings& settings);
// Writes settings to folder + "ProjectConfig.xml" (replaced atomically).
void WriteProjectConfig(const QString& folder, const TProjectSettings& settings);
// Appends the languages of ConfigPath + "LanguageConfig.xml" to the list.
void ReadLanguageConfig(TOwnedList<TMyLanguageItem>& languages);
