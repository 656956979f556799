#include "model/FileIO.h"

#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A temporary name WriteTemporaryAt makes: ".pw-save-", 16 hexadecimal digits, ".tmp".
bool IsOwnTemporary(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^\\.pw-save-[0-9a-f]{16}\\.tmp$"));
  return pattern.match(name).hasMatch();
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

namespace {

using TFolderFd = std::shared_ptr<TDescriptor>;

QString WithoutTrailingSeparator(const QString& folder) {
  QString path = QDir::cleanPath(folder);
  return path.isEmpty() ? QStringLiteral(".") : path;
}

// Why a link or a file in a folder's place is refused, for the message.
[[noreturn]] void RefuseFolder(const QString& folder, int error) {
  const QString path = WithoutTrailingSeparator(folder);
  const QFileInfo info(path);
  if (info.isSymLink())
    throw TError(QStringLiteral("%1 is a link to %2. Pagewright keeps its own files only in a real folder here; "
                                "replace the link with a folder and try again.")
                     .arg(Native(path), Native(info.symLinkTarget())));
  if (error == ENOTDIR)
    FailWith(path, QStringLiteral("cannot be used as a folder"), QStringLiteral("a file is in its place"));
  FailWith(path, QStringLiteral("cannot be opened"), SystemErrorText(error));
}

// Opens a folder by its path; a link in the place of its last name is refused. nullptr when
// nothing is there and absentIsFine.
TFolderFd OpenRealFolder(const QString& folder, bool absentIsFine = false) {
  const QString path = WithoutTrailingSeparator(folder);
  const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && absentIsFine) return nullptr;
    RefuseFolder(folder, errno);
  }
  return std::make_shared<TDescriptor>(fd);
}

// Opens the folder `name` inside parent without following a link; nullptr when it is absent
// and absentIsFine. `path` names it in messages.
TFolderFd OpenRealFolderAt(int parent, const QString& name, const QString& path, bool absentIsFine = false) {
  const int fd = ::openat(parent, Encoded(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && absentIsFine) return nullptr;
    RefuseFolder(path, errno);
  }
  return std::make_shared<TDescriptor>(fd);
}

// The process that holds an flock on the file with this device and inode, from /proc/locks,
// such as "pagewright-cli, process 4711"; empty when it cannot be told.
QString FlockHolder(const struct stat& info) {
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return {};
  const QString inode = QStringLiteral("%1:%2:%3")
                            .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                            .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                            .arg(static_cast<qulonglong>(info.st_ino));
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6 || fields[1] != "FLOCK" || QString::fromLatin1(fields[5]) != inode) continue;
    const QByteArray pid = fields[4];
    QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
    const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
    return name.isEmpty() ? QStringLiteral("process %1").arg(QString::fromLatin1(pid))
                          : QStringLiteral("%1, process %2").arg(name, QString::fromLatin1(pid));
  }
  return {};
}

// Takes the set lock of a folder (an flock on its descriptor, let go when the descriptor
// closes, also when the process dies). False when another process holds it and waitMs passed.
bool LockFolder(int fd, int waitMs) {
  for (int waited = 0;; waited += 20) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return true;  // a file system without locks: nothing to wait for
    if (waited >= waitMs) return false;
    ::usleep(20000);
  }
}

// A plain entry name inside a folder: not empty, not "." or "..", no "/" and no control
// character (NUL included).
bool IsPlainEntryName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

// A name relative to a set's folder, split into its subfolder ("" for the folder itself) and
// its entry name. Empty when it is not "name" or "subfolder/name" with plain names.
struct TRelativeName {
  QString Subfolder;
  QString Name;
  bool Valid = false;
};

TRelativeName SplitRelativeName(const QString& relative) {
  const QStringList parts = relative.split(QLatin1Char('/'));
  TRelativeName result;
  if (parts.size() == 1) {
    result = {QString(), parts[0], IsPlainEntryName(parts[0])};
  } else if (parts.size() == 2) {
    result = {parts[0], parts[1], IsPlainEntryName(parts[0]) && IsPlainEntryName(parts[1])};
  }
  return result;
}

// Writes bytes to a fresh temporary in a folder; the temporary's name. Throws TError naming
// target when that cannot be done completely (the temporary is gone then).
QByteArray WriteTemporaryAt(int folder, const QString& target, const QByteArray& bytes) {
  // The name is hidden and short (so any target name that fits the file system has a
  // temporary that fits too) and does not end in ".xml", so scans for page files never see
  // it. O_EXCL refuses an existing name, so another writer's file is never taken over.
  QByteArray name;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    name = Encoded(QStringLiteral(".pw-save-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;  // not a name clash: a real failure
  }
  if (fd < 0) FailWith(target, QStringLiteral("cannot be written"), SystemErrorText(errno));
  TDescriptor file(fd);
  int failure = WriteAll(file.Get(), bytes);
  const int closeFailure = file.Close();
  if (failure == 0) failure = closeFailure;
  if (failure != 0) {
    ::unlinkat(folder, name.constData(), 0);
    FailWith(target, QStringLiteral("cannot be written"), SystemErrorText(failure));
  }
  return name;
}

// What stands at a name in a folder, links not followed: 0 when nothing does.
mode_t EntryTypeAt(int folder, const QByteArray& name) {
  struct stat info {};
  if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  return info.st_mode & S_IFMT;
}

}  // namespace

struct TFileSetWriter::TPending {
  QString Target;  // for messages
  TFolderFd Folder;
  QByteArray TargetName;
  QByteArray TemporaryName;
  QString JournalLine;  // the rename as the journal records it
};

struct TFileSetWriter::TState {
  QString JournalFolder;  // empty: not journalled
  TFolderFd Root;         // the journal folder, holding its set lock
  QHash<QString, TFolderFd> Subfolders;
  std::vector<TPending> Pending;
  struct TRemoval {
    QString Path;
    TFolderFd Folder;
    QByteArray Name;
    QString JournalLine;
  };
  std::vector<TRemoval> Removals;

  // The folder of a target (or removal) and its name there; with a journal, the target must
  // lie in the journal folder or one of its subfolders, reached without following a link.
  std::pair<TFolderFd, QString> Place(const QString& path, QString* relative) {
    if (JournalFolder.isEmpty()) {  // a file anywhere, such as one the user chose: links on the way are fine
      const QFileInfo info(path);
      const int fd = ::open(Encoded(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) FailWith(path, QStringLiteral("cannot be written"), SystemErrorText(errno));
      return {std::make_shared<TDescriptor>(fd), info.fileName()};
    }
    const QString rel = QDir(JournalFolder).relativeFilePath(QDir::cleanPath(path));
    const TRelativeName name = SplitRelativeName(rel);
    if (!name.Valid) throw TError(QStringLiteral("%1 lies outside %2, the folder of its set.").arg(Native(path), Native(JournalFolder)));
    *relative = rel;
    if (name.Subfolder.isEmpty()) return {Root, name.Name};
    TFolderFd& sub = Subfolders[name.Subfolder];
    try {
      if (!sub) sub = OpenRealFolderAt(Root->Get(), name.Subfolder, JournalFolder + name.Subfolder);
    } catch (const TError& error) {
      FailWith(path, QStringLiteral("cannot be written"), error.text());
    }
    return {sub, name.Name};
  }
};

TFileSetWriter::TFileSetWriter() : FState(std::make_unique<TState>()) {}

TFileSetWriter::TFileSetWriter(const QString& journalFolder) : TFileSetWriter() {
  FState->JournalFolder = WithTrailingSeparator(journalFolder);
  FState->Root = OpenRealFolder(journalFolder);
  if (!LockFolder(FState->Root->Get(), FileSetLockWaitMs)) {
    struct stat info {};
    ::fstat(FState->Root->Get(), &info);
    const QString holder = FlockHolder(info);
    throw TError(QStringLiteral("%1 is being written by another program (%2); try again once it has finished.")
                     .arg(Native(WithoutTrailingSeparator(journalFolder)),
                          holder.isEmpty() ? QStringLiteral("unknown process") : holder));
  }
}

TFileSetWriter::~TFileSetWriter() {
  for (const TPending& pending : FState->Pending) ::unlinkat(pending.Folder->Get(), pending.TemporaryName.constData(), 0);
}

void TFileSetWriter::Add(const QString& target, const QByteArray& bytes) {
  QString relative;
  auto [folder, name] = FState->Place(target, &relative);
  TPending pending{target, folder, Encoded(name), WriteTemporaryAt(folder->Get(), target, bytes), QString()};
  if (!relative.isEmpty()) {
    const QString temporary = QFileInfo(relative).path() == QLatin1String(".")
                                  ? QFile::decodeName(pending.TemporaryName)
                                  : QFileInfo(relative).path() + QLatin1Char('/') + QFile::decodeName(pending.TemporaryName);
    pending.JournalLine = QStringLiteral("R\t%1\t%2\n").arg(temporary, relative);
  }
  // A replaced file keeps the permissions it had.
  struct stat info {};
  if (::fstatat(folder->Get(), pending.TargetName.constData(), &info, 0) == 0 && S_ISREG(info.st_mode))
    ::fchmodat(folder->Get(), pending.TemporaryName.constData(), info.st_mode & 07777, 0);
  FState->Pending.push_back(std::move(pending));
}

void TFileSetWriter::Remove(const QString& path) {
  QString relative;
  auto [folder, name] = FState->Place(path, &relative);
  FState->Removals.push_back({path, folder, Encoded(name), relative.isEmpty() ? QString() : QStringLiteral("D\t%1\n").arg(relative)});
}

void TFileSetWriter::WriteJournal() const {
  QByteArray journal;
  for (const TPending& pending : FState->Pending) journal += pending.JournalLine.toUtf8();
  for (const auto& removal : FState->Removals) journal += removal.JournalLine.toUtf8();
  const int root = FState->Root->Get();
  const QString path = FState->JournalFolder + FileSetJournalName;
  const QByteArray temporary = WriteTemporaryAt(root, path, journal);
  if (::renameat(root, temporary.constData(), root, Encoded(FileSetJournalName).constData()) != 0) {
    const int failure = errno;
    ::unlinkat(root, temporary.constData(), 0);
    FailWith(path, QStringLiteral("cannot be written"), SystemErrorText(failure));
  }
  ::fsync(root);
}

void TFileSetWriter::Commit() {
  std::vector<TPending>& pending = FState->Pending;
  // A rename in the target's own folder fails only when something stands in the target's
  // place that a file cannot replace; look for that before the first target is replaced.
  for (const TPending& entry : pending)
    if (EntryTypeAt(entry.Folder->Get(), entry.TargetName) == S_IFDIR)
      FailWith(entry.Target, QStringLiteral("cannot be replaced"), QStringLiteral("it is not a file"));
  // The new contents are on disk before any rename trusts them.
  if (!pending.empty())
    if (::syncfs(pending.front().Folder->Get()) != 0)
      FailWith(pending.front().Target, QStringLiteral("cannot be written"), SystemErrorText(errno));
  const bool journalled = !FState->JournalFolder.isEmpty();
  if (journalled) WriteJournal();
  std::vector<TFolderFd> folders;
  auto touched = [&folders](const TFolderFd& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  for (size_t i = 0; i < pending.size(); ++i) {
    const TPending& entry = pending[i];
    if (::renameat(entry.Folder->Get(), entry.TemporaryName.constData(), entry.Folder->Get(), entry.TargetName.constData()) != 0) {
      const int failure = errno;
      const QString target = entry.Target;
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
      FailWith(target, QStringLiteral("cannot be replaced"), SystemErrorText(failure));
    }
    touched(entry.Folder);
  }
  pending.clear();
  QStringList kept;
  for (const auto& removal : FState->Removals) {
    if (::unlinkat(removal.Folder->Get(), removal.Name.constData(), 0) != 0 && errno != ENOENT)
      kept << QStringLiteral("%1 (%2)").arg(Native(removal.Path), SystemErrorText(errno));
    touched(removal.Folder);
  }
  FState->Removals.clear();
  for (const TFolderFd& folder : folders) ::fsync(folder->Get());
  if (journalled) {
    ::unlinkat(FState->Root->Get(), Encoded(FileSetJournalName).constData(), 0);
    ::fsync(FState->Root->Get());
  }
  if (!kept.isEmpty())
    throw TError(QStringLiteral("The new files were written, but these old files cannot be removed: %1")
                     .arg(kept.join(QStringLiteral(", "))));
}

void TFileSetWriter::CommitNew() {
  std::vector<TPending>& pending = FState->Pending;
  if (!pending.empty())
    if (::syncfs(pending.front().Folder->Get()) != 0)
      FailWith(pending.front().Target, QStringLiteral("cannot be written"), SystemErrorText(errno));
  while (!pending.empty()) {
    const TPending entry = pending.front();
    const int folder = entry.Folder->Get();
    // link() fails with EEXIST when anything stands at the target: nothing is overwritten.
    if (::linkat(folder, entry.TemporaryName.constData(), folder, entry.TargetName.constData(), 0) != 0) {
      const int failure = errno;
      if (failure == EEXIST)
        FailWith(entry.Target, QStringLiteral("cannot be created"), QStringLiteral("it exists already"));
      // File systems without hard links: a rename that refuses to replace anything.
      const bool renamed = (failure == EPERM || failure == ENOTSUP || failure == ENOSYS) &&
                           ::renameat2(folder, entry.TemporaryName.constData(), folder, entry.TargetName.constData(),
                                       RENAME_NOREPLACE) == 0;
      if (!renamed) FailWith(entry.Target, QStringLiteral("cannot be created"), SystemErrorText(failure));
    } else {
      ::unlinkat(folder, entry.TemporaryName.constData(), 0);
    }
    pending.erase(pending.begin());
  }
}

namespace {

// One step of a journal, checked against what a set writer writes.
struct TJournalStep {
  bool Rename = false;
  TRelativeName Temporary;  // renames only
  TRelativeName Target;     // the renamed-over or removed entry
};

// The steps of a journal; throws TError naming the journal and the first line that a set
// writer would not have written, before anything is changed.
std::vector<TJournalStep> ReadJournalSteps(const QByteArray& journal, const QString& journalPath, const QStringList& subfolders) {
  std::vector<TJournalStep> steps;
  const QList<QByteArray> lines = journal.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.isEmpty() && i == lines.size() - 1) break;  // the end of the last line
    auto refuse = [&](const QString& why) {
      throw TError(QStringLiteral("%1, line %2: %3. This is not an unfinished save of Pagewright's, so it was not "
                                  "replayed and nothing was changed; if the folder came from elsewhere, delete the file.")
                       .arg(Native(journalPath))
                       .arg(i + 1)
                       .arg(why));
    };
    const QList<QByteArray> fields = line.split('\t');
    TJournalStep step;
    auto name = [&](const QByteArray& field) {
      const QString text = QString::fromUtf8(field);
      if (text.toUtf8() != field) refuse(QStringLiteral("a name that is not valid UTF-8"));
      const TRelativeName parts = SplitRelativeName(text);
      if (!parts.Valid) {
        QString shown = text;  // a control character (a NUL above all) would cut the message short
        for (QChar& c : shown)
          if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QChar::ReplacementCharacter;
        refuse(QStringLiteral("\"%1\" is not a name inside the folder").arg(shown));
      }
      if (!parts.Subfolder.isEmpty() && !subfolders.contains(parts.Subfolder + QLatin1Char('/')))
        refuse(QStringLiteral("\"%1\" lies in a folder the set does not write").arg(text));
      if (parts.Subfolder.isEmpty() && (parts.Name == FileSetJournalName || parts.Name == OwnFolderMarkerName))
        refuse(QStringLiteral("\"%1\" is Pagewright's own bookkeeping").arg(text));
      return parts;
    };
    if (fields.size() == 3 && fields[0] == "R") {
      step.Rename = true;
      step.Temporary = name(fields[1]);
      step.Target = name(fields[2]);
      if (!IsOwnTemporary(step.Temporary.Name))
        refuse(QStringLiteral("\"%1\" is not one of Pagewright's temporary files").arg(QString::fromUtf8(fields[1])));
      if (step.Temporary.Subfolder != step.Target.Subfolder)
        refuse(QStringLiteral("the temporary file does not lie beside its target"));
      if (IsOwnTemporary(step.Target.Name)) refuse(QStringLiteral("the target is a temporary file"));
    } else if (fields.size() == 2 && fields[0] == "D") {
      step.Target = name(fields[1]);
    } else {
      refuse(QStringLiteral("a malformed line"));
    }
    steps.push_back(step);
  }
  return steps;
}

// Reads a journal from a folder's descriptor: no link followed, regular files only, at most
// a megabyte. nullopt when there is none.
std::optional<QByteArray> ReadJournalAt(int folder, const QString& path) {
  const int fd = ::openat(folder, Encoded(FileSetJournalName).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) CannotRead(path, QStringLiteral("it is a link"));
    CannotRead(path, SystemErrorText(errno));
  }
  TDescriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) CannotRead(path, SystemErrorText(errno));
  if (!S_ISREG(info.st_mode)) CannotRead(path, QStringLiteral("it is not a regular file"));
  constexpr qint64 maxSize = 1024 * 1024;
  if (info.st_size > maxSize) CannotRead(path, QStringLiteral("it is larger than a journal Pagewright writes"));
  QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) CannotRead(path, SystemErrorText(errno));
    if (n == 0) break;
    done += n;
  }
  bytes.truncate(done);
  return bytes;
}

// The names of a folder's entries, from its descriptor.
QStringList EntryNamesAt(int folder, const QString& path) {
  const int fd = ::dup(folder);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    FailWith(path, QStringLiteral("cannot be listed"), SystemErrorText(errno));
  }
  ::rewinddir(dir);
  QStringList names;
  while (const dirent* entry = ::readdir(dir)) {
    const QString name = QFile::decodeName(entry->d_name);
    if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
  }
  ::closedir(dir);
  return names;
}

}  // namespace

void CompletePendingFileSet(const QString& folder, const QStringList& subfolders) {
  const TFolderFd root = OpenRealFolder(folder, true);
  if (!root) return;
  // A set being written right now is its writer's business.
  if (!LockFolder(root->Get(), 0)) return;
  QHash<QString, TFolderFd> folders{{QString(), root}};
  for (const QString& sub : subfolders) {
    const QString name = WithoutTrailingSeparator(sub);
    folders[name] = OpenRealFolderAt(root->Get(), name, folder + sub, true);
  }
  const QString journalPath = folder + FileSetJournalName;
  if (const std::optional<QByteArray> journal = ReadJournalAt(root->Get(), journalPath)) {
    const std::vector<TJournalStep> steps = ReadJournalSteps(*journal, journalPath, subfolders);
    auto folderOf = [&](const TRelativeName& name) {
      const TFolderFd& fd = folders.value(name.Subfolder);
      if (!fd) FailWith(folder + name.Subfolder, QStringLiteral("cannot be finished"), SystemErrorText(ENOENT));
      return fd->Get();
    };
    // Every temporary still to be renamed is a regular file: a link or a folder there was not
    // made by the writer.
    for (const TJournalStep& step : steps) {
      if (!step.Rename) continue;
      const mode_t type = EntryTypeAt(folderOf(step.Temporary), Encoded(step.Temporary.Name));
      if (type != 0 && type != S_IFREG)
        throw TError(QStringLiteral("%1 names %2, which is not a file Pagewright wrote; nothing was changed.")
                         .arg(Native(journalPath), Native(folder + step.Temporary.Subfolder + QLatin1Char('/') + step.Temporary.Name)));
    }
    for (const TJournalStep& step : steps) {
      const int at = folderOf(step.Target);
      const QString target = folder + (step.Target.Subfolder.isEmpty() ? QString() : step.Target.Subfolder + QLatin1Char('/')) + step.Target.Name;
      if (step.Rename) {
        const QByteArray temporary = Encoded(step.Temporary.Name);
        if (EntryTypeAt(at, temporary) == S_IFREG && ::renameat(at, temporary.constData(), at, Encoded(step.Target.Name).constData()) != 0)
          FailWith(target, QStringLiteral("cannot be replaced"), SystemErrorText(errno));
      } else if (::unlinkat(at, Encoded(step.Target.Name).constData(), 0) != 0 && errno != ENOENT) {
        FailWith(target, QStringLiteral("cannot be removed"), SystemErrorText(errno));
      }
    }
    for (const TFolderFd& fd : folders)
      if (fd) ::fsync(fd->Get());
    if (::unlinkat(root->Get(), Encoded(FileSetJournalName).constData(), 0) != 0 && errno != ENOENT)
      FailWith(journalPath, QStringLiteral("cannot be removed"), SystemErrorText(errno));
  }
  // Temporaries of sets that never reached their journal, and of single files, are orphans.
  for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
    if (!it.value()) continue;
    const int at = it.value()->Get();
    for (const QString& name : EntryNamesAt(at, folder + it.key()))
      if (IsOwnTemporary(name) && EntryTypeAt(at, Encoded(name)) == S_IFREG) ::unlinkat(at, Encoded(name).constData(), 0);
  }
}

void RequireRealFolder(const QString& folder) {
  const QString path = WithoutTrailingSeparator(folder);
  struct stat info {};
  if (::lstat(Encoded(path).constData(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // nothing there (a file stands on the way)
    FailWith(path, QStringLiteral("cannot be looked at"), SystemErrorText(errno));
  }
  if (S_ISLNK(info.st_mode)) RefuseFolder(folder, ELOOP);
  if (!S_ISDIR(info.st_mode)) RefuseFolder(folder, ENOTDIR);
}

void CreateOwnFolder(const QString& folder) {
  const QString path = WithoutTrailingSeparator(folder);
  if (::mkdir(Encoded(path).constData(), 0777) != 0 && errno != EEXIST)
    FailWith(path, QStringLiteral("cannot be made"), SystemErrorText(errno));
  const TFolderFd fd = OpenRealFolder(path);
  const QByteArray marker = Encoded(OwnFolderMarkerName);
  if (EntryTypeAt(fd->Get(), marker) == S_IFREG) return;
  const int file = ::openat(fd->Get(), marker.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) FailWith(path + QLatin1Char('/') + OwnFolderMarkerName, QStringLiteral("cannot be written"), SystemErrorText(errno));
  ::close(file);
}

namespace {

// Removes every entry below a folder's descriptor, then the folder itself from its parent;
// a link is removed as a link. With onlyEmptyFolders, a file anywhere stops it (false).
bool RemoveTreeAt(int parent, const QString& name, const QString& path, bool onlyEmptyFolders) {
  const TFolderFd folder = OpenRealFolderAt(parent, name, path);
  for (const QString& entry : EntryNamesAt(folder->Get(), path)) {
    const QByteArray encoded = Encoded(entry);
    const QString entryPath = path + QLatin1Char('/') + entry;
    if (EntryTypeAt(folder->Get(), encoded) == S_IFDIR) {
      if (!RemoveTreeAt(folder->Get(), entry, entryPath, onlyEmptyFolders)) return false;
    } else if (onlyEmptyFolders) {
      return false;
    } else if (::unlinkat(folder->Get(), encoded.constData(), 0) != 0 && errno != ENOENT) {
      FailWith(entryPath, QStringLiteral("cannot be removed"), SystemErrorText(errno));
    }
  }
  if (::unlinkat(parent, Encoded(name).constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
    FailWith(path, QStringLiteral("cannot be removed"), SystemErrorText(errno));
  return true;
}

}  // namespace

void RemoveOwnFolder(const QString& folder, const QString& extraMarker) {
  const QString path = WithoutTrailingSeparator(folder);
  const QFileInfo info(path);
  const TFolderFd parent = OpenRealFolder(info.path());
  const TFolderFd fd = OpenRealFolderAt(parent->Get(), info.fileName(), path, true);
  if (!fd) return;
  const bool marked = EntryTypeAt(fd->Get(), Encoded(OwnFolderMarkerName)) == S_IFREG ||
                      (!extraMarker.isEmpty() && EntryTypeAt(fd->Get(), Encoded(extraMarker)) == S_IFREG);
  if (!RemoveTreeAt(parent->Get(), info.fileName(), path, !marked))
    throw TError(QStringLiteral("%1 holds files that Pagewright did not put there, so it is left as it is; "
                                "look through it and remove it yourself.")
                     .arg(Native(path)));
}

namespace {

// Moves one entry without replacing anything; false when the target has one of its name.
bool MoveEntry(int from, int to, const QString& name, const QString& targetPath) {
  const QByteArray encoded = Encoded(name);
  if (::renameat2(from, encoded.constData(), to, encoded.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  FailWith(targetPath, QStringLiteral("cannot be moved into place"), SystemErrorText(errno));
}

}  // namespace

void MoveFolderContentInto(const QString& source, const QString& target, const QStringList& last,
                           const QStringList& skip) {
  const TFolderFd from = OpenRealFolder(source);
  const TFolderFd to = OpenRealFolder(target);
  QStringList names;
  for (const QString& name : EntryNamesAt(from->Get(), source))
    if (!last.contains(name) && !skip.contains(name)) names << name;
  std::sort(names.begin(), names.end());
  for (const QString& name : last)
    if (EntryTypeAt(from->Get(), Encoded(name)) != 0) names << name;
  for (const QString& name : names) {
    const QString targetPath = WithTrailingSeparator(target) + name;
    if (MoveEntry(from->Get(), to->Get(), name, targetPath)) continue;
    if (EntryTypeAt(from->Get(), Encoded(name)) != S_IFDIR || EntryTypeAt(to->Get(), Encoded(name)) != S_IFDIR) continue;
    const TFolderFd subFrom = OpenRealFolderAt(from->Get(), name, WithTrailingSeparator(source) + name);
    const TFolderFd subTo = OpenRealFolderAt(to->Get(), name, targetPath);
    QStringList entries = EntryNamesAt(subFrom->Get(), source + name);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries) MoveEntry(subFrom->Get(), subTo->Get(), entry, targetPath + QLatin1Char('/') + entry);
  }
  ::fsync(to->Get());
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
