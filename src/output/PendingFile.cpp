/*
 * Implements TPendingFile. Bytes go into a QTemporaryFile named after the target in the same
 * folder, and std::rename then moves it over the target. Each failure throws TError through Fail.
 */
#include "output/PendingFile.h"

#include "model/Messages.h"

#include <QDir>
#include <cstdio>

TPendingFile::TPendingFile(const QString& target)
    : FTarget(target), FFile(target + QStringLiteral(".XXXXXX")) {
  // A failure here throws out of the constructor, so no object exists with an unopened file.
  if (!FFile.open()) Fail();
  // A temporary file starts private; a device file is an ordinary readable file.
  FFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void TPendingFile::Append(const QByteArray& bytes) {
  // A short write counts as a failure.
  if (FFile.write(bytes) != bytes.size()) Fail();
}

void TPendingFile::WriteAt(qint64 position, const QByteArray& bytes) {
  if (!FFile.seek(position)) Fail();
  Append(bytes);
}

void TPendingFile::Finish() {
  if (!FFile.flush()) Fail();
  FFile.close();
  // Errors raised while closing are caught here and reported as well.
  if (FFile.error() != QFileDevice::NoError) Fail();
}

void TPendingFile::Commit() {
  // POSIX rename replaces an existing target in one step.
  if (std::rename(QFile::encodeName(FFile.fileName()).constData(), QFile::encodeName(FTarget).constData()) != 0)
    throw TError(QStringLiteral("%1 cannot be replaced.").arg(QDir::toNativeSeparators(FTarget)));
  // Auto-removal is turned off only after a successful rename. If the rename fails, the temporary
  // file is still deleted when the object is destroyed.
  FFile.setAutoRemove(false);
}

void TPendingFile::Fail() const {
  throw TError(QStringLiteral("%1 cannot be written: %2")
                   .arg(QDir::toNativeSeparators(FTarget), FFile.errorString()));
}
