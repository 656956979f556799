#pragma once
// Every file Pagewright reads or writes goes through here. Reading opens regular files only
// (a link to a device or a FIFO is refused, never read or waited on) and refuses files larger
// than a bound before reading them. Writing never touches a target until its new content is
// completely on disk beside it; then an atomic rename puts it in place. Every failure throws
// TError naming the path and the system's reason ("No space left on device").
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A project's XML files and bitmaps are far smaller; anything above is not a project file.
inline constexpr qint64 MaxProjectFileSize = 64 * 1024 * 1024;
// The device files made from a large icon library.
inline constexpr qint64 MaxDeviceFileSize = 1024 * 1024 * 1024;

// The system's text for an errno value, such as "Permission denied".
QString SystemErrorText(int errorNumber);

// The whole content of a regular file. Throws TError naming the file when it is missing,
// cannot be read, is not a regular file or is larger than maxSize.
QByteArray ReadRegularFile(const QString& path, qint64 maxSize = MaxProjectFileSize);
// The same, but nothing (no error) when the file does not exist. A file that exists and
// cannot be read, or a folder on its path that cannot be searched, is an error.
std::optional<QByteArray> ReadRegularFileIfPresent(const QString& path, qint64 maxSize = MaxProjectFileSize);
// True when something is at the path; false when nothing is; throws TError naming the path
// when that cannot be told (a folder on the way that cannot be searched, a loop of links).
bool PathIsPresent(const QString& path);

// Makes the folder and every missing folder above it. Throws TError naming the first folder
// that cannot be made, with the system's reason ("Not a directory" when a file stands on
// the way).
void CreateFolders(const QString& folder);

// The names of a folder's entries that are not folders (links followed), sorted by name.
// A folder that does not exist has none; one that cannot be listed throws TError naming it.
QStringList ListFolderFiles(const QString& folder);

// Writes a set of files so that a failure never costs an old file: every new file is first
// written completely (and synced) to a temporary file beside its target, and only then are
// the targets replaced, each by an atomic rename.
//
// A journalled set also stays a set when the process dies part-way (kill -9, a crash, power
// loss): before the first rename, the list of renames and removals is stored in a journal in
// the given folder, and the next CompletePendingFileSet of that folder finishes it. The set is
// then wholly the new one; without a journal it is wholly the old one.
class TFileSetWriter {
 public:
  TFileSetWriter() = default;
  // A set whose commit is journalled in journalFolder (ends with "/"); every target and
  // removal must lie in that folder or below it.
  explicit TFileSetWriter(const QString& journalFolder) : FJournalFolder(journalFolder) {}
  ~TFileSetWriter();  // removes the temporary files of a set that was not committed
  TFileSetWriter(const TFileSetWriter&) = delete;
  TFileSetWriter& operator=(const TFileSetWriter&) = delete;

  // Writes the bytes to a temporary file in the target's folder, checking every write and
  // the close. Throws TError naming the target when that cannot be done completely; no
  // target has been touched then.
  void Add(const QString& target, const QByteArray& bytes);
  // A file the set removes once its new files are in place (a missing one is fine).
  void Remove(const QString& path);
  // Renames every temporary file over its target, in the order they were added. A target
  // that is not a file (a folder in its place) stops the commit before anything is
  // replaced. Throws TError naming the target that could not be replaced; should a rename
  // fail part-way, the targets replaced before it hold their new content, the others their
  // old one.
  void Commit();
  // Like Commit, for a set whose targets must not exist yet: each is linked into place only
  // when nothing stands there. Throws TError naming the first target that could not be
  // created; the targets created before it stay.
  void CommitNew();

 private:
  struct TPending {
    QString Target;
    QString Temporary;
  };
  void WriteJournal() const;
  std::vector<TPending> FPending;
  QStringList FRemovals;
  QString FJournalFolder;
};

// The name of the journal a set leaves in its folder while it is being committed.
inline const QString FileSetJournalName = QStringLiteral(".pw-journal");
// Finishes a set whose commit was cut short in folder (renames the temporaries that are still
// there, makes the removals, drops the journal), then removes leftover temporaries of the
// writer's own naming from the folder and the given subfolders. Throws TError naming the file
// that cannot be finished.
void CompletePendingFileSet(const QString& folder, const QStringList& subfolders = {});

// Replaces (or creates) one file atomically; throws TError naming it on failure.
void WriteFileAtomically(const QString& target, const QByteArray& bytes);
// Creates a file that must not exist yet, complete or not at all; throws TError naming it
// when something stands there already or it cannot be written.
void CreateFileExclusively(const QString& target, const QByteArray& bytes);
