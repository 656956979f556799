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

void TFileSetWriter::Commit() {
  // A rename in the target's own folder fails only when something stands in the target's
  // place that a file cannot replace; look for that before the first target is replaced.
  for (const TPending& pending : FPending) {
    const QFileInfo target(pending.Target);
    if (target.exists() && !target.isFile())
      FailWith(pending.Target, QStringLiteral("cannot be replaced"), QStringLiteral("it is not a file"));
  }
  for (size_t i = 0; i < FPending.size(); ++i) {
    if (::rename(Encoded(FPending[i].Temporary).constData(), Encoded(FPending[i].Target).constData()) != 0) {
      const int failure = errno;
      const QString target = FPending[i].Target;
      FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(i));
      FailWith(target, QStringLiteral("cannot be replaced"), SystemErrorText(failure));
    }
  }
  FPending.clear();
}

void TFileSetWriter::CommitNew() {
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
