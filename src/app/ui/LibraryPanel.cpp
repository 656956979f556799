/*
 * Builds the Library panel from a project: a header label and a TLibraryGroupView list per library
 * group, stacked in a scroll area, with one link per icon in its group's list. FItems holds one
 * entry per icon of the icon manager in the manager's order, and the same index serves as the
 * item's ImageIndex into FLargeImageList and is stored on each link under ItemRole; ItemOfLink and
 * the delegate turn a link back into its entry through it. Thumbnails are made only when first
 * asked for. Each group view is sized to its visible links, so filtering by the current user menu
 * and FitSections must go together; right presses and drags in a group view go to the panel
 * through RunGuarded.
 */
#include "app/ui/LibraryPanel.h"

#include "app/ui/DragForm.h"
#include "app/ui/ReadableColors.h"
#include "editor/Project.h"
#include "editor/ui/PageView.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Stored on each link so it can be mapped back to its FItems entry without searching.
constexpr int ItemRole = Qt::UserRole;  // position of the entry in the panel's item list
// Every link row has this height; TLibraryGroupView::FitHeight uses it to size a group.
constexpr int LinkHeight = 88;

// A link as a navigation bar draws it: the large image centred, the caption below it on up
// to two centred lines (the descriptions' line-break marker shows as a blank).
class TLibraryLinkDelegate : public QStyledItemDelegate {
 public:
  // The panel supplies the items and thumbnails that a row's ItemRole points to.
  TLibraryLinkDelegate(const TLibraryPanel* panel, QObject* parent) : QStyledItemDelegate(parent), FPanel(panel) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Falls back to a width of 120 before the view has given the row a width.
    return {option.rect.width() > 0 ? option.rect.width() : 120, LinkHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Insets the highlight so neighbouring rows' backgrounds do not touch.
    const QRect cell = option.rect.adjusted(3, 2, -3, -2);
    if (option.state & QStyle::State_Selected) {
      painter->setPen(option.palette.color(QPalette::Highlight));
      // Selection draws a highlight outline with a lighter fill; hover below is fainter still and
      // has no outline.
      painter->setBrush(option.palette.color(QPalette::Highlight).lighter(170));
      painter->drawRoundedRect(cell, 4, 4);
    } else if (option.state & QStyle::State_MouseOver) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(option.palette.color(QPalette::Highlight).lighter(190));
      painter->drawRoundedRect(cell, 4, 4);
    }
    const int size = TLibraryPanel::ThumbnailSize;
    // The thumbnail is made when its link is first painted: a library of many icons opens
    // without decoding the bitmaps of links nobody sees.
    const int entry = index.data(ItemRole).toInt();
    // A link whose index falls outside the current items draws no image, only its caption.
    if (entry >= 0 && entry < static_cast<int>(FPanel->Items().size())) {
      const QIcon icon(FPanel->LargeImage(FPanel->Items()[static_cast<size_t>(entry)].ImageIndex));
      icon.paint(painter, QRect(cell.center().x() - size / 2, cell.top() + 3, size, size));
    }
    const QString caption = DescriptionForDisplay(index.data(Qt::DisplayRole).toString());
    // The caption area starts 5 pixels below the thumbnail and takes the rest of the cell.
    const QRect textRect(cell.left() + 2, cell.top() + size + 5, cell.width() - 4, cell.bottom() - cell.top() - size - 5);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    painter->restore();
  }

 private:
  const TLibraryPanel* FPanel;
};

QPixmap Thumbnail(const QImage& image) {
  QPixmap thumbnail(TLibraryPanel::ThumbnailSize, TLibraryPanel::ThumbnailSize);
  thumbnail.fill(Qt::transparent);
  if (!image.isNull()) {
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the square, so its aspect ratio is not kept; a null image leaves a
    // fully transparent thumbnail.
    painter.drawImage(thumbnail.rect(), image);  // stretched, magenta already transparent
  }
  return thumbnail;
}

}  // namespace

QMimeData* CreateLibraryDragData(int iconCode) {
  auto* data = new QMimeData;
  // The code travels as decimal text under the page view's MIME type; setMimeData on a QDrag hands
  // ownership to the drag.
  data->setData(TPageView::IconCodeMimeType, QByteArray::number(iconCode));
  return data;
}

TLibraryPanel::TLibraryPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Left"));
  setFixedWidth(PanelWidth);
  auto* title = new QLabel(QStringLiteral("Library"), this);
  title->setObjectName(QStringLiteral("LibraryCaption"));
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setContentsMargins(0, 4, 0, 4);

  // No parent is given here; setWidget below makes the scroll area own the content.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("Bar_Library"));
  FSections = new QVBoxLayout(content);
  FSections->setContentsMargins(0, 0, 0, 0);
  FSections->setSpacing(0);
  // The closing stretch keeps the sections at the top; groups are inserted before it.
  FSections->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("Scroll_Library"));
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title);
  layout->addWidget(scroll, 1);
}

void TLibraryPanel::ColourHeader(QLabel* header) const {
  // The colours are derived from the panel's own palette, and setting them explicitly means the
  // header no longer follows palette changes by itself.
  const THeaderColours colours = LibraryHeaderColours(palette());
  QPalette own = header->palette();
  own.setColor(QPalette::Window, colours.Background);
  own.setColor(QPalette::WindowText, colours.Text);
  header->setPalette(own);
}

void TLibraryPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Recolours the headers from the new palette, since their explicitly set colours would otherwise
  // stay as they were.
  if (event->type() == QEvent::PaletteChange)
    for (QLabel* header : FHeaders) ColourHeader(header);
}

void TLibraryPanel::ClearLibrary() {
  // FPressedLink points into FItems, so it is cleared together with the items it points into.
  FProject = nullptr;
  FPressedLink = nullptr;
  // Deleting a widget also takes it out of the sections layout; the closing stretch stays.
  for (TLibraryGroupView* group : FGroups) delete group;
  for (QLabel* header : FHeaders) delete header;
  FGroups.clear();
  FHeaders.clear();
  FItems.clear();
  FLargeImageList.clear();
}

void TLibraryPanel::LoadLibraryPanel(const TProject& project) {
  // Turned off while many widgets are added so the panel repaints once at the end.
  setUpdatesEnabled(false);
  ClearLibrary();
  FProject = &project;
  const TRIconManager& icons = project.IconManager;
  for (const auto& group : project.LibraryGroupList) {
    auto* header = new QLabel(group->LibraryGroupName);
    header->setObjectName(QStringLiteral("LibraryGroupCaption"));
    header->setToolTip(group->LibraryGroupName);
    header->setContentsMargins(6, 3, 6, 3);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setAutoFillBackground(true);
    ColourHeader(header);
    auto* view = new TLibraryGroupView(this, group->LibraryGroupID, group->LibraryGroupName);
    // Each group's header and view go just before the stretch, keeping the groups in the project's
    // order.
    const int at = FSections->count() - 1;  // before the closing stretch
    FSections->insertWidget(at, header);
    FSections->insertWidget(at + 1, view);
    FHeaders.push_back(header);
    FGroups.push_back(view);
  }

  FItems.reserve(static_cast<size_t>(icons.ItemCount()));
  for (int i = 0; i < icons.ItemCount(); ++i) {
    const TRIconItem* icon = icons.GetItem(i);
    TMyNavBarItem item;
    item.Code = icon->Code;
    // Equals i, because one placeholder is appended per icon; LargeImage relies on this when it
    // looks the icon up by the same index.
    item.ImageIndex = static_cast<int>(FLargeImageList.size());
    FLargeImageList.append(QPixmap());  // made when first asked for
    // For example code 12 with description "Back" gives "12#Back".
    item.Caption = QStringLiteral("%1#%2").arg(icon->Code).arg(icon->Description);
    item.Hint = QStringLiteral("Icon Size: %1x%2").arg(icon->Width).arg(icon->Height);
    FItems.push_back(item);
  }
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TRIconItem* icon = icons.GetItem(static_cast<int>(i));
    // Icons without an image file keep only their code, caption and hint, and get no link.
    if (icon->ImageFileName.isEmpty()) continue;
    TMyNavBarItem& item = FItems[i];
    item.LibraryGroupID = icon->GroupID;
    item.IconWidth = icon->Width;
    item.IconHeight = icon->Height;
    item.FileName = icon->ImageFileName;
    for (TLibraryGroupView* group : FGroups) {
      if (group->LibraryGroupID() != icon->GroupID) continue;
      auto* link = new QListWidgetItem(item.Caption, group);
      link->setToolTip(item.Hint);
      // The link stores its FItems index so the delegate and ItemOfLink can find the entry.
      link->setData(ItemRole, static_cast<int>(i));
      item.Link = link;
      break;  // an icon whose group does not exist gets no link
    }
  }
  FitSections();
  setUpdatesEnabled(true);
}

void TLibraryPanel::FilterLibraryByMenu() {
  // With no project, no current menu or no items the links keep their current visibility.
  if (!FProject || FProject->CurrentMenuID < 0 || FItems.empty()) return;
  setUpdatesEnabled(false);
  const TUserMenuItem* userMenu = FProject->FindUserMenu(FProject->CurrentMenuID);
  for (TMyNavBarItem& item : FItems) {
    if (!item.Link) continue;
    // The user menu lists codes as decimal text without leading zeros.
    const bool shown = userMenu && userMenu->AvailableIconList.contains(QString::number(item.Code));
    item.Link->setHidden(!shown);
  }
  // Group heights follow the new number of visible links.
  FitSections();
  setUpdatesEnabled(true);
}

void TLibraryPanel::FitSections() {
  for (TLibraryGroupView* group : FGroups) group->FitHeight();
}

QPixmap TLibraryPanel::LargeImage(int index) const {
  if (index < 0 || index >= FLargeImageList.size()) return {};
  // A null placeholder is replaced by the thumbnail on first request; later calls return the
  // stored one.
  if (FLargeImageList.at(index).isNull()) {
    // The icon manager is indexed by ImageIndex, which equals the icon's position in the manager.
    const TRIconItem* icon = FProject ? FProject->IconManager.GetItem(index) : nullptr;
    FLargeImageList[index] = Thumbnail(icon ? icon->Image() : QImage());
  }
  return FLargeImageList.at(index);
}

const QList<QPixmap>& TLibraryPanel::LargeImageList() const {
  // Makes every thumbnail first, so the returned list holds no null placeholders.
  for (int i = 0; i < FLargeImageList.size(); ++i) LargeImage(i);
  return FLargeImageList;
}

const TMyNavBarItem* TLibraryPanel::FindItemByCode(int code) const {
  for (const TMyNavBarItem& item : FItems)
    if (item.Code == code) return &item;
  return nullptr;
}

// Maps a link to its entry through ItemRole; an index outside FItems gives nullptr.
const TMyNavBarItem* TLibraryPanel::ItemOfLink(const QListWidgetItem* link) const {
  if (!link) return nullptr;
  const int index = link->data(ItemRole).toInt();
  return index >= 0 && index < static_cast<int>(FItems.size()) ? &FItems[static_cast<size_t>(index)]
                                                               : nullptr;
}

QList<const TMyNavBarItem*> TLibraryPanel::VisibleItems() const {
  QList<const TMyNavBarItem*> visible;
  for (const TLibraryGroupView* group : FGroups)
    for (int row = 0; row < group->count(); ++row)
      if (!group->item(row)->isHidden()) visible << ItemOfLink(group->item(row));
  return visible;
}

void TLibraryPanel::LinkRightPressed(QListWidgetItem* link, const QPoint& globalPos) {
  const TMyNavBarItem* item = ItemOfLink(link);
  if (!item) return;
  // Set before emitting, so the pressed link is already current when any connected handler runs.
  FPressedLink = item;
  emit libraryPopupRequested(globalPos);
}

void TLibraryPanel::StartLibraryDrag(QListWidgetItem* link) {
  const TMyNavBarItem* item = ItemOfLink(link);
  // Dropping needs a page, so without a current page no drag starts.
  if (!FProject || !FProject->CurrentPage || !item) return;
  QPixmap picture;
  if (FDragWindow) {
    // SetDragImage reads the list directly, so the thumbnail must be made first or the window
    // would show an empty placeholder.
    LargeImage(item->ImageIndex);
    FDragWindow->SetDragImage(FLargeImageList, item->ImageIndex);
    picture = FDragWindow->TranslucentPicture();
  }
  // The drag is parented to the list widget that holds the link.
  auto* drag = new QDrag(link->listWidget());
  drag->setMimeData(CreateLibraryDragData(item->Code));
  if (!picture.isNull()) {
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(-2, -2));  // the picture follows the cursor at (+2, +2)
  }
  // Only a copy is offered and used, so the library link itself never moves.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

TLibraryGroupView::TLibraryGroupView(TLibraryPanel* panel, int groupId, const QString& caption)
    : QListWidget(nullptr), FPanel(panel), FLibraryGroupID(groupId), FCaption(caption) {
  setObjectName(QStringLiteral("LibraryGroup_%1").arg(groupId));
  setViewMode(QListView::ListMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setIconSize(QSize(TLibraryPanel::ThumbnailSize, TLibraryPanel::ThumbnailSize));
  setUniformItemSizes(true);
  setMouseTracking(true);
  setItemDelegate(new TLibraryLinkDelegate(panel, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scroll bars are off because the view is sized to all its visible rows; the panel's scroll area
  // does the scrolling.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TLibraryGroupView::FitHeight() {
  int visible = 0;
  for (int row = 0; row < count(); ++row)
    if (!item(row)->isHidden()) ++visible;
  // For example 3 visible links give 3 x 88 + 2 = 266 pixels, and none gives 0 so an empty group
  // collapses.
  setFixedHeight(visible * LinkHeight + (visible > 0 ? 2 : 0));
}

void TLibraryGroupView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Over a link: remember it and open the popup; elsewhere nothing happens.
    if (QListWidgetItem* link = itemAt(event->position().toPoint()))
      RunGuarded([&] { FPanel->LinkRightPressed(link, event->globalPosition().toPoint()); });
    // Right presses never reach the base class, so they leave the selection as it was.
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
}

// Replaces the list's own drag, whatever actions it offers, so the drag carries the icon code of
// the current link instead of the list's item data.
void TLibraryGroupView::startDrag(Qt::DropActions) {
  QListWidgetItem* link = currentItem();
  RunGuarded([&] { FPanel->StartLibraryDrag(link); });
}
