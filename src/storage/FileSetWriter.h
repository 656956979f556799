#pragma once
// Writes a set of files so that a failure never costs an old file: every new file is first
// written completely to a temporary file beside its target, and only then are the targets
// replaced, each by an atomic rename.
#include <QByteArray>
#include <QString>
#include <vector>

class TFileSetWriter {
 public:
  TFileSetWriter() = default;
  ~TFileSetWriter();  // removes the temporary files of a set that was not committed
  TFileSetWriter(const TFileSetWriter&) = delete;
  TFileSetWriter& operator=(const TFileSetWriter&) = delete;

  // Writes the bytes to a temporary file in the target's folder. Throws TError naming the
  // target when that cannot be done completely; no target has been touched then.
  void Add(const QString& target, const QByteArray& bytes);
  // Renames every temporary file over its target, in the order they were added. A target
  // that is not a file (a folder in its place) stops the commit before anything is
  // replaced. Throws TError naming the target that could not be replaced; should a rename
  // fail part-way, the targets replaced before it hold their new content, the others their
  // old one.
  void Commit();

 private:
  struct TPending {
    QString Target;
    QString Temporary;
  };
  std::vector<TPending> FPending;
};
