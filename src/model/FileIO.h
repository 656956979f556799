#pragma once
// Every file Pagewright reads or writes goes through here. Reading opens regular files only
// (a link to a device or a FIFO is refused, never read or waited on) and refuses files larger
// than a bound before reading them. Writing never touches a target until its new content is
// completely on disk beside it; then an atomic rename puts it in place. Every failure throws
// TError naming the path and the system's reason ("No space left on device").
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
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

// How long a writer waits for another process that is writing a set into the same folder
// before it gives up, naming that process.
inline constexpr int FileSetLockWaitMs = 15000;

// Writes a set of files so that a failure never costs an old file: every new file is first
// written completely (and synced) to a temporary file beside its target, and only then are
// the targets replaced, each by an atomic rename.
//
// A journalled set also stays a set when the process dies part-way (kill -9, a crash, power
// loss): before the first rename, the list of renames and removals is stored in a journal in
// the given folder, and the next CompletePendingFileSet of that folder finishes it. The set is
// then wholly the new one; without a journal it is wholly the old one. A journalled set works
// inside its folder only: the folder and its subfolders are reached from the folder's
// descriptor without following a link, and the writer holds the folder's set lock from its
// construction to its end, so two processes never write or finish sets there at once.
class TFileSetWriter {
 public:
  TFileSetWriter();
  // A set whose commit is journalled in journalFolder (ends with "/"); every target and
  // removal must lie in that folder or one folder below it. Waits up to FileSetLockWaitMs for
  // another process writing a set there; throws TError naming that process, or naming the
  // folder when it is a link or cannot be opened.
  explicit TFileSetWriter(const QString& journalFolder);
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
  struct TPending;
  struct TState;
  void WriteJournal() const;
  std::unique_ptr<TState> FState;
};

// The name of the journal a set leaves in its folder while it is being committed.
inline const QString FileSetJournalName = QStringLiteral(".pw-journal");
// Finishes a set whose commit was cut short in folder (renames the temporaries that are still
// there, makes the removals, drops the journal), then removes leftover temporaries of the
// writer's own naming from the folder and the given subfolders (each "Name/"). Only a journal
// the writer could have written is replayed: every line a rename of one of its own temporaries
// over a file beside it, or a removal, naming entries of the folder or of the given
// subfolders, never a link on the way. A journal with any other line changes nothing and
// throws TError naming the journal and the line. Nothing is done while another process writes
// a set in the folder (it holds the folder's set lock). Throws TError naming the file that
// cannot be finished.
void CompletePendingFileSet(const QString& folder, const QStringList& subfolders = {});

// Throws TError when something other than a real folder stands at the path: a link (also one
// to a folder) or a file. Nothing there is fine. Pagewright's own folders inside a project are
// checked with it, since files written or removed through a link would land outside.
void RequireRealFolder(const QString& folder);
// The file that marks a folder as made by Pagewright for its own use; only such a folder is
// ever removed with everything in it.
inline const QString OwnFolderMarkerName = QStringLiteral(".pagewright-made");
// Makes a folder of Pagewright's own (its parent must exist) with its marker, or checks that
// the one there is a real folder. Throws TError naming it.
void CreateOwnFolder(const QString& folder);
// Removes a folder of Pagewright's own with everything in it; nothing there is fine. Works from
// the folder's descriptor and never follows a link (a link inside is removed as a link). A link
// in the folder's place is refused, and so is a folder without the marker (or without
// extraMarker, when one is named and present instead) that holds anything but empty folders.
// Throws TError naming the folder.
void RemoveOwnFolder(const QString& folder, const QString& extraMarker = QString());

// Moves every entry of source into target (a real folder each) without replacing anything:
// a folder whose name target has already is merged into it one level deep, and an entry
// that target has already stays behind in source. The entries named in last are moved after
// all others, in that order; those named in skip stay. Works from the folders' descriptors
// and follows no link. Throws TError naming the entry that cannot be moved; calling it again
// carries on where it stopped.
void MoveFolderContentInto(const QString& source, const QString& target, const QStringList& last,
                           const QStringList& skip);

// Replaces (or creates) one file atomically; throws TError naming it on failure.
void WriteFileAtomically(const QString& target, const QByteArray& bytes);
// Creates a file that must not exist yet, complete or not at all; throws TError naming it
// when something stands there already or it cannot be written.
void CreateFileExclusively(const QString& target, const QByteArray& bytes);
