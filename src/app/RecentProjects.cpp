/*
 * Keeps the list of recently used project folders, newest first and capped at MaxCount, and reads
 * and writes it under one key of the program settings. Every entry passes through Normalized
 * before it is stored or compared, so one folder written in different ways is held once. Whether a
 * folder still holds a project is checked on disk each time HoldsProject, RemoveMissing or Entries
 * runs; nothing about it is cached.
 */
#include "app/RecentProjects.h"

#include "app/ProgramSettings.h"
#include "model/Helpers.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

TRecentProjects::TRecentProjects(const QStringList& folders) {
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    // Duplicates are found after normalizing, so "proj" and "proj/" give one entry.
    const QString entry = Normalized(folder);
    if (!FFolders.contains(entry)) FFolders << entry;
    if (FFolders.size() == MaxCount) break;
  }
}

QString TRecentProjects::Normalized(const QString& folder) {
  // Relative paths resolve against the current folder; cleanPath drops "." and ".." parts before
  // the "/" is added.
  return WithTrailingSeparator(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

bool TRecentProjects::HoldsProject(const QString& folder) {
  // The file names are appended directly to folder, so this relies on the trailing "/" that
  // Normalized gives.
  return ProjectFoldersExist(folder) && QFileInfo(folder + QStringLiteral("ProjectConfig.xml")).isFile() &&
         QFileInfo(folder + QStringLiteral("MenuConfig.xml")).isFile();
}

void TRecentProjects::Add(const QString& folder) {
  if (folder.isEmpty()) return;
  const QString entry = Normalized(folder);
  // Dropping any earlier copy before prepending moves a listed folder to the top instead of
  // listing it twice.
  FFolders.removeAll(entry);
  FFolders.prepend(entry);
  while (FFolders.size() > MaxCount) FFolders.removeLast();
}

bool TRecentProjects::Remove(const QString& folder) {
  // An empty folder never matches and is not normalized.
  return !folder.isEmpty() && FFolders.removeAll(Normalized(folder)) > 0;
}

int TRecentProjects::RemoveMissing() {
  // Looks at the disk for each entry when it is called.
  return static_cast<int>(FFolders.removeIf([](const QString& folder) { return !HoldsProject(folder); }));
}

std::vector<TRecentProjects::TEntry> TRecentProjects::Entries() const {
  std::vector<TEntry> entries;
  for (const QString& folder : FFolders) entries.push_back({folder, HoldsProject(folder)});
  return entries;
}

TRecentProjects TRecentProjects::Load(const QSettings& settings) {
  return TRecentProjects(settings.value(SettingsKeys::RecentProjects).toStringList());
}

void TRecentProjects::Save(QSettings& settings) const {
  settings.setValue(SettingsKeys::RecentProjects, FFolders);
}
