#pragma once
// The "Object Inspector" tab of a design page: ten key/value rows of the last selected icon
// (Code, Description, FileName, IconType, LayerID, CallID, Width, Height, Left, Top). Only
// Left and Top can be typed in; they move the first selected icon.
#include <QTableWidget>

class TDesignPage;

class TObjectPropertyList : public QTableWidget {
  Q_OBJECT

 public:
  explicit TObjectPropertyList(TDesignPage* page, QWidget* parent = nullptr);

  // The value shown in a row.
  QString Value(int row) const;

 private:
  // Shows the page's values (ShowObjectProperty).
  void Refill();
  // A value the user changed.
  void ObjectPropertyListSetEditText(QTableWidgetItem* item);

  TDesignPage* FPage;
  bool FFilling = false;
};
