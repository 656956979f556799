#pragma once
// A complete world for project tests and benchmarks, written from scratch into a folder the
// caller owns: a program folder with Config/ and Base/ (both device types and video
// standards), and project folders like those New Project and Save Project make.
// Header-only and free of GoogleTest, so benchmark programs can use it too.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

struct TFixtureIcon {
  int Code;
  int Type;  // IconType text of the IconConfig file: 1 background ... 5 button
  int Width;
  int Height;
  int LayerID;
  bool HasBitmap = true;
};

struct TFixtureMenu {
  int MenuID;
  QString Name;
  int BackgroundGroup = 1;
  bool IH = false;
};

struct TFixturePlacement {
  int Tab;
  int Code;
  int Left;
  int Top;
  int LayerID;
};

class TProjectFixture {
 public:
  std::vector<TFixtureIcon> Icons;
  std::vector<TFixtureMenu> Menus;
  std::vector<std::pair<int, QString>> UserMenus;        // MenuID, AvailableIcon
  std::map<int, std::vector<TFixturePlacement>> Pages;  // page files, by MenuID

  // Six icons of every kind (icon 5 has no bitmap), menus 1 Main, 2 Setup and 3 Lighting
  // (an IH menu), user menus 1 and 3, page files for menus 1 (with an unknown code 99) and 2.
  static TProjectFixture Small() {
    TProjectFixture f;
    f.Icons = {{0, 1, 72, 57, 1}, {1, 3, 40, 40, 2}, {2, 4, 40, 40, 3},
               {3, 5, 20, 20, 4}, {4, 2, 20, 20, 2}, {5, 3, 40, 40, 2, false}};
    f.Menus = {{1, "Main", 0}, {2, "Setup"}, {3, "Lighting", 1, true}};
    f.UserMenus = {{1, "1,2,3"}, {3, "1"}};
    f.Pages[1] = {{-1, 0, 0, 0, 1}, {1, 1, 100, 100, 2}, {2, 2, 200, 100, 3}, {3, 3, 300, 100, 4}, {4, 99, 0, 0, 2}};
    f.Pages[2] = {{1, 1, 40, 40, 2}};
    return f;
  }

  // A large project: a library of Image icons 0 .. libraryIcons-1 (16 x 16 unless given),
  // menus 1 .. menus, each page holding iconsPerPage icons side by side and editable.
  static TProjectFixture Large(int menus, int iconsPerPage, int libraryIcons, int iconWidth = 16,
                               int iconHeight = 16) {
    TProjectFixture f;
    for (int code = 0; code < libraryIcons; ++code) f.Icons.push_back({code, 3, iconWidth, iconHeight, 2});
    // Rows of icons 44 pixels apart, or further for larger icons, so none overlap.
    const int stepX = std::max(44, iconWidth);
    const int stepY = std::max(44, iconHeight);
    const int columns = std::max(1, 704 / stepX);
    QString available;
    for (int k = 0; k < iconsPerPage; ++k) available += (k ? "," : "") + QString::number(k);
    for (int m = 1; m <= menus; ++m) {
      f.Menus.push_back({m, QString("Menu%1").arg(m)});
      f.UserMenus.push_back({m, available});
      auto& page = f.Pages[m];
      for (int k = 0; k < iconsPerPage; ++k)
        page.push_back({k, (m * 7 + k) % libraryIcons, (k % columns) * stepX, (k / columns) * stepY, 2});
    }
    return f;
  }

  // Config/ and Base/ of a program folder.
  void WriteAppFolder(const QString& appFolder) const {
    const QString config = appFolder + "Config/";
    Write(config + "LanguageConfig.xml",
          "<Root>\n  <Language ID=\"1\" Name=\"English\" Abbr=\"EN\" />\n"
          "  <Language ID=\"2\" Name=\"Chinese\" Abbr=\"CN\" />\n</Root>\n");
    Write(config + "GroupConfig.xml", "<Root>\n  <Group GroupID=\"1\" GroupName=\"Icons\" />\n</Root>\n");
    Write(config + "LayerConfig.xml",
          "<Root>\n"
          "  <Layer OSDID=\"1\" OSDName=\"Background\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"576\" Color=\"clBlack\" Show=\"1\" />\n"
          "  <Layer OSDID=\"2\" OSDName=\"Menu\" Left=\"40\" Top=\"40\" Width=\"640\" Height=\"400\" Color=\"clRed\" Show=\"1\" />\n"
          "  <Layer OSDID=\"3\" OSDName=\"Keys\" Left=\"0\" Top=\"440\" Width=\"720\" Height=\"136\" Color=\"$00123456\" Show=\"1\" />\n"
          "  <Layer OSDID=\"4\" OSDName=\"Status\" Left=\"0\" Top=\"0\" Width=\"720\" Height=\"40\" Color=\"clBlue\" Show=\"0\" />\n"
          "  <Layer OSDID=\"5\" OSDName=\"Popup\" Left=\"160\" Top=\"120\" Width=\"400\" Height=\"240\" Color=\"clWhite\" Show=\"1\" />\n"
          "</Root>\n");
    for (const char* prefix : {"ID", "OD"}) {
      Write(config + prefix + "_IconConfig.xml", IconConfig());
      Write(config + prefix + "_MenuConfig.xml", MenuConfig());
      Write(config + prefix + "_UserMenu.xml", UserMenuConfig());
      for (const char* video : {"NTSC", "PAL"}) {
        const QString set = appFolder + "Base/" + prefix + "/" + video + "/";
        WriteIconFolder(set + "Icon/");
        WritePageFiles(set + "Menu/");
      }
    }
    Write(config + "ID_IHInterface.xml", "<Root CurrIHHeadData=\":\" />\n");
  }

  // A project folder as New Project and a save make it, for a device type and video standard.
  void WriteProject(const QString& folder, int deviceType = 0, const QString& video = "PAL") const {
    Write(folder + "ProjectConfig.xml",
          QString("<Root>\n  <Project CurrDeviceType=\"%1\" CurrSystemType=\"AT\" CurrScreenSize=\"%2\" "
                  "CurrMainBackgroundCode=\"0\" CurrVideoStandard=\"%3\" CurrLanguage=\"1\" />\n</Root>\n")
              .arg(deviceType ? "OutdoorStation" : "Monitor")
              .arg(deviceType ? 4 : 5)
              .arg(video)
              .toUtf8());
    Write(folder + "MenuConfig.xml", MenuConfig());
    if (deviceType == 0) Write(folder + "IHInterface.xml", "<Root CurrIHHeadData=\":\" />\n");
    WriteIconFolder(folder + "Icon/");
    WritePageFiles(folder + "Menu/");
  }

  static QString IconFileName(const TFixtureIcon& icon) {
    static const char* const kinds[] = {"", "Background", "Curve", "Image", "SubMenu", "Button"};
    return QString("%1-%2.bmp").arg(icon.Code, 3, 10, QChar('0')).arg(kinds[icon.Type]);
  }

  static void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
  }

 private:
  QByteArray IconConfig() const {
    QByteArray xml = "<Root>\n";
    for (const auto& icon : Icons)
      xml += QString("  <Icon IconCode=\"%1\" GroupID=\"1\" LayerID=\"%2\" CallID=\"%3\" IconType=\"%4\" />\n")
                 .arg(icon.Code)
                 .arg(icon.LayerID)
                 .arg(icon.Type == 4 ? 2 : 0)
                 .arg(icon.Type)
                 .toUtf8();
    return xml + "</Root>\n";
  }

  QByteArray MenuConfig() const {
    QByteArray xml = "<Root>\n";
    for (const auto& menu : Menus)
      xml += QString("  <Menu MenuID=\"%1\" MenuName=\"%2\" BackgroundGroup=\"%3\" IsIHInterface=\"%4\" />\n")
                 .arg(menu.MenuID)
                 .arg(menu.Name)
                 .arg(menu.BackgroundGroup)
                 .arg(menu.IH ? 1 : 0)
                 .toUtf8();
    return xml + "</Root>\n";
  }

  QByteArray UserMenuConfig() const {
    QByteArray xml = "<Root>\n";
    for (const auto& [menuId, available] : UserMenus)
      xml += QString("  <UserMenu MenuID=\"%1\" AvailableIcon=\"%2\" />\n").arg(menuId).arg(available).toUtf8();
    return xml + "</Root>\n";
  }

  void WriteIconFolder(const QString& folder) const {
    QDir().mkpath(folder);
    for (const auto& icon : Icons) {
      if (!icon.HasBitmap) continue;
      QImage image(icon.Width, icon.Height, QImage::Format_RGB888);
      image.fill(QColor::fromRgb(0x30 + icon.Code % 200, 0x60, 0x90));
      image.save(folder + IconFileName(icon), "BMP");
      if (icon.Type == 4) {  // the pressed-state bitmap of a sub-menu icon
        QString down = IconFileName(icon);
        image.save(folder + down.insert(3, 's'), "BMP");
      }
    }
  }

  void WritePageFiles(const QString& folder) const {
    QDir().mkpath(folder);
    for (const auto& menu : Menus) {
      const auto page = Pages.find(menu.MenuID);
      if (page == Pages.end()) continue;
      QByteArray xml = "<Root>\n";
      xml += "  <OSD OSDID=\"2\" Left=\"48\" Top=\"40\" Width=\"624\" Height=\"400\" Color=\"clRed\" Show=\"1\" />\n";
      for (const auto& p : page->second)
        xml += QString("  <Icon TabIndex=\"%1\" Code=\"%2\" Left=\"%3\" Top=\"%4\" LayerID=\"%5\" />\n")
                   .arg(p.Tab)
                   .arg(p.Code)
                   .arg(p.Left)
                   .arg(p.Top)
                   .arg(p.LayerID)
                   .toUtf8();
      Write(folder + QString("%1_%2.xml").arg(menu.MenuID).arg(menu.Name), xml + "</Root>\n");
    }
  }
};
