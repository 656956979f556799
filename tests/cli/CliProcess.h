#pragma once
// Running the built pagewright-cli as a process, as a script or CI would.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct TRun {
  int ExitCode = -1;  // -1 when the process did not end normally
  QString Out;
  QString Err;
};

// stdoutFile: where the program's stdout goes (such as /dev/full) instead of TRun::Out.
inline TRun RunCliProcess(const QStringList& arguments, const QString& workingFolder = {},
                          const QString& stdoutFile = {}) {
  QProcess process;
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile, QIODevice::Append);
  process.start(QStringLiteral(PW_BIN_DIR "/pagewright-cli"), arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// `new` of a 7-inch PAL monitor project from the bundled base library into folder.
inline QStringList NewMonitorArguments(const QString& folder) {
  return {"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system", "DT", "--language", "1", folder};
}
