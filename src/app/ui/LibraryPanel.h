#pragma once
// The "Library" panel on the left of the main window: one always-expanded section per
// library group, one entry per icon of the registry with its 52 x 52 thumbnail. Entries are
// found by their icon code, never by their position, so a library whose codes do not run
// 0, 1, 2, ... still shows and drops the right icons. Entries are dragged out onto design
// pages as MIME data carrying the icon code.
#include <QList>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QMimeData;
class QVBoxLayout;
class TDragForm;
class TLibraryGroupView;
class TLibraryPanel;

// What a drag out of the library carries: the icon code as decimal text, under the type a
// design page accepts (TPageView::IconCodeMimeType).
QMimeData* CreateLibraryDragData(int iconCode);

// One icon entry of the panel (registry order).
struct TMyNavBarItem {
  int Code = 0;
  int ImageIndex = -1;       // its thumbnail in LargeImageList
  QString Caption;           // code, "#", description
  QString Hint;              // "Icon Size: WxH"
  QString FileName;          // the icon's bitmap file in the project's Icon folder
  int IconWidth = 0;
  int IconHeight = 0;
  int LibraryGroupID = -1;
  QListWidgetItem* Link = nullptr;  // its link in a group section; none when not shown
};

class TProject;

class TLibraryPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ThumbnailSize = 52;
  static constexpr int PanelWidth = 155;

  explicit TLibraryPanel(QWidget* parent = nullptr);

  // Rebuilds every section and entry from the project's LibraryGroupList and IconManager
  // (images as the registry holds them): each icon shown once, in the first group of its
  // GroupID. The panel shows that project until ClearLibrary.
  void LoadLibraryPanel(const TProject& project);
  // Removes every entry, thumbnail and section; the remembered entry is forgotten.
  void ClearLibrary();
  // After a page activation: only the icons of the current menu's user-menu list are shown;
  // none when the menu has no user-menu entry. Does nothing while the project's CurrentMenuID
  // is below 0 or the panel is empty.
  void FilterLibraryByMenu();

  const std::vector<TMyNavBarItem>& Items() const { return FItems; }
  const TMyNavBarItem* FindItemByCode(int code) const;
  // A thumbnail is made from the registry's image when first asked for (its link painted,
  // dragged); the whole list makes every one.
  QPixmap LargeImage(int index) const;
  bool LargeImageMade(int index) const {
    return index >= 0 && index < FLargeImageList.size() && !FLargeImageList.at(index).isNull();
  }
  const QList<QPixmap>& LargeImageList() const;
  // Sections in group order.
  const std::vector<TLibraryGroupView*>& Groups() const { return FGroups; }
  // Entries whose links are shown now (in section order).
  QList<const TMyNavBarItem*> VisibleItems() const;

  // The entry last pressed with the right button; none at first and after a rebuild.
  const TMyNavBarItem* PressedLibraryLink() const { return FPressedLink; }
  // The image window whose picture the drag shows.
  void SetDragWindow(TDragForm* window) { FDragWindow = window; }

  // A right press over an entry: remembers it and asks for the popup at globalPos.
  void LinkRightPressed(QListWidgetItem* link, const QPoint& globalPos);
  // A drag of an entry out of the panel; runs only while a design page is current.
  void StartLibraryDrag(QListWidgetItem* link);
  const TMyNavBarItem* ItemOfLink(const QListWidgetItem* link) const;

 signals:
  void libraryPopupRequested(const QPoint& globalPos);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FitSections();
  // A group header's colours from the panel's palette (again when the theme changes).
  void ColourHeader(QLabel* header) const;

  std::vector<TMyNavBarItem> FItems;
  mutable QList<QPixmap> FLargeImageList;  // null until made
  std::vector<TLibraryGroupView*> FGroups;
  std::vector<QLabel*> FHeaders;
  const TProject* FProject = nullptr;
  const TMyNavBarItem* FPressedLink = nullptr;
  TDragForm* FDragWindow = nullptr;
  QVBoxLayout* FSections;
};

// One group's section: its links in a single column, never scrolled itself (the panel
// scrolls), each group keeping its own selected link.
class TLibraryGroupView : public QListWidget {
  Q_OBJECT
 public:
  TLibraryGroupView(TLibraryPanel* panel, int groupId, const QString& caption);
  int LibraryGroupID() const { return FLibraryGroupID; }
  QString Caption() const { return FCaption; }
  // Height that shows every visible link.
  void FitHeight();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  TLibraryPanel* FPanel;
  int FLibraryGroupID;
  QString FCaption;
};
