// `cmake --install` of this build into a temporary folder (DESTDIR, prefix /usr): the layout,
// the installed programs working with the installed library, and the desktop entry, AppStream
// metadata and MIME type checked by the desktop's own tools.
#include "TestSupport.h"

#include "model/Helpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString AppId = QStringLiteral(PW_APP_ID);

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// Runs a program to its end and returns its exit code and both outputs. An empty environment lets
// the child inherit the test's own, while a non-empty one replaces it whole, which is why SetUp
// starts from the system environment. The wait is capped at 240 seconds, and a crash reports -1
// rather than a code that could pass as 0.
TRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {}) {
  QProcess process;
  if (!environment.isEmpty()) process.setProcessEnvironment(environment);
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(240000)) << program.toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Every file below a folder, as paths relative to it, sorted.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // QDir::Hidden counts dot files too. Folders are only descended into, never listed, so an empty
  // folder adds nothing. Sorting makes two listings comparable whatever order the file system
  // returns.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

class Install : public ::testing::Test {
 protected:
  // One installation per test: the tests run as processes of their own, side by side.
  void SetUp() override {
    // Both paths end in a separator so the tests can join names by plain concatenation, e.g. a
    // stage "/tmp/x/" gives usr "/tmp/x/usr/".
    stage = WithTrailingSeparator(dir.path());
    usr = stage + "usr/";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DESTDIR set, cmake --install places what the /usr prefix names below the stage, so usr/
    // mirrors the final /usr.
    environment.insert("DESTDIR", stage);
    const TRun install = RunProgram(PW_CMAKE_COMMAND, {"--install", PW_BUILD_DIR, "--prefix", "/usr"}, environment);
    // An assertion in SetUp keeps the test body from running against an install that failed.
    ASSERT_EQ(install.ExitCode, 0) << install.Out.toStdString() << install.Err.toStdString();
  }

  // The tool's path, or empty (the test is then skipped with the reason).
  static QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }

  // The temporary folder is removed with the fixture, and the installation and any project made in
  // the stage go with it.
  QTemporaryDir dir;
  QString stage;
  QString usr;
};

TEST_F(Install, PutsProgramsLibraryDocsAndDesktopFilesInTheirPlaces) {
  // Compares the exact listing, so any extra file in bin, such as a library, fails the test.
  EXPECT_EQ(FilesBelow(usr + "bin"), QStringList({"pagewright", "pagewright-cli"})) << "the library is not beside them";
  for (const QString program : {"pagewright", "pagewright-cli"})
    EXPECT_TRUE(QFileInfo(usr + "bin/" + program).isExecutable()) << program.toStdString();

  // The bundled library and the documentation, file for file.
  for (const QString folder : {"Base", "Config", "docs"}) {
    const QStringList source = FilesBelow(PW_SOURCE_DIR "/" + folder);
    // Guards against an empty or missing source folder, which would make the listing comparison
    // pass with nothing in it.
    ASSERT_FALSE(source.isEmpty()) << folder.toStdString();
    EXPECT_EQ(FilesBelow(usr + "share/pagewright/" + folder), source) << folder.toStdString();
    for (const QString& file : source)
      ASSERT_EQ(ReadFileBytes(usr + "share/pagewright/" + folder + "/" + file),
                ReadFileBytes(PW_SOURCE_DIR "/" + folder + "/" + file))
          << file.toStdString();
  }

  for (const QString& file : {"share/applications/" + AppId + ".desktop", "share/metainfo/" + AppId + ".metainfo.xml",
                             "share/mime/packages/" + AppId + ".xml",
                             "share/icons/hicolor/scalable/apps/" + AppId + ".svg"})
    EXPECT_TRUE(QFileInfo(usr + file).isFile()) << file.toStdString();
  // Each fixed size must decode as PNG at exactly that size, with a transparent corner and an
  // opaque centre; for 16 that reads the pixels (0,0) and (8,8).
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QString file = usr + QString("share/icons/hicolor/%1x%1/apps/").arg(size) + AppId + ".png";
    const QImage icon(file, "PNG");
    ASSERT_FALSE(icon.isNull()) << file.toStdString();
    EXPECT_EQ(icon.size(), QSize(size, size)) << file.toStdString();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "a transparent corner, " << size;
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "an opaque middle, " << size;
  }
  const QString svg = QString::fromUtf8(ReadFileBytes(usr + "share/icons/hicolor/scalable/apps/" + AppId + ".svg"));
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 256 256\"")) << svg.toStdString();
}

TEST_F(Install, TheInstalledCommandLineToolWorksWithTheInstalledLibrary) {
  const QString cli = usr + "bin/pagewright-cli";
  // The project lies inside the stage, so the fixture's cleanup removes it.
  const QString project = stage + "Lobby/";
  const TRun made = RunProgram(cli, {"new", "--device", "monitor", "--video", "PAL", "--size", "7", "--system", "DT",
                              "--language", "1", project});
  ASSERT_EQ(made.ExitCode, 0) << made.Err.toStdString();
  // The command prints the project path with native separators and a newline, and nothing more.
  EXPECT_EQ(made.Out, QDir::toNativeSeparators(project) + "\n");
  // The project is a copy of the installed library's monitor set.
  EXPECT_EQ(FilesBelow(project + "Icon"), FilesBelow(usr + "share/pagewright/Base/ID/PAL/Icon"));
  EXPECT_TRUE(QFileInfo(project + "ProjectConfig.xml").isFile());

  const TRun check = RunProgram(cli, {"check", project});
  EXPECT_EQ(check.ExitCode, 0) << check.Err.toStdString();
  // Menu 1 is rendered as pictures/1_Main.png, which must have the PAL frame size of 720 by 576.
  const TRun render = RunProgram(cli, {"render", project, "--menu", "1", "--out", stage + "pictures"});
  EXPECT_EQ(render.ExitCode, 0) << render.Err.toStdString();
  EXPECT_EQ(QImage(stage + "pictures/1_Main.png", "PNG").size(), QSize(720, 576));

  // Only the version is asked of the graphical program; it must print the build's version.
  const TRun version = RunProgram(usr + "bin/pagewright", {"--version"});
  EXPECT_EQ(version.ExitCode, 0) << version.Err.toStdString();
  EXPECT_EQ(version.Out, "Pagewright " PW_PROJECT_VERSION "\n");
}

TEST_F(Install, TheDesktopEntryIsValidAndNamesTheInstalledProgramIconAndType) {
  const QString entry = usr + "share/applications/" + AppId + ".desktop";
  const QString text = QString::fromUtf8(ReadFileBytes(entry));
  // Each key is matched between newlines, so it must stand as a whole line and not inside another
  // key or value.
  EXPECT_TRUE(text.contains("\nExec=pagewright %f\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nIcon=" + AppId + "\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nMimeType=application/x-pagewright-project;\n")) << text.toStdString();

  // The text checks above have already run when a missing validator skips the rest.
  const QString validate = Tool("desktop-file-validate");
  if (validate.isEmpty())
    GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils; scripts/install-deps.sh)";
  const TRun run = RunProgram(validate, {entry});
  EXPECT_EQ(run.ExitCode, 0);
  // Output and errors are joined and must be empty, so even a hint from the validator fails the
  // test.
  EXPECT_EQ(run.Out + run.Err, "") << "no error, warning or hint";
}

TEST_F(Install, TheAppStreamMetadataIsValid) {
  const QString metainfo = usr + "share/metainfo/" + AppId + ".metainfo.xml";
  const QString text = QString::fromUtf8(ReadFileBytes(metainfo));
  EXPECT_TRUE(text.contains("<id>" + AppId + "</id>")) << text.toStdString();
  EXPECT_TRUE(text.contains("<launchable type=\"desktop-id\">" + AppId + ".desktop</launchable>"));
  EXPECT_TRUE(text.contains("<release version=\"" PW_PROJECT_VERSION "\"")) << "the build's version";

  const QString appstream = Tool("appstreamcli");
  if (appstream.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed (Debian appstream; scripts/install-deps.sh)";
  // --no-net keeps the validation offline, so it does not depend on network access.
  const TRun run = RunProgram(appstream, {"validate", "--no-net", metainfo});
  EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString() << run.Err.toStdString();
}

TEST_F(Install, ProjectConfigXmlIsAPagewrightProject) {
  const QString update = Tool("update-mime-database");
  if (update.isEmpty())
    GTEST_SKIP() << "update-mime-database is not installed (Debian shared-mime-info; scripts/install-deps.sh)";
  // The database built from the installed package alone.
  const TRun run = RunProgram(update, {usr + "share/mime"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  // Lines in globs2 read weight:type:pattern:flags, so the file name ProjectConfig.xml must map to
  // the project type at weight 50, matched case-sensitively.
  const QStringList globs = QString::fromUtf8(ReadFileBytes(usr + "share/mime/globs2")).split('\n');
  EXPECT_TRUE(globs.contains("50:application/x-pagewright-project:ProjectConfig.xml:cs"))
      << globs.join('\n').toStdString();
  const QString types = QString::fromUtf8(ReadFileBytes(usr + "share/mime/subclasses"));
  // Each line of subclasses names a type and its parent, so the project type must derive from
  // application/xml.
  EXPECT_TRUE(types.contains("application/x-pagewright-project application/xml")) << types.toStdString();
}

}  // namespace
