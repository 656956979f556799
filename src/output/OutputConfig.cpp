#include "output/OutputConfig.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "output/OsdImageGenerator.h"
#include "output/UKZBin.h"
#include "storage/FileSetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OutputFolderName() {
  if (CurrentSystemType != QLatin1String("AT") && CurrentSystemType != QLatin1String("DT"))
    throw TError(QStringLiteral("The project's system type \"%1\" (ProjectConfig.xml) is neither AT nor DT.").arg(CurrentSystemType));
  if (CurrentVideoStandard != QLatin1String("NTSC") && CurrentVideoStandard != QLatin1String("PAL"))
    throw TError(QStringLiteral("The project's video standard \"%1\" (ProjectConfig.xml) is neither NTSC nor PAL.")
                     .arg(CurrentVideoStandard));
  if (CurrentScreenSize != 4 && CurrentScreenSize != 5 && CurrentScreenSize != 7)
    throw TError(QStringLiteral("The project's screen size %1 (ProjectConfig.xml) is not 4, 5 or 7 inch.").arg(CurrentScreenSize));
  if (CurrentLanguage < 1 || CurrentLanguage > 99)
    throw TError(QStringLiteral("The project's language number %1 (ProjectConfig.xml) is not between 1 and 99.").arg(CurrentLanguage));
  return CurrentSystemType + CurrentVideoStandard.left(1) + QString::number(CurrentScreenSize) +
         ZeroPad(CurrentLanguage, 2) + QStringLiteral("00");
}

QString OutputDestination(const QString& chosenFolder, const QString& folderName) {
  return WithTrailingSeparator(chosenFolder) + folderName + QLatin1Char('/');
}

bool CopyOutputFiles(const QString& source, const QString& destination, QString* error) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  for (const QString& name : OutputDeviceFiles)
    if (!QFileInfo::exists(source + name))
      return fail(QStringLiteral("%1 is missing, so the device files were not copied.").arg(Native(source + name)));
  // The set replaces the old one only once every file is written, so the destination never
  // mixes new and old device files.
  try {
    TFileSetWriter files;
    for (const QString& name : OutputDeviceFiles) {
      QFile in(source + name);
      if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(Native(source + name), in.errorString()));
      files.Add(destination + name, in.readAll());
    }
    files.Commit();
  } catch (const TError& failure) {
    return fail(failure.text());
  }
  return true;
}

TOutputConfigResult OutputConfig(const TChooseOutputPath& chooseDestination) {
  if (ProjectPath.isEmpty()) throw TError(QStringLiteral("Output Config needs an open project."));
  const QString folderName = OutputFolderName();
  TOutputConfigResult result;
  result.OutputFolder = ProjectPath + folderName + QLatin1Char('/');
  {
    TBusyCursor busy;
    if (!QDir().mkpath(result.OutputFolder))
      throw TError(QStringLiteral("The output folder %1 cannot be created.").arg(Native(result.OutputFolder)));
    // The menu table is built first: a command that does not fit stops the command before
    // any device file is written, so the output folder never mixes new images with an old table.
    const QByteArray menuTable = BuildUKZBin();
    GenOSD(ProjectPath + QStringLiteral("Icon/"), result.OutputFolder);
    WriteUKZBytes(result.OutputFolder, menuTable);
    for (const QString& name : OutputByProducts) QFile::remove(result.OutputFolder + name);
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
  ShowInfo(MessageTexts::OutputSuccess);
  return result;
}
