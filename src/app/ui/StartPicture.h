#pragma once
// The start picture that covers the main window's client area while no project is open,
// and while the simulator runs over an open project.
#include <QWidget>

class TStartPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TStartPicture(QWidget* parent = nullptr);

  // The line that tells how to begin (New Project, Open Project): only without a project.
  void SetStartHintShown(bool shown);
  bool StartHintShown() const { return FStartHintShown; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FStartHintShown = true;
};
