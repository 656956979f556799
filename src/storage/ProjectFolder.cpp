#include "storage/ProjectFolder.h"

#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }
bool IsFile(const QString& path) { return QFileInfo::exists(path) && !QFileInfo(path).isDir(); }

}  // namespace

bool BaseLibraryExists() {
  static const char* const folders[] = {
      "ID/NTSC", "ID/PAL", "ID/NTSC/Icon", "ID/NTSC/Menu", "ID/PAL/Icon", "ID/PAL/Menu",
      "OD/NTSC", "OD/PAL", "OD/NTSC/Icon", "OD/NTSC/Menu", "OD/PAL/Icon", "OD/PAL/Menu"};
  const QString base = AppPath + QStringLiteral("Base/");
  for (const char* folder : folders)
    if (!IsFolder(base + QLatin1String(folder))) return false;
  return true;
}

bool ProjectFoldersExist(const QString& folder) {
  return IsFolder(folder + QStringLiteral("Icon")) && IsFolder(folder + QStringLiteral("Menu"));
}

bool ConfigFilesExist(const QString& folder) {
  static const char* const configFiles[] = {
      "LanguageConfig.xml", "GroupConfig.xml",   "ID_IconConfig.xml", "ID_IHInterface.xml",
      "LayerConfig.xml",    "ID_MenuConfig.xml", "OD_IconConfig.xml", "OD_MenuConfig.xml"};
  for (const char* name : configFiles)
    if (!IsFile(ConfigPath + QLatin1String(name))) return false;
  if (!IsFile(folder + QStringLiteral("ProjectConfig.xml")) ||
      !IsFile(folder + QStringLiteral("MenuConfig.xml")))
    return false;
  return IsFile(ConfigPath + QStringLiteral("ID_UserMenu.xml")) ||
         IsFile(ConfigPath + QStringLiteral("OD_UserMenu.xml"));
}

bool FolderHoldsProject(const QString& folder) {
  const bool anything = IsFolder(folder + QStringLiteral("Icon")) ||
                        IsFolder(folder + QStringLiteral("Menu")) ||
                        IsFile(folder + QStringLiteral("MenuConfig.xml")) ||
                        IsFile(folder + QStringLiteral("ProjectConfig.xml"));
  if (!anything) return false;
  if (CurrentDeviceType == DeviceOutdoorStation) return true;
  return IsFile(folder + QStringLiteral("IHInterface.xml"));
}

QStringList CopyProjectFolders(const QString& source, const QString& target) {
  QStringList failed;
  for (const char* sub : {"Icon", "Menu"}) {
    const QString targetFolder = target + QLatin1String(sub);
    QDir().mkpath(targetFolder);
    if (!IsFolder(targetFolder)) throw TAbort();
    const QDir sourceDir(source + QLatin1String(sub));
    const QStringList names =
        sourceDir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
      const QString to = targetFolder + QLatin1Char('/') + name;
      if (QFileInfo::exists(to)) continue;  // an existing file is kept as it is
      if (!QFile::copy(sourceDir.filePath(name), to)) failed << to;
    }
  }
  return failed;
}

bool CopyConfigTemplates(const QString& target) {
  const QString prefix = DevicePrefix(CurrentDeviceType);
  const bool menus = CopyFileNoOverwrite(ConfigPath + prefix + QStringLiteral("_MenuConfig.xml"),
                                         target + QStringLiteral("MenuConfig.xml"));
  if (!menus || CurrentDeviceType == DeviceOutdoorStation) return menus;
  return CopyFileNoOverwrite(ConfigPath + QStringLiteral("ID_IHInterface.xml"),
                             target + QStringLiteral("IHInterface.xml"));
}

bool DeletePageFiles(const QString& folder) {
  QDir menu(folder + QStringLiteral("Menu"));
  for (const QString& name : menu.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden))
    menu.remove(name);
  return true;
}
