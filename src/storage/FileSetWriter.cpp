#include "storage/FileSetWriter.h"

#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {


std::filesystem::path FsPath(const QString& fileName) {
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// A fresh, hidden name in the target's folder. It is short (so any target name that fits
// the file system has a temporary that fits too) and does not end in ".xml", so folder
// scans for page files never see it.
QString TemporaryNameBeside(const QString& target) {
  const QString folder = QFileInfo(target).path() + QLatin1Char('/');
  return folder + QStringLiteral(".pw-save-%1.tmp")
                      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

}  // namespace

TFileSetWriter::~TFileSetWriter() {
  for (const TPending& pending : FPending) QFile::remove(pending.Temporary);
}

void TFileSetWriter::Add(const QString& target, const QByteArray& bytes) {
  QFile file;
  // NewOnly refuses an existing name, so another writer's file is never taken over.
  for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
    file.setFileName(TemporaryNameBeside(target));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
    if (!QFileInfo::exists(file.fileName())) break;  // not a name clash: a real failure
  }
  if (!file.isOpen())
    throw TError(QStringLiteral("%1: cannot be written: %2").arg(Native(target), file.errorString()));
  FPending.push_back({target, file.fileName()});
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  const QString error = file.errorString();
  file.close();
  if (!written || file.error() != QFileDevice::NoError)
    throw TError(QStringLiteral("%1: cannot be written: %2").arg(Native(target), error));
  // A replaced file keeps the permissions it had.
  if (QFileInfo::exists(target)) QFile::setPermissions(file.fileName(), QFile::permissions(target));
}

void TFileSetWriter::Commit() {
  // A rename in the target's own folder fails only when something stands in the target's
  // place that a file cannot replace; look for that before the first target is replaced.
  for (const TPending& pending : FPending) {
    const QFileInfo target(pending.Target);
    if (target.exists() && !target.isFile())
      throw TError(QStringLiteral("%1: cannot be replaced: it is not a file").arg(Native(pending.Target)));
  }
  for (size_t i = 0; i < FPending.size(); ++i) {
    std::error_code error;
    std::filesystem::rename(FsPath(FPending[i].Temporary), FsPath(FPending[i].Target), error);
    if (error) {
      const QString target = FPending[i].Target;
      FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(i));
      throw TError(QStringLiteral("%1: cannot be replaced: %2")
                       .arg(Native(target), QString::fromStdString(error.message())));
    }
  }
  FPending.clear();
}
