// Consistency of the bundled base library (Base/ and Config/ at the repository root): every file a
// new project is copied from must agree with every other, or the project misbehaves in ways the
// program does not report (icons that never appear, links into nowhere, overlapping icons that
// block the first save, IH records without their icon).
//
// Reads the files directly with pugixml and QImage, independent of the program's own readers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the bundled indoor (ID) and outdoor (OD) configuration once per prefix into Device
// records. It then checks each of the four Base sets (device × NTSC or PAL) against them: bitmaps
// per icon code, the transparent colour, page files and their layout, and the icons each user menu
// allows. Further tests check the configuration alone: icon codes, groups, layers, languages, menu
// links forming a tree from menu 1, and the IH interface records. Attribute reads go through
// intAttr, which records a failure and yields 0 instead of stopping, so a bad file reports each
// problem found. Missing files and unknown codes end a test with ASSERT before later steps would
// use them.
const QString LibraryRoot = QStringLiteral(PW_SOURCE_DIR "/");
// Width of every page and background in pixels, under both standards; the height comes from
// SetCase.
constexpr int PageWidth = 720;

struct IconRec {
  int Code = -1;
  int Group = 0;
  int Layer = 0;
  int CallID = 0;
  int Kind = 0;  // 1 background, 2 curve, 3 image, 4 sub-menu, 5 button
};

struct MenuRec {
  int Id = 0;
  std::string Name;
  int BackgroundGroup = 0;
  // Kept as text so the test can demand exactly "1" or "0".
  std::string IsIH;
};

struct PlacedIcon {
  // One Icon element of a page file, read as TabIndex, Code, Left, Top and LayerID.
  int Tab, Code, Left, Top, Layer;
};

struct Device {
  std::string Prefix;
  std::vector<IconRec> Icons;  // in file order
  std::vector<MenuRec> Menus;  // in file order

  // Linear search returning the first record with the code, or nullptr; repeats are caught by the
  // menu ID check and, for icons, by the code-equals-position check.
  const IconRec* Icon(int code) const {
    for (const IconRec& i : Icons)
      if (i.Code == code) return &i;
    return nullptr;
  }
  const MenuRec* Menu(int id) const {
    for (const MenuRec& m : Menus)
      if (m.Id == id) return &m;
    return nullptr;
  }
};

// Config paths lie under the repository root given by PW_SOURCE_DIR.
std::string configPath(const std::string& file) { return (LibraryRoot + "Config/").toStdString() + file; }

pugi::xml_node loadRoot(pugi::xml_document& doc, const std::string& path) {
  // EXPECT rather than ASSERT: a missing or broken file is reported, and the caller gets a null
  // root whose children range is empty, so its loop checks nothing more.
  const pugi::xml_parse_result r = doc.load_file(path.c_str());
  EXPECT_TRUE(r) << path << ": " << r.description();
  pugi::xml_node root = doc.child("Root");
  EXPECT_TRUE(root) << path << " has no Root";
  return root;
}

// Strict decimal integer: optional minus, digits, nothing else.
bool toInt(const char* text, int& value) {
  // Anchored, so "+5", " 5", "5.0" and the empty string are all rejected.
  static const QRegularExpression decimal("^-?[0-9]+$");
  const QString s = QString::fromUtf8(text);
  if (!decimal.match(s).hasMatch()) return false;
  value = s.toInt();
  return true;
}

// A missing attribute reads as the empty string and fails both expectations; the result is then 0.
int intAttr(pugi::xml_node n, const char* name, const std::string& where) {
  int v = 0;
  EXPECT_TRUE(n.attribute(name)) << where << ": no " << name;
  EXPECT_TRUE(toInt(n.attribute(name).value(), v)) << where << ": " << name << "=\"" << n.attribute(name).value() << "\"";
  return v;
}

std::vector<std::string> attributeNames(pugi::xml_node n) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : n.attributes()) names.push_back(a.name());
  return names;
}

Device loadDevice(const std::string& prefix) {
  Device d;
  d.Prefix = prefix;
  pugi::xml_document icons;
  for (pugi::xml_node n : loadRoot(icons, configPath(prefix + "_IconConfig.xml")).children()) {
    // The file name only labels failure messages.
    const std::string where = prefix + "_IconConfig.xml";
    IconRec i;
    i.Code = intAttr(n, "IconCode", where);
    i.Group = intAttr(n, "GroupID", where);
    i.Layer = intAttr(n, "LayerID", where);
    i.CallID = intAttr(n, "CallID", where);
    const std::string kind = n.attribute("IconType").value();
    // IconType must be one digit from 1 to 5; a missing type gives Kind 0.
    EXPECT_TRUE(kind.size() == 1 && kind[0] >= '1' && kind[0] <= '5') << where << " code " << i.Code << ": IconType " << kind;
    i.Kind = kind.empty() ? 0 : kind[0] - '0';
    d.Icons.push_back(i);
  }
  pugi::xml_document menus;
  for (pugi::xml_node n : loadRoot(menus, configPath(prefix + "_MenuConfig.xml")).children()) {
    const std::string where = prefix + "_MenuConfig.xml";
    MenuRec m;
    m.Id = intAttr(n, "MenuID", where);
    m.Name = n.attribute("MenuName").value();
    m.BackgroundGroup = intAttr(n, "BackgroundGroup", where);
    m.IsIH = n.attribute("IsIHInterface").value();
    d.Menus.push_back(m);
  }
  return d;
}

// Function-local statics: each configuration is parsed once for the whole test program, on first
// use, so its parse failures appear under the first test that asks.
const Device& indoor() {
  static const Device d = loadDevice("ID");
  return d;
}
const Device& outdoor() {
  static const Device d = loadDevice("OD");
  return d;
}
// Any prefix other than "ID" selects the outdoor configuration.
const Device& device(const std::string& prefix) { return prefix == "ID" ? indoor() : outdoor(); }

struct LayerRec {
  int Id, Left, Top, Width, Height;
};

// One record per child of LayerConfig.xml, in file order.
std::vector<LayerRec> configLayers() {
  std::vector<LayerRec> layers;
  pugi::xml_document doc;
  for (pugi::xml_node n : loadRoot(doc, configPath("LayerConfig.xml")).children())
    layers.push_back({intAttr(n, "OSDID", "LayerConfig.xml"), intAttr(n, "Left", "LayerConfig.xml"),
                      intAttr(n, "Top", "LayerConfig.xml"), intAttr(n, "Width", "LayerConfig.xml"),
                      intAttr(n, "Height", "LayerConfig.xml")});
  return layers;
}

bool isColourText(const QString& s) {
  // Either a name starting with "cl" or a dollar sign followed by eight uppercase hex digits.
  static const QRegularExpression form("^(cl[A-Za-z0-9]+|\\$[0-9A-F]{8})$");
  return form.match(s).hasMatch();
}

// A menu name becomes part of a file name: no separators, no "..", no control characters.
bool isPlainName(const std::string& name) {
  // ".." is refused anywhere, even inside a longer name.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

// Entries of an AvailableIcon value; the library writes plain comma-separated decimal codes.
std::vector<std::string> splitCodes(const std::string& list) {
  std::vector<std::string> out;
  // QString::split keeps empty parts, so an empty value or a doubled comma yields an empty entry,
  // which the strict parse then rejects.
  for (const QString& e : QString::fromStdString(list).split(',')) out.push_back(e.toStdString());
  return out;
}

// Interior overlap of two rectangles; touching edges do not count.
bool rectsOverlap(int l1, int t1, int w1, int h1, int l2, int t2, int w2, int h2) {
  // For example, spans 0–10 and 10–20 share an edge: 10 < 10 fails, so there is no overlap.
  return l1 < l2 + w2 && l2 < l1 + w1 && t1 < t2 + h2 && t2 < t1 + h1;
}

// ---------------------------------------------------------------- one template set

struct SetCase {
  const char* Device;
  const char* Standard;
  int PageHeight;
};

// Lets gtest print a case as "ID/NTSC".
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.Device << "/" << c.Standard; }

std::string caseName(const ::testing::TestParamInfo<SetCase>& info) {
  // Gives test names ending in ID_NTSC, ID_PAL, OD_NTSC or OD_PAL.
  return std::string(info.param.Device) + "_" + info.param.Standard;
}

class BaseSet : public ::testing::TestWithParam<SetCase> {
 protected:
  QString setFolder() const {
    // Base/<device>/<standard>/, for example Base/ID/PAL/.
    return LibraryRoot + "Base/" + GetParam().Device + "/" + GetParam().Standard + "/";
  }
  const Device& dev() const { return device(GetParam().Device); }

  // Normal bitmap of each code: the file "NNN-Description.bmp".
  std::map<int, QString> normalFiles() const {
    std::map<int, QString> files;
    const QDir dir(setFolder() + "Icon");
    for (const QString& name : dir.entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
      // "NNN-x.bmp" is at least nine characters; pressed bitmaps carry 's' at index 3 and are
      // skipped here.
      if (name.size() < 9 || name[3] != '-') continue;
      bool ok = false;
      const int code = name.left(3).toInt(&ok);
      if (ok) {
        // Two normal bitmaps for one code would leave the map with only the later one by name.
        EXPECT_EQ(files.count(code), 0u) << "two bitmaps for code " << code << " in " << setFolder().toStdString();
        files[code] = name;
      }
    }
    return files;
  }

  QImage loadIcon(int code) const {
    // Rescans the folder on each call; a code without a bitmap gives a null QImage.
    const auto files = normalFiles();
    const auto it = files.find(code);
    return it == files.end() ? QImage() : QImage(setFolder() + "Icon/" + it->second);
  }

  std::vector<PlacedIcon> pageIcons(const MenuRec& m, pugi::xml_document& doc) const {
    std::vector<PlacedIcon> icons;
    // The page file is <MenuID>_<MenuName>.xml in the set's Menu folder.
    const std::string path = (setFolder() + "Menu/").toStdString() + std::to_string(m.Id) + "_" + m.Name + ".xml";
    // Only Icon children; the OSD elements are checked by the page test.
    for (pugi::xml_node n : loadRoot(doc, path).children("Icon"))
      icons.push_back({intAttr(n, "TabIndex", path), intAttr(n, "Code", path), intAttr(n, "Left", path),
                       intAttr(n, "Top", path), intAttr(n, "LayerID", path)});
    return icons;
  }
};

// PAL pages are 576 high and NTSC pages 480.
INSTANTIATE_TEST_SUITE_P(AllSets, BaseSet,
                         ::testing::Values(SetCase{"ID", "NTSC", 480}, SetCase{"ID", "PAL", 576},
                                           SetCase{"OD", "NTSC", 480}, SetCase{"OD", "PAL", 576}),
                         caseName);

TEST_P(BaseSet, EveryIconHasItsBitmapsAndNothingElseLiesInTheIconFolder) {
  const auto files = normalFiles();
  QSet<QString> expected;
  for (const IconRec& icon : dev().Icons) {
    const auto it = files.find(icon.Code);
    // ASSERT, since the checks below open this file.
    ASSERT_NE(it, files.end()) << "no bitmap for code " << icon.Code << " in " << setFolder().toStdString();
    const QString name = it->second;
    EXPECT_TRUE(name.endsWith(".bmp")) << name.toStdString();
    expected << name;
    const QString path = setFolder() + "Icon/" + name;

    // 24-bit uncompressed BMP.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // 34 bytes reach the compression field: the 14-byte file header plus the info header up to
    // offset 30.
    const QByteArray head = f.read(34);
    ASSERT_EQ(head.size(), 34);
    EXPECT_TRUE(head.startsWith("BM")) << name.toStdString();
    // Bits per pixel, a little-endian 16-bit field at offset 28, must be 24.
    EXPECT_EQ(quint8(head[28]) | (quint8(head[29]) << 8), 24) << name.toStdString();
    // Low byte of the compression field at offset 30; 0 means uncompressed.
    EXPECT_EQ(quint8(head[30]), 0) << name.toStdString();

    const QImage img(path);
    ASSERT_FALSE(img.isNull()) << name.toStdString();
    // Width and height are multiples of 4, like the icon positions in the page test.
    EXPECT_EQ(img.width() % 4, 0) << name.toStdString();
    EXPECT_EQ(img.height() % 4, 0) << name.toStdString();
    if (icon.Kind == 1) {
      EXPECT_EQ(img.size(), QSize(PageWidth, GetParam().PageHeight)) << name.toStdString();
    }
    if (icon.Kind == 4) {
      // The pressed name puts 's' after the three-digit code: 007-x.bmp → 007s-x.bmp.
      const QString pressed = name.left(3) + "s" + name.mid(3);
      expected << pressed;
      const QImage down(setFolder() + "Icon/" + pressed);
      EXPECT_FALSE(down.isNull()) << "no pressed bitmap " << pressed.toStdString();
      EXPECT_EQ(down.size(), img.size()) << pressed.toStdString();
      // The pressed bitmap must differ from the normal one.
      EXPECT_NE(down, img) << pressed.toStdString() << " is not highlighted";
    }
  }
  // Any file that is not the normal or pressed bitmap of a configured icon counts as stray,
  // whatever its extension.
  for (const QString& name : QDir(setFolder() + "Icon").entryList(QDir::Files, QDir::Name))
    EXPECT_TRUE(expected.contains(name)) << "stray file " << name.toStdString();
}

TEST_P(BaseSet, TransparentAreasArePureMagentaWithoutFringes) {
  // A pixel is either exactly magenta (transparent) or clearly another colour; a blend with magenta
  // at an antialiased edge would show as a pink seam on the device.
  for (const auto& [code, name] : normalFiles()) {
    // Normal and pressed bitmap alike; a missing pressed file is skipped.
    for (const QString& file : {name, name.left(3) + "s" + name.mid(3)}) {
      QImage img(setFolder() + "Icon/" + file);
      if (img.isNull()) continue;
      // Converted so each scan line can be read as QRgb values, whatever the BMP's format.
      img = img.convertToFormat(QImage::Format_RGB32);
      int fringe = 0;
      for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          // Sum of channel distances from pure magenta (255, 0, 255), where 0 is exact magenta:
          // (240, 10, 250) gives 15 + 10 + 5 = 30, below 96, and counts as a fringe.
          const int distance = (255 - qRed(line[x])) + qGreen(line[x]) + (255 - qBlue(line[x]));
          if (distance > 0 && distance < 96) ++fringe;
        }
      }
      EXPECT_EQ(fringe, 0) << file.toStdString() << " has near-magenta pixels";
    }
  }
}

TEST_P(BaseSet, EveryMenuHasAWellFormedPageFileWithoutOverlaps) {
  const std::vector<LayerRec> layers = configLayers();
  QSet<QString> expected;
  for (const MenuRec& m : dev().Menus) {
    // ASSERT, because the name goes into a file path.
    ASSERT_TRUE(isPlainName(m.Name)) << "menu name " << m.Name;
    const QString fileName = QString::number(m.Id) + "_" + QString::fromStdString(m.Name) + ".xml";
    expected << fileName;
    const std::string where = (setFolder() + "Menu/" + fileName).toStdString();
    ASSERT_TRUE(QFileInfo::exists(setFolder() + "Menu/" + fileName)) << "missing " << where;

    pugi::xml_document doc;
    pugi::xml_node root = loadRoot(doc, where);
    // OSD elements first, one per layer of the configuration, then the icons.
    std::vector<std::string> order;
    std::set<int> osdIds;
    for (pugi::xml_node n : root.children()) {
      order.push_back(n.name());
      if (std::string(n.name()) == "OSD") {
        // Attribute names and their order must match exactly.
        EXPECT_EQ(attributeNames(n), (std::vector<std::string>{"OSDID", "Left", "Top", "Width", "Height", "Color", "Show"}))
            << where;
        osdIds.insert(intAttr(n, "OSDID", where));
        EXPECT_TRUE(isColourText(QString::fromUtf8(n.attribute("Color").value()))) << where;
        const std::string show = n.attribute("Show").value();
        EXPECT_TRUE(show == "1" || show == "0") << where;
      } else {
        EXPECT_EQ(std::string(n.name()), "Icon") << where;
        EXPECT_EQ(attributeNames(n), (std::vector<std::string>{"TabIndex", "Code", "Left", "Top", "LayerID"})) << where;
      }
    }
    // Index of the first Icon element; with no icons it equals the element count.
    const size_t firstIcon = std::find(order.begin(), order.end(), "Icon") - order.begin();
    // Every element before the first icon is an OSD, one per layer.
    EXPECT_EQ(firstIcon, layers.size()) << where << ": one OSD element per layer before the icons";
    EXPECT_TRUE(std::all_of(order.begin() + firstIcon, order.end(), [](const std::string& s) { return s == "Icon"; }))
        << where;
    // Every configured layer has its OSD element.
    for (const LayerRec& l : layers) EXPECT_TRUE(osdIds.count(l.Id)) << where << " lacks layer " << l.Id;

    const std::vector<PlacedIcon> icons = pageIcons(m, doc);
    ASSERT_FALSE(icons.empty()) << where;
    // The background comes first, at the origin, outside the focus order, and fits the menu's group.
    const IconRec* bg = dev().Icon(icons[0].Code);
    ASSERT_NE(bg, nullptr) << where;
    EXPECT_EQ(bg->Kind, 1) << where;
    EXPECT_EQ(icons[0].Tab, -1) << where;
    EXPECT_EQ(icons[0].Left, 0) << where;
    EXPECT_EQ(icons[0].Top, 0) << where;
    if (m.BackgroundGroup == 0) {
      EXPECT_EQ(icons[0].Code, 0) << where << ": group 0 shows the main background";
    } else {
      EXPECT_NE(icons[0].Code, 0) << where << ": a background group of its own";
    }

    struct Box {
      int Code, Kind, L, T, W, H;
    };
    std::vector<Box> boxes;
    for (const PlacedIcon& p : icons) {
      const IconRec* icon = dev().Icon(p.Code);
      ASSERT_NE(icon, nullptr) << where << ": unknown code " << p.Code;
      const QImage img = loadIcon(p.Code);
      ASSERT_FALSE(img.isNull()) << where << ": no bitmap for " << p.Code;
      // Positions lie on a 4-pixel grid, like the bitmap sizes.
      EXPECT_EQ(p.Left % 4, 0) << where << " code " << p.Code;
      EXPECT_EQ(p.Top % 4, 0) << where << " code " << p.Code;
      // The bitmap must fit the page of this standard.
      EXPECT_TRUE(p.Left >= 0 && p.Top >= 0 && p.Left + img.width() <= PageWidth &&
                  p.Top + img.height() <= GetParam().PageHeight)
          << where << ": code " << p.Code << " leaves the page";
      EXPECT_TRUE(osdIds.count(p.Layer)) << where << ": code " << p.Code << " on unknown layer " << p.Layer;
      // Tab index from -1 to 15.
      EXPECT_GE(p.Tab, -1) << where;
      EXPECT_LE(p.Tab, 15) << where;
      boxes.push_back({p.Code, icon->Kind, p.Left, p.Top, img.width(), img.height()});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        // Only images and sub-menus (kinds 3 and 4) are compared pairwise; backgrounds, curves and
        // buttons may overlap anything.
        if ((a.Kind == 3 || a.Kind == 4) && (b.Kind == 3 || b.Kind == 4)) {
          EXPECT_FALSE(rectsOverlap(a.L, a.T, a.W, a.H, b.L, b.T, b.W, b.H))
              << where << ": icons " << a.Code << " and " << b.Code << " overlap";
        }
      }
  }
  // Every file in the Menu folder must belong to a configured menu.
  for (const QString& name : QDir(setFolder() + "Menu").entryList(QDir::Files, QDir::Name))
    EXPECT_TRUE(expected.contains(name)) << "stray page file " << name.toStdString();
}

TEST_P(BaseSet, UserMenusAllowTheIconsAlreadyOnTheirPages) {
  pugi::xml_document users;
  // Each entry names an editable menu and its AvailableIcon list.
  for (pugi::xml_node n : loadRoot(users, configPath(dev().Prefix + "_UserMenu.xml")).children()) {
    const int id = intAttr(n, "MenuID", "UserMenu");
    const MenuRec* menu = dev().Menu(id);
    ASSERT_NE(menu, nullptr) << dev().Prefix << "_UserMenu.xml names missing menu " << id;
    std::set<int> allowed;
    for (const std::string& entry : splitCodes(n.attribute("AvailableIcon").value())) {
      int code = -1;
      // The round trip through to_string also rejects leading zeros and "-0".
      ASSERT_TRUE(toInt(entry.c_str(), code) && std::to_string(code) == entry) << "menu " << id << ": entry \"" << entry << "\"";
      EXPECT_NE(dev().Icon(code), nullptr) << "menu " << id << " allows missing icon " << code;
      allowed.insert(code);
    }
    pugi::xml_document page;
    for (const PlacedIcon& p : pageIcons(*menu, page))
      if (dev().Icon(p.Code) && dev().Icon(p.Code)->Kind != 1) {
        EXPECT_TRUE(allowed.count(p.Code)) << "menu " << id << ": placed icon " << p.Code << " is not available";
      }
  }
}

// ---------------------------------------------------------------- configuration

TEST(BaseLibrary, IconCodesRunFromZeroAndEveryKindOccurs) {
  // Codes must equal their position in the file, so they run 0, 1, 2 … without gaps or repeats.
  for (const Device* d : {&indoor(), &outdoor()}) {
    ASSERT_FALSE(d->Icons.empty()) << d->Prefix;
    std::set<int> kinds;
    for (size_t i = 0; i < d->Icons.size(); ++i) {
      EXPECT_EQ(d->Icons[i].Code, int(i)) << d->Prefix << "_IconConfig.xml position " << i;
      kinds.insert(d->Icons[i].Kind);
    }
    EXPECT_EQ(d->Icons[0].Kind, 1) << d->Prefix << ": code 0 is the main background";
    // Each of the five kinds appears at least once.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5})) << d->Prefix;
  }
}

TEST(BaseLibrary, NtscAndPalSetsHoldTheSameIconsDifferingOnlyInBackgroundHeight) {
  for (const Device* d : {&indoor(), &outdoor()}) {
    const QString base = LibraryRoot + "Base/" + QString::fromStdString(d->Prefix);
    const QStringList ntsc = QDir(base + "/NTSC/Icon").entryList(QDir::Files, QDir::Name);
    const QStringList pal = QDir(base + "/PAL/Icon").entryList(QDir::Files, QDir::Name);
    // Both standards hold the same file names.
    EXPECT_EQ(ntsc, pal) << d->Prefix;
    for (const QString& name : ntsc) {
      const QImage a(base + "/NTSC/Icon/" + name), b(base + "/PAL/Icon/" + name);
      bool ok = false;
      const IconRec* icon = d->Icon(name.left(3).toInt(&ok));
      // Names without a numeric code or configured icon, and PAL files that do not load, are
      // skipped.
      if (!ok || !icon || b.isNull()) continue;
      // Backgrounds may differ in height (480 against 576); every other bitmap keeps the same
      // size.
      if (icon->Kind == 1)
        EXPECT_EQ(a.width(), b.width()) << d->Prefix << " " << name.toStdString();
      else
        EXPECT_EQ(a.size(), b.size()) << d->Prefix << " " << name.toStdString();
    }
  }
}

TEST(BaseLibrary, IconsNameExistingGroupsLayersAndMenus) {
  std::set<int> groups;
  pugi::xml_document doc;
  for (pugi::xml_node n : loadRoot(doc, configPath("GroupConfig.xml")).children()) {
    // insert's second member is false on a repeated group ID.
    EXPECT_TRUE(groups.insert(intAttr(n, "GroupID", "GroupConfig.xml")).second);
    EXPECT_FALSE(std::string(n.attribute("GroupName").value()).empty());
  }
  std::set<int> layerIds;
  for (const LayerRec& l : configLayers()) layerIds.insert(l.Id);
  for (const Device* d : {&indoor(), &outdoor()})
    for (const IconRec& i : d->Icons) {
      EXPECT_TRUE(groups.count(i.Group)) << d->Prefix << " code " << i.Code << ": group " << i.Group;
      EXPECT_TRUE(layerIds.count(i.Layer)) << d->Prefix << " code " << i.Code << ": layer " << i.Layer;
      // Call IDs below -1 are refused; -1 and 0 name no menu, while positive ones must.
      EXPECT_GE(i.CallID, -1) << d->Prefix << " code " << i.Code;
      if (i.CallID > 0) {
        EXPECT_NE(d->Menu(i.CallID), nullptr) << d->Prefix << " code " << i.Code << " calls menu " << i.CallID;
      }
    }
}

TEST(BaseLibrary, MenusLanguagesAndLayersAreWellFormed) {
  for (const Device* d : {&indoor(), &outdoor()}) {
    ASSERT_FALSE(d->Menus.empty()) << d->Prefix;
    std::set<int> ids;
    for (const MenuRec& m : d->Menus) {
      EXPECT_TRUE(ids.insert(m.Id).second) << d->Prefix << " menu " << m.Id << " twice";
      // IDs lie between 0 and 99.
      EXPECT_TRUE(m.Id >= 0 && m.Id <= 99) << d->Prefix << " menu " << m.Id;
      EXPECT_TRUE(isPlainName(m.Name)) << d->Prefix << " menu " << m.Id << " name " << m.Name;
      EXPECT_TRUE(m.IsIH == "1" || m.IsIH == "0") << d->Prefix << " menu " << m.Id;
    }
    // Menu 1 is where the navigation test starts.
    EXPECT_NE(d->Menu(1), nullptr) << d->Prefix << ": main menu 1";
  }
  pugi::xml_document languages;
  int expectedId = 1;
  for (pugi::xml_node n : loadRoot(languages, configPath("LanguageConfig.xml")).children()) {
    // Language IDs run 1, 2, 3 … in file order.
    EXPECT_EQ(intAttr(n, "ID", "LanguageConfig.xml"), expectedId++);
    EXPECT_FALSE(std::string(n.attribute("Name").value()).empty());
    EXPECT_FALSE(std::string(n.attribute("Abbr").value()).empty());
  }
  // expectedId ends one past the last ID, so a value above 2 means at least two languages.
  EXPECT_GT(expectedId, 2) << "several languages";

  const std::vector<LayerRec> layers = configLayers();
  // Exactly five layers with IDs 1 to 5; the first starts at the origin and spans the page width.
  ASSERT_EQ(layers.size(), 5u);
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i].Id, int(i + 1));
  EXPECT_EQ(layers[0].Left, 0);
  EXPECT_EQ(layers[0].Top, 0);
  EXPECT_EQ(layers[0].Width, PageWidth);
}

// Menu reached by a click on an icon linking to `target` while `current` is shown (the indoor
// monitor's RedirectMenu rule).
int redirect(const std::string& prefix, int current, int target) {
  // Mirrors the RedirectMenu cases in SimulatorRulesTest: only these two pairs on the indoor set
  // change.
  if (prefix == "ID" && current == 11 && target == 73) return 12;
  if (prefix == "ID" && current == 12 && target == 71) return 11;
  return target;
}

TEST(BaseLibrary, MenusFormANavigableTreeFromTheMainMenu) {
  for (const Device* d : {&indoor(), &outdoor()}) {
    // Links of every page, as the simulator follows them on the NTSC pages.
    std::map<int, std::set<int>> links;
    for (const MenuRec& m : d->Menus) {
      pugi::xml_document doc;
      const std::string path =
          (LibraryRoot + "Base/" + QString::fromStdString(d->Prefix) + "/NTSC/Menu/").toStdString() +
          std::to_string(m.Id) + "_" + m.Name + ".xml";
      for (pugi::xml_node n : loadRoot(doc, path).children("Icon")) {
        const IconRec* icon = d->Icon(intAttr(n, "Code", path));
        // Backgrounds and links of 0 or -1 add no edge; a link redirected to a missing menu is
        // dropped.
        if (icon && icon->Kind != 1 && icon->CallID > 0) {
          const int to = redirect(d->Prefix, m.Id, icon->CallID);
          if (d->Menu(to)) links[m.Id].insert(to);
        }
      }
    }
    // Depth-first walk with an explicit stack; links[at] inserts an empty set for a menu without
    // links.
    auto reachable = [&](int from) {
      std::set<int> seen{from};
      std::vector<int> todo{from};
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int to : links[at])
          if (seen.insert(to).second) todo.push_back(to);
      }
      return seen;
    };
    const std::set<int> fromMain = reachable(1);
    for (const MenuRec& m : d->Menus) {
      // Every menu must be reachable from menu 1 and must reach menu 1 again.
      EXPECT_TRUE(fromMain.count(m.Id)) << d->Prefix << ": menu " << m.Id << " cannot be reached from menu 1";
      EXPECT_TRUE(reachable(m.Id).count(1)) << d->Prefix << ": menu " << m.Id << " has no way back to menu 1";
    }
  }
  // The redirect rule is exercised: menu 11 shows an icon linking to 73, menu 12 one linking to 71.
  for (const auto& [menu, target] : std::vector<std::pair<int, int>>{{11, 73}, {12, 71}}) {
    const MenuRec* m = indoor().Menu(menu);
    ASSERT_NE(m, nullptr);
    pugi::xml_document doc;
    const std::string path = (LibraryRoot + "Base/ID/NTSC/Menu/").toStdString() + std::to_string(menu) + "_" + m->Name + ".xml";
    bool found = false;
    for (pugi::xml_node n : loadRoot(doc, path).children("Icon")) {
      const IconRec* icon = indoor().Icon(intAttr(n, "Code", path));
      // Matches the CallID as written, before any redirect, on any icon kind.
      found = found || (icon && icon->CallID == target);
    }
    EXPECT_TRUE(found) << "menu " << menu << " has no icon linking to " << target;
  }
}

TEST(BaseLibrary, IHInterfaceRecordsMatchTheirIconsAndMenus) {
  struct TypeCase {
    const char* Type;
    int Menu;
    std::vector<std::string> Commands;
  };
  // Expected IHInterface groups in file order, each with its menu and its command names in order.
  const std::vector<TypeCase> types = {
      {"Lighting", 61, {"Cmd_Status", "Cmd_Open", "Cmd_Close", "Res_Open", "Res_Close"}},
      {"AirCon", 62, {"Cmd_Status", "Cmd_Open", "Cmd_Close", "Cmd_Inc", "Cmd_Dec", "Res_Open", "Res_Close"}},
      {"Curtain", 63, {"Cmd_Up", "Cmd_Stop", "Cmd_Down", "Res_Up", "Res_Stop", "Res_Down"}},
      {"Scenario", 64, {"Cmd_Read", "Cmd_Enable", "Res_Enable", "Res_Disable"}}};

  pugi::xml_document doc;
  pugi::xml_node root = loadRoot(doc, configPath("ID_IHInterface.xml"));
  // The head data attribute must read exactly ":".
  EXPECT_STREQ(root.attribute("CurrIHHeadData").value(), ":");

  std::set<int> editable;
  pugi::xml_document users;
  // Menus listed in ID_UserMenu.xml count as editable.
  for (pugi::xml_node n : loadRoot(users, configPath("ID_UserMenu.xml")).children())
    editable.insert(intAttr(n, "MenuID", "ID_UserMenu.xml"));

  size_t index = 0;
  for (pugi::xml_node group : root.children()) {
    // ASSERT before indexing types.
    ASSERT_LT(index, types.size()) << "more than four IHInterface elements";
    const TypeCase& t = types[index++];
    EXPECT_STREQ(group.name(), "IHInterface");
    EXPECT_EQ(std::string(group.attribute("Type").value()), t.Type);
    EXPECT_EQ(intAttr(group, "MenuID", "ID_IHInterface.xml"), t.Menu);
    const MenuRec* menu = indoor().Menu(t.Menu);
    ASSERT_NE(menu, nullptr) << "IH menu " << t.Menu;
    // The IH menu must carry IsIHInterface "1" and be editable.
    EXPECT_EQ(menu->IsIH, "1") << "menu " << t.Menu;
    EXPECT_TRUE(editable.count(t.Menu)) << "IH menu " << t.Menu << " is not editable";

    int records = 0;
    for (pugi::xml_node rec : group.children()) {
      ++records;
      EXPECT_EQ(std::string(rec.name()), t.Type);
      const int code = intAttr(rec, "IconCode", "ID_IHInterface.xml");
      const IconRec* icon = indoor().Icon(code);
      ASSERT_NE(icon, nullptr) << "IH record for missing icon " << code;
      // IH records belong to sub-menu icons (kind 4).
      EXPECT_EQ(icon->Kind, 4) << "IH icon " << code;
      const std::string enable = rec.attribute("Enable").value();
      EXPECT_TRUE(enable == "1" || enable == "0");

      std::vector<std::string> names;
      for (pugi::xml_node cmd : rec.children()) {
        EXPECT_EQ(attributeNames(cmd), (std::vector<std::string>{"CmdName", "Enable", "Cmd"}));
        names.push_back(cmd.attribute("CmdName").value());
        const std::string text = cmd.attribute("Cmd").value();
        EXPECT_FALSE(text.empty()) << "icon " << code << " " << names.back();
        // Command text is 1 to 13 printable ASCII characters without spaces (0x21 to 0x7E).
        EXPECT_LE(text.size(), 13u) << "icon " << code << " " << names.back();
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x21 && c < 0x7F; }))
            << "icon " << code << ": " << text;
        const std::string cmdEnable = cmd.attribute("Enable").value();
        EXPECT_TRUE(cmdEnable == "1" || cmdEnable == "0");
      }
      // Command names must match the type's list, in order.
      EXPECT_EQ(names, t.Commands) << "icon " << code;

      // The icon stands on its IH menu's page in every indoor-monitor set.
      for (const char* standard : {"NTSC", "PAL"}) {
        pugi::xml_document page;
        const std::string path = (LibraryRoot + "Base/ID/" + standard + "/Menu/").toStdString() +
                                 std::to_string(t.Menu) + "_" + menu->Name + ".xml";
        bool onPage = false;
        for (pugi::xml_node n : loadRoot(page, path).children("Icon"))
          onPage = onPage || intAttr(n, "Code", path) == code;
        EXPECT_TRUE(onPage) << "IH icon " << code << " is not on " << path;
      }
    }
    // At least two records per type.
    EXPECT_GE(records, 2) << t.Type;
  }
  // Exactly four groups.
  EXPECT_EQ(index, types.size()) << "four IHInterface elements";
}

}  // namespace
