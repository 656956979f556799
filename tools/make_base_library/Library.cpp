/*
 * Builds two device descriptions, an indoor monitor and an outdoor station, as lists of icons,
 * menu pages and home-automation (IH) records. It validates both and writes them out as shared XML
 * configuration files plus, per device and video standard, a folder of 24-bit BMP icons and one
 * XML file per menu page. An icon's code is its position in the device's icon list; pages and IH
 * records name icons and resolve them through CodeOf. Page coordinates are written for NTSC, and
 * the PAL versions are derived through PalY. WriteLibrary builds, checks both devices, then writes
 * the configuration and the four icon/menu sets.
 */
#include "Library.h"

#include "Artwork.h"
#include "Writers.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace lib {
namespace {

using art::Face;
using art::Picto;

// Library groups.
enum Group { Backgrounds = 1, Navigation, Intercom, HomeAutomation, Status, Labels, Buttons, Decorations };

// The order of this list sets the order of the IHInterface groups in ID_IHInterface.xml and,
// through ihMenu, the menu id of each type.
const QStringList IHTypes = {"Lighting", "AirCon", "Curtain", "Scenario"};
// Lighting gives 61 and Scenario gives 64. A type missing from the list makes indexOf return -1,
// which gives 60.
int ihMenu(const QString& type) { return 61 + int(IHTypes.indexOf(type)); }

// Every validation and file error ends here. The exception leaves WriteLibrary with the message.
// Because the function is [[noreturn]], callers such as CodeOf need no return after calling it.
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// ---------------------------------------------------------------- icon constructors

IconSpec background(const QString& name, int callId, std::function<QImage(int, int)> paint) {
  // Kind 1, layer 1, full page width. A height of 0 stands for the page height of the standard;
  // writeSet and placedIcons resolve it. The pressed flag is dropped because backgrounds are
  // painted once.
  return {name, 1, Backgrounds, 1, callId, PageWidth, 0, [paint](int w, int h, bool) { return paint(w, h); }};
}

IconSpec curve(const QString& name, int w, int h) {
  // Kind 2. A line wider than it is tall goes on layer 2, any other on layer 3. For example,
  // TitleLine (640x8) lands on layer 2 and Divider (8x248) on layer 3.
  return {name, 2, Decorations, h < w ? 2 : 3, -1, w, h, [](int width, int height, bool) { return art::GlowLine(width, height); }};
}

IconSpec image(const QString& name, int group, int layer, int w, int h, std::function<QImage(int, int)> paint) {
  // Kind 3: a picture that calls no menu (-1) and gets a single bitmap.
  return {name, 3, group, layer, -1, w, h, [paint](int width, int height, bool) { return paint(width, height); }};
}

IconSpec badge(const QString& name, Picto picto) {
  // Fixed 48x48 size on layer 4.
  return image(name, Status, 4, 48, 48, [picto](int w, int h) { return art::Badge(w, h, picto); });
}

IconSpec title(const QString& name, const QString& text) {
  // Fixed 208x32 size on layer 2, which places the title pill in the title band.
  return image(name, Labels, 2, 208, 32, [text](int w, int h) { return art::TitlePill(w, h, text); });
}

IconSpec label(const QString& name, Picto picto, const QString& text) {
  // Fixed 176x48 size on layer 3.
  return image(name, Labels, 3, 176, 48, [picto, text](int w, int h) { return art::PictoLabel(w, h, picto, text); });
}

IconSpec subMenu(const QString& name, int group, int callId, int w, int h, Picto picto, Face face = Face::Blue) {
  // Kind 4 on layer 3. The icon's own name is passed as the label, so an "@@@" in the name becomes
  // the line break. This is the only kind whose painter uses the pressed flag, and writeSet paints
  // it twice.
  return {name, 4, group, 3, callId, w, h,
          [name, picto, face](int width, int height, bool pressed) {
            return art::MenuButton(width, height, picto, name, face, pressed);
          }};
}

// The two standard button sizes.
IconSpec nav(const QString& name, int group, int callId, Picto picto, Face face = Face::Blue) {
  // 96x88.
  return subMenu(name, group, callId, 96, 88, picto, face);
}
IconSpec small(const QString& name, int group, int callId, Picto picto, Face face = Face::Blue) {
  // 80x80.
  return subMenu(name, group, callId, 80, 80, picto, face);
}
// A home-automation device: a sub-menu icon that carries IH commands.
IconSpec device(const QString& name, Picto picto) { return subMenu(name, HomeAutomation, -1, 88, 88, picto, Face::Teal); }

IconSpec key(const QString& name, int callId, Picto picto, const QString& text = {}) {
  // Kind 5, 64x64, group Buttons, layer 3. With the default empty text, the key shows only its
  // pictogram.
  return {name, 5, Buttons, 3, callId, 64, 64, [picto, text](int w, int h, bool) { return art::KeyButton(w, h, picto, text); }};
}

// ---------------------------------------------------------------- IH commands

// Every command of the type, texts made of the device's short name (L1, A2, …).
IHRecordSpec ihRecord(const QString& icon, const QString& type, const QString& unit, const QStringList& disabled = {}) {
  // For each IH type, its command names in output order, each with the suffix appended to the unit
  // name.
  static const std::map<QString, std::vector<std::pair<QString, QString>>> commands = {
      {"Lighting", {{"Cmd_Status", "ST"}, {"Cmd_Open", "ON"}, {"Cmd_Close", "OFF"}, {"Res_Open", "ON_OK"},
                    {"Res_Close", "OFF_OK"}}},
      {"AirCon", {{"Cmd_Status", "ST"}, {"Cmd_Open", "ON"}, {"Cmd_Close", "OFF"}, {"Cmd_Inc", "TUP"},
                  {"Cmd_Dec", "TDN"}, {"Res_Open", "ON_OK"}, {"Res_Close", "OFF_OK"}}},
      {"Curtain", {{"Cmd_Up", "UP"}, {"Cmd_Stop", "STOP"}, {"Cmd_Down", "DN"}, {"Res_Up", "UP_OK"},
                   {"Res_Stop", "STOP_OK"}, {"Res_Down", "DN_OK"}}},
      {"Scenario", {{"Cmd_Read", "RD"}, {"Cmd_Enable", "EN"}, {"Res_Enable", "EN_OK"}, {"Res_Disable", "DIS_OK"}}}};
  // The record itself is always enabled; only single commands can be switched off.
  IHRecordSpec r{icon, type, true, {}};
  // commands.at throws std::out_of_range for a type missing from the table. Example: unit "L3"
  // with disabled {"Cmd_Status"} yields "L3ST" disabled, then "L3ON", "L3OFF", "L3ON_OK" and
  // "L3OFF_OK" enabled.
  for (const auto& [name, suffix] : commands.at(type)) r.Cmds.push_back({name, unit + suffix, !disabled.contains(name)});
  return r;
}

// ---------------------------------------------------------------- helpers of the writer

QString iconFileName(int code, const QString& name, bool pressed) {
  // The code is zero-padded to three digits. Code 7, "Clock" gives "007-Clock.bmp", and the
  // pressed picture is "007s-Clock.bmp". Codes of 1000 or more simply grow wider.
  return QStringLiteral("%1%2-%3.bmp").arg(code, 3, 10, QLatin1Char('0')).arg(pressed ? "s" : "").arg(name);
}

int pageHeight(bool pal) { return pal ? PalHeight : NtscHeight; }

// Layers of one page in one video standard.
std::vector<LayerSpec> pageLayers(const MenuSpec& menu, bool pal) {
  // Each page starts from the full base set, so a page overrides only the layers whose ids it
  // lists.
  std::vector<LayerSpec> layers = BaseLayers();
  for (LayerSpec& l : layers) {
    for (const LayerSpec& o : menu.LayerOverrides)
      if (o.Id == l.Id) l = o;
    // The conversion runs after the override, so overrides are written in NTSC coordinates like
    // everything else.
    if (pal) {
      // The height is taken from the converted bottom edge, so both edges round the same way as
      // icon positions do. For example, Menu (top 64, height 352) becomes top 64, bottom
      // PalY(416)=512, height 448.
      const int top = PalY(l.Top), bottom = PalY(l.Top + l.Height);
      l.Top = top;
      l.Height = bottom - top;
    }
  }
  return layers;
}

// One icon as it sits on one page, with Top already in the page's standard. Icon points into the
// device's Icons vector, which must outlive it.
struct Placed {
  int Code;
  const IconSpec* Icon;
  int Left, Top, Width, Height, Tab;
};

std::vector<Placed> placedIcons(const DeviceSpec& d, const MenuSpec& menu, bool pal) {
  std::vector<Placed> out;
  for (const Place& p : menu.Places) {
    const int code = d.CodeOf(p.Icon);
    const IconSpec& icon = d.Icons[code];
    // Only Top is converted; widths and heights are never scaled. A zero height (a background)
    // becomes the page height.
    out.push_back({code, &icon, p.Left, pal ? PalY(p.Top) : p.Top, icon.Width,
                   icon.Height ? icon.Height : pageHeight(pal), p.Tab});
  }
  return out;
}

// Comparisons are strict, so touching edges do not count. A at Left 0, width 80 and b at Left 80:
// 0<160 holds, 80<80 fails, so there is no overlap.
bool overlaps(const Placed& a, const Placed& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// The set keeps codes unique and ascending, so the list comes out sorted, for example "4,5,10".
QString availableIcons(const DeviceSpec& d, const MenuSpec& menu) {
  std::set<int> codes;
  for (const Place& p : menu.Places)
    if (d.Icons[d.CodeOf(p.Icon)].Kind != 1) codes.insert(d.CodeOf(p.Icon));
  // Extras are offered even when the page does not place them. An unknown name fails inside
  // CodeOf.
  for (const QString& extra : menu.ExtraAvailable) codes.insert(d.CodeOf(extra));
  QStringList list;
  for (int c : codes) list << QString::number(c);
  return list.join(',');
}

// Removes only the matching files directly in the folder. The first file that cannot be removed
// aborts the whole run.
void clearFolder(const QString& folder, const QStringList& patterns) {
  QDir dir(folder);
  for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
    if (!dir.remove(name)) fail("cannot remove " + dir.filePath(name));
}

void makeFolder(const QString& folder) {
  // mkpath also creates missing parents and succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) fail("cannot create " + folder);
}

// ---------------------------------------------------------------- the writers

XmlElement layerElement(const QString& tag, const LayerSpec& l, bool withName) {
  XmlElement e{tag, {}, {}};
  e.Attr("OSDID", l.Id);
  // Only LayerConfig.xml carries layer names; page files omit them.
  if (withName) e.Attr("OSDName", l.Name);
  e.Attr("Left", l.Left).Attr("Top", l.Top).Attr("Width", l.Width).Attr("Height", l.Height);
  // Colour goes through ColorText, and Show is written as "1" or "0".
  e.Attr("Color", ColorText(l.Color)).Attr("Show", l.Show ? "1" : "0");
  return e;
}

void writeConfig(const QString& folder, const DeviceSpec& id, const DeviceSpec& od) {
  makeFolder(folder);
  {
    XmlElement root{"Root", {}, {}};
    const std::vector<std::pair<QString, QString>> languages = {
        {"English", "EN"}, {"Deutsch", "DE"}, {"Français", "FR"}, {"Español", "ES"},
        {"Italiano", "IT"}, {"Nederlands", "NL"}, {"Русский", "RU"}, {"简体中文", "CN"}};
    for (size_t i = 0; i < languages.size(); ++i)
      root.Add("Language").Attr("ID", int(i + 1)).Attr("Name", languages[i].first).Attr("Abbr", languages[i].second);
    WriteXml(folder + "LanguageConfig.xml", root);
  }
  {
    XmlElement root{"Root", {}, {}};
    // This order must match the Group enum, because GroupID is i+1 while icons store enum values:
    // Backgrounds=1 through Decorations=8.
    const QStringList groups = {"Backgrounds", "Navigation", "Intercom", "Home Automation",
                                "Status",      "Labels",     "Buttons",  "Decorations"};
    for (int i = 0; i < groups.size(); ++i) root.Add("Group").Attr("GroupID", i + 1).Attr("GroupName", groups[i]);
    WriteXml(folder + "GroupConfig.xml", root);
  }
  {
    XmlElement root{"Root", {}, {}};
    // The shared layer table is the plain NTSC base set, without page overrides or PAL conversion.
    for (const LayerSpec& l : BaseLayers()) root.Children.push_back(layerElement("Layer", l, true));
    WriteXml(folder + "LayerConfig.xml", root);
  }
  for (const DeviceSpec* d : {&id, &od}) {
    XmlElement icons{"Root", {}, {}};
    // IconCode is the list index. Inserting or moving an icon renumbers every later icon, its file
    // names and its page references.
    for (size_t code = 0; code < d->Icons.size(); ++code) {
      const IconSpec& i = d->Icons[code];
      icons.Add("Icon").Attr("IconCode", int(code)).Attr("GroupID", i.Group).Attr("LayerID", i.Layer)
          .Attr("CallID", i.CallID).Attr("IconType", i.Kind);
    }
    WriteXml(folder + d->Prefix + "_IconConfig.xml", icons);

    XmlElement menus{"Root", {}, {}};
    XmlElement users{"Root", {}, {}};
    for (const MenuSpec& m : d->Menus) {
      menus.Add("Menu").Attr("MenuID", m.Id).Attr("MenuName", m.Name).Attr("BackgroundGroup", m.BackgroundGroup)
          .Attr("IsIHInterface", m.IsIH ? "1" : "0");
      // Only pages marked Editable get a UserMenu entry with their offered icon codes.
      if (m.Editable) users.Add("UserMenu").Attr("MenuID", m.Id).Attr("AvailableIcon", availableIcons(*d, m));
    }
    WriteXml(folder + d->Prefix + "_MenuConfig.xml", menus);
    WriteXml(folder + d->Prefix + "_UserMenu.xml", users);
  }
  {
    // IH data comes only from the indoor device; the outdoor station's IH list is not written.
    XmlElement root{"Root", {{"CurrIHHeadData", ":"}}, {}};
    for (const QString& type : IHTypes) {
      // Every type gets a group with its menu id, even when no record has that type.
      XmlElement& group = root.Add("IHInterface").Attr("Type", type).Attr("MenuID", ihMenu(type));
      for (const IHRecordSpec& r : id.IH) {
        if (r.Type != type) continue;
        XmlElement& rec = group.Add(type).Attr("IconCode", id.CodeOf(r.Icon)).Attr("Enable", r.Enable ? "1" : "0");
        for (const IHCmdSpec& c : r.Cmds)
          rec.Add("Cmd").Attr("CmdName", c.Name).Attr("Enable", c.Enable ? "1" : "0").Attr("Cmd", c.Cmd);
      }
    }
    WriteXml(folder + "ID_IHInterface.xml", root);
  }
}

// Writes one device in one standard into folder, which must end in "/". It produces Icon/ with the
// bitmaps and Menu/ with one XML file per page.
void writeSet(const QString& folder, const DeviceSpec& d, bool pal) {
  const QString iconFolder = folder + "Icon/", menuFolder = folder + "Menu/";
  makeFolder(iconFolder);
  makeFolder(menuFolder);
  // Old bitmaps and page files are deleted first, so icons that were renamed or dropped do not
  // linger next to the new set.
  clearFolder(iconFolder, {"*.bmp", "*.BMP"});
  clearFolder(menuFolder, {"*.xml"});
  for (size_t code = 0; code < d.Icons.size(); ++code) {
    const IconSpec& i = d.Icons[code];
    // Backgrounds get the height of this standard; every other icon keeps its fixed size.
    const int h = i.Height ? i.Height : pageHeight(pal);
    WriteBmp24(iconFolder + iconFileName(int(code), i.Name, false), i.Paint(i.Width, h, false));
    // Only kind 4 has a second, pressed bitmap, with the "s" suffix on the code.
    if (i.Kind == 4) WriteBmp24(iconFolder + iconFileName(int(code), i.Name, true), i.Paint(i.Width, h, true));
  }
  for (const MenuSpec& m : d.Menus) {
    XmlElement root{"Root", {}, {}};
    // Layers come first, tagged OSD and without names, already overridden and converted for this
    // standard.
    for (const LayerSpec& l : pageLayers(m, pal)) root.Children.push_back(layerElement("OSD", l, false));
    for (const Placed& p : placedIcons(d, m, pal))
      root.Add("Icon").Attr("TabIndex", p.Tab).Attr("Code", p.Code).Attr("Left", p.Left).Attr("Top", p.Top)
          .Attr("LayerID", p.Icon->Layer);
    // For example, "11_Monitor.xml". Check keeps names free of separators and "..", so the file
    // stays inside Menu/.
    WriteXml(menuFolder + QStringLiteral("%1_%2.xml").arg(m.Id).arg(m.Name), root);
  }
}

}  // namespace

// Linear search returning the first match. Check guarantees names are unique, so the first match
// is the only one.
int DeviceSpec::CodeOf(const QString& icon) const {
  for (size_t i = 0; i < Icons.size(); ++i)
    if (Icons[i].Name == icon) return int(i);
  fail(Prefix + ": no icon named " + icon);
}

int PalY(int y) {
  // The title band is unchanged.
  if (y < 64) return y;
  // The status band moves down as a block by 96 lines. For example, 424 gives 520.
  if (y >= 416) return y + 96;
  // The middle band is stretched by 448/352 and floored to the 4-pixel grid. Example: y=132 gives
  // 68*448/352 = 86, /4*4 = 84, so 148.
  return 64 + (y - 64) * 448 / 352 / 4 * 4;
}

std::vector<LayerSpec> BaseLayers() {
  // The NTSC layout. Title 0-64, Menu 64-416 and Status 416-480 match the three zones of PalY.
  // Popup is hidden unless a page overrides it.
  return {{1, "Background", 0, 0, 720, 480, 0x00401000, true},
          {2, "Title", 0, 0, 720, 64, 0x00800000, true},
          {3, "Menu", 0, 64, 720, 352, 0x00603010, true},
          {4, "Status", 0, 416, 720, 64, 0x00808000, true},
          {5, "Popup", 160, 120, 400, 240, 0x00808080, false}};
}

DeviceSpec IndoorMonitor() {
  // Icon order below fixes the codes. Background must stay first (code 0) because Check ties
  // BackgroundGroup 0 to code 0. CameraView, at code 1, serves the video pages of group 1.
  DeviceSpec d;
  d.Prefix = "ID";
  d.Outdoor = false;
  d.Icons = {
      background("Background", 0, [](int w, int h) { return art::MainBackground(w, h, false); }),
      background("CameraView", -1, art::CameraBackground),
      curve("TitleLine", 640, 8),
      curve("Divider", 8, 248),
      image("Logo", Status, 2, 160, 40, art::Logo),
      badge("Clock", Picto::Clock),
      badge("Network", Picto::Signal),
      badge("Message", Picto::Envelope),
      image("Record", Status, 4, 96, 40, art::RecordIndicator),
      image("Temperature", Status, 4, 112, 48, [](int w, int h) { return art::PictoLabel(w, h, Picto::Thermometer, "24°C"); }),
      nav("Monitor", Navigation, 71, Picto::VideoCamera),
      nav("Talk", Navigation, 73, Picto::Handset, Face::Green),
      nav("Door@@@Release", Intercom, -1, Picto::DoorKey),
      nav("Home", Navigation, 30, Picto::House),
      nav("Settings", Navigation, 20, Picto::Gear),
      nav("Standby", Navigation, 0, Picto::Moon),
      small("Back", Navigation, 1, Picto::BackArrow),
      small("Hang@@@Up", Intercom, 1, Picto::HangUp, Face::Red),
      small("Snapshot", Intercom, -1, Picto::PhotoCamera),
      nav("Front@@@Door", Intercom, 11, Picto::Cctv),
      nav("Back@@@Door", Intercom, 11, Picto::Cctv),
      nav("Garage", Intercom, 11, Picto::Cctv),
      nav("Call@@@Guard", Intercom, 12, Picto::Shield, Face::Green),
      nav("Call@@@Neighbour", Intercom, 12, Picto::People, Face::Green),
      nav("Lighting", HomeAutomation, 61, Picto::Bulb, Face::Teal),
      nav("AirCon", HomeAutomation, 62, Picto::Snowflake, Face::Teal),
      nav("Curtain", HomeAutomation, 63, Picto::Curtain, Face::Teal),
      nav("Scenario", HomeAutomation, 64, Picto::Star, Face::Teal),
      device("Living@@@Light", Picto::Bulb),
      device("Bedroom@@@Light", Picto::Bulb),
      device("Kitchen@@@Light", Picto::Bulb),
      device("Living@@@AirCon", Picto::Snowflake),
      device("Bedroom@@@AirCon", Picto::Snowflake),
      device("Living@@@Curtain", Picto::Curtain),
      device("Bedroom@@@Curtain", Picto::Curtain),
      device("Home@@@Mode", Picto::HomeMode),
      device("Away@@@Mode", Picto::AwayMode),
      device("Sleep@@@Mode", Picto::SleepMode),
      key("VolumeDown", -1, Picto::SpeakerMinus),
      key("VolumeUp", -1, Picto::SpeakerPlus),
      key("BrightDown", -1, Picto::SunMinus),
      key("BrightUp", -1, Picto::SunPlus),
      key("Previous", -1, Picto::Previous),
      key("Next", -1, Picto::Next),
      label("Volume", Picto::SpeakerPlus, "Volume"),
      label("Brightness", Picto::SunPlus, "Brightness"),
      label("Ringtone", Picto::Bell, "Ringtone"),
      title("TitleMain", "Main Menu"),
      title("TitleMonitor", "Monitor"),
      title("TitleTalk", "Talking"),
      title("TitleCameras", "Cameras"),
      title("TitleIntercom", "Intercom"),
      title("TitleSettings", "Settings"),
      title("TitleHome", "Smart Home"),
      title("TitleLighting", "Lighting"),
      title("TitleAirCon", "Air Conditioning"),
      title("TitleCurtain", "Curtains"),
      title("TitleScenario", "Scenarios"),
  };

  // Pieces every menu page of the main background shares.
  auto framed = [](const QString& titleIcon, std::vector<Place> body) {
    // Title pieces get tab 15, which keeps them outside the focus order. Check allows 15 on any
    // number of icons.
    std::vector<Place> places = {{"Background", 0, 0, -1}, {titleIcon, 256, 16, 15}, {"TitleLine", 40, 56, 15}};
    places.insert(places.end(), body.begin(), body.end());
    places.push_back({"Clock", 16, 424, 15});
    return places;
  };
  // The video pages show only the buttons row and a slim title.
  const std::vector<LayerSpec> videoLayers = {{2, "Title", 232, 0, 256, 64, 0x00800000, true},
                                              {3, "Menu", 0, 304, 720, 112, 0x00603010, true}};
  // An IH page: the devices take the first tabs, then Back and Home follow. Each page is IH,
  // editable and on the main background.
  auto ihPage = [&](int id, const QString& name, const QString& titleIcon, std::vector<Place> devices,
                    QStringList extra) {
    // The count includes any non-focus places such as Temperature. Tabs may skip numbers, which
    // Check allows; only repeats are rejected.
    const int next = int(devices.size());
    devices.push_back({"Back", 24, 328, next});
    devices.push_back({"Home", 600, 320, next + 1});
    // The page id must equal ihMenu of its type, or Check rejects the IH records for that type.
    return MenuSpec{id, name, 0, true, true, framed(titleIcon, devices), {}, extra};
  };

  // The first field is the page id that icons' CallIDs refer to. Check rejects a positive CallID
  // with no matching id.
  d.Menus = {
      {1, "Main", 0, false, true,
       {{"Background", 0, 0, -1}, {"Logo", 16, 12, 15}, {"TitleMain", 256, 16, 15}, {"TitleLine", 40, 56, 15},
        {"Monitor", 144, 132, 0}, {"Talk", 312, 132, 1}, {"Home", 480, 132, 2},
        {"Settings", 144, 260, 3}, {"Door@@@Release", 312, 260, 4}, {"Standby", 480, 260, 5},
        {"Clock", 16, 424, 15}, {"Message", 600, 424, 15}, {"Network", 656, 424, 15}},
       {}, {"Temperature", "Snapshot"}},
      {11, "Monitor", 1, false, false,
       {{"CameraView", 0, 0, -1}, {"TitleMonitor", 256, 16, 15},
        {"Talk", 112, 316, 0}, {"Door@@@Release", 240, 316, 1}, {"Snapshot", 368, 320, 2}, {"Hang@@@Up", 480, 320, 3},
        {"Record", 608, 428, 15}},
       videoLayers, {}},
      {12, "Talk", 1, false, false,
       {{"CameraView", 0, 0, -1}, {"TitleTalk", 256, 16, 15},
        {"Monitor", 112, 316, 0}, {"Door@@@Release", 240, 316, 1}, {"Hang@@@Up", 368, 320, 2},
        {"VolumeDown", 480, 328, 3}, {"VolumeUp", 560, 328, 4}},
       videoLayers, {}},
      {71, "Cameras", 0, false, false,
       framed("TitleCameras", {{"Front@@@Door", 144, 160, 0}, {"Back@@@Door", 312, 160, 1},
                               {"Garage", 480, 160, 2}, {"Back", 24, 328, 3}}),
       {}, {}},
      {73, "Intercom", 0, false, false,
       framed("TitleIntercom", {{"Call@@@Guard", 208, 160, 0}, {"Call@@@Neighbour", 416, 160, 1}, {"Back", 24, 328, 2}}),
       {}, {}},
      {20, "Settings", 0, false, true,
       framed("TitleSettings", {{"Volume", 120, 96, 15}, {"VolumeDown", 400, 88, 0}, {"VolumeUp", 480, 88, 1},
                                {"Brightness", 120, 188, 15}, {"BrightDown", 400, 180, 2}, {"BrightUp", 480, 180, 3},
                                {"Ringtone", 120, 280, 15}, {"Previous", 400, 272, 4}, {"Next", 480, 272, 5},
                                {"Divider", 336, 84, 15}, {"Back", 24, 328, 6}}),
       {}, {"Network", "Message"}},
      {30, "Home", 0, false, true,
       framed("TitleHome", {{"Lighting", 84, 148, 0}, {"AirCon", 236, 148, 1}, {"Curtain", 388, 148, 2},
                            {"Scenario", 540, 148, 3}, {"Back", 24, 328, 4}, {"Temperature", 592, 424, 15}}),
       {}, {"Network", "Message"}},
      ihPage(61, "Lighting", "TitleLighting",
             {{"Living@@@Light", 160, 144, 0}, {"Bedroom@@@Light", 316, 144, 1}, {"Kitchen@@@Light", 472, 144, 2}},
             {"Message"}),
      ihPage(62, "AirCon", "TitleAirCon",
             {{"Living@@@AirCon", 224, 144, 0}, {"Bedroom@@@AirCon", 408, 144, 1}, {"Temperature", 592, 424, 15}},
             {"Message"}),
      ihPage(63, "Curtain", "TitleCurtain",
             {{"Living@@@Curtain", 224, 144, 0}, {"Bedroom@@@Curtain", 408, 144, 1}}, {"Message"}),
      ihPage(64, "Scenario", "TitleScenario",
             {{"Home@@@Mode", 160, 144, 0}, {"Away@@@Mode", 316, 144, 1}, {"Sleep@@@Mode", 472, 144, 2}},
             {"Message", "Temperature"}),
  };
  // The AirCon page lists the temperature among its devices; give it no tab.
  for (MenuSpec& m : d.Menus)
    for (Place& p : m.Places)
      if (p.Icon == "Temperature") p.Tab = 15;

  // Units give the command texts, for example "A2" + "TDN" = "A2TDN". Listed names are written
  // disabled. Each icon must sit on the IH page of its type.
  d.IH = {ihRecord("Living@@@Light", "Lighting", "L1"),
          ihRecord("Bedroom@@@Light", "Lighting", "L2"),
          ihRecord("Kitchen@@@Light", "Lighting", "L3", {"Cmd_Status"}),
          ihRecord("Living@@@AirCon", "AirCon", "A1"),
          ihRecord("Bedroom@@@AirCon", "AirCon", "A2", {"Cmd_Status"}),
          ihRecord("Living@@@Curtain", "Curtain", "C1"),
          ihRecord("Bedroom@@@Curtain", "Curtain", "C2", {"Cmd_Stop"}),
          ihRecord("Home@@@Mode", "Scenario", "S1"),
          ihRecord("Away@@@Mode", "Scenario", "S2"),
          ihRecord("Sleep@@@Mode", "Scenario", "S3", {"Cmd_Read"})};
  return d;
}

DeviceSpec OutdoorStation() {
  // The outdoor list is numbered on its own, so equal names may have other codes here than on the
  // indoor device.
  DeviceSpec d;
  d.Prefix = "OD";
  d.Outdoor = true;
  d.Icons = {
      background("Background", 0, [](int w, int h) { return art::MainBackground(w, h, true); }),
      curve("TitleLine", 640, 8),
      image("Logo", Status, 2, 160, 40, art::Logo),
      badge("Camera", Picto::VideoCamera),
      image("Calling", Status, 3, 160, 120, art::CallingPicture),
      image("HelpText", Status, 5, 352, 112, [](int w, int h) {
        return art::TextPanel(w, h,
                              "Call Resident rings a flat\nCall Guard reaches the concierge\nCode Unlock opens the door");
      }),
      image("CodeField", Status, 3, 256, 48, art::CodeField),
      nav("Call@@@Resident", Navigation, 2, Picto::Building, Face::Green),
      nav("Call@@@Guard", Intercom, 3, Picto::Shield, Face::Green),
      nav("Code@@@Unlock", Navigation, 4, Picto::Keypad),
      nav("Help", Navigation, 5, Picto::Help),
      small("Back", Navigation, 1, Picto::BackArrow),
      small("Hang@@@Up", Intercom, 1, Picto::HangUp, Face::Red),
      nav("Room@@@101", Intercom, 3, Picto::Bell),
      nav("Room@@@102", Intercom, 3, Picto::Bell),
      nav("Room@@@201", Intercom, 3, Picto::Bell),
      nav("Room@@@202", Intercom, 3, Picto::Bell),
  };
  // The digit keys are appended after the list above, so their codes follow the last room button.
  // Key0 to Key9 show the digit as text.
  for (int digit = 0; digit <= 9; ++digit)
    d.Icons.push_back(key(QStringLiteral("Key%1").arg(digit), -1, Picto::None, QString::number(digit)));
  d.Icons.push_back(key("Clear", -1, Picto::Backspace));
  // Enter calls menu 1, while Clear calls nothing (-1).
  d.Icons.push_back(key("Enter", 1, Picto::Check));
  d.Icons.push_back(title("TitleWelcome", "Welcome"));
  d.Icons.push_back(title("TitleDirectory", "Residents"));
  d.Icons.push_back(title("TitleCalling", "Calling"));
  d.Icons.push_back(title("TitleKeypad", "Enter Code"));
  d.Icons.push_back(title("TitleHelp", "Help"));

  auto framed = [](const QString& titleIcon, std::vector<Place> body) {
    std::vector<Place> places = {{"Background", 0, 0, -1}, {titleIcon, 256, 16, 15}, {"TitleLine", 40, 56, 15}};
    places.insert(places.end(), body.begin(), body.end());
    return places;
  };
  // The code field is display-only (tab 15); the keys below get tabs 0 to 11 in reading order.
  std::vector<Place> keypad = {{"CodeField", 232, 76, 15}};
  const QStringList keys = {"Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9", "Clear", "Key0", "Enter"};
  // A 3-column grid 80 apart and 72 apart in rows. Key0 (i=10) lands at 248+80=328, 136+216=352.
  // Its bottom edge, 416, just meets the Menu layer.
  for (int i = 0; i < keys.size(); ++i) keypad.push_back({keys[i], 248 + (i % 3) * 80, 136 + (i / 3) * 72, i});
  // Back takes tab 12, after the twelve keys.
  keypad.push_back({"Back", 24, 328, 12});

  // The outdoor pages: Keypad hides the status layer, and Help shows the popup layer exactly under
  // HelpText (184,112, 352x112).
  d.Menus = {
      {1, "Main", 0, false, true,
       {{"Background", 0, 0, -1}, {"Logo", 16, 12, 15}, {"TitleWelcome", 256, 16, 15}, {"TitleLine", 40, 56, 15},
        {"Call@@@Resident", 84, 192, 0}, {"Call@@@Guard", 236, 192, 1}, {"Code@@@Unlock", 388, 192, 2},
        {"Help", 540, 192, 3}, {"Camera", 656, 424, 15}},
       {}, {}},
      {2, "Directory", 0, false, true,
       framed("TitleDirectory", {{"Room@@@101", 208, 100, 0}, {"Room@@@102", 416, 100, 1},
                                 {"Room@@@201", 208, 228, 2}, {"Room@@@202", 416, 228, 3}, {"Back", 24, 328, 4}}),
       {}, {"Camera"}},
      {3, "Calling", 0, false, false,
       framed("TitleCalling", {{"Calling", 280, 100, 15}, {"Hang@@@Up", 320, 256, 0}, {"Camera", 656, 424, 15}}),
       {}, {}},
      {4, "Keypad", 0, false, true, framed("TitleKeypad", keypad),
       {{4, "Status", 0, 416, 720, 64, 0x00808000, false}}, {}},
      {5, "Help", 0, false, false, framed("TitleHelp", {{"HelpText", 184, 112, 15}, {"Back", 24, 328, 0}}),
       {{5, "Popup", 184, 112, 352, 112, 0x00808080, true}}, {}},
  };
  return d;
}

// Throws on the first broken rule. The placement rules run once per standard, because PAL rounding
// can push an icon out of its layer.
void Check(const DeviceSpec& d) {
  std::set<int> menuIds;
  for (const MenuSpec& m : d.Menus) {
    if (!menuIds.insert(m.Id).second) fail(d.Prefix + ": menu " + QString::number(m.Id) + " twice");
    if (m.Name.isEmpty() || m.Name.contains('/') || m.Name.contains('\\') || m.Name.contains(".."))
      fail(d.Prefix + ": menu name " + m.Name + " is not a plain name");
  }
  std::set<QString> names;
  for (const IconSpec& i : d.Icons) {
    if (!names.insert(i.Name).second) fail(d.Prefix + ": icon " + i.Name + " twice");
    if (i.Width % 4 || i.Height % 4) fail(d.Prefix + ": size of " + i.Name + " is not a multiple of 4");
    // Only positive CallIDs are checked, so -1 and 0 pass without a matching menu.
    if (i.CallID > 0 && !menuIds.count(i.CallID)) fail(d.Prefix + ": " + i.Name + " calls a missing menu");
  }
  for (bool pal : {false, true}) {
    const int h = pageHeight(pal);
    for (const MenuSpec& m : d.Menus) {
      const QString where = d.Prefix + (pal ? " PAL " : " NTSC ") + QString::number(m.Id) + "_" + m.Name + ": ";
      const std::vector<Placed> icons = placedIcons(d, m, pal);
      const std::vector<LayerSpec> layers = pageLayers(m, pal);
      // The page must open with a kind 1 icon at 0,0 with tab -1. writeSet relies on this order.
      if (icons.empty() || icons[0].Icon->Kind != 1 || icons[0].Tab != -1 || icons[0].Left || icons[0].Top)
        fail(where + "the page does not start with its background");
      // Example: Monitor has BackgroundGroup 1 and starts with CameraView (code 1), while every
      // group-0 page starts with code 0.
      if ((m.BackgroundGroup == 0) != (icons[0].Code == 0)) fail(where + "background does not fit its group");
      std::set<int> tabs;
      for (const Placed& p : icons) {
        const QString what = where + p.Icon->Name + " ";
        if (p.Left % 4 || p.Top % 4) fail(what + "is off the 4-pixel grid");
        // A zero-height background was already given the page height, so it fits exactly.
        if (p.Left < 0 || p.Top < 0 || p.Left + p.Width > PageWidth || p.Top + p.Height > h) fail(what + "leaves the page");
        // The layer is looked up among this page's overridden, converted layers, so an override
        // narrows the allowed area. For example, the video pages limit Menu to 304-416.
        const auto layer = std::find_if(layers.begin(), layers.end(), [&](const LayerSpec& l) { return l.Id == p.Icon->Layer; });
        if (layer == layers.end() || p.Left < layer->Left || p.Top < layer->Top ||
            p.Left + p.Width > layer->Left + layer->Width || p.Top + p.Height > layer->Top + layer->Height)
          fail(what + "leaves its layer");
        // Every icon except backgrounds needs a tab from 0 to 15; 15 marks "not focusable".
        if (p.Icon->Kind != 1 && (p.Tab < 0 || p.Tab > 15)) fail(what + "has a bad tab");
        // Tabs 0 to 14 must be unique per page; 15 may repeat.
        if (p.Tab >= 0 && p.Tab < 15 && !tabs.insert(p.Tab).second) fail(what + "repeats a tab");
        // Buttons and keys (kinds 4 and 5) must be reachable by focus.
        if ((p.Icon->Kind == 4 || p.Icon->Kind == 5) && p.Tab == 15) fail(what + "is outside the focus order");
        // Only pictures and sub-menu icons are tested for overlap; lines and keys may overlap
        // anything.
        if (p.Icon->Kind != 3 && p.Icon->Kind != 4) continue;
        // Each overlapping pair is met twice, but the first hit already throws.
        for (const Placed& q : icons)
          if (&q != &p && (q.Icon->Kind == 3 || q.Icon->Kind == 4) && overlaps(p, q))
            fail(what + "overlaps " + q.Icon->Name);
      }
    }
  }
  for (const IHRecordSpec& r : d.IH) {
    const int code = d.CodeOf(r.Icon);
    // IH records must point at kind 4 icons, the ones painted in two states.
    if (d.Icons[code].Kind != 4) fail(d.Prefix + ": IH icon " + r.Icon + " is not a sub-menu icon");
    // The page is found by the id ihMenu derives from the type, so it must also be marked IH and
    // place the icon.
    const auto menu = std::find_if(d.Menus.begin(), d.Menus.end(), [&](const MenuSpec& m) { return m.Id == ihMenu(r.Type); });
    if (menu == d.Menus.end() || !menu->IsIH ||
        std::none_of(menu->Places.begin(), menu->Places.end(), [&](const Place& p) { return p.Icon == r.Icon; }))
      fail(d.Prefix + ": IH icon " + r.Icon + " is not on its menu");
    for (const IHCmdSpec& c : r.Cmds)
      if (c.Cmd.size() > 13) fail(d.Prefix + ": command text " + c.Cmd + " is too long");
  }
}

void WriteLibrary(const QString& rootFolder) {
  // The absolute path with a trailing "/" lets the string joins below build subpaths directly.
  const QString root = QDir(rootFolder).absolutePath() + "/";
  const DeviceSpec id = IndoorMonitor(), od = OutdoorStation();
  // Both devices are checked before anything is written, so a failing check leaves the existing
  // output untouched.
  Check(id);
  Check(od);
  writeConfig(root + "Config/", id, od);
  for (const DeviceSpec* d : {&id, &od})
    for (bool pal : {false, true}) writeSet(root + "Base/" + d->Prefix + (pal ? "/PAL/" : "/NTSC/"), *d, pal);
}

}  // namespace lib
