/*
 * A table model over the page's grid store, and the view that shows it. The model keeps no rows of
 * its own: it turns each store signal into the matching begin/end call of Qt's model protocol and
 * reads records from the store by row. The view ties the store's current row to the table's
 * current index in both directions, sends left clicks and dropped rows to the page, and carries a
 * dragged row's number under its own MIME type. The model holds the page through a QPointer, so
 * once the page is gone it reports no rows and no data.
 */
#include "editor/ui/ObjectGridView.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/Messages.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

// --- Model --------------------------------------------------------------------------------

TObjectGridModel::TObjectGridModel(TDesignPage* page, QObject* parent)
    : QAbstractTableModel(parent), FPage(page), FIndicatorRow(page->Grid.CurrentRow()) {
  TObjectGridStore* store = &page->Grid;
  // Each begin call here must be matched by the store's later signal; the store is expected to
  // emit the aboutTo signal before it changes and the other one after.
  connect(store, &TObjectGridStore::aboutToReset, this, [this] { beginResetModel(); });
  connect(store, &TObjectGridStore::reset, this, [this] { endResetModel(); });
  connect(store, &TObjectGridStore::aboutToAppend, this, [this](int row) { beginInsertRows({}, row, row); });
  connect(store, &TObjectGridStore::appended, this, [this] { endInsertRows(); });
  connect(store, &TObjectGridStore::aboutToDelete, this, [this](int row) { beginRemoveRows({}, row, row); });
  connect(store, &TObjectGridStore::deleted, this, [this] { endRemoveRows(); });
  connect(store, &TObjectGridStore::aboutToMove, this, [this](int from, int to) {
    // Qt takes the row before which the moved row lands, counted before the move: moving row 2
    // down to 3 passes 4, since 3 would name the row's own place; moving row 3 up to 1 passes 1.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
  });
  connect(store, &TObjectGridStore::moved, this, [this] { endMoveRows(); });
  connect(store, &TObjectGridStore::recordChanged, this,
          [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
  connect(page, &QObject::destroyed, this, [this] {
    // The reset makes views ask rowCount again, which gives 0 once the QPointer is empty.
    beginResetModel();
    endResetModel();
  });
  // The row indicator marks the current record.
  connect(store, &TObjectGridStore::currentRowChanged, this, [this](int row) {
    // The old indicator row may no longer exist after deletions, hence the range check; moving
    // from 2 to 5 repaints the headers of rows 2 and 5 only.
    const int previous = FIndicatorRow;
    FIndicatorRow = row;
    if (previous >= 0 && previous < rowCount()) emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0) emit headerDataChanged(Qt::Vertical, row, row);
  });
}

int TObjectGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has children, and there are no rows without a page.
  return parent.isValid() || !FPage ? 0 : FPage->Grid.RecordCount();
}

int TObjectGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TObjectGridModel::data(const QModelIndex& index, int role) const {
  // A row past the store's count, asked for while rows are still changing, gets no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TObjectGridRecord& record = FPage->Grid.Record(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case ColumnCode: return record.Code;
      case ColumnDescription: return DescriptionForDisplay(record.Description);
      case ColumnLeft: return record.Left;
      case ColumnTop: return record.Top;
      case ColumnTab: return record.Tab;
    }
  }
  // Edited as text, so that any typed value reaches the page's rules.
  if (role == Qt::EditRole && index.column() == ColumnTab) return QString::number(record.Tab);
  return {};
}

QVariant TObjectGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole) return TObjectGridStore::FieldNames().value(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
  }
  // The marker follows the store's current row as it is now; every other row's header is blank.
  if (role == Qt::DisplayRole && FPage)
    return section == FPage->Grid.CurrentRow() ? QStringLiteral("\u25B6") : QString();
  return {};
}

Qt::ItemFlags TObjectGridModel::flags(const QModelIndex& index) const {
  // An invalid index stands for the table itself, which stays a drop target.
  if (!index.isValid() || !FPage) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Rows are dragged and dropped only on an editable page.
  if (FPage->Editable) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  // An icon without a tab number (-1: background icons, icons outside the focus order)
  // never gets one here, so its Tab cell does not open for typing.
  if (index.column() == ColumnTab && index.row() < rowCount() && FPage->Grid.Record(index.row()).Tab >= 0)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TObjectGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only Tab is ever written, and only as EditRole; the return value is whether the page accepted
  // the text.
  if (role != Qt::EditRole || !index.isValid() || index.column() != ColumnTab || !FPage) return false;
  bool accepted = false;
  RunGuarded([&] { accepted = FPage->EditGridTab(index.row(), value.toString()); });
  return accepted;
}

// --- View ---------------------------------------------------------------------------------

TObjectGridView::TObjectGridView(TDesignPage* page, QWidget* parent)
    : QTableView(parent), FPage(page), FModel(new TObjectGridModel(page, this)) {
  setObjectName(QStringLiteral("Grid_Object"));
  setModel(FModel);
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDragDropOverwriteMode(true);  // a row is dropped onto a row, never between rows
  for (int column = 0; column < TObjectGridModel::ColumnCount; ++column)
    setColumnWidth(column, TObjectGridModel::ColumnWidths[column]);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionsMovable(false);
  verticalHeader()->setVisible(true);  // the row indicator
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed 20-pixel rows, with the header wide enough for the indicator.
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setMinimumWidth(14);

  // The store's current record is the grid's focused row, both ways.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // A cleared current index leaves the store's row as it was.
            if (current.isValid()) FPage->Grid.SetCurrentRow(current.row());
          });
  connect(&page->Grid, &TObjectGridStore::currentRowChanged, this, [this](int row) {
    if (!FPage->Loading()) FocusRow(row);  // a loading page's rows: once, at its end
  });
  connect(page, &TDesignPage::loadEnded, this, [this] {
    executeDelayedItemsLayout();  // the loaded rows count when the row is scrolled to
    FocusRow(FPage->Grid.CurrentRow());
  });
  // clicked reports no button, so mousePressEvent records it first.
  connect(this, &QAbstractItemView::clicked, this, &TObjectGridView::Grid_ObjectViewCellClick);
}

void TObjectGridView::FocusRow(int row) {
  // The equality check ends the round trip: the view sets row 4, the store reports row 4, and
  // FocusRow then does nothing. The current column is kept, or column 0 when none is current; a
  // row of -1 focuses nothing.
  if (row >= 0 && currentIndex().row() != row)
    selectionModel()->setCurrentIndex(FModel->index(row, std::max(currentIndex().column(), 0)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TObjectGridView::mousePressEvent(QMouseEvent* event) {
  // Recorded before the base class runs, which can end in the clicked signal.
  FPressedButton = event->button();
  QTableView::mousePressEvent(event);
}

void TObjectGridView::Grid_ObjectViewCellClick(const QModelIndex& index) {
  // Right and middle clicks never select an icon.
  if (FPressedButton != Qt::LeftButton || !index.isValid()) return;
  RunGuarded([&] { FPage->SelectGridRow(index.row()); });
}

void TObjectGridView::startDrag(Qt::DropActions) {
  const int row = currentIndex().row();
  // No drag on a read-only page or without a current row.
  if (!FPage->Editable || row < 0) return;
  auto* mime = new QMimeData;
  mime->setData(RowMimeType, QByteArray::number(row));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);  // the drop itself reorders; nothing follows here
}

int TObjectGridView::DraggedRow(const QDropEvent* event) {
  if (!event->mimeData()->hasFormat(RowMimeType)) return -1;
  bool ok = false;
  // A payload that is not an integer counts as no row, -1.
  const int row = event->mimeData()->data(RowMimeType).toInt(&ok);
  return ok ? row : -1;
}

void TObjectGridView::dragEnterEvent(QDragEnterEvent* event) {
  // Only this grid's own row drags are taken, and only on an editable page.
  if (FPage->Editable && DraggedRow(event) >= 0) event->acceptProposedAction();
  else event->ignore();
}

void TObjectGridView::dragMoveEvent(QDragMoveEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  if (!FPage->Editable || DraggedRow(event) < 0 || !target.isValid()) return event->ignore();
  // The focused row follows the row under the cursor.
  setCurrentIndex(target);
  event->acceptProposedAction();
}

void TObjectGridView::dropEvent(QDropEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  const int dragged = DraggedRow(event);
  // The dragged row and the row under the cursor go to the page, which does the reordering.
  if (!FPage->Editable || dragged < 0 || !target.isValid()) return event->ignore();
  event->acceptProposedAction();
  RunGuarded([&] { FPage->DropGridRow(dragged, target.row()); });
}
