// The file layer: what a reader refuses before reading, how folders are listed, and what the
// writers leave behind when they succeed and when they fail.
#include "TestSupport.h"

#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/Xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>

namespace {

class FileIO : public ::testing::Test {
 protected:
  void SetUp() override { root = WithTrailingSeparator(dir.path()); }
  // The error text of a read, or empty when it succeeded.
  static QString ReadError(const QString& path) {
    try {
      ReadRegularFile(path);
    } catch (const TError& error) {
      return error.text();
    }
    return {};
  }
  QTemporaryDir dir;
  QString root;
};

TEST_F(FileIO, ReadersRefuseWhatIsNotARegularFileBeforeReadingIt) {
  // A named pipe, two links to devices, a folder, a link to itself and a sparse file one byte over
  // MaxProjectFileSize each must be refused without being opened for reading.
  ASSERT_EQ(mkfifo(QFile::encodeName(root + "fifo.xml").constData(), 0644), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", root + "zero.xml"));
  ASSERT_TRUE(QFile::link("/dev/urandom", root + "random.xml"));
  ASSERT_TRUE(QDir().mkpath(root + "folder.xml"));
  ASSERT_TRUE(QFile::link(root + "loop.xml", root + "loop.xml"));
  QFile huge(root + "huge.xml");  // sparse: no disk space is used
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(MaxProjectFileSize + 1));
  huge.close();

  const struct {
    const char* Name;
    const char* Reason;
  } cases[] = {
      {"fifo.xml", "it is not a regular file"},        // a plain open would wait for a writer
      {"zero.xml", "it is not a regular file"},        // would grow without end
      {"random.xml", "it is not a regular file"},
      {"folder.xml", "it is a folder, not a file"},
      {"loop.xml", "Too many levels of symbolic links"},
      {"huge.xml", "a file of more than 64 MB is not read"},
      {"missing.xml", "No such file or directory"},
  };
  // Every message starts with the path and ": cannot be read: " and then contains the case's
  // reason.
  for (const auto& c : cases) {
    const QString error = ReadError(root + c.Name);
    EXPECT_TRUE(error.startsWith(root + c.Name + ": cannot be read: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(c.Reason)) << c.Name << ": " << error.toStdString();
  }
  // A missing file is reported as an empty optional, while a file that is present but unreadable,
  // such as the link loop, still throws.
  EXPECT_FALSE(ReadRegularFileIfPresent(root + "missing.xml").has_value());
  EXPECT_THROW(ReadRegularFileIfPresent(root + "loop.xml"), TError) << "present but unreadable is no absence";
}

TEST_F(FileIO, ListingIsSortedLeavesOutFoldersAndFailsLoudly) {
  WriteTextFile(root + "Icon/002-B.bmp", "b");
  WriteTextFile(root + "Icon/001-A.bmp", "a");
  WriteTextFile(root + "Icon/.hidden", "h");
  QDir().mkpath(root + "Icon/003-Folder.bmp");
  // 001-A.bmp is written after 002-B.bmp yet comes first, so the listing is sorted rather than in
  // creation order. The hidden file is kept and the folder named like a bitmap is left out.
  EXPECT_EQ(ListFolderFiles(root + "Icon/"), (QStringList{".hidden", "001-A.bmp", "002-B.bmp"}));
  // A folder that does not exist lists as empty instead of throwing.
  EXPECT_TRUE(ListFolderFiles(root + "Nothing/").isEmpty());

  WriteTextFile(root + "NotAFolder", "x");
  ASSERT_TRUE(QFile::link(root + "Loop", root + "Loop"));
  // A plain file and a link loop must both throw "cannot be listed" instead of returning an empty
  // list.
  for (const QString& folder : {root + "NotAFolder/", root + "Loop/"}) {
    try {
      ListFolderFiles(folder);
      ADD_FAILURE() << "listed " << folder.toStdString();
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().contains("cannot be listed: ")) << error.text().toStdString();
    }
  }
}

TEST_F(FileIO, CreateFoldersMakesEveryMissingFolderAndNamesTheOneThatCannotBe) {
  // "a/b/../c/d/" is resolved to a/c/d before anything is made, so a/b never comes into being.
  CreateFolders(root + "a/b/../c/d/");
  EXPECT_TRUE(QFileInfo(root + "a/c/d").isDir());
  EXPECT_FALSE(QFileInfo::exists(root + "a/b")) << "a/b/.. is a/";
  // Calling it again on folders that exist, with or without a trailing separator, is not an error.
  CreateFolders(root + "a/c/d");  // already there
  CreateFolders(root);

  WriteTextFile(root + "file", "x");
  // The message names the path that blocks creation, which is the file even when the requested
  // folder lies deeper below it.
  const struct {
    QString folder;
    QString named;
    QString reason;
  } failures[] = {
      {root + "file", root + "file", "Not a directory"},
      {root + "file/sub/deeper", root + "file", "Not a directory"},  // the file in the way is named
  };
  for (const auto& c : failures) {
    try {
      CreateFolders(c.folder);
      ADD_FAILURE() << "no error for " << c.folder.toStdString();
    } catch (const TError& error) {
      // The whole message is compared: the native path, ": cannot be made: " and the system's
      // reason.
      EXPECT_EQ(error.text().toStdString(),
                (QDir::toNativeSeparators(c.named) + ": cannot be made: " + c.reason).toStdString());
    }
  }
}

TEST_F(FileIO, WritersReplaceWholeKeepPermissionsAndLeaveNoTemporary) {
  const QString target = root + "Menu/1_Main.xml";
  WriteTextFile(target, "old");
  ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  WriteFileAtomically(target, "new content");
  EXPECT_EQ(ReadFileBytes(target), "new content");
  // Qt's User flags describe the current user's access and vary with who runs the test, so they
  // are masked out. The remaining owner, group and other bits must equal exactly the ones set
  // before the rewrite.
  const QFile::Permissions ownerGroupOther = QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  EXPECT_EQ(ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

  // A new file is never written over anything that stands there.
  try {
    CreateFileExclusively(target, "intruder");
    ADD_FAILURE() << "an existing file was overwritten";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains("cannot be created: it exists already")) << error.text().toStdString();
  }
  EXPECT_EQ(ReadFileBytes(target), "new content");
  CreateFileExclusively(root + "Menu/2_Setup.xml", "fresh");
  EXPECT_EQ(ReadFileBytes(root + "Menu/2_Setup.xml"), "fresh");
  // Hidden files are listed too, so a temporary left by either writer would show up here.
  EXPECT_EQ(QDir(root + "Menu").entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"1_Main.xml", "2_Setup.xml"}));
}

TEST_F(FileIO, AFullDiskFailsTheWriteWithTheSystemsReasonAndKeepsTheOldFile) {
  // The test writes its file before the disk is filled, fills it, checks both writers and then
  // frees it, comparing each error with the reason the disk fixture gives.
  TFullFileSystem disk;
  const QString target = disk.Folder() + "IHInterface.xml";
  WriteTextFile(target, "<Root CurrIHHeadData=\":\" />");
  disk.Fill();
  // Both writers run in turn and must each throw a message with the target and the system's
  // reason.
  for (const auto& write : {WriteFileAtomically, CreateFileExclusively}) {
    try {
      write(target, QByteArray(100, 'x'));
      ADD_FAILURE() << "the write did not fail";
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().contains(target + ": cannot be written: " + disk.Reason()))
          << error.text().toStdString();
    }
  }
  disk.Free();
  // After the space is freed, the old content is intact and no temporary remains beside it.
  EXPECT_EQ(ReadFileBytes(target), "<Root CurrIHHeadData=\":\" />");
  EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"IHInterface.xml"});
}

}  // namespace

namespace {

// XML files from other tools may declare their encoding; Pagewright's own are UTF-8.
TEST_F(FileIO, XmlFilesAreDecodedByTheirDeclaredEncoding) {
  const QString chinese = QString::fromUtf8("灯光");
  const struct {
    const char* Encoding;
    QString Name;
  } cases[] = {{"GB2312", chinese}, {"GBK", chinese}, {"gb18030", chinese},
               {"ISO-8859-1", QString::fromUtf8("Café")}, {"UTF-8", chinese}};
  for (const auto& c : cases) {
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"" + QByteArray(c.Encoding) +
                            "\"?>\n<Root><Menu MenuName=\"" + c.Name.toUtf8() + "\"/></Root>";
    QByteArray encoded;
    // The UTF-8 text is converted into the declared encoding, so the file's bytes match its own
    // declaration.
    ASSERT_EQ(ConvertEncoding(c.Encoding, "UTF-8", text, encoded), TConversion::Done) << c.Encoding;
    const QString file = WriteTextFile(root + c.Encoding + ".xml", encoded);
    pugi::xml_document doc;
    LoadXmlFile(doc, file);
    // Reading the name back unchanged shows the declaration was honoured, e.g. "Café" from
    // ISO-8859-1 bytes.
    EXPECT_EQ(XmlText(XmlRoot(doc, file).first_child(), "MenuName", file), c.Name) << c.Encoding;
  }

  // Refused are a declared encoding that is unknown and bytes that are not valid in the declared
  // one.
  const struct {
    QByteArray Bytes;
    const char* Error;
  } refused[] = {
      {"<?xml version=\"1.0\" encoding=\"KLINGON-8\"?><Root/>", "declares the encoding \"KLINGON-8\", which cannot be read"},
      {"<?xml version=\"1.0\" encoding=\"GBK\"?><Root A=\"\xFF\xFF\"/>", "is not valid GBK text"},
  };
  for (const auto& c : refused) {
    const QString file = WriteTextFile(root + "refused.xml", c.Bytes);
    pugi::xml_document doc;
    try {
      LoadXmlFile(doc, file);
      ADD_FAILURE() << c.Error;
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().contains(c.Error)) << error.text().toStdString();
    }
  }
}

// A file that declares no encoding is UTF-8, or else code page 936 as legacy editors on
// Chinese Windows write it (read as GB18030, which holds every GBK text), with a warning that
// names the file; text that is neither is refused naming the first byte that cannot be read.
TEST_F(FileIO, XmlFilesWithoutADeclaredEncodingAreUtf8OrElseCodePage936) {
  // Encodes text into the named encoding and fails the expectation when the conversion is not
  // complete.
  auto encoded = [](const char* encoding, const QString& text) {
    QByteArray bytes;
    EXPECT_EQ(ConvertEncoding(encoding, "UTF-8", text.toUtf8(), bytes), TConversion::Done) << encoding;
    return bytes;
  };
  const QString mainMenu = QString::fromUtf8("主菜单");
  const QString beyondGbk = QString::fromUtf8("\xF0\xA0\x80\x80");  // U+20000: four bytes in GB18030
  const struct {
    const char* Name;
    QByteArray Bytes;
    QString Value;   // of the attribute N; empty when the file is refused
    // "<Root N=\"" is 9 bytes, so the first GBK byte is at offset 9; the declaration line before
    // it adds 22 bytes, giving 31.
    int Warned;      // the offset the warning names as the first that is not UTF-8; -1: no warning
    const char* Error;
  } cases[] = {
      {"UTF-8", "<Root N=\"" + mainMenu.toUtf8() + "\"/>", mainMenu, -1, ""},
      {"ASCII", "<Root N=\"Main\"/>", "Main", -1, ""},
      {"GBK", "<Root N=\"" + encoded("GBK", mainMenu) + "\"/>", mainMenu, 9, ""},
      {"GBK after a declaration without encoding",
       "<?xml version=\"1.0\"?>\n<Root N=\"" + encoded("GBK", mainMenu) + "\"/>", mainMenu, 31, ""},
      {"GB18030 beyond GBK", "<Root N=\"" + encoded("GB18030", mainMenu + beyondGbk) + "\"/>", mainMenu + beyondGbk,
       9, ""},
      {"declared GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?><Root N=\"" + encoded("GBK", mainMenu) + "\"/>",
       mainMenu, -1, ""},
      {"neither UTF-8 nor GB18030", "<Root N=\"" + encoded("GBK", mainMenu) + "\xFF\"/>", "", -1,
       "is neither UTF-8 nor code page 936 (GB18030) text: the first byte GB18030 cannot read is 0xFF at offset 15 "
       "(the first UTF-8 cannot read is at offset 9)."},
      {"a GBK character cut short by the end", "<Root/>" + encoded("GBK", mainMenu).left(5), "", -1,
       "the first byte GB18030 cannot read is 0xB5 at offset 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedUserInterface ui;
    const QString file = WriteTextFile(root + "decode.xml", c.Bytes);
    pugi::xml_document doc;
    // A case that loads must yield its value; a case that throws must expect an error and name the
    // file before its reason.
    try {
      LoadXmlFile(doc, file);
      EXPECT_EQ(XmlText(XmlRoot(doc, file), "N", file), c.Value);
    } catch (const TError& error) {
      EXPECT_STRNE(c.Error, "") << error.text().toStdString();
      EXPECT_TRUE(error.text().startsWith(file + ": the file declares no encoding, and it ")) << error.text().toStdString();
      EXPECT_TRUE(error.text().contains(c.Error)) << error.text().toStdString();
    }
    // A warning is expected exactly once, and only when the file was read as code page 936.
    if (c.Warned >= 0) {
      ASSERT_EQ(ui.StatusWarnings.size(), 1);
      EXPECT_EQ(ui.StatusWarnings[0], QString("%1 declares no encoding and is not UTF-8 text (the byte at offset %2 is "
                                              "not): it was read in code page 936 (GB18030).")
                                          .arg(file)
                                          .arg(c.Warned));
    } else {
      EXPECT_EQ(ui.StatusWarnings, QStringList());
    }
  }
}

}  // namespace

namespace {

// What a set's commit leaves when the process dies between two of its renames, made by hand:
// the journal, one target already replaced, one temporary still waiting, a removal not done.
TEST_F(FileIO, AJournalledSetCutShortIsFinishedAsAWholeAndItsLeftoversGo) {
  // Journal lines are "R, temporary, target" for a rename and "D, path" for a removal, both
  // relative to the set folder. The first rename already happened and its temporary is gone, so
  // the replay must pass over it.
  WriteTextFile(root + "Menu/1_Main.xml", "new main");  // renamed before the crash
  WriteTextFile(root + "Menu/2_Setup.xml", "old setup");
  WriteTextFile(root + "Menu/.pw-save-00000000000000aa.tmp", "new setup");
  WriteTextFile(root + "Menu/3_Gone.xml", "a page the save removes");
  // This temporary is not in the journal, yet the listing below expects it removed along with the
  // rest.
  WriteTextFile(root + "Menu/.pw-save-00000000000000bb.tmp", "an orphan of a set that never began");
  WriteTextFile(root + FileSetJournalName,
                "R\tMenu/.pw-save-00000000000000cc.tmp\tMenu/1_Main.xml\n"
                "R\tMenu/.pw-save-00000000000000aa.tmp\tMenu/2_Setup.xml\n"
                "D\tMenu/3_Gone.xml\n");
  CompletePendingFileSet(root, {"Menu/"});
  EXPECT_EQ(ReadFileBytes(root + "Menu/1_Main.xml"), "new main");
  EXPECT_EQ(ReadFileBytes(root + "Menu/2_Setup.xml"), "new setup");
  EXPECT_EQ(QDir(root + "Menu").entryList(QDir::Files | QDir::Hidden), (QStringList{"1_Main.xml", "2_Setup.xml"}));
  // The journal is removed once its steps are done.
  EXPECT_FALSE(QFileInfo::exists(root + FileSetJournalName));

  // A set that died before its journal was in place stays wholly old.
  WriteTextFile(root + "Menu/.pw-save-00000000000000dd.tmp", "never committed");
  CompletePendingFileSet(root, {"Menu/"});
  EXPECT_EQ(ReadFileBytes(root + "Menu/2_Setup.xml"), "new setup");
  EXPECT_EQ(QDir(root + "Menu").entryList(QDir::Files | QDir::Hidden), (QStringList{"1_Main.xml", "2_Setup.xml"}));
}

}  // namespace

namespace {

// Journals a set writer never writes, found in a folder from elsewhere: each is refused as a
// whole, naming the journal and its line, and nothing in or outside the folder changes.
TEST_F(FileIO, AJournalOnlyReplaysStepsInsideItsFolderAndRefusesAnyOtherWhole) {
  const QString set = root + "set/";
  const QString outside = WriteTextFile(root + "outside.txt", "the user's file");
  WriteTextFile(set + "Menu/1_Main.xml", "page");
  WriteTextFile(set + "Menu/.pw-save-00000000000000aa.tmp", "a temporary of the set");
  WriteTextFile(set + ".pw-save-00000000000000ab.tmp", "another");
  ASSERT_TRUE(QFile::link(root + "outside.txt", set + "Menu/.pw-save-00000000000000ac.tmp"));
  ASSERT_TRUE(QFile::link(root, set + "Linked"));
  ASSERT_TRUE(QDir().mkpath(set + "Other"));
  using namespace std::string_view_literals;
  const struct {
    std::string_view Journal;
    int Line;
    const char* Why;
  } cases[] = {
      {"D\t/etc/passwd-does-not-matter\n"sv, 1, "is not a name inside the folder"},
      {"R\tMenu/.pw-save-00000000000000aa.tmp\tMenu/1_Main.xml\nD\t../outside.txt\n"sv, 2, "is not a name inside the folder"},
      {"D\tMenu/../../outside.txt\n"sv, 1, "is not a name inside the folder"},
      {"R\t.pw-save-00000000000000ab.tmp\t/tmp/x\n"sv, 1, "is not a name inside the folder"},
      {"D\tLinked/outside.txt\n"sv, 1, "lies in a folder the set does not write"},
      {"D\tOther/x\n"sv, 1, "lies in a folder the set does not write"},
      {"R\tMenu/1_Main.xml\tMenu/2_Setup.xml\n"sv, 1, "is not one of Pagewright's temporary files"},
      {"R\tMenu/.pw-save-00000000000000aa.tmp\t1_Main.xml\n"sv, 1, "does not lie beside its target"},
      {"R\tMenu/.pw-save-00000000000000aa.tmp\n"sv, 1, "a malformed line"},
      {"X\tMenu/1_Main.xml\n"sv, 1, "a malformed line"},
      {"D\tMenu/1_Main.xml\n\nD\tMenu/1_Main.xml\n"sv, 2, "a malformed line"},
      {"D\tMenu/1_Ma\0in.xml\n"sv, 1, "is not a name inside the folder"},
      {"D\t.pw-journal\n"sv, 1, "Pagewright's own bookkeeping"},
  };
  for (const auto& c : cases) {
    const QByteArray journal(c.Journal.data(), static_cast<qsizetype>(c.Journal.size()));
    WriteTextFile(set + FileSetJournalName, journal);
    // The whole root is snapshotted, so any change inside the set or outside it fails the
    // comparison.
    const TFolderContent before = FolderContent(root);
    try {
      CompletePendingFileSet(set, {"Menu/"});
      ADD_FAILURE() << "replayed: " << journal.toStdString();
    } catch (const TError& error) {
      EXPECT_TRUE(error.text().startsWith(set + FileSetJournalName + QString(", line %1: ").arg(c.Line)))
          << error.text().toStdString();
      EXPECT_TRUE(error.text().contains(c.Why)) << error.text().toStdString();
    }
    EXPECT_EQ(FolderContent(root), before) << journal.toStdString();
  }
  EXPECT_EQ(ReadFileBytes(outside), "the user's file");

  // A temporary that is a link is not the writer's either.
  WriteTextFile(set + FileSetJournalName, "R\tMenu/.pw-save-00000000000000ac.tmp\tMenu/1_Main.xml\n");
  EXPECT_THROW(CompletePendingFileSet(set, {"Menu/"}), TError);
  EXPECT_EQ(ReadFileBytes(set + "Menu/1_Main.xml"), "page");
  // A journal that is a link, or a set folder that is one, is not followed.
  QFile::remove(set + FileSetJournalName);
  WriteTextFile(root + "elsewhere/.pw-journal", "D\t1_Main.xml\n");
  // The journal itself is a link to a journal elsewhere, and it must not be followed.
  ASSERT_TRUE(QFile::link(root + "elsewhere/.pw-journal", set + FileSetJournalName));
  EXPECT_THROW(CompletePendingFileSet(set, {"Menu/"}), TError);
  ASSERT_TRUE(QFile::link(set + "Menu", root + "linkedset"));
  EXPECT_THROW(CompletePendingFileSet(root + "linkedset/"), TError);
  // A writer cannot even be constructed on a set folder reached through a link.
  EXPECT_THROW(TFileSetWriter{root + "linkedset/"}, TError);
  EXPECT_EQ(ReadFileBytes(set + "Menu/1_Main.xml"), "page");
}

// A set's subfolder that is a link is never written through.
TEST_F(FileIO, AJournalledSetRefusesASubfolderThatIsALink) {
  const QString set = root + "set/";
  QDir().mkpath(set);
  QDir().mkpath(root + "elsewhere");
  WriteTextFile(root + "elsewhere/1_Main.xml", "the user's file");
  ASSERT_TRUE(QFile::link(root + "elsewhere", set + "Menu"));
  // Each refused step throws, and Commit afterwards writes nothing through the link or outside the
  // set.
  TFileSetWriter files(set);
  try {
    files.Add(set + "Menu/1_Main.xml", "new");
    ADD_FAILURE() << "wrote through the link";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains(set + "Menu is a link to ")) << error.text().toStdString();
  }
  EXPECT_THROW(files.Remove(set + "Menu/1_Main.xml"), TError);
  EXPECT_THROW(files.Add(root + "elsewhere/1_Main.xml", "new"), TError);  // outside the set
  files.Commit();
  EXPECT_EQ(ReadFileBytes(root + "elsewhere/1_Main.xml"), "the user's file");
  EXPECT_EQ(QDir(root + "elsewhere").entryList(QDir::Files | QDir::Hidden), QStringList{"1_Main.xml"});
}

// Only a folder Pagewright made is removed with what it holds; a link is never followed.
TEST_F(FileIO, RemoveOwnFolderRemovesOnlyMarkedFoldersAndNeverFollowsALink) {
  const QString victim = WriteTextFile(root + "docs/letter.txt", "the user's letter");
  // CreateOwnFolder marks the folder as one Pagewright made, which is what lets RemoveOwnFolder
  // delete it with its contents.
  CreateOwnFolder(root + "own/");
  WriteTextFile(root + "own/Menu/1_Main.xml", "page");
  // Links inside the folder are removed as links, and the files they point to stay.
  ASSERT_TRUE(QFile::link(root + "docs", root + "own/Menu/docs"));
  ASSERT_TRUE(QFile::link(victim, root + "own/letter.txt"));
  RemoveOwnFolder(root + "own/");
  EXPECT_FALSE(QFileInfo::exists(root + "own"));
  EXPECT_EQ(ReadFileBytes(victim), "the user's letter");

  ASSERT_TRUE(QFile::link(root + "docs", root + "linked"));
  EXPECT_THROW(RemoveOwnFolder(root + "linked/"), TError);
  // A path that reaches the link through ".." is refused as well.
  EXPECT_THROW(RemoveOwnFolder(root + "docs/../linked"), TError);
  EXPECT_EQ(ReadFileBytes(victim), "the user's letter");
  EXPECT_THROW(RemoveOwnFolder(root + "docs/"), TError);  // no marker, and files in it
  EXPECT_EQ(ReadFileBytes(victim), "the user's letter");
  // A folder with no marker that holds only empty folders counts as an unfinished start and is
  // removed.
  QDir().mkpath(root + "empty/Menu");  // no marker but nothing in it: an unfinished start
  RemoveOwnFolder(root + "empty/");
  EXPECT_FALSE(QFileInfo::exists(root + "empty"));
  RemoveOwnFolder(root + "missing/");  // nothing there is fine
  EXPECT_THROW(RequireRealFolder(root + "linked/"), TError);
  RequireRealFolder(root + "docs/");
}

}  // namespace
