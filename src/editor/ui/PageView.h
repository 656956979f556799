#pragma once
// The design page widget: the canvas of one menu screen (DesignPageWidth x the page's height
// in pixels at the frame's top-left corner) with its icons and layer rectangles painted on it,
// and the tool window on its right edge (object grid, inspector, layer tree and the preview
// area). The page's content and editing rules are the TDesignPage it shows.
#include "editor/DesignPage.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QRadioButton;
class QTabWidget;
class TIconItemView;
class TObjectGridView;
class TObjectPropertyList;
class TOSDLayerTree;
class TPageHistory;

// Which entries of the page's popup menu are shown. "Bring to Front" and "Send to Back" are
// never shown.
struct TPopupEntries {
  bool Alignment = false;    // "Left/Right/Top/Bottom Alignment"
  bool LinkMenu = false;     // "Go to Link Menu"
  bool IHInterface = false;  // "Edit IH Interface"
};

class TPageView : public QWidget {
  Q_OBJECT

 public:
  // A drag from the icon library carries the icon code as decimal text under this type.
  static inline const QString IconCodeMimeType = QStringLiteral("application/x-pagewright-icon-code");
  static constexpr int ToolWindowWidth = 408;

  // The frame shows the page; it does not own it, and clears itself when the page goes.
  explicit TPageView(TDesignPage* page, QWidget* parent = nullptr);
  ~TPageView() override;

  TDesignPage* Page() const { return FPage; }

  // --- Tool window ---
  // Hidden at creation; "Show ToolWindow" shows and hides it on every page.
  void SetToolWindowVisible(bool visible);
  bool ToolWindowVisible() const;
  // Enables or disables the object grid, the inspector and the layer tree together.
  void DoInitToolWindow(bool enable);
  // The height of the object pager (by the project's video standard at creation).
  void SetObjectPagerHeight(int height);
  // The tool window's widgets are made when the frame is first shown (or one is asked for);
  // until then the settings above are only kept, so pages nobody looks at cost no widgets.
  bool ToolWindowCreated() const { return FToolWindow != nullptr; }
  QWidget* Panel_ToolWindow() const;
  QTabWidget* ImageObjectPager() const;
  // The tool window's views, made when the frame is first shown (or asked for).
  TObjectGridView* Grid_Object() const;
  TObjectPropertyList* ObjectPropertyList() const;
  TOSDLayerTree* OSDLayerTree() const;
  bool ToolViewsCreated() const { return FGrid != nullptr; }
  // The preview area: the preview frame goes into PreviewAreaPanel (400 x 240 at (4, 6)).
  QWidget* Panel_Preview() const;
  QWidget* PreviewAreaPanel() const;
  QRadioButton* RB_35InchPreview() const;
  QRadioButton* RB_5InchPreview() const;
  QRadioButton* RB_7InchPreview() const;

  // --- Popup menu of placed icons ---
  // Made when first asked for or opened: a page that is only looked at needs no menu.
  QMenu* PopMenu_Design() const;
  QAction* Menu_BringtoFront() const;
  QAction* Menu_SendToBack() const;
  QAction* Menu_LeftAlignment() const;
  QAction* Menu_RightAlignment() const;
  QAction* Menu_TopAlignment() const;
  QAction* Menu_BottomAlignment() const;
  QAction* Menu_LinkMenu() const;
  QAction* Menu_IHInterface() const;
  // The entries the popup shows, as the page's last selection change decided.
  const TPopupEntries& PopupEntries() const { return FPopupEntries; }
  // The entries after a change of the page's selection: Alignment for several icons, the
  // link and the IH editor for one; a Ctrl+click offers Alignment alone, a grid row keeps
  // the IH entry as it was.
  static TPopupEntries PopupEntriesAfter(const TDesignPage& page, TSelectionChange how, const TPopupEntries& before);

  // --- Operations ---
  // Drops a library icon with the cursor at a page point (what a drop of IconCodeMimeType
  // does); returns the placed icon or nullptr.
  TPageItem* DropIconAt(int code, QPoint pagePoint);
  // "Show Icon": icons are painted as their bitmaps (true) or as labels (false, at creation).
  void ViewIcon(bool showIcons);
  bool ShowsIcons() const { return FShowIcons; }
  // A released key (Qt::Key_Left/Up/Right/Down/Delete) for the page.
  void HandleKeyRelease(int key);

  // The painted item of a page item, and the topmost visible item at a frame point outside
  // the tool window.
  TIconItemView* ImageOf(const TPageItem* item) const;
  TIconItemView* ImageAt(QPoint pagePoint) const;
  int ImageCount() const { return static_cast<int>(FLayerImages.size() + FIconImages.size()); }

  // --- Zoom: the page drawn at 50 % to 400 %; positions stay page pixels ---
  static constexpr int MinZoom = 50;
  static constexpr int MaxZoom = 400;
  int Zoom() const { return FZoom; }
  // Zooms keeping the page point under `anchor` (a frame point) where it is on screen.
  void SetZoom(int percent, QPoint anchor);
  void SetZoom(int percent);
  void ZoomIn();
  void ZoomOut();
  // A frame point in page pixels, and a page rectangle in frame points.
  QPoint ToPage(QPointF framePoint) const;
  QRect ToFrame(const QRect& pageRect) const;
  // The rubber band being dragged on empty page space (page pixels), or a null rectangle.
  QRect RubberBand() const { return FBandActive ? QRect(FBandStart, FBandEnd).normalized() : QRect(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void zoomChanged(int percent);
  // "Edit IH Interface" from the popup: the IH editor should open for the page's only
  // selected icon. The window that hosts the frame connects it; unconnected, nothing happens.
  void ihInterfaceEditRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateToolWindow();
  void EnsureToolWindow() const;
  void CreateToolViews() const;
  void CreatePopupMenu();
  void EnsurePopupMenu() const;
  void ApplyPopupEntries();
  void FollowSelection(TSelectionChange how);
  // True when at least one command of the popup menu is shown (separators do not count).
  bool PopupHasVisibleEntry() const;
  void LayoutToolWindow();
  // Where the tool window sits, whether it is made yet or not.
  QRect ToolWindowRect() const;
  // The height of the tool window's content, for the frame's size hint.
  int ToolWindowContentHeight() const;
  void AddImage(TPageItem* item);
  void RemoveImage(TPageItem* item);
  void RemoveAllImages();
  void RepaintItem(TPageItem* item);
  void PageDestroyed();
  void EndDragStep();
  void UpdatePage(const QRect& pageRect);
  // The point of the frame the keyboard zoom keeps still: the cursor when over the frame.
  QPoint ZoomAnchor() const;
  void Menu_LinkMenuClick();
  void Menu_IHInterfaceClick();
  // The frame's own surface: everything but the tool window.
  bool OnCanvas(QPoint point) const;
  bool AcceptsLibraryDrop(const QDropEvent* event) const;
  void PaintDotGrid(QPainter& painter, const QRect& dirty) const;

  TDesignPage* FPage;
  const int FPageHeight;  // kept: the frame may outlive its page
  bool FShowIcons = false;
  std::vector<std::unique_ptr<TIconItemView>> FLayerImages;  // beneath every icon
  std::vector<std::unique_ptr<TIconItemView>> FIconImages;   // creation order = stacking order
  QHash<const TPageItem*, TIconItemView*> FImageOf;
  TIconItemView* FPressedImage = nullptr;  // receives moves and the release of a left press
  QPointer<TPageHistory> FDragStep;  // the page history grouping the running drag
  QPoint FPressPoint;                  // frame point of the last left press
  Qt::KeyboardModifiers FPressModifiers;
  bool FBandActive = false;
  QPoint FBandStart;
  QPoint FBandEnd;
  int FZoom = 100;

  // Kept for the tool window, and applied to it when it is made.
  bool FToolWindowShown = false;
  bool FToolsEnabled = false;
  int FObjectPagerHeight = 0;
  QWidget* FToolWindow = nullptr;
  QTabWidget* FObjectPager = nullptr;
  mutable TObjectGridView* FGrid = nullptr;
  mutable TObjectPropertyList* FPropertyList = nullptr;
  mutable TOSDLayerTree* FLayerTree = nullptr;
  QWidget* FPreviewPanel = nullptr;
  QWidget* FPreviewArea = nullptr;
  QRadioButton* FRB35Inch = nullptr;
  QRadioButton* FRB5Inch = nullptr;
  QRadioButton* FRB7Inch = nullptr;

  QMenu* FPopMenu = nullptr;
  TPopupEntries FPopupEntries;
  QAction* FMenuBringToFront = nullptr;
  QAction* FMenuSendToBack = nullptr;
  QAction* FMenuLeftAlignment = nullptr;
  QAction* FMenuRightAlignment = nullptr;
  QAction* FMenuTopAlignment = nullptr;
  QAction* FMenuBottomAlignment = nullptr;
  QAction* FMenuLinkMenu = nullptr;
  QAction* FMenuIHInterface = nullptr;
};
