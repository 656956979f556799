/*
 * Gathers every shortcut of a window's actions, names each by its menu path without accelerator
 * marks, and shows them in a read-only dialog; also builds the About text. The collector walks the
 * menu bar first and then every other QAction child of the window, and one seen-set spans both
 * passes, so each action is taken at most once and menu-bar actions keep their full path.
 */
#include "app/ui/HelpForms.h"

#include "app/ProgramArguments.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The caption as the user reads it: "&" marks an accelerator, "&&" is an ampersand.
QString PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // On "&" the next character is taken as it is: "Save &As" gives "Save As", "A&&B" gives "A&B",
    // and a trailing lone "&" is dropped.
    if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
    plain += caption[i];
  }
  return plain;
}

const QString PathSeparator = QStringLiteral(" > ");

class TShortcutCollector {
 public:
  void Walk(const QList<QAction*>& actions, const QString& path) {
    for (QAction* action : actions) {
      if (action->isSeparator()) continue;
      // Top-level entries carry just their caption; below them the parent's path is prefixed, such
      // as "Project > Save Project".
      const QString command = path.isEmpty() ? PlainCaption(action->text()) : path + PathSeparator + PlainCaption(action->text());
      // The submenu's own action is taken before its children, so entries follow menu order.
      Take(action, command);
      if (QMenu* submenu = action->menu()) Walk(submenu->actions(), command);
    }
  }
  // An action outside the menu bar: named after the menu it is in, if any.
  void TakeLoose(QAction* action) {
    // Actions already taken while walking the menu bar keep their menu-bar path.
    if (FSeen.contains(action)) return;
    QString path;
    // Only the first associated menu with a title names the path; an action in no titled menu gets
    // its caption alone.
    for (QObject* holder : action->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && !menu->title().isEmpty()) {
        path = PlainCaption(menu->title()) + PathSeparator;
        break;
      }
    Take(action, path + PlainCaption(action->text()));
  }
  std::vector<TShortcutEntry> Entries;

 private:
  void Take(QAction* action, const QString& command) {
    if (FSeen.contains(action)) return;
    // Marked as seen even when it has no shortcut, so TakeLoose does not list it again later.
    FSeen.insert(action);
    if (action->shortcuts().isEmpty()) return;
    // Several shortcuts of one action become one string in the platform's notation.
    Entries.push_back({command, QKeySequence::listToString(action->shortcuts(), QKeySequence::NativeText)});
  }
  QSet<const QAction*> FSeen;
};

}  // namespace

std::vector<TShortcutEntry> CollectShortcuts(const QWidget& window) {
  TShortcutCollector collector;
  if (const QMenuBar* bar = window.findChild<QMenuBar*>()) collector.Walk(bar->actions(), QString());
  // findChildren searches recursively, so actions of popup menus and nested widgets are included
  // too.
  for (QAction* action : window.findChildren<QAction*>()) collector.TakeLoose(action);
  // The collector is a local, so its entries can be moved out.
  return std::move(collector.Entries);
}

TKeyboardShortcutsForm::TKeyboardShortcutsForm(const std::vector<TShortcutEntry>& shortcuts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FTable(new QTableWidget(static_cast<int>(shortcuts.size()), 2, this)) {
  setObjectName(QStringLiteral("KeyboardShortcutsForm"));
  setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
  FTable->setObjectName(QStringLiteral("Grid_Shortcuts"));
  FTable->setHorizontalHeaderLabels({QStringLiteral("Command"), QStringLiteral("Shortcut")});
  FTable->verticalHeader()->hide();
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int row = 0; row < static_cast<int>(shortcuts.size()); ++row) {
    FTable->setItem(row, 0, new QTableWidgetItem(shortcuts[static_cast<size_t>(row)].Command));
    FTable->setItem(row, 1, new QTableWidgetItem(shortcuts[static_cast<size_t>(row)].Shortcut));
  }
  // Columns are sized to their text first; stretching the last column afterwards makes the
  // Shortcut column take any remaining width.
  FTable->resizeColumnsToContents();
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->setMinimumWidth(420);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so it closes the dialog through reject.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTable);
  layout->addWidget(buttons);
}

QString AboutText() {
  // %3 is the Qt version the program runs on, read at run time through qVersion.
  return QStringLiteral("%1 %2\n\nDesigns the on-screen-display menus of video door-phones and writes the "
                        "device files their firmware loads.\n\nQt %3\n%4")
      .arg(ProgramName, ProgramVersion(), QString::fromLatin1(qVersion()), ProgramLicence);
}
