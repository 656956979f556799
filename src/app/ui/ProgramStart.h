#pragma once
// What the program does with its main window at start, between showing it and the event loop.
#include <QString>

class TMainWindow;

// Opens the project that `pagewright PROJECT` names (a project folder or its
// ProjectConfig.xml) as Open Project does: a path that holds no project shows the same error
// and leaves the window without a project. Returns true when the project is open.
bool OpenProjectArgument(TMainWindow& window, const QString& argument);

// Puts the window where it was when it was last closed (QSettings, MainWindow/Geometry), or
// in the middle of its work area the first time.
void PlaceMainWindow(TMainWindow& window);
