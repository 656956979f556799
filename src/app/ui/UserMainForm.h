/*
 * Declares the main window, which holds the start picture, and the title text shown in its window
 * bar.
 */
#pragma once
// The application's only top-level window.
#include <QMainWindow>

class TStartPicture;

inline const QString ApplicationTitle = QStringLiteral("Pagewright 1.0(User Version)");

class TUserMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TUserMainForm(QWidget* parent = nullptr);
  ~TUserMainForm() override;

  TStartPicture* Panel_Show() const { return FPanelShow; }

 private:
  TStartPicture* FPanelShow = nullptr;
};
