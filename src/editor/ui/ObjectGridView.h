#pragma once
// The "Object Grid" tab of a design page: one row per placed icon with Code, Description,
// Left, Top (device units) and Tab. Only Tab is edited, and only where the icon has a tab
// number (not -1); a left click on a row selects that row's icon; rows are dragged onto
// other rows to change the page order.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

class TDesignPage;

// The page's record store as a table.
class TObjectGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { ColumnCode, ColumnDescription, ColumnLeft, ColumnTop, ColumnTab, ColumnCount };
  static constexpr int ColumnWidths[ColumnCount] = {35, 220, 35, 35, 35};

  explicit TObjectGridModel(TDesignPage* page, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A Tab cell typed by the user: the page's tab rules apply; a text that is not an integer
  // is reported and changes nothing.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  QPointer<TDesignPage> FPage;  // empty once the page is gone
  int FIndicatorRow = -1;
};

class TObjectGridView : public QTableView {
  Q_OBJECT

 public:
  // Rows dragged inside the grid carry their row number under this type.
  static inline const QString RowMimeType = QStringLiteral("application/x-pagewright-grid-row");

  explicit TObjectGridView(TDesignPage* page, QWidget* parent = nullptr);
  TObjectGridModel* Model() const { return FModel; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Grid_ObjectViewCellClick(const QModelIndex& index);
  // Makes the store's current row the focused one.
  void FocusRow(int row);
  // The row a drag carries, or -1.
  static int DraggedRow(const QDropEvent* event);

  TDesignPage* FPage;
  TObjectGridModel* FModel;
  Qt::MouseButton FPressedButton = Qt::NoButton;
};
