#pragma once
// The recent projects: the folders of the projects last opened or saved, newest first, at
// most MaxCount of them. Kept in the program settings under SettingsKeys::RecentProjects;
// the main window's Project > Recent Projects menu shows them.
#include <QString>
#include <QStringList>
#include <vector>

class QSettings;

class TRecentProjects {
 public:
  static constexpr int MaxCount = 8;

  struct TEntry {
    QString Folder;     // absolute, ends with "/"
    bool HoldsProject;  // false once the folder no longer holds a project's files
  };

  TRecentProjects() = default;
  // The list from stored folders: empty and repeated entries are dropped, the rest kept in
  // their order up to MaxCount.
  explicit TRecentProjects(const QStringList& folders);

  // Puts folder at the top (moving it there when it is listed already); the oldest entry
  // beyond MaxCount drops off.
  void Add(const QString& folder);
  // Returns false when folder was not listed.
  bool Remove(const QString& folder);
  // Removes the entries whose folder no longer holds a project; returns how many.
  int RemoveMissing();
  void Clear() { FFolders.clear(); }

  const QStringList& Folders() const { return FFolders; }
  // The folders with whether each still holds a project, looked at now.
  std::vector<TEntry> Entries() const;

  static TRecentProjects Load(const QSettings& settings);
  void Save(QSettings& settings) const;

  // The folder as the list keeps it: absolute, clean, with a trailing "/".
  static QString Normalized(const QString& folder);
  // The project's own files are there: ProjectConfig.xml, MenuConfig.xml, Icon/ and Menu/.
  static bool HoldsProject(const QString& folder);

 private:
  QStringList FFolders;
};
