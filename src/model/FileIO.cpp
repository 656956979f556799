#include "model/FileIO.h"

#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void FailWith(const QString& path, const QString& what, const QString& reason) {
  throw TError(QStringLiteral("%1: %2: %3").arg(Native(path), what, reason));
}

[[noreturn]] void CannotRead(const QString& path, const QString& reason) {
  FailWith(path, QStringLiteral("cannot be read"), reason);
}

// Closes a descriptor on every exit path.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }
  // Closes now; the errno of a failed close, or 0. Some file systems report a failed write
  // only here.
  int Close() {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int FFd;
};

// Opens without waiting (a FIFO would block a plain open) and refuses anything but a
// regular file before a byte is read. nullopt when the file does not exist.
std::optional<QByteArray> ReadIfPresent(const QString& path, qint64 maxSize) {
  TDescriptor file(::open(Encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    CannotRead(path, SystemErrorText(errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) CannotRead(path, SystemErrorText(errno));
  if (S_ISDIR(info.st_mode)) CannotRead(path, QStringLiteral("it is a folder, not a file"));
  if (!S_ISREG(info.st_mode)) CannotRead(path, QStringLiteral("it is not a regular file"));
  if (info.st_size > maxSize)
    CannotRead(path, QStringLiteral("it is %1 bytes long; a file of more than %2 MB is not read")
                         .arg(info.st_size)
                         .arg(maxSize / (1024 * 1024)));
  QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
  qsizetype done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > maxSize) CannotRead(path, QStringLiteral("it grew beyond %1 MB while it was read").arg(maxSize / (1024 * 1024)));
      bytes.resize(done + 4096);  // the file may have grown since fstat: read to its end
    }
    const ssize_t n = ::read(file.Get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      CannotRead(path, SystemErrorText(errno));
    }
    if (n == 0) break;
    done += n;
  }
  bytes.truncate(done);
  return bytes;
}

// A fresh, hidden name in the target's folder. It is short (so any target name that fits
// the file system has a temporary that fits too) and does not end in ".xml", so folder
// scans for page files never see it.
QString TemporaryNameBeside(const QString& target) {
  const QString folder = QFileInfo(target).path() + QLatin1Char('/');
  return folder + QStringLiteral(".pw-save-%1.tmp")
                      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// Writes all bytes; the errno of the first failure, or 0.
int WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= n;
  }
  return 0;
}

// Puts every file written so far on the file system of the folder on disk, in one call for a
// whole set (a sync per file would make saving a large project slow); a write error found only
// now is returned as its errno, otherwise 0.
int SyncFileSystemOf(const QString& folder) {
  const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int failure = ::syncfs(fd) == 0 ? 0 : errno;
  ::close(fd);
  return failure;
}

// Makes a folder's entries (renames, new and removed names) durable; best effort, since some
// file systems cannot sync a folder.
void SyncFolder(const QString& folder) {
  const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

QString FolderOf(const QString& path) { return QFileInfo(path).path() + QLatin1Char('/'); }

bool IsOwnTemporary(const QString& name) {
  return name.startsWith(QLatin1String(".pw-save-")) && name.endsWith(QLatin1String(".tmp"));
}

// Removes a file; a missing one is fine. Returns the errno of a failure, or 0.
int RemoveFile(const QString& path) {
  return ::unlink(Encoded(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace

QString SystemErrorText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

QByteArray ReadRegularFile(const QString& path, qint64 maxSize) {
  std::optional<QByteArray> bytes = ReadIfPresent(path, maxSize);
  if (!bytes) CannotRead(path, SystemErrorText(ENOENT));
  return std::move(*bytes);
}

std::optional<QByteArray> ReadRegularFileIfPresent(const QString& path, qint64 maxSize) {
  return ReadIfPresent(path, maxSize);
}

bool PathIsPresent(const QString& path) {
  struct stat info {};
  if (::stat(Encoded(path).constData(), &info) == 0) return true;
  if (errno == ENOENT) return false;
  FailWith(path, QStringLiteral("cannot be looked at"), SystemErrorText(errno));
}

void CreateFolders(const QString& folder) {
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  for (qsizetype end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != QLatin1Char('/')) continue;
    const QString part = path.left(end);
    if (::mkdir(Encoded(part).constData(), 0777) == 0) continue;
    const int error = errno;
    struct stat info {};
    if (::stat(Encoded(part).constData(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      FailWith(part, QStringLiteral("cannot be made"), SystemErrorText(ENOTDIR));  // a file is in its place
    }
    FailWith(part, QStringLiteral("cannot be made"), SystemErrorText(error));
  }
}

QStringList ListFolderFiles(const QString& folder) {
  const QByteArray encoded = Encoded(folder);
  DIR* dir = ::opendir(encoded.constData());
  if (!dir) {
    if (errno == ENOENT) return {};
    FailWith(folder, QStringLiteral("cannot be listed"), SystemErrorText(errno));
  }
  const QString prefix = WithTrailingSeparator(folder);
  QStringList names;
  int failure = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      failure = errno;
      break;
    }
    const QString name = QFile::decodeName(entry->d_name);
    if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      isFolder = ::stat(Encoded(prefix + name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (!isFolder) names << name;
  }
  ::closedir(dir);
  if (failure != 0) FailWith(folder, QStringLiteral("cannot be listed"), SystemErrorText(failure));
  std::sort(names.begin(), names.end());
  return names;
}

TFileSetWriter::~TFileSetWriter() {
  for (const TPending& pending : FPending) ::unlink(Encoded(pending.Temporary).constData());
}

void TFileSetWriter::Add(const QString& target, const QByteArray& bytes) {
  // O_EXCL refuses an existing name, so another writer's file is never taken over.
  QString temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = TemporaryNameBeside(target);
    fd = ::open(Encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;  // not a name clash: a real failure
  }
  if (fd < 0) FailWith(target, QStringLiteral("cannot be written"), SystemErrorText(errno));
  TDescriptor file(fd);
  FPending.push_back({target, temporary});
  int failure = WriteAll(file.Get(), bytes);
  const int closeFailure = file.Close();
  if (failure == 0) failure = closeFailure;
  if (failure != 0) FailWith(target, QStringLiteral("cannot be written"), SystemErrorText(failure));
  // A replaced file keeps the permissions it had.
  struct stat info {};
  if (::stat(Encoded(target).constData(), &info) == 0 && S_ISREG(info.st_mode))
    ::chmod(Encoded(temporary).constData(), info.st_mode & 07777);
}

void TFileSetWriter::Remove(const QString& path) { FRemovals << path; }

void TFileSetWriter::WriteJournal() const {
  const QDir folder(FJournalFolder);
  QByteArray journal;
  for (const TPending& pending : FPending)
    journal += "R\t" + folder.relativeFilePath(pending.Temporary).toUtf8() + '\t' +
               folder.relativeFilePath(pending.Target).toUtf8() + '\n';
  for (const QString& path : FRemovals) journal += "D\t" + folder.relativeFilePath(path).toUtf8() + '\n';
  TFileSetWriter file;
  file.Add(FJournalFolder + FileSetJournalName, journal);
  file.Commit();
  SyncFolder(FJournalFolder);
}

void TFileSetWriter::Commit() {
  // A rename in the target's own folder fails only when something stands in the target's
  // place that a file cannot replace; look for that before the first target is replaced.
  for (const TPending& pending : FPending) {
    const QFileInfo target(pending.Target);
    if (target.exists() && !target.isFile())
      FailWith(pending.Target, QStringLiteral("cannot be replaced"), QStringLiteral("it is not a file"));
  }
  // The new contents are on disk before any rename trusts them.
  if (!FPending.empty())
    if (const int failure = SyncFileSystemOf(FolderOf(FPending.front().Target)))
      FailWith(FPending.front().Target, QStringLiteral("cannot be written"), SystemErrorText(failure));
  if (!FJournalFolder.isEmpty()) WriteJournal();
  QStringList folders;
  for (size_t i = 0; i < FPending.size(); ++i) {
    if (::rename(Encoded(FPending[i].Temporary).constData(), Encoded(FPending[i].Target).constData()) != 0) {
      const int failure = errno;
      const QString target = FPending[i].Target;
      FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(i));
      FailWith(target, QStringLiteral("cannot be replaced"), SystemErrorText(failure));
    }
    if (!folders.contains(FolderOf(FPending[i].Target))) folders << FolderOf(FPending[i].Target);
  }
  FPending.clear();
  QStringList kept;
  for (const QString& path : FRemovals) {
    if (const int failure = RemoveFile(path)) kept << QStringLiteral("%1 (%2)").arg(Native(path), SystemErrorText(failure));
    if (!folders.contains(FolderOf(path))) folders << FolderOf(path);
  }
  FRemovals.clear();
  for (const QString& folder : folders) SyncFolder(folder);
  if (!FJournalFolder.isEmpty()) {
    RemoveFile(FJournalFolder + FileSetJournalName);
    SyncFolder(FJournalFolder);
  }
  if (!kept.isEmpty())
    throw TError(QStringLiteral("The new files were written, but these old files cannot be removed: %1")
                     .arg(kept.join(QStringLiteral(", "))));
}

void TFileSetWriter::CommitNew() {
  if (!FPending.empty())
    if (const int failure = SyncFileSystemOf(FolderOf(FPending.front().Target)))
      FailWith(FPending.front().Target, QStringLiteral("cannot be written"), SystemErrorText(failure));
  while (!FPending.empty()) {
    const TPending pending = FPending.front();
    // link() fails with EEXIST when anything stands at the target: nothing is overwritten.
    if (::link(Encoded(pending.Temporary).constData(), Encoded(pending.Target).constData()) != 0) {
      const int failure = errno;
      if (failure == EEXIST)
        FailWith(pending.Target, QStringLiteral("cannot be created"), QStringLiteral("it exists already"));
      // File systems without hard links: rename, once nothing is there.
      const bool renamed = (failure == EPERM || failure == ENOTSUP || failure == ENOSYS) &&
                           !PathIsPresent(pending.Target) &&
                           ::rename(Encoded(pending.Temporary).constData(), Encoded(pending.Target).constData()) == 0;
      if (!renamed) FailWith(pending.Target, QStringLiteral("cannot be created"), SystemErrorText(failure));
    } else {
      ::unlink(Encoded(pending.Temporary).constData());
    }
    FPending.erase(FPending.begin());
  }
}

void CompletePendingFileSet(const QString& folder, const QStringList& subfolders) {
  const QString journalPath = folder + FileSetJournalName;
  if (const std::optional<QByteArray> journal = ReadRegularFileIfPresent(journalPath)) {
    const QDir base(folder);
    for (const QByteArray& line : journal->split('\n')) {
      const QList<QByteArray> fields = line.split('\t');
      if (fields.size() == 3 && fields[0] == "R") {
        const QString temporary = base.absoluteFilePath(QString::fromUtf8(fields[1]));
        const QString target = base.absoluteFilePath(QString::fromUtf8(fields[2]));
        if (PathIsPresent(temporary) && ::rename(Encoded(temporary).constData(), Encoded(target).constData()) != 0)
          FailWith(target, QStringLiteral("cannot be replaced"), SystemErrorText(errno));
      } else if (fields.size() == 2 && fields[0] == "D") {
        const QString path = base.absoluteFilePath(QString::fromUtf8(fields[1]));
        if (const int failure = RemoveFile(path)) FailWith(path, QStringLiteral("cannot be removed"), SystemErrorText(failure));
      }
    }
    SyncFolder(folder);
    for (const QString& sub : subfolders) SyncFolder(folder + sub);
    if (const int failure = RemoveFile(journalPath))
      FailWith(journalPath, QStringLiteral("cannot be removed"), SystemErrorText(failure));
  }
  // Temporaries of sets that never reached their journal, and of single files, are orphans.
  for (const QString& sub : QStringList{QString()} + subfolders)
    for (const QString& name : ListFolderFiles(folder + sub))
      if (IsOwnTemporary(name)) RemoveFile(folder + sub + name);
}

void WriteFileAtomically(const QString& target, const QByteArray& bytes) {
  TFileSetWriter file;
  file.Add(target, bytes);
  file.Commit();
}

void CreateFileExclusively(const QString& target, const QByteArray& bytes) {
  TFileSetWriter file;
  file.Add(target, bytes);
  file.CommitNew();
}
