#pragma once
// The "OSD Structure" tab of a design page: one top-level node per layer (OSDID above 0)
// with the icons of layers 2 to 5 beneath it. Dragging an icon node onto a layer node moves
// the icon to that layer; the tree never moves nodes on its own.
#include <QTreeWidget>

class TDesignPage;
class TPageItem;
class TOSDItem;

class TOSDLayerTree : public QTreeWidget {
  Q_OBJECT

 public:
  // A dragged node carries its position ("layer" or "layer/child") under this type.
  static inline const QString NodeMimeType = QStringLiteral("application/x-pagewright-layer-node");

  explicit TOSDLayerTree(TDesignPage* page, QWidget* parent = nullptr);

  // The layer node of an icon's layer, the node of an icon, or nullptr.
  QTreeWidgetItem* FindLayerNode(int osdId) const;
  QTreeWidgetItem* FindItemNode(const TPageItem* icon) const;
  // The record of a layer node and the icon of an icon node (nullptr for other nodes).
  static TOSDItem* LayerOf(const QTreeWidgetItem* node);
  static TPageItem* IconOf(const QTreeWidgetItem* node);

  // The drop rule: an icon node onto a layer node of an editable page.
  bool CanDropNodeOn(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const;
  // Drops a node on another: moves the icon to the target's layer when the rule allows.
  bool DropNodeOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Rebuild();
  void AddOSDLayerNode(TOSDItem* layer);
  // The icon's new node (nullptr when it has none); select: expanded, current, scrolled to.
  QTreeWidgetItem* AddOSDLayerTreeNode(TPageItem* icon, bool select);
  void SelectLoadedNode();
  void DeleteItemNode(TPageItem* icon);
  void SelectItemNodes();
  void MoveItemNode(TPageItem* icon);
  QTreeWidgetItem* DraggedNode(const QDropEvent* event) const;

  TDesignPage* FPage;
  TPageItem* FLoadedIcon = nullptr;  // the last icon given a node while the page loads
};
