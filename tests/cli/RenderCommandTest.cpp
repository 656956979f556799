// pagewright-cli render, run as a process on projects made by pagewright-cli new from the
// bundled base library: the pictures are checked against the project's own page files and
// bitmaps.
#include "TestSupport.h"
#include "CliProcess.h"

#include "model/Helpers.h"
#include "model/IconRegistry.h"
#include "output/PageImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <optional>

namespace {

// One Icon element of a page file. Layer comes from its LayerID attribute.
struct TPlacedIcon {
  int Code;
  int Left;
  int Top;
  int Layer;
};

// The icons of a page file, in page order.
std::vector<TPlacedIcon> PageIcons(const QString& pageFile) {
  pugi::xml_document document;
  // An EXPECT rather than an ASSERT, because the function returns a value; a file that fails to
  // load yields no Root children, so the result is empty.
  EXPECT_TRUE(document.load_file(QFile::encodeName(pageFile).constData())) << pageFile.toStdString();
  std::vector<TPlacedIcon> icons;
  // `as_int` gives 0 for a missing attribute, so an icon without Code reads as code 0.
  for (const pugi::xml_node icon : document.child("Root").children("Icon"))
    icons.push_back({icon.attribute("Code").as_int(), icon.attribute("Left").as_int(), icon.attribute("Top").as_int(),
                     icon.attribute("LayerID").as_int()});
  return icons;
}

// The normal bitmap of an icon code in a project's Icon folder, magenta transparent.
QImage IconBitmap(const QString& project, int code) {
  // Code 7 gives the pattern "007-*.bmp"; the dash must follow the three digits directly, so any
  // name with other text after the digits does not match. Matches are sorted by name, and the
  // first one is used.
  const QStringList names =
      QDir(project + "Icon/").entryList({ZeroPad(code, 3) + "-*.bmp"}, QDir::Files, QDir::Name);
  // A code with no bitmap gives a null image, which callers test with `isNull`.
  if (names.isEmpty()) return {};
  return LoadTransparentBitmap(project + "Icon/" + names.first());
}

// Unlike the check tests, every command here runs as a separate process of the real program.
class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override { root = WithTrailingSeparator(dir.path()); }

  // A project made by the real program, as a user would.
  QString NewProject(const QString& name, const QString& device, const QString& video, const QString& size) {
    const QString folder = root + name + "/";
    const TRun made = RunCliProcess({"new", "--device", device, "--video", video, "--size", size, "--system", "DT",
                              "--language", "1", folder});
    EXPECT_EQ(made.ExitCode, 0) << made.Err.toStdString();
    return folder;
  }

  QTemporaryDir dir;
  QString root;
};

TEST_F(RenderCommand, WritesOnePicturePerMenuThatShowsTheBackgroundAndTheIconsAsPlaced) {
  const QString project = NewProject("Lobby", "monitor", "PAL", "7");
  // Two folder levels that do not exist yet, so the run must create the whole path.
  const QString out = root + "pictures/new/";  // made when missing
  const TRun run = RunCliProcess({"render", project, "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

  // One file per page file, named like it, listed on stdout in the project's menu order.
  QStringList expected;
  // `completeBaseName` turns "1_Main.xml" into "1_Main"; paths are compared in native form because
  // that is how the program prints them.
  for (const QString& pageFile : QDir(project + "Menu/").entryList({"*.xml"}, QDir::Files))
    expected << QDir::toNativeSeparators(out + QFileInfo(pageFile).completeBaseName() + ".png");
  const QStringList printed = run.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(printed.isEmpty());
  EXPECT_TRUE(printed.first().endsWith("/1_Main.png")) << "the first menu first";
  // Stdout is in menu order, not name order, so both lists are sorted before they are compared;
  // only the first line's position is checked separately.
  QStringList sortedPrinted = printed;
  sortedPrinted.sort();
  expected.sort();
  EXPECT_EQ(sortedPrinted, expected);
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), expected.size()) << "nothing else is left in the folder";

  const QImage main(out + "1_Main.png", "PNG");
  // A PAL page is 720 x 576.
  ASSERT_EQ(main.size(), QSize(720, 576));
  const std::vector<TPlacedIcon> icons = PageIcons(project + "Menu/1_Main.xml");
  ASSERT_FALSE(icons.empty());
  // The background fills the page from its corner; the title bar (layer 2) stands on it.
  const QImage background = IconBitmap(project, icons.front().Code);
  ASSERT_EQ(background.size(), QSize(720, 576));
  for (const QPoint at : {QPoint(0, 0), QPoint(719, 575), QPoint(360, 540), QPoint(5, 300)})
    EXPECT_EQ(main.pixel(at), background.pixel(at)) << at.x() << "," << at.y();

  // An icon of the menu area (layer 3) that has transparent pixels: its own pixels show, and
  // through its magenta the background shows.
  int checked = 0;
  for (const TPlacedIcon& icon : icons) {
    if (icon.Layer != 3) continue;
    const QImage bitmap = IconBitmap(project, icon.Code);
    ASSERT_FALSE(bitmap.isNull()) << icon.Code;
    std::optional<QPoint> clear, solid;
    // The scan stops after the row in which both a transparent pixel and an opaque one have been
    // found. The opaque pixel must differ from the background under it, or the check could not
    // tell icon from background.
    for (int y = 0; y < bitmap.height() && !(clear && solid); ++y)
      for (int x = 0; x < bitmap.width(); ++x) {
        if (qAlpha(bitmap.pixel(x, y)) == 0 && !clear) clear = QPoint(x, y);
        if (qAlpha(bitmap.pixel(x, y)) == 255 && bitmap.pixel(x, y) != background.pixel(icon.Left + x, icon.Top + y) &&
            !solid)
          solid = QPoint(x, y);
      }
    // Icons lacking either kind of pixel prove nothing and are skipped; the EXPECT after the loop
    // requires at least one to be checked.
    if (!clear || !solid) continue;
    const QPoint offset(icon.Left, icon.Top);
    EXPECT_EQ(main.pixel(offset + *solid), bitmap.pixel(*solid)) << "icon " << icon.Code;
    EXPECT_EQ(main.pixel(offset + *clear), background.pixel(offset + *clear)) << "magenta of icon " << icon.Code;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no icon of the menu area has transparent pixels";
}

TEST_F(RenderCommand, OneMenuAtAScaleIntoTheCurrentFolderAndTheNtscPageSize) {
  const QString project = NewProject("Gate", "outdoor", "NTSC", "4");
  const QStringList pages = QDir(project + "Menu/").entryList({"*.xml"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(pages.isEmpty());
  const QString stem = QFileInfo(pages.first()).completeBaseName();
  // The MenuID is the part of the file name before the first '_', e.g. "1" from "1_Main".
  const QString menuId = stem.section('_', 0, 0);

  QDir().mkpath(root + "here");
  // The second argument is the working folder; with no `--out`, the picture must land there and
  // nowhere else.
  const TRun plain = RunCliProcess({"render", project, "--menu", menuId}, root + "here");
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err.toStdString();
  EXPECT_EQ(plain.Out, QDir::toNativeSeparators(root + "here/" + stem + ".png") + "\n");
  EXPECT_EQ(QDir(root + "here").entryList(QDir::Files), QStringList({stem + ".png"}));
  const QImage one(root + "here/" + stem + ".png", "PNG");
  // An NTSC page is 720 x 480.
  ASSERT_EQ(one.size(), QSize(720, 480));

  const TRun scaled = RunCliProcess({"render", project, "--menu", menuId, "--scale", "2", "--out", root + "big"});
  ASSERT_EQ(scaled.ExitCode, 0) << scaled.Err.toStdString();
  const QImage big(root + "big/" + stem + ".png", "PNG");
  ASSERT_EQ(big.size(), QSize(1440, 960));
  // At scale 2, each source pixel becomes a 2 x 2 block; two opposite corners of each block are
  // compared, at (0,0) and (1,1).
  for (const QPoint at : {QPoint(0, 0), QPoint(100, 100), QPoint(359, 239), QPoint(719, 479)})
    for (const QPoint sub : {QPoint(0, 0), QPoint(1, 1)})
      EXPECT_EQ(big.pixel(at * 2 + sub), one.pixel(at)) << at.x() << "," << at.y();
}

TEST_F(RenderCommand, ContactSheetHoldsEveryPageAtItsPlace) {
  const QString project = NewProject("Lobby", "monitor", "PAL", "7");
  // At 0.25, each 720 x 576 page becomes 180 x 144; the separate pages are rendered first to serve
  // as the reference.
  const TRun pages = RunCliProcess({"render", project, "--scale", "0.25", "--out", root + "pages"});
  ASSERT_EQ(pages.ExitCode, 0) << pages.Err.toStdString();
  const TRun run = RunCliProcess({"render", project, "--scale", "0.25", "--contact-sheet", "--out", root + "sheet"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, QDir::toNativeSeparators(root + "sheet/ContactSheet.png") + "\n");
  EXPECT_EQ(QDir(root + "sheet").entryList(QDir::Files), QStringList({"ContactSheet.png"}));

  const QStringList files = pages.Out.split('\n', Qt::SkipEmptyParts);  // the menu order
  const QImage sheet(root + "sheet/ContactSheet.png", "PNG");
  const TContactSheetLayout layout{static_cast<int>(files.size()), QSize(180, 144)};
  ASSERT_EQ(sheet.size(), layout.SheetSize());
  // Four pages per row: 11 pages give (11 + 3) / 4 = 3 rows.
  EXPECT_EQ(layout.Rows(), (files.size() + 3) / 4);
  for (int i = 0; i < files.size(); ++i) {
    const QImage page(files[i], "PNG");
    ASSERT_EQ(page.size(), QSize(180, 144)) << files[i].toStdString();
    // The page is converted to the sheet's format because QImage equality also compares the
    // format.
    EXPECT_EQ(sheet.copy(layout.ImageRect(i)), page.convertToFormat(sheet.format())) << files[i].toStdString();
  }
}

TEST_F(RenderCommand, BadInputExitsWithTheReasonAndWritesNothing) {
  const QString project = NewProject("Lobby", "monitor", "PAL", "7");
  WriteTextFile(root + "file", "not a folder");
  QDir().mkpath(root + "empty");
  const struct {
    QStringList arguments;
    int exitCode;
    QString reason;
  } cases[] = {
      {{"render", project, "--menu", "42", "--out", root + "o"}, 1, "The project has no menu 42; its menus are 1, "},
      {{"render", project, "--out", root + "file/pictures"},
       1,
       QDir::toNativeSeparators(root + "file") + ": cannot be made: Not a directory"},
      {{"render", project, "--out", root + "file"}, 1,
       QDir::toNativeSeparators(root + "file") + ": cannot be made: Not a directory"},
      {{"render", root + "empty", "--out", root + "o"}, 1, "Failed to load the base file!"},
      {{"render", root + "nowhere", "--out", root + "o"}, 1, "Failed to load the base file!"},
      {{"render", project, "--menu", "main"}, 2, "--menu must be a MenuID"},
      {{"render", project, "--scale", "0"}, 2, "--scale must be a number from 0.1 to 8"},
      {{"render", project, "--scale", "big"}, 2, "--scale must be a number"},
      {{"render", project, "--scale", "9"}, 2, "--scale must be a number"},
      {{"render", project, "--frame"}, 2, "unknown option --frame"},
      {{"render", project, "--out"}, 2, "--out needs a value"},
      {{"render"}, 2, "give exactly one project folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    // The working folder is "empty", so anything a failing run writes to its current folder would
    // show in the check after the loop.
    const TRun run = RunCliProcess(c.arguments, root + "empty");
    EXPECT_EQ(run.ExitCode, c.exitCode) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(c.reason)) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "");
    // Exit code 2 marks a usage error, and only usage errors are followed by the usage text.
    if (c.exitCode == 2) {
      EXPECT_TRUE(run.Err.contains("pagewright-cli render FOLDER")) << "the usage follows";
    }
  }
  // After all cases, "o" was never made, "empty" is still empty and "file" is unchanged.
  EXPECT_FALSE(QFileInfo::exists(root + "o"));
  EXPECT_TRUE(QDir(root + "empty").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(ReadFileBytes(root + "file"), "not a folder");
}

TEST_F(RenderCommand, AFolderThatCannotTakeThePicturesExitsOneWithTheSystemsReason) {
  const QString project = NewProject("Lobby", "monitor", "PAL", "7");
  TFullFileSystem disk;
  // The old picture is written before the disk is filled, so there is something the run could
  // wrongly replace.
  WriteTextFile(disk.Folder() + "1_Main.png", "old picture");
  disk.Fill();  // the program inherits the full disk (or the file size limit)
  const TRun run = RunCliProcess({"render", project, "--out", disk.Folder()});
  // The space is freed right after the run, before any of the checks.
  disk.Free();
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.contains(disk.Reason())) << run.Err.toStdString();
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(ReadFileBytes(disk.Folder() + "1_Main.png"), "old picture") << "no picture replaced unless all are written";
  // Only the old picture remains: the failed run leaves no partial or temporary file behind.
  EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files), QStringList({"1_Main.png"}));
}

}  // namespace
