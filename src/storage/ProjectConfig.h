#pragma once
// ProjectConfig.xml (a project's settings) and LanguageConfig.xml (the OSD languages).
#include <QString>

// Reads folder + "ProjectConfig.xml" into the project settings; a missing file does nothing.
// Each value is assigned the moment it is read.
void ReadProjectConfig(const QString& folder);
// Writes the project settings to folder + "ProjectConfig.xml" (replaced atomically).
void WriteProjectConfig(const QString& folder);
// Appends the languages of ConfigPath + "LanguageConfig.xml" to LanguageList.
void ReadLanguageConfig();
