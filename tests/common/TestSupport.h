#pragma once
// Shared helpers of the test programs: scripted answers for the user interface, temporary
// project folders and small fixture writers.
#include "editor/Project.h"
#include "model/IconRegistry.h"
#include "model/Messages.h"
#include "model/Records.h"

#include <QByteArray>
#include <QRect>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <sys/resource.h>

// Records every message and answers from scripts; an unscripted question is a test failure
// (answered No), an unscripted file or folder choice is a cancel.
class TScriptedUserInterface : public IUserInterface {
 public:
  TScriptedUserInterface();
  ~TScriptedUserInterface() override;

  void ShowErrorBox(const QString& text) override { Errors << text; }
  bool AskConfirm(const QString& text) override;
  // Answers from ChoiceAnswers (an index); unscripted, it is a test failure and cancels.
  int AskChoice(const QString& text, const QStringList& answers) override;
  void ShowStatusWarning(const QString& text) override { StatusWarnings << text; }
  void ShowInfo(const QString& text) override { Infos << text; }
  QString ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
  QString ChooseFolder(const QString& caption, const QString& folder) override;
  QString ChooseSaveFile(const QString& caption, const QString& file, const QString& filter) override;

  QStringList Errors;
  QStringList Infos;
  QStringList Questions;
  QStringList ChooserStarts;  // "caption: folder" (or "caption: file") of every chooser shown
  std::deque<bool> Answers;
  std::deque<int> ChoiceAnswers;
  QStringList StatusWarnings;
  std::deque<QString> Files;
  std::deque<QString> Folders;
  std::deque<QString> SaveFiles;
};

// Writes a file (creating its folder); returns its path.
QString WriteTextFile(const QString& path, const QByteArray& content);
QByteArray ReadFileBytes(const QString& path);
// Every entry below a folder with its bytes (folders end with "/", hidden ones included).
using TFolderContent = QMap<QString, QByteArray>;
TFolderContent FolderContent(const QString& folder);
// Writes a 24-bit BMP of the given size and colour.
QString WriteBitmap(const QString& path, int width, int height, unsigned rgb = 0x336699);

// The folder that holds the bundled Base/ and Config/ beside the built programs.
QString BundledAppFolder();
// The project object a test builds in memory (made on first use, fresh after each reset).
TProject& TestProject();
// Drops the test project and points AppPath/ConfigPath at the bundled library.
void ResetToBundledLibrary();
// Processes posted events (queued signals among them) until none are pending.
void ProcessPostedMessages();

// Entries appended to the test project's registries, for tests that build a library in memory.
// An icon's bitmap file name is "NNN-Icon.bmp".
TRIconItem* AddRegistryIcon(int code, TRIconType type, int width, int height);
TOSDItem* AddRegistryLayer(int osdId, QRect geometry, bool show = true, TColor color = 0);
TMyMenuItem* AddRegistryMenu(int menuId, const QString& name, bool isIH = false);

// A folder on which writes fail as they do on a full disk. Where the test may mount (as root),
// it is a small tmpfs filled to its last byte, so the kernel answers "No space left on
// device"; elsewhere Fill() lowers the process's file-size limit to zero, so every write that
// adds a byte fails with "File too large". Files written before Fill() are there as usual.
class TFullFileSystem {
 public:
  TFullFileSystem();
  ~TFullFileSystem();
  TFullFileSystem(const TFullFileSystem&) = delete;
  TFullFileSystem& operator=(const TFullFileSystem&) = delete;

  QString Folder() const { return FFolder; }  // ends with "/"
  void Fill();
  void Free();
  // The system's text for the failure writes meet once full.
  QString Reason() const;
  bool IsRealFileSystem() const { return FMounted; }

 private:
  QTemporaryDir FDir;
  QString FFolder;
  bool FMounted = false;
  bool FLimited = false;
};

// While the object lives, no file of this process can grow beyond `bytes` (zero: every write
// that adds a byte fails) and such a write fails with "File too large" (the process's file-size
// limit is lowered), whoever runs the test, root included; files already there stay as they are.
class TFileWritesFail {
 public:
  explicit TFileWritesFail(rlim_t bytes = 0);
  ~TFileWritesFail();
  TFileWritesFail(const TFileWritesFail&) = delete;
  TFileWritesFail& operator=(const TFileWritesFail&) = delete;

 private:
  rlim_t FOldLimit = 0;
  void (*FOldHandler)(int) = nullptr;
};

// A folder nothing may be written into while the object lives: its permissions are taken away,
// and where they do not bind the user (root), it is mounted read-only over itself. Active() is
// false when neither works.
class TReadOnlyFolder {
 public:
  explicit TReadOnlyFolder(const QString& folder);
  ~TReadOnlyFolder() { Release(); }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
  bool Active() const { return FActive; }
  void Release();

 private:
  QString FFolder;
  bool FActive = false;
  bool FMounted = false;
  bool FChmodded = false;
};
