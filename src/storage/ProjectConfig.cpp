#include "storage/ProjectConfig.h"

#include "model/Messages.h"
#include "model/SharedState.h"
#include "model/Xml.h"


void ReadProjectConfig(const QString& folder) {
  const QString fileName = folder + QStringLiteral("ProjectConfig.xml");
  pugi::xml_document doc;
  if (!LoadXmlFileIfPresent(doc, fileName)) return;
  const pugi::xml_node root = XmlRoot(doc, fileName);
  const pugi::xml_node project = root.first_child();
  if (!project || project.type() != pugi::node_element)
    throw TError(QStringLiteral("%1: Root holds no project element").arg(fileName));
  const QString device = XmlText(project, "CurrDeviceType", fileName);
  if (device == QLatin1String("Monitor")) CurrentDeviceType = DeviceMonitor;
  else if (device == QLatin1String("OutdoorStation")) CurrentDeviceType = DeviceOutdoorStation;
  CurrentSystemType = XmlText(project, "CurrSystemType", fileName);
  CurrentScreenSize = XmlInt(project, "CurrScreenSize", fileName);
  CurrentMainBackgroundCode = XmlInt(project, "CurrMainBackgroundCode", fileName);
  CurrentVideoStandard = XmlText(project, "CurrVideoStandard", fileName);
  CurrentLanguage = XmlInt(project, "CurrLanguage", fileName);
}

void WriteProjectConfig(const QString& folder) {
  pugi::xml_document doc;
  pugi::xml_node project = doc.append_child("Root").append_child("Project");
  XmlSetText(project, "CurrDeviceType", DeviceTypeText(CurrentDeviceType));
  XmlSetText(project, "CurrSystemType", CurrentSystemType);
  XmlSetInt(project, "CurrScreenSize", CurrentScreenSize);
  XmlSetInt(project, "CurrMainBackgroundCode", CurrentMainBackgroundCode);
  XmlSetText(project, "CurrVideoStandard", CurrentVideoStandard);
  XmlSetInt(project, "CurrLanguage", CurrentLanguage);
  SaveXmlFile(doc, folder + QStringLiteral("ProjectConfig.xml"));
}

void ReadLanguageConfig() {
  const QString fileName = ConfigPath + QStringLiteral("LanguageConfig.xml");
  ForEachXmlRecord(fileName, [&](pugi::xml_node child) {
    auto language = std::make_unique<TMyLanguageItem>();
    language->ID = XmlInt(child, "ID", fileName);
    language->Name = XmlText(child, "Name", fileName);
    language->Abbr = XmlText(child, "Abbr", fileName);
    LanguageList.push_back(std::move(language));
  });
}
