#pragma once
// A file written under a temporary name beside its target and renamed over the target in one
// step once complete, so readers see the old file or the whole new one, never a part. Unless
// Commit() succeeds, the temporary file is removed and the target stays as it was.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

class TPendingFile {
 public:
  // Throws TError naming the target when the temporary file cannot be created.
  explicit TPendingFile(const QString& target);

  // Writes at the end, or at a position; throws TError naming the target on failure.
  void Append(const QByteArray& bytes);
  void WriteAt(qint64 position, const QByteArray& bytes);
  // Closes the temporary file after checking that everything reached it.
  void Finish();
  // Renames the finished file over the target (an existing target is replaced atomically).
  void Commit();

 private:
  [[noreturn]] void Fail() const;

  QString FTarget;
  QTemporaryFile FFile;
};
