// The Help menu: the shortcut table read from the window's actions, About, and the bundled
// documentation opened in the desktop's file manager (or an error naming the folder).
#include "ShellFixture.h"

#include "app/ui/HelpForms.h"

#include <QAction>
#include <QDir>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QUrl>
#include <functional>

// Found by argument lookup: the entry's type lives in the global namespace.
std::ostream& operator<<(std::ostream& out, const TShortcutEntry& entry) {
  // Google Test uses this operator to print the command and its shortcut when an expectation on
  // entries fails.
  return out << entry.Command.toStdString() << " = " << entry.Shortcut.toStdString();
}

namespace {

// Fixture with a single icon and a single menu named "Main".
TProjectFixture OneMenu() {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}};
  f.Menus = {{1, "Main", 0}};
  return f;
}

// Shortcut text as the platform displays it, which is also the form the expected table uses.
QString Native(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

QStringList MenuTitles(const QMenuBar* bar) {
  QStringList titles;
  for (const QAction* item : bar->actions()) titles << item->text();
  return titles;
}

}  // namespace

class HelpMenu : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeWorld(OneMenu());
    // The opener records each URL and returns the value of opens. A test sets opens to false to
    // act as if no file manager accepted the URL.
    window->SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return opens;
    });
  }
  QList<QUrl> opened;
  bool opens = true;
};

TEST_F(HelpMenu, IsTheLastMenuAndShownWithoutAProject) {
  EXPECT_EQ(MenuTitles(window->menuBar()).last(), "Help");
  EXPECT_TRUE(window->Menu_Help()->menuAction()->isVisible());
  QStringList items;
  // Separators are listed as "-" so the check also covers their position.
  for (const QAction* item : window->Menu_Help()->actions()) items << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(items, QStringList({"Keyboard Shortcuts", "Documentation", "-", "About Pagewright"}));
}

TEST_F(HelpMenu, EveryCommandOfTheMenuBarShowsAShortcutOfItsOwn) {
  // The recent projects are a list of folders, not commands.
  const QMenu* recent = window->findChild<QMenu*>("Menu_RecentProjects");
  QStringList without;
  // Maps each shortcut's text to the first command that had it. A second command with the same
  // text fails with both names in the message.
  QMap<QString, QString> owner;  // a shortcut two actions share does nothing in Qt
  std::function<void(const QMenu*, const QString&)> visit = [&](const QMenu* menu, const QString& path) {
    for (const QAction* action : menu->actions()) {
      const QString name = path + " > " + action->text();
      if (action->menu()) {
        // Submenus are walked recursively with a "Menu > Item" path. The recent projects menu is
        // skipped.
        if (action->menu() != recent) visit(action->menu(), name);
        continue;
      }
      if (action->isSeparator()) continue;
      // Any command without a shortcut is recorded by its path, and all of them are reported
      // together at the end.
      if (action->shortcuts().isEmpty()) without << name;
      for (const QKeySequence& keys : action->shortcuts()) {
        const QString text = keys.toString();
        EXPECT_FALSE(owner.contains(text)) << text.toStdString() << ": " << owner.value(text).toStdString()
                                           << " and " << name.toStdString();
        owner.insert(text, name);
      }
    }
  };
  for (const QAction* item : window->menuBar()->actions())
    if (item->menu()) visit(item->menu(), item->text());
  EXPECT_TRUE(without.isEmpty()) << without.join(", ").toStdString();
  // The map must hold at least 25 distinct key sequences.
  EXPECT_GE(owner.size(), 25);
}

TEST_F(HelpMenu, TheShortcutTableHoldsEveryShortcutOfTheWindowsActions) {
  // The comparison is of ordered vectors, so entries must come menu by menu in the menu bar's
  // order. An action with several shortcuts is listed once, with its shortcuts joined by "; ".
  const std::vector<TShortcutEntry> expected = {
      {"Project > New Project", Native(QKeySequence("Ctrl+N"))},
      {"Project > Open Project", Native(QKeySequence("Ctrl+O"))},
      {"Project > Edit Project Info", Native(QKeySequence("Ctrl+E"))},
      {"Project > Save Project", Native(QKeySequence("Ctrl+S"))},
      {"Project > Save As Project", Native(QKeySequence("Ctrl+Shift+S"))},
      {"Project > Close Project", Native(QKeySequence("Ctrl+W"))},
      {"Project > Manage Background", Native(QKeySequence("Ctrl+B"))},
      {"Project > Open Icon Folder", Native(QKeySequence("Ctrl+Shift+O"))},
      {"Project > Export Page Image...", Native(QKeySequence("Ctrl+Shift+E"))},
      {"Project > Exit", Native(QKeySequence("Ctrl+Q"))},
      {"Edit > Undo", Native(QKeySequence::Undo)},
      {"Edit > Redo", Native(QKeySequence("Ctrl+Shift+Z")) + "; " + Native(QKeySequence("Ctrl+Y"))},
      {"Edit > Delete", Native(QKeySequence::Delete)},
      {"Edit > Select All", Native(QKeySequence::SelectAll)},
      {"Edit > Edit IH Interface...", Native(QKeySequence("Ctrl+I"))},
      {"View > Show ToolWindow", Native(QKeySequence("Ctrl+T"))},
      {"View > Show Icon", Native(QKeySequence("Ctrl+Shift+I"))},
      {"View > Zoom In", Native(QKeySequence::ZoomIn)},
      {"View > Zoom Out", Native(QKeySequence::ZoomOut)},
      {"View > Actual Size", Native(QKeySequence("Ctrl+0"))},
      {"View > History", Native(QKeySequence("Ctrl+H"))},
      {"View > Problems", Native(QKeySequence("Ctrl+Shift+M"))},
      {"Output > Output Config", Native(QKeySequence("F9"))},
      {"Output > Simulator", Native(QKeySequence("F5"))},
      {"Help > Keyboard Shortcuts", Native(QKeySequence("Ctrl+/"))},
      {"Help > Documentation", Native(QKeySequence(QKeySequence::HelpContents))},
      {"Help > About Pagewright", Native(QKeySequence("Ctrl+F1"))},
  };
  EXPECT_EQ(CollectShortcuts(*window), expected);

  // A command added to a menu, a submenu's and a popup's: they are read, not listed by hand.
  window->Menu_View()->addAction("Zoom &In")->setShortcuts({QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")});
  QMenu* more = window->Menu_Project()->addMenu("&More");
  more->addAction("Fish && Chips")->setShortcut(QKeySequence("Ctrl+Shift+F"));
  window->PopupMenu_Library()->addAction("Show Code")->setShortcut(QKeySequence("F3"));
  const std::vector<TShortcutEntry> shortcuts = CollectShortcuts(*window);
  const TShortcutEntry added[] = {
      {"View > Zoom In", Native(QKeySequence("Ctrl++")) + "; " + Native(QKeySequence("Ctrl+="))},
      {"Project > More > Fish & Chips", Native(QKeySequence("Ctrl+Shift+F"))},
      {"Show Code", Native(QKeySequence("F3"))},
  };
  for (const TShortcutEntry& entry : added)
    EXPECT_NE(std::find(shortcuts.begin(), shortcuts.end(), entry), shortcuts.end()) << entry;
  // Exactly the three additions are new, so nothing else changed between the two collections.
  EXPECT_EQ(shortcuts.size(), expected.size() + 3);
}

TEST_F(HelpMenu, KeyboardShortcutsShowsTheTableInADialog) {
  // The answer runs when the dialog is shown. It checks the headers, the row count against
  // CollectShortcuts, and that the Save Project row exists, then closes the dialog with Rejected.
  dialogAnswers.push_back([&](QDialog& dialog) {
    auto& form = static_cast<TKeyboardShortcutsForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Keyboard Shortcuts");
    QTableWidget* table = form.Table();
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Command");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Shortcut");
    const std::vector<TShortcutEntry> shortcuts = CollectShortcuts(*window);
    EXPECT_EQ(table->rowCount(), static_cast<int>(shortcuts.size()));
    bool save = false;
    for (int row = 0; row < table->rowCount(); ++row)
      save = save || (table->item(row, 0)->text() == "Project > Save Project" &&
                      table->item(row, 1)->text() == Native(QKeySequence("Ctrl+S")));
    EXPECT_TRUE(save);
    // The table must not start editing on a double click.
    EXPECT_FALSE(table->editTriggers() & QAbstractItemView::DoubleClicked);
    return int(QDialog::Rejected);
  });
  window->findChild<QAction*>("Menu_KeyboardShortcuts")->trigger();
  // An empty dialogAnswers means the queued answer ran, so the dialog was shown.
  EXPECT_TRUE(dialogAnswers.empty()) << "the dialog was shown";
}

TEST_F(HelpMenu, AboutNamesTheProgramItsVersionTheQtVersionAndTheLicence) {
  const QString text = AboutText();
  // The text must begin with the program name and PW_PROJECT_VERSION on the first line, and it
  // must contain the running Qt's version.
  EXPECT_TRUE(text.startsWith(QString("Pagewright %1\n").arg(PW_PROJECT_VERSION))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString("Qt %1").arg(qVersion()))) << text.toStdString();
  EXPECT_TRUE(text.contains("Licence: ")) << text.toStdString();
  dialogAnswers.push_back([&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    EXPECT_NE(box, nullptr);
    if (box) {
      EXPECT_EQ(box->windowTitle(), "About Pagewright");
      EXPECT_EQ(box->text(), text);
    }
    return int(QDialog::Accepted);
  });
  window->findChild<QAction*>("Menu_About")->trigger();
  EXPECT_TRUE(dialogAnswers.empty()) << "the box was shown";
}

TEST_F(HelpMenu, DocumentationOpensTheBundledDocsFolderOrSaysWhyNot) {
  // The documentation folder is docs/ under AppPath. The test runs three steps: the folder is
  // missing, then present, then present with the opener failing.
  const QString docs = AppPath + "docs/";
  // No docs folder beside the program: said, and nothing is opened.
  window->findChild<QAction*>("Menu_Documentation")->trigger();
  ASSERT_EQ(ui->Errors.size(), 1);
  // The error names the folder with native separators, so the folder appears as the platform
  // writes paths.
  EXPECT_TRUE(ui->Errors[0].contains(QDir::toNativeSeparators(docs))) << ui->Errors[0].toStdString();
  EXPECT_TRUE(opened.isEmpty());

  QDir().mkpath(docs);
  ui->Errors.clear();
  window->findChild<QAction*>("Menu_Documentation")->trigger();
  EXPECT_TRUE(ui->Errors.isEmpty());
  // With the folder present, exactly one URL is opened: the local-file URL of that folder.
  EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(docs)}));

  // Now the opener reports failure, which must produce the same kind of error naming the folder.
  opens = false;  // no file manager took it
  window->findChild<QAction*>("Menu_Documentation")->trigger();
  ASSERT_EQ(ui->Errors.size(), 1);
  EXPECT_TRUE(ui->Errors[0].contains(QDir::toNativeSeparators(docs))) << ui->Errors[0].toStdString();
}

TEST(BundledDocumentation, TheBuildCopiesTheDocsBesideThePrograms) {
  // Every .md file in the source docs folder must exist with the same bytes in the build's docs
  // folder.
  for (const QString& name : QDir(PW_SOURCE_DIR "/docs").entryList({"*.md"}, QDir::Files))
    EXPECT_EQ(ReadFileBytes(PW_BIN_DIR "/docs/" + name), ReadFileBytes(PW_SOURCE_DIR "/docs/" + name)) << name.toStdString();
  // A source docs folder with no .md files would make the loop check nothing, so at least one is
  // required.
  EXPECT_FALSE(QDir(PW_SOURCE_DIR "/docs").entryList({"*.md"}, QDir::Files).isEmpty());
}
