/*
 * Maps a project's settings to and from ProjectConfig.xml, a Root element holding one project
 * element with one child per setting, and reads the shared language list. The writer produces the
 * same element names the reader looks up.
 */
#include "storage/ProjectConfig.h"

#include "model/Messages.h"
#include "model/ProjectSettings.h"
#include "model/Records.h"
#include "model/SharedState.h"
#include "model/Xml.h"

void ReadProjectConfig(const QString& folder, TProjectSettings& settings) {
  const QString fileName = folder + QStringLiteral("ProjectConfig.xml");
  pugi::xml_document doc;
  if (!LoadXmlFileIfPresent(doc, fileName)) return;
  const pugi::xml_node root = XmlRoot(doc, fileName);
  // first_child takes the first node of any kind, so a comment or text ahead of the project
  // element makes the file be refused.
  const pugi::xml_node project = root.first_child();
  if (!project || project.type() != pugi::node_element)
    throw TError(QStringLiteral("%1: Root holds no project element").arg(fileName));
  const QString device = XmlText(project, "CurrDeviceType", fileName);
  // A device text other than these two leaves CurrentDeviceType unchanged; the file's value is not
  // refused.
  if (device == QLatin1String("Monitor")) settings.CurrentDeviceType = DeviceMonitor;
  else if (device == QLatin1String("OutdoorStation")) settings.CurrentDeviceType = DeviceOutdoorStation;
  settings.CurrentSystemType = XmlText(project, "CurrSystemType", fileName);
  settings.CurrentScreenSize = XmlInt(project, "CurrScreenSize", fileName);
  settings.CurrentMainBackgroundCode = XmlInt(project, "CurrMainBackgroundCode", fileName);
  settings.CurrentVideoStandard = XmlText(project, "CurrVideoStandard", fileName);
  settings.CurrentLanguage = XmlInt(project, "CurrLanguage", fileName);
}

void WriteProjectConfig(const QString& folder, const TProjectSettings& settings) {
  pugi::xml_document doc;
  pugi::xml_node project = doc.append_child("Root").append_child("Project");
  // Reading this back sets the device type only if DeviceTypeText yields "Monitor" or
  // "OutdoorStation".
  XmlSetText(project, "CurrDeviceType", DeviceTypeText(settings.CurrentDeviceType));
  XmlSetText(project, "CurrSystemType", settings.CurrentSystemType);
  XmlSetInt(project, "CurrScreenSize", settings.CurrentScreenSize);
  XmlSetInt(project, "CurrMainBackgroundCode", settings.CurrentMainBackgroundCode);
  XmlSetText(project, "CurrVideoStandard", settings.CurrentVideoStandard);
  XmlSetInt(project, "CurrLanguage", settings.CurrentLanguage);
  SaveXmlFile(doc, folder + QStringLiteral("ProjectConfig.xml"));
}

// The list is not cleared first, so a second call appends a second copy of every language.
void ReadLanguageConfig(TOwnedList<TMyLanguageItem>& languages) {
  const QString fileName = ConfigPath + QStringLiteral("LanguageConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node child) {
    auto language = std::make_unique<TMyLanguageItem>();
    language->ID = XmlInt(child, "ID", fileName);
    language->Name = XmlText(child, "Name", fileName);
    language->Abbr = XmlText(child, "Abbr", fileName);
    languages.push_back(std::move(language));
  });
}
