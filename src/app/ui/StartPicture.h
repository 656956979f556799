#pragma once
// The start picture that covers the main window's client area while no project is open.
#include <QWidget>

class TStartPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TStartPicture(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
