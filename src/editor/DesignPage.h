#pragma once
// A design page's content, free of widgets: the placed icons (page order = file order =
// UKZ.BIN order), the layer rectangles, the selection, the page's own copies of the OSD
// layers and the object grid's records. The page widget shows and edits this data; the
// writers, placement validation, output and the simulator read it.
#include "editor/ObjectGridStore.h"
#include "model/Colors.h"
#include "model/IconRegistry.h"
#include "model/Records.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum TMyImageType : std::uint8_t { mitOSD = 0, mitIcon = 1 };

// One item on a page: a placed icon or an OSD layer rectangle. Positions are page pixels.
class TPageItem {
 public:
  explicit TPageItem(TRIconItem* icon);  // an icon when icon is given, else a layer rectangle

  TMyImageType ImageType() const { return FImageType; }
  bool IsIcon() const { return FImageType == mitIcon; }
  bool IsBackground() const { return RIcon && RIcon->IconType == ritBackground; }
  int Code() const { return RIcon ? RIcon->Code : -1; }
  QRect Bounds() const { return {Left, Top, Width, Height}; }
  void SetBounds(int left, int top, int width, int height);

  TRIconItem* RIcon = nullptr;  // shared library entry, owned by IconManager
  int LayerID = -1;
  int LayerIndex = -1;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int TabIndex = -1;
  bool CanEdit = false;
  bool Selected = false;
  bool Visible = true;
  TColor CurrOSDColor = 0;

 private:
  TMyImageType FImageType;
};

class TDesignPage : public QObject {
  Q_OBJECT

 public:
  explicit TDesignPage(int menuId, QObject* parent = nullptr);
  ~TDesignPage() override;

  // "Design_Page_" + MenuID: how a menu's page is found.
  static QString PageName(int menuId);
  QString Name() const { return PageName(MenuID); }

  const int MenuID;
  bool Editable = false;
  bool IsIHInterface = false;

  TOwnedList<TPageItem> ItemList;        // placed icons, page order
  TOwnedList<TPageItem> LayerItems;      // layer rectangles, beneath every icon
  std::vector<TPageItem*> SelectItemList;  // selection order; owns nothing
  TOwnedList<TOSDItem> OSDItemList;      // this page's copies of the OSD layers
  TObjectGridStore Grid;                 // one record per placed icon

  // Places an icon of the library at the end of the item list (on top); nullptr when the
  // library has no entry for the code or the entry has no bitmap file.
  TPageItem* AddIconItem(int tabIndex, int code, int layerId, int left, int top);
  // Appends a copy of every configured OSD layer (OSDLayerList) to OSDItemList.
  void LoadBaseOSDLayer();
  // Creates the rectangle item of a layer.
  TPageItem* AddOSDImage(int osdId, int left, int top, int width, int height, TColor color, bool show);
  // Empties the grid, the layer copies, the selection and the placed icons.
  void Clear();

  // The grid row of an icon, which also holds its tab number.
  int GetIconTab(const TPageItem* icon) const;

  // Makes movable (CanEdit) every placed icon whose code, as decimal text, is in the list
  // (a user menu's available icons); never makes an icon fixed.
  void UpdateImageRule(const QStringList& availableIcons);

 signals:
  void itemAdded(TPageItem* item);
  void itemAboutToBeRemoved(TPageItem* item);
  void itemChanged(TPageItem* item);   // bounds, selection, visibility or entry changed
  void layersChanged();
  void previewChanged();
  void cleared();
};

// The design pages of the open project, in MenuList order.
extern TOwnedList<TDesignPage> DesignPages;
// The page of a menu (named "Design_Page_" + MenuID), or nullptr.
TDesignPage* FindDesignPage(int menuId);
