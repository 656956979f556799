/*
 * Shows the properties of the first selected icon as a two-column table of fixed keys and values,
 * with a caption above the rows that counts the selection. Refill rewrites every value cell when
 * the selection changes and when the first selected icon changes; only the Left and Top values can
 * be typed. A typed value goes to the page, and the table is refilled at once, so the typed text
 * is replaced by the values Refill writes. While Refill writes cells, the FFilling flag makes the
 * itemChanged handler skip them.
 */
#include "editor/ui/ObjectPropertyList.h"

#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/Messages.h"

#include <QHeaderView>
#include <QLabel>

namespace {

// The height of the top viewport margin the caption fills.
constexpr int CaptionHeight = 20;

}  // namespace

TObjectPropertyList::TObjectPropertyList(TDesignPage* page, QWidget* parent)
    : QTableWidget(TDesignPage::ObjectPropertyKeys().size(), 2, parent),
      FPage(page),
      FPropertyValues(TDesignPage::ObjectPropertyKeys().size(), QStringLiteral("0")) {
  setObjectName(QStringLiteral("ObjectPropertyList"));
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(21);
  setColumnWidth(0, 150);
  setColumnWidth(1, 223);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The caption sits in the table's own margin above the rows, so the rows keep their places.
  FCaption = new QLabel(this);
  FCaption->setObjectName(QStringLiteral("SelectionCaption"));
  FCaption->setIndent(4);
  setViewportMargins(0, CaptionHeight, 0, 0);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

  const QStringList& keys = TDesignPage::ObjectPropertyKeys();
  for (int row = 0; row < keys.size(); ++row) {
    auto* key = new QTableWidgetItem(keys[row]);
    key->setFlags(Qt::ItemIsEnabled);  // the keys are fixed
    setItem(row, 0, key);
    auto* value = new QTableWidgetItem;
    // Only the Left and Top rows take typing; the other values are read-only.
    const bool typedIn = row == TDesignPage::PropertyRowLeft || row == TDesignPage::PropertyRowTop;
    value->setFlags(typedIn ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, 1, value);
  }
  Refill();

  connect(page, &TDesignPage::selectionChanged, this, &TObjectPropertyList::Refill);
  // A move of the first selected icon, live while it is dragged.
  connect(page, &TDesignPage::itemChanged, this, [this](const TPageItem* changed) {
    // Only the first selected icon is shown, so changes to any other icon are ignored.
    if (!FPage->SelectItemList().empty() && FPage->SelectItemList().front() == changed) Refill();
  });
  connect(this, &QTableWidget::itemChanged, this, &TObjectPropertyList::ValueEdited);
}

QString TObjectPropertyList::Value(int row) const {
  const QTableWidgetItem* value = item(row, 1);
  return value ? value->text() : QString();
}

QString TObjectPropertyList::Caption() const { return FCaption->text(); }

QString TObjectPropertyList::SelectionCaption(int selected) {
  // Three selected icons give "3 icons selected, the first shown".
  if (selected == 0) return QStringLiteral("No icon selected");
  if (selected == 1) return QStringLiteral("1 icon selected");
  return QStringLiteral("%1 icons selected, the first shown").arg(selected);
}

void TObjectPropertyList::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  // The caption sits inside the frame over the top margin and has to follow every resize.
  FCaption->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), CaptionHeight);
}

void TObjectPropertyList::Refill() {
  FCaption->setText(SelectionCaption(static_cast<int>(FPage->SelectItemList().size())));
  // With no selection, or when the first selected item is not an icon, the values stay as they
  // were last shown and only the caption changes.
  if (!FPage->SelectItemList().empty() && FPage->SelectItemList().front()->IsIcon())
    FPropertyValues = TDesignPage::ObjectPropertyValuesOf(*FPage->SelectItemList().front());
  // Each setText below emits itemChanged, which ValueEdited must not take for typing.
  FFilling = true;
  const QStringList& values = FPropertyValues;
  // The description and the file name made from it show the line-break marker as a blank.
  for (int row = 0; row < values.size(); ++row) item(row, 1)->setText(DescriptionForDisplay(values[row]));
  FFilling = false;
}

void TObjectPropertyList::ValueEdited(QTableWidgetItem* changed) {
  // The key column is never edited, and cells written by Refill are not user input.
  if (FFilling || changed->column() != 1) return;
  // The page decides; the row then shows the page's own value, so a refused text never stays.
  RunGuarded([&] { FPage->ApplyTypedValue(changed->row(), changed->text()); });
  // Refilled even when the page refuses, so the cell goes back to the value Refill writes.
  Refill();
}
