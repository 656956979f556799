#pragma once
// The Help menu's windows: the table of keyboard shortcuts, read from the actions of a
// window, and the About text.
#include <QDialog>
#include <QString>
#include <vector>

class QTableWidget;

struct TShortcutEntry {
  QString Command;   // the menu path without accelerators, such as "Project > Save Project"
  QString Shortcut;  // every shortcut of the command, in the platform's notation
  bool operator==(const TShortcutEntry&) const = default;
};

// Every action of window that has a shortcut: first those of the menu bar in menu order
// (submenus included), then those of its other menus and its own actions.
std::vector<TShortcutEntry> CollectShortcuts(const QWidget& window);

// "Keyboard Shortcuts": a read-only table, Command and Shortcut, and a Close button.
class TKeyboardShortcutsForm : public QDialog {
  Q_OBJECT
 public:
  TKeyboardShortcutsForm(const std::vector<TShortcutEntry>& shortcuts, QWidget* parent = nullptr);
  QTableWidget* Table() const { return FTable; }

 private:
  QTableWidget* FTable;
};

// The licence line of About.
inline const QString ProgramLicence = QStringLiteral("Licence: proprietary software; all rights reserved.");

// The text of "About Pagewright": the program's name and version, what it does, the Qt
// version it runs on (qVersion()) and the licence.
QString AboutText();
