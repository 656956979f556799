/*
 * Keeps a two-level tree in step with a design page: layer nodes at the top, each holding the
 * nodes of the icons on that layer, with a raw pointer to the layer record or icon stored in the
 * node's data. The page's signals drive the changes: a layer change rebuilds the whole tree, while
 * additions, removals, selections and layer moves touch single nodes. While the page loads, new
 * nodes are not selected; the last one is remembered and selected once, when loading ends. A drag
 * carries the node's position as text, and a drop asks the page to move the icon instead of moving
 * the node.
 */
#include "editor/ui/OSDLayerTree.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <utility>

namespace {
// Both roles live in column 0, and a node has only one of them set, so reading the other gives an
// invalid QVariant whose void* is null; that is how LayerOf and IconOf return nullptr for the
// wrong kind of node.
constexpr int LayerRole = Qt::UserRole;      // TOSDItem* of a level-0 node
constexpr int IconRole = Qt::UserRole + 1;   // TPageItem* of a level-1 node
}  // namespace

TOSDLayerTree::TOSDLayerTree(TDesignPage* page, QWidget* parent) : QTreeWidget(parent), FPage(page) {
  setObjectName(QStringLiteral("OSDLayerTree"));
  setColumnCount(1);  // the name; the layer values are the page's records
  setHeaderHidden(true);
  setColumnWidth(0, 350);
  setSortingEnabled(false);
  setRootIsDecorated(true);
  // With single selection, currentItem is the one node startDrag has to encode.
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);

  connect(page, &TDesignPage::layersChanged, this, &TOSDLayerTree::Rebuild);
  connect(page, &TDesignPage::itemAdded, this, [this](TPageItem* item) {
    // A loading page's nodes are selected and scrolled to once, the last one at its end.
    if (!FPage->Loading()) AddOSDLayerTreeNode(item, true);
    else if (AddOSDLayerTreeNode(item, false)) FLoadedIcon = item;
  });
  // Ends the loading phase started by the itemAdded handler: the icon remembered there is selected
  // now.
  connect(page, &TDesignPage::loadEnded, this, &TOSDLayerTree::SelectLoadedNode);
  connect(page, &TDesignPage::itemAboutToBeRemoved, this, &TOSDLayerTree::DeleteItemNode);
  connect(page, &TDesignPage::itemNodesSelected, this, &TOSDLayerTree::SelectItemNodes);
  connect(page, &TDesignPage::iconLayerChanged, this, &TOSDLayerTree::MoveItemNode);
  // Forgetting the remembered icon means a load that ends after a clear looks for nothing from
  // before it.
  connect(page, &TDesignPage::cleared, this, [this] {
    FLoadedIcon = nullptr;
    clear();
  });
  // The nodes hold raw pointers into the page's lists, so they are dropped together with the page.
  connect(page, &QObject::destroyed, this, &QTreeWidget::clear);
  Rebuild();
}

TOSDItem* TOSDLayerTree::LayerOf(const QTreeWidgetItem* node) {
  return node ? static_cast<TOSDItem*>(node->data(0, LayerRole).value<void*>()) : nullptr;
}

TPageItem* TOSDLayerTree::IconOf(const QTreeWidgetItem* node) {
  return node ? static_cast<TPageItem*>(node->data(0, IconRole).value<void*>()) : nullptr;
}

void TOSDLayerTree::Rebuild() {
  FLoadedIcon = nullptr;  // the rebuilt tree shows the page's selection instead
  clear();
  // Layers with an OSDID of 0 or below get no node, and their icons are then skipped by
  // AddOSDLayerTreeNode, which finds no parent for them.
  for (const auto& layer : FPage->OSDItemList())
    if (layer->OSDID > 0) AddOSDLayerNode(layer.get());
  // Each node is appended as its layer's last child, so every layer lists its icons in the page's
  // order.
  for (const auto& icon : FPage->ItemList()) AddOSDLayerTreeNode(icon.get(), false);
  expandAll();
  SelectItemNodes();  // a tree made or rebuilt later shows the selection the page holds
}

void TOSDLayerTree::AddOSDLayerNode(TOSDItem* layer) {
  auto* node = new QTreeWidgetItem(this, QStringList(layer->OSDName));
  node->setData(0, LayerRole, QVariant::fromValue<void*>(layer));
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled | Qt::ItemIsDragEnabled);
  scrollToItem(node);
}

// Every top-level node is made by AddOSDLayerNode and so carries a layer record, which is why
// LayerOf is dereferenced unchecked; an ID with no node gives nullptr.
QTreeWidgetItem* TOSDLayerTree::FindLayerNode(int osdId) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (LayerOf(topLevelItem(i))->OSDID == osdId) return topLevelItem(i);
  return nullptr;
}

// Looks only one level down, under each layer; the cost grows with the number of icon nodes.
QTreeWidgetItem* TOSDLayerTree::FindItemNode(const TPageItem* icon) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* layer = topLevelItem(i);
    for (int j = 0; j < layer->childCount(); ++j)
      if (IconOf(layer->child(j)) == icon) return layer->child(j);
  }
  return nullptr;
}

QTreeWidgetItem* TOSDLayerTree::AddOSDLayerTreeNode(TPageItem* icon, bool select) {
  // An icon the page gives no layer node, or whose layer has no node here, yields nullptr, so a
  // loading page never remembers it as the icon to select.
  if (!TDesignPage::HasLayerNode(icon)) return nullptr;
  QTreeWidgetItem* parent = FindLayerNode(icon->LayerID);
  if (!parent) return nullptr;
  // The file name carries the icon's description, line-break marker and all.
  auto* node = new QTreeWidgetItem(parent, QStringList(DescriptionForDisplay(icon->RIcon->ImageFileName)));
  node->setData(0, IconRole, QVariant::fromValue<void*>(icon));
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  if (select) {
    parent->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
  }
  return node;
}

void TOSDLayerTree::SelectLoadedNode() {
  // Taking the pointer clears it, so a second loadEnded selects nothing.
  TPageItem* icon = std::exchange(FLoadedIcon, nullptr);
  QTreeWidgetItem* node = icon ? FindItemNode(icon) : nullptr;
  if (!node) return;
  // Icon nodes are always children of a layer node, so parent() is not null here.
  node->parent()->setExpanded(true);
  setCurrentItem(node);
  scrollToItem(node);
}

void TOSDLayerTree::DeleteItemNode(TPageItem* icon) {
  // Otherwise the end of the load would look for an icon that is being removed.
  if (icon == FLoadedIcon) FLoadedIcon = nullptr;
  // An icon without a node yields nullptr, and deleting nullptr does nothing; deleting a node also
  // detaches it from its parent.
  delete FindItemNode(icon);
}

// Each setCurrentItem replaces the last under single selection, so with three selected icons the
// last one that has a node ends up current and scrolled to.
void TOSDLayerTree::SelectItemNodes() {
  for (const TPageItem* icon : FPage->SelectItemList())
    if (QTreeWidgetItem* node = FindItemNode(icon)) {
      setCurrentItem(node);
      scrollToItem(node);
    }
}

void TOSDLayerTree::MoveItemNode(TPageItem* icon) {
  QTreeWidgetItem* node = FindItemNode(icon);
  QTreeWidgetItem* layer = FindLayerNode(icon->LayerID);
  if (!node || !layer) return;
  // Detached first, so a move within the same layer sends the node to that layer's end.
  node->parent()->removeChild(node);
  layer->addChild(node);  // the last child of the layer it was dropped on, its own included
  layer->setExpanded(true);
  setCurrentItem(node);
}

bool TOSDLayerTree::CanDropNodeOn(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const {
  // Only an icon node onto a top-level layer node passes: a layer dragged onto a layer fails on
  // IconOf, and an icon dropped onto another icon fails because the target has a parent.
  return FPage->Editable && dragged && target && IconOf(dragged) && !target->parent() && LayerOf(target);
}

bool TOSDLayerTree::DropNodeOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!CanDropNodeOn(dragged, target)) return false;
  bool moved = false;
  // The tree changes no node here; the result is the page's answer.
  RunGuarded([&] { moved = FPage->MoveIconToLayer(IconOf(dragged), LayerOf(target)->OSDID); });
  return moved;
}

void TOSDLayerTree::startDrag(Qt::DropActions) {
  QTreeWidgetItem* node = currentItem();
  if (!node) return;
  // A layer node at index 3 gives "3"; the second icon under it gives "3/1".
  QString path = QString::number(node->parent() ? indexOfTopLevelItem(node->parent()) : indexOfTopLevelItem(node));
  if (node->parent()) path += QLatin1Char('/') + QString::number(node->parent()->indexOfChild(node));
  auto* mime = new QMimeData;
  mime->setData(NodeMimeType, path.toUtf8());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);  // the drop moves the icon; the tree never moves nodes itself
}

QTreeWidgetItem* TOSDLayerTree::DraggedNode(const QDropEvent* event) const {
  if (!event->mimeData()->hasFormat(NodeMimeType)) return nullptr;
  const QStringList path = QString::fromUtf8(event->mimeData()->data(NodeMimeType)).split(QLatin1Char('/'));
  // An empty or out-of-range index gives nullptr from topLevelItem or child, and CanDropNodeOn
  // then refuses the drop.
  QTreeWidgetItem* node = topLevelItem(path.value(0).toInt());
  if (node && path.size() > 1) node = node->child(path.value(1).toInt());
  return node;
}

void TOSDLayerTree::dragEnterEvent(QDragEnterEvent* event) {
  // Entering, a node drag is taken; dragMoveEvent decides where it may land.
  if (event->mimeData()->hasFormat(NodeMimeType)) event->acceptProposedAction();
  else event->ignore();
}

void TOSDLayerTree::dragMoveEvent(QDragMoveEvent* event) {
  if (!FPage->Editable) return event->ignore();
  if (CanDropNodeOn(DraggedNode(event), itemAt(event->position().toPoint())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TOSDLayerTree::dropEvent(QDropEvent* event) {
  // DropNodeOn rechecks the rule, so a drop on a non-layer node or on empty space changes nothing.
  DropNodeOn(DraggedNode(event), itemAt(event->position().toPoint()));
  // The tree's own drop processing never runs.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}
