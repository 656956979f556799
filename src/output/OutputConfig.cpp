#include "output/OutputConfig.h"

#include "editor/Project.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "output/OsdImageGenerator.h"
#include "output/UKZBin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OutputFolderName(const TProjectSettings& settings) {
  if (settings.CurrentSystemType != QLatin1String("AT") && settings.CurrentSystemType != QLatin1String("DT"))
    throw TError(QStringLiteral("The project's system type \"%1\" (ProjectConfig.xml) is neither AT nor DT.").arg(settings.CurrentSystemType));
  if (settings.CurrentVideoStandard != QLatin1String("NTSC") && settings.CurrentVideoStandard != QLatin1String("PAL"))
    throw TError(QStringLiteral("The project's video standard \"%1\" (ProjectConfig.xml) is neither NTSC nor PAL.")
                     .arg(settings.CurrentVideoStandard));
  if (settings.CurrentScreenSize != 4 && settings.CurrentScreenSize != 5 && settings.CurrentScreenSize != 7)
    throw TError(QStringLiteral("The project's screen size %1 (ProjectConfig.xml) is not 4, 5 or 7 inch.").arg(settings.CurrentScreenSize));
  if (settings.CurrentLanguage < 1 || settings.CurrentLanguage > 99)
    throw TError(QStringLiteral("The project's language number %1 (ProjectConfig.xml) is not between 1 and 99.").arg(settings.CurrentLanguage));
  return settings.CurrentSystemType + settings.CurrentVideoStandard.left(1) + QString::number(settings.CurrentScreenSize) +
         ZeroPad(settings.CurrentLanguage, 2) + QStringLiteral("00");
}

namespace {

bool IsLink(const QString& path) { return QFileInfo(path).isSymLink(); }

// The output folder lies inside the project and is written and cleaned without asking: a
// link there would send the device files, and the deletions, somewhere else.
void RequireRealOutputFolder(const QString& folder) {
  const QString path = QDir::cleanPath(folder);
  if (IsLink(path))
    throw TError(QStringLiteral("The output folder %1 is a link to %2. Output Config writes only into a real "
                                "folder inside the project; remove the link and run it again.")
                     .arg(Native(path), Native(QFileInfo(path).symLinkTarget())));
  if (PathIsPresent(path) && !QFileInfo(path).isDir())
    throw TError(QStringLiteral("The output folder %1 cannot be created: a file of that name is in its place.")
                     .arg(Native(path)));
}

// Files a generator may leave beside the device files. Only real files are removed; a link
// of such a name is refused, since removing it is not what the user would expect either.
void RemoveByProducts(const QString& folder) {
  for (const QString& name : OutputByProducts) {
    const QString path = folder + name;
    if (IsLink(path))
      throw TError(QStringLiteral("%1 is a link; Output Config removes only its own files and leaves it alone. "
                                  "Remove the link and run it again.")
                       .arg(Native(path)));
    if (!PathIsPresent(path)) continue;
    QFile file(path);
    if (!file.remove())
      throw TError(QStringLiteral("%1: cannot be removed: %2").arg(Native(path), file.errorString()));
  }
}

}  // namespace

QString OutputDestination(const QString& chosenFolder, const QString& folderName) {
  return WithTrailingSeparator(chosenFolder) + folderName + QLatin1Char('/');
}

bool CopyOutputFiles(const QString& source, const QString& destination, QString* error) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  // The set replaces the old one only once every file is written, so the destination never
  // mixes new and old device files.
  try {
    for (const QString& name : OutputDeviceFiles)
      if (!PathIsPresent(source + name))
        return fail(QStringLiteral("%1 is missing, so the device files were not copied.").arg(Native(source + name)));
    CompletePendingFileSet(destination);
    TFileSetWriter files(destination);
    for (const QString& name : OutputDeviceFiles)
      files.Add(destination + name, ReadRegularFile(source + name, MaxDeviceFileSize));
    files.Commit();
  } catch (const TError& failure) {
    return fail(failure.text());
  }
  return true;
}

TOutputConfigResult OutputConfig(const TProject& project, const TChooseOutputPath& chooseDestination) {
  if (project.ProjectPath.isEmpty()) throw TError(QStringLiteral("Output Config needs an open project."));
  const QString folderName = OutputFolderName(project.Settings);
  TOutputConfigResult result;
  result.OutputFolder = project.ProjectPath + folderName + QLatin1Char('/');
  {
    TBusyCursor busy;
    RequireRealOutputFolder(result.OutputFolder);
    if (!QDir().mkpath(result.OutputFolder))
      throw TError(QStringLiteral("The output folder %1 cannot be created.").arg(Native(result.OutputFolder)));
    // The menu table is built first: a command that does not fit stops the command before
    // any device file is written, so the output folder never mixes new images with an old table.
    const QByteArray menuTable = BuildUKZBin(project);
    const TOsdFiles osd = BuildOSDFiles(project.IconFolder());
    // The three device files replace the old ones as one set, also when the process dies.
    CompletePendingFileSet(result.OutputFolder);
    TFileSetWriter files(result.OutputFolder);
    files.Add(result.OutputFolder + QStringLiteral("OSD.DAT"), osd.Data);
    files.Add(result.OutputFolder + QStringLiteral("UII.BIN"), osd.Index);
    if (!menuTable.isEmpty()) files.Add(result.OutputFolder + QStringLiteral("UKZ.BIN"), menuTable);
    files.Commit();
    RemoveByProducts(result.OutputFolder);
  }

  const TOutputPathChoice choice = chooseDestination();
  if (!choice.Confirmed) return result;  // the device files stay in the output folder
  if (choice.Path.isEmpty()) throw TError(MessageTexts::SelectSavePath);
  const QString destination = OutputDestination(choice.Path, folderName);
  if (QDir::cleanPath(destination) != QDir::cleanPath(result.OutputFolder)) {
    if (!QDir().mkpath(destination))
      throw TError(QStringLiteral("The destination folder %1 cannot be created.").arg(Native(destination)));
    if (!SamePath(destination, result.OutputFolder)) {
      TBusyCursor busy;
      QString error;
      if (!CopyOutputFiles(result.OutputFolder, destination, &error)) throw TError(error);
      result.CopiedTo = destination;
    }
  }
  // Where the files went: the output folder, and the copy when there is one.
  QString info = MessageTexts::OutputSuccess + QStringLiteral("\nOutput folder: ") + Native(result.OutputFolder);
  if (!result.CopiedTo.isEmpty()) info += QStringLiteral("\nCopied to: ") + Native(result.CopiedTo);
  ShowInfo(info);
  return result;
}
