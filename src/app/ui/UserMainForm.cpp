#include "app/ui/UserMainForm.h"

#include "app/ui/StartPicture.h"
#include "model/SharedState.h"
#include "model/WindowMessages.h"

#include <QApplication>
#include <QScreen>

TUserMainForm::TUserMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("UserMainForm"));
  setWindowTitle(ApplicationTitle);
  ProjectChanged = false;
  LibraryDragging = false;
  FPanelShow = new TStartPicture(this);
  setCentralWidget(FPanelShow);
  // Fixed single border: the client area is 886 x 546 until a project is open.
  setFixedSize(886, 546);
  SetMainWindowTarget(this);
}

TUserMainForm::~TUserMainForm() { SetMainWindowTarget(nullptr); }
