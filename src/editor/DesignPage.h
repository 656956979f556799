#pragma once
// A design page's content, free of widgets: the placed icons (page order = file order =
// UKZ.BIN order), the layer rectangles, the selection, the page's own copies of the OSD
// layers and the object grid's records. The page widget shows and edits this data; the
// writers, placement validation, output and the simulator read it.
//
// Every editing rule of the page lives here as an operation of the data, so the rules run
// and are tested without widgets; the widgets follow the signals.
#include "editor/ObjectGridStore.h"
#include "model/Colors.h"
#include "model/IconRegistry.h"
#include "model/Records.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum TMyImageType : std::uint8_t { mitOSD = 0, mitIcon = 1 };

// Pixels moved by one arrow key.
constexpr int GridStep = 4;
// Grid spacing in steps: drop snapping, release snapping and the dot grid use
// GridMultiple * GridStep pixels.
constexpr int GridMultiple = 1;
constexpr int GridSpacing = GridMultiple * GridStep;
// Pixels per device unit: what the grid, the inspector and UKZ.BIN show of positions and sizes.
constexpr int DeviceUnit = 4;

// One item on a page: a placed icon or an OSD layer rectangle. Positions are page pixels.
class TPageItem {
 public:
  explicit TPageItem(TRIconItem* icon);  // an icon when icon is given, else a layer rectangle

  TMyImageType ImageType() const { return FImageType; }
  bool IsIcon() const { return FImageType == mitIcon; }
  bool IsBackground() const { return RIcon && RIcon->IconType == ritBackground; }
  int Code() const { return RIcon ? RIcon->Code : -1; }
  // The menu the icon's CallID opens: a number of at least 1, otherwise 0.
  int LinkedMenuID() const;
  QRect Bounds() const { return {Left, Top, Width, Height}; }
  void SetBounds(int left, int top, int width, int height);

  TRIconItem* RIcon = nullptr;  // shared library entry, owned by IconManager
  int LayerID = -1;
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

// How the selection was changed last: the page's popup offers other commands after a
// Ctrl+click and after a click on a grid row than after any other way of selecting.
enum class TSelectionChange : std::uint8_t { Select, CtrlClick, GridRow };

class TProject;

class TDesignPage : public QObject {
  Q_OBJECT

 public:
  // A page of a project's menu; the project's library, layers and settings are what it places
  // and checks against.
  TDesignPage(TProject& project, int menuId);
  ~TDesignPage() override;

  TProject& Project() const { return FProject; }
  // The page's height in pixels (by the project's video standard).
  int Height() const;

  // "Design_Page_" + MenuID: how a menu's page is found.
  static QString PageName(int menuId);
  QString Name() const { return PageName(MenuID); }

  const int MenuID;
  bool Editable = false;
  bool IsIHInterface = false;

  // The page's lists change only through its operations below; the views read them.
  // The placed icons, page order (= file order = UKZ.BIN order).
  const TOwnedList<TPageItem>& ItemList() const { return FItemList; }
  // The layer rectangles, beneath every icon.
  const TOwnedList<TPageItem>& LayerItems() const { return FLayerItems; }
  // The selection, in the order it was made.
  const std::vector<TPageItem*>& SelectItemList() const { return FSelectItemList; }
  // This page's copies of the OSD layers (the page file's OSD elements adjust them).
  const TOwnedList<TOSDItem>& OSDItemList() const { return FOSDItemList; }
  TObjectGridStore Grid;  // one record per placed icon ("MQuery")

  // Appends an item as it is, outside the placement rules (no grid row): what a page holds
  // when it comes from elsewhere than this program's editing, for the checks to find.
  TPageItem* AppendItem(std::unique_ptr<TPageItem> item);

  // Places an icon of the library at the end of the item list (on top); nullptr when the
  // library has no entry for the code or the entry has no bitmap file.
  TPageItem* AddIconItem(int tabIndex, int code, int layerId, int left, int top);
  // Appends a copy of every configured OSD layer (the project's OSDLayerList) to OSDItemList.
  void LoadBaseOSDLayer();
  // Creates the rectangle item of a layer.
  TPageItem* AddOSDImage(int osdId, int left, int top, int width, int height, TColor color, bool show);
  // Once the layer copies are final: replaces the layer rectangles by one per layer with an
  // OSDID above 0 and lets the layer tree rebuild (layersChanged).
  void ApplyOSDLayers();
  // Empties the grid, the layer copies, the selection and the placed icons.
  void Clear();

  // A page file loading: while one lives, the views may skip what they do per added item
  // (focus the grid row, scroll to the tree node) and do it once when it ends. They nest;
  // the outermost one ends with loadEnded.
  class TLoadBatch {
   public:
    explicit TLoadBatch(TDesignPage& page);
    ~TLoadBatch();
    TLoadBatch(const TLoadBatch&) = delete;
    TLoadBatch& operator=(const TLoadBatch&) = delete;

   private:
    TDesignPage& FPage;
  };
  bool Loading() const { return FLoadDepth > 0; }

  // The grid row of an icon, which also holds its tab number.
  int GetIconTab(const TPageItem* icon) const;

  // Makes movable (CanEdit) every placed icon whose code, as decimal text, is in the list
  // (a user menu's available icons); never makes an icon fixed.
  void UpdateImageRule(const QStringList& availableIcons);

  // Sets Editable and tells the widget to enable or disable its tool window.
  void SetEditable(bool editable);
  // True when a right press on the item opens the page's popup menu.
  bool HasPopup(const TPageItem* item) const;

  // --- Selection and mouse editing ---
  // A left press on an icon (ctrl: the Ctrl key is held), or the library drop.
  void SelectImageItem(TPageItem* image, bool ctrlStatus);
  // Makes exactly these icons the selection, as a click on the first and Ctrl-clicks on the
  // others would (a finding shown from the Problems panel); backgrounds and icons of other
  // pages are left out.
  void SelectItems(const std::vector<TPageItem*>& items);
  // Moves every movable selected icon by (dx, dy) pixels; nothing keeps them in the page.
  // A move that moved something is a change.
  void MoveSelected(TPageItem* image, int dx, int dy);
  // On release: snaps every selected item to the grid and clamps it into the page; returns
  // the last computed position.
  QPoint SnapSelectionToGrid();

  // --- Selection as in any layout tool (DesignPageSelection.cpp) ---
  // A click without a drag on one of several selected icons: that icon alone stays selected.
  void SelectOnly(TPageItem* icon);
  // Shift+click: adds the icon to the selection.
  void AddToSelection(TPageItem* icon);
  // A click on empty page space, or Esc.
  void ClearSelectedItems();
  // Ctrl+A: every icon of the page except the background.
  void SelectAllIcons();
  // The rubber band: every icon the rectangle (page pixels) touches; `add` keeps the others.
  void SelectIconsIn(const QRect& rect, bool add);

  // --- Keyboard (key releases of Qt::Key_Left/Up/Right/Down/Delete) ---
  void HandleKeyRelease(int key);
  // One grid step for every selected icon, taken only when the icon stays inside the page;
  // false when a selected icon is a background or not movable (earlier ones stay moved).
  bool MoveSelectedByKey(int key);
  // Deletes the selection from the last to the first; false when the selection is empty or
  // an icon that cannot be deleted is reached (those deleted before stay deleted, and are a
  // change).
  bool DeleteSelected();

  // --- Popup commands ---
  // Lines up the selection on its leftmost, rightmost, topmost or bottommost edge
  // (Qt::Key_Left, Key_Right, Key_Up, Key_Down).
  void AlignSelectedEdges(int direction);
  // "Go to Link Menu": asks the project to show the menu of the only selected icon's call ID
  // (TProject::showMenuRequested).
  void GoToLinkMenu();
  // "Edit IH Interface": true when the IH editor should open (exactly one icon selected).
  bool PrepareIHInterfaceEdit() const;
  // The icon the IH editor marks as chosen: the only selected icon's code, else -1.
  int IHEditIconCode() const;

  // --- Library drop ---
  // The drop point for a dragged library entry of the given size: the cursor snapped down to
  // the grid, then pulled left and up so the icon ends inside the right and bottom edges of a
  // page of that height.
  static QPoint GetDropPosition(QPoint cursor, QSize draggedSize, int pageHeight);
  // Places the icon of a library code at the cursor point: tab 15, movable, the only
  // selection. nullptr when the library has no such icon.
  TPageItem* DropLibraryIcon(int code, int x, int y);

  // --- Background ---
  // Gives a background first icon the library entry of the project's main background code.
  void ChangeMainBackground();
  // Repaints the first icon when it is a background.
  void UpdateBackground();

  // --- Layers ---
  // Moves an icon to another layer (a layer of this page with OSDID above 0); editable
  // pages only. Posts nothing.
  bool MoveIconToLayer(TPageItem* icon, int osdId);
  // The page's layer record with that OSDID, or nullptr.
  TOSDItem* FindOSDItem(int osdId) const;
  // True when the icon has a node in the layer tree (layers 2 to 5).
  static bool HasLayerNode(const TPageItem* item);
  // Selects the tree nodes of the selected icons (itemNodesSelected).
  void SelectItemNodes();

  // --- Object grid ---
  void AddObjectGridRecord(TPageItem* icon);
  void UpdateObjectGrid();
  void ClearObjectGrid();
  // Makes the icon's own row the grid's focused row, so the grid follows a selection made on
  // the page.
  void FocusGridRow(const TPageItem* icon);
  // Writes the position of every selected icon into its own grid row.
  void UpdateGridPosition();
  // Deletes the icon's own row.
  void DeleteObjectGridRecord(TPageItem* icon);
  // A left click on a grid row (editable pages): selects that row's own icon.
  void SelectGridRow(int row);
  // A user's edit of a row's Tab cell; false when refused (tab -1, read-only page).
  // Throws TError when the text is not an integer.
  bool EditGridTab(int row, const QString& text);
  // True when the row's icon may be dragged to another position (not a background).
  bool CanDragGridRow(int row) const;
  // Moves the dragged row's icon before the target row's icon in the item list and rebuilds
  // the grid; false when nothing moved.
  bool DropGridRow(int dragRow, int targetRow);

  // --- Property inspector ---
  static const QStringList& ObjectPropertyKeys();
  static QString IconTypeText(TRIconType type);
  // The ten values the inspector shows of an icon, in the order of the keys: sizes and
  // positions in device units.
  static QStringList ObjectPropertyValuesOf(const TPageItem& icon);
  // A value typed into the inspector: rows 8 (Left) and 9 (Top) move the first selected icon
  // when the text is digits only and the icon stays strictly inside the page. True when it
  // moved.
  bool ApplyTypedValue(int row, const QString& text);
  static constexpr int PropertyRowLeft = 8;
  static constexpr int PropertyRowTop = 9;

  // Asks the preview to repaint.
  void UpdatePreview();
  // The one way a change of the page's content is told: the project listens and counts it as
  // unsaved work. Called once per user operation that changed something.
  void MarkChanged();

 signals:
  // The page's content changed by a user operation (see MarkChanged).
  void contentChanged();
  void itemAdded(TPageItem* item);
  void itemAboutToBeRemoved(TPageItem* item);
  void itemChanged(TPageItem* item);   // bounds, selection, visibility or entry changed
  void layersChanged();
  void previewChanged();
  void cleared();
  // The page wants the keyboard focus (a selection by the mouse or a drop).
  void focusRequested();
  // The selection's members or order changed (the first selected icon is the one the
  // inspector shows).
  void selectionChanged(TSelectionChange how);
  void itemNodesSelected();
  void iconLayerChanged(TPageItem* icon);
  void editableChanged(bool editable);
  void loadEnded();

 private:
  bool Owns(const TPageItem* icon) const;
  void SetItemSelected(TPageItem* item, bool selected);
  void ClearSelection();
  // The views follow a selection changed by the functions above.
  void SelectionChanged();
  void WriteGridPosition(TPageItem* icon);
  void RemoveIcon(TPageItem* icon);
  void RemoveLayerItems();
  void ConnectGridEvents();

  // Undo and redo put recorded states back into the lists.
  friend class TPageHistory;

  TProject& FProject;
  TOwnedList<TPageItem> FItemList;
  TOwnedList<TPageItem> FLayerItems;
  std::vector<TPageItem*> FSelectItemList;  // owns nothing
  TOwnedList<TOSDItem> FOSDItemList;
  int FLoadDepth = 0;
};
