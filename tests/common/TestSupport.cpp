/*
 * Provides the shared test helpers: a scripted user interface, file writers and readers, a project
 * object made on demand with builders for its registries, and three scoped guards that make writes
 * fail. The scripted interface appends every prompt to a list and pops the front of the matching
 * queue, so scripted answers are used in the order they were queued. TestProject() and
 * ResetToBundledLibrary() share one file-level project pointer: the registry builders append to
 * whichever project is current, and a reset discards all of it. Each guard's destructor puts back
 * the file-size limit, mount or permissions that the guard changed.
 */
#include "TestSupport.h"

#include <QDirIterator>

#include "editor/Project.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <memory>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

// Registers this object as the interface the program asks through, and the destructor unregisters
// it, so the object must outlive every call that may ask the user something.
TScriptedUserInterface::TScriptedUserInterface() { SetUserInterface(this); }
TScriptedUserInterface::~TScriptedUserInterface() { SetUserInterface(nullptr); }

// The question is recorded before it is answered, so a test can check both its wording and that
// the scripted Answers were used up in order.
bool TScriptedUserInterface::AskConfirm(const QString& text) {
  Questions << text;
  // An empty queue means the test did not expect this question. ADD_FAILURE marks the test failed
  // but lets it go on, and the question is answered No.
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return false;
  }
  const bool answer = Answers.front();
  Answers.pop_front();
  return answer;
}

int TScriptedUserInterface::AskChoice(const QString& text, const QStringList& answers) {
  Questions << text;
  if (ChoiceAnswers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    // With no scripted index, this returns the last index of answers, which the header calls a
    // cancel. With an empty answers list that index is -1.
    return static_cast<int>(answers.size()) - 1;
  }
  const int answer = ChoiceAnswers.front();
  ChoiceAnswers.pop_front();
  return answer;
}

// Records the caption and start folder, then hands out the next scripted path. An empty queue
// yields an empty string, which is how a chooser reports a cancel.
QString TScriptedUserInterface::ChooseOpenFile(const QString& caption, const QString& folder, const QString&) {
  ChooserStarts << caption + ": " + folder;
  if (Files.empty()) return {};
  QString file = Files.front();
  Files.pop_front();
  return file;
}

// Same queue pattern as ChooseOpenFile, fed from Folders.
QString TScriptedUserInterface::ChooseFolder(const QString& caption, const QString& start) {
  ChooserStarts << caption + ": " + start;
  if (Folders.empty()) return {};
  QString folder = Folders.front();
  Folders.pop_front();
  return folder;
}

// Same queue pattern again, fed from SaveFiles. The recorded start is the proposed file rather
// than a folder.
QString TScriptedUserInterface::ChooseSaveFile(const QString& caption, const QString& file, const QString&) {
  ChooserStarts << caption + ": " + file;
  if (SaveFiles.empty()) return {};
  QString chosen = SaveFiles.front();
  SaveFiles.pop_front();
  return chosen;
}

// Missing parent folders are created first. A failed open only records a failed expectation, so
// the path is still returned even when nothing was written.
QString WriteTextFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
  return path;
}

// A file that cannot be opened reads as empty bytes, the same result as an empty file.
QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Format_RGB888 gives 24-bit pixels. QColor::fromRgb reads rgb as 0xRRGGBB, and the whole image is
// filled with that single colour.
QString WriteBitmap(const QString& path, int width, int height, unsigned rgb) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(QColor::fromRgb(rgb));
  EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
  return path;
}

// PW_BIN_DIR is joined to "/" by literal concatenation, so the result always ends with a
// separator.
QString BundledAppFolder() { return QStringLiteral(PW_BIN_DIR "/"); }

namespace {
// Owned at file level so TestProject() can create it on demand and ResetToBundledLibrary() can
// drop it. Every pointer the registry builders hand out dies with it.
std::unique_ptr<TProject> CurrentTestProject;
}  // namespace

// Created lazily: the first call after a reset builds a new, empty TProject.
TProject& TestProject() {
  if (!CurrentTestProject) CurrentTestProject = std::make_unique<TProject>();
  return *CurrentTestProject;
}

// The project is dropped before the paths change, so the next TestProject() call builds a fresh
// project after AppPath/ConfigPath already point at the bundled folder.
void ResetToBundledLibrary() {
  CurrentTestProject.reset();
  InitAppPaths(BundledAppFolder());
}

// sendPostedEvents delivers what is already queued. processEvents then handles whatever those
// deliveries queued, along with other pending events.
void ProcessPostedMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// The bitmap name is the code padded by ZeroPad to three places, followed by "-Icon.bmp".
// Ownership passes to the project's IconManager, and the returned pointer is whatever its Append
// gives back.
TRIconItem* AddRegistryIcon(int code, TRIconType type, int width, int height) {
  auto icon = std::make_unique<TRIconItem>();
  icon->Code = code;
  icon->IconType = type;
  icon->Width = width;
  icon->Height = height;
  icon->ImageFileName = ZeroPad(code, 3) + QStringLiteral("-Icon.bmp");
  return TestProject().IconManager.Append(std::move(icon));
}

// The name is built from the ID, so ID 3 becomes "Layer 3". The layer is owned by OSDLayerList,
// and the returned pointer is that list's own last element.
TOSDItem* AddRegistryLayer(int osdId, QRect geometry, bool show, TColor color) {
  auto layer = std::make_unique<TOSDItem>();
  layer->OSDID = osdId;
  layer->OSDName = QStringLiteral("Layer %1").arg(osdId);
  layer->Left = geometry.left();
  layer->Top = geometry.top();
  layer->Width = geometry.width();
  layer->Height = geometry.height();
  layer->Show = show;
  layer->Color = color;
  TestProject().OSDLayerList.push_back(std::move(layer));
  return TestProject().OSDLayerList.back().get();
}

// Appended last to the project's MenuList; the returned pointer is that element, owned by the
// list.
TMyMenuItem* AddRegistryMenu(int menuId, const QString& name, bool isIH) {
  auto menu = std::make_unique<TMyMenuItem>();
  menu->MenuID = menuId;
  menu->MenuName = name;
  menu->IsIHInterface = isIH;
  TestProject().MenuList.push_back(std::move(menu));
  return TestProject().MenuList.back().get();
}

// Mounting a 4 MiB tmpfs over the temporary folder succeeds only with mount privileges. FMounted
// records which of the two modes Fill(), Free() and Reason() use.
TFullFileSystem::TFullFileSystem() {
  FFolder = WithTrailingSeparator(FDir.path());
  FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=4m,mode=0755") == 0;
}

// Free() runs first, so the limit is raised and the filler removed before the folder is detached.
// MNT_DETACH lets the unmount go through even while files are still open.
TFullFileSystem::~TFullFileSystem() {
  Free();
  if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

// Without the mount, the file-size limit of the whole process drops to zero. That limit hits every
// file the process writes, not only this folder, until Free() restores it.
void TFullFileSystem::Fill() {
  if (!FMounted) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    // FLimited is set only when the lower limit took effect, so Free() raises the limit again only
    // in that case.
    FLimited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    return;
  }
  // Unbuffered makes each write reach the file system at once, so the first write that fails ends
  // its loop.
  QFile filler(FFolder + ".filler");
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
  // Large blocks fill the 4 MiB quickly. Once a block no longer fits, single bytes use up the
  // rest, leaving not one free byte.
  const QByteArray block(64 * 1024, 'x');
  while (filler.write(block) > 0) {
  }
  const QByteArray byte(1, 'x');
  while (filler.write(byte) > 0) {
  }
}

void TFullFileSystem::Free() {
  if (FLimited) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Raising the soft limit up to the hard limit needs no privilege, so this always undoes what
    // Fill() did.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    FLimited = false;
  }
  if (FMounted) QFile::remove(FFolder + ".filler");
}

// ENOSPC is what a full tmpfs reports. EFBIG is what a write past RLIMIT_FSIZE fails with while
// SIGXFSZ is ignored.
QString TFullFileSystem::Reason() const { return SystemErrorText(FMounted ? ENOSPC : EFBIG); }

// Only the soft limit changes and the hard limit stays, so the destructor can raise it back. With
// bytes 1024, files may grow to 1024 bytes and any write beyond that fails.
TFileWritesFail::TFileWritesFail(rlim_t bytes) {
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  FOldLimit = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The limit is restored before the old signal handler, so no SIGXFSZ can reach the default action
// while the low limit still holds.
TFileWritesFail::~TFileWritesFail() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = FOldLimit;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, FOldHandler);
}

namespace {

// Writability is tested by really creating a hidden probe file rather than by reading permission
// bits, which root ignores. The probe is removed at once.
bool CanWriteInto(const QString& folder) {
  QFile probe(WithTrailingSeparator(folder) + ".probe");
  if (!probe.open(QIODevice::WriteOnly)) return false;
  probe.remove();
  return true;
}

}  // namespace

// The first attempt removes every write bit. If the probe then fails, the folder is already
// read-only and no mount is tried.
TReadOnlyFolder::TReadOnlyFolder(const QString& folder) : FFolder(folder) {
  FChmodded = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  if (!CanWriteInto(folder)) {
    FActive = true;
    return;
  }
  // Reached when permissions did not stop the probe, as when running as root. The folder is
  // bind-mounted over itself, and the bind is remounted read-only, since MS_RDONLY takes effect
  // only on a remount of a bind.
  const QByteArray path = QFile::encodeName(folder);
  if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0) {
    FMounted = true;
    ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
  }
  // Active only if the probe now fails. If mounting was refused, Active() stays false.
  FActive = !CanWriteInto(folder);
}

// Unmounts before restoring permissions. The permissions set are fixed values (owner
// read-write-execute; group and others read-execute), not a saved copy. Clearing the flags makes a
// second call, such as the one from the destructor, do nothing.
void TReadOnlyFolder::Release() {
  if (FMounted) ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
  if (FChmodded)
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  FMounted = FChmodded = FActive = false;
}

// Keys are paths relative to folder. With folder "/t/", the file "/t/a/b.txt" becomes "a/b.txt"
// and its folder becomes "a/". Without a trailing separator, every key keeps a leading "/".
// Folders map to empty bytes, and because QMap is sorted, two results compare equal whatever the
// iteration order.
TFolderContent FolderContent(const QString& folder) {
  TFolderContent content;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = path.mid(folder.size());
    content[it.fileInfo().isDir() ? name + "/" : name] = it.fileInfo().isDir() ? QByteArray() : ReadFileBytes(path);
  }
  return content;
}
