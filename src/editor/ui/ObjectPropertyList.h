#pragma once
// The "Object Inspector" tab of a design page: ten key/value rows of the first selected icon
// (Code, Description, FileName, IconType, LayerID, CallID, Width, Height, Left, Top) under a
// caption saying how many icons are selected. Only Left and Top can be typed in; they move
// the first selected icon.
#include <QTableWidget>

class QLabel;
class TDesignPage;

class TObjectPropertyList : public QTableWidget {
  Q_OBJECT

 public:
  explicit TObjectPropertyList(TDesignPage* page, QWidget* parent = nullptr);

  // The value shown in a row.
  QString Value(int row) const;
  // The ten values of the first selected icon, as the page's data gives them; every value is
  // "0" before the first icon is shown, and they stay while nothing is selected.
  const QStringList& ObjectPropertyValues() const { return FPropertyValues; }
  // The caption above the rows: "No icon selected", "1 icon selected", "3 icons selected,
  // the first shown".
  QString Caption() const;
  static QString SelectionCaption(int selected);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows the values of the page's first selected icon and the selection's size.
  void Refill();
  // A value the user changed.
  void ValueEdited(QTableWidgetItem* item);

  TDesignPage* FPage;
  QLabel* FCaption = nullptr;
  QStringList FPropertyValues;
  bool FFilling = false;
};
