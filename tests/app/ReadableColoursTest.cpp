// The main window's own colours come from the palette: the library's group headers and the
// status bar's error count stay readable (WCAG contrast of at least 4.5 : 1) in a light and
// a dark theme, also when the theme changes while the window is open.
#include "ShellFixture.h"

#include "app/ui/LibraryPanel.h"
#include "app/ui/ProblemsPanel.h"
#include "app/ui/ReadableColors.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

namespace {

// Icons 3 and 7 overlap on the only page: the design checks find an error.
TProjectFixture OverlappingIcons() {
  TProjectFixture f;
  f.Icons = {{0, 1, 720, 576, 1}, {3, 3, 40, 40, 2}, {7, 3, 40, 40, 2}};
  f.Menus = {{1, "Main", 0}};
  f.UserMenus = {{1, "3,7"}};
  f.Pages[1] = {{0, 3, 100, 100, 2}, {1, 7, 120, 130, 2}};
  return f;
}

// As Adwaita-dark: dark window, base and buttons, light text.
QPalette DarkPalette() {
  QPalette p(QColor(0x35, 0x35, 0x35));
  const QColor text(0xee, 0xee, 0xec);
  p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  p.setColor(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3a));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, text);
  p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}

// A light theme whose window and text went dark and light, its buttons left light.
QPalette DarkWindowLightButtons() {
  QPalette p = QApplication::style()->standardPalette();
  p.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  p.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
  p.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
  return p;
}

// The colour most of a widget's pixels have, as it paints itself.
QColor PaintedBackground(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(most)) most = it.key();
  return QColor(most);
}

class RestoredPalette {
 public:
  ~RestoredPalette() { QApplication::setPalette(FSaved); }

 private:
  QPalette FSaved = QApplication::palette();
};

}  // namespace

TEST_F(ShellTest, LibraryHeadersAndTheErrorCountStayReadableInLightAndDarkThemes) {
  const RestoredPalette restore;
  const struct {
    const char* name;
    QPalette palette;
  } themes[] = {{"light", QApplication::style()->standardPalette()},
                {"dark", DarkPalette()},
                {"dark window, light buttons", DarkWindowLightButtons()},
                {"light again", QApplication::style()->standardPalette()}};
  QApplication::setPalette(themes[0].palette);
  MakeWorld(OverlappingIcons());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Open(project);
  window->ProblemsPanel()->RefreshNow();
  ASSERT_TRUE(window->ProblemsPanel()->Summary().startsWith("1 error")) << window->ProblemsPanel()->Summary().toStdString();

  for (const auto& theme : themes) {
    SCOPED_TRACE(theme.name);
    QApplication::setPalette(theme.palette);  // while the window is open
    ProcessPostedMessages();                   // the widgets are told of it by posted events
    ASSERT_EQ(window->Panel_Left()->palette().color(QPalette::Window).name(),
              theme.palette.color(QPalette::Window).name());
    const QList<QLabel*> headers = window->Panel_Left()->findChildren<QLabel*>("LibraryGroupCaption");
    ASSERT_FALSE(headers.isEmpty());
    for (QLabel* header : headers) {
      const QColor background = header->palette().color(header->backgroundRole());
      const QColor text = header->palette().color(header->foregroundRole());
      EXPECT_TRUE(header->autoFillBackground());
      EXPECT_TRUE(header->styleSheet().isEmpty()) << "a style sheet would paint other colours";
      EXPECT_EQ(PaintedBackground(header).name(), background.name());
      EXPECT_GE(ContrastRatio(text, background), 4.5) << text.name().toStdString() << " on " << background.name().toStdString();
      EXPECT_GE(ContrastRatio(background, window->Panel_Left()->palette().color(QPalette::Window)), 1.05)
          << "the header stands out from the panel";
    }

    auto* count = window->statusBar()->findChild<QLabel*>("StatusProblems");
    ASSERT_NE(count, nullptr);
    const QColor background = window->palette().color(QPalette::Window);
    const QColor text = count->palette().color(count->foregroundRole());
    EXPECT_TRUE(count->styleSheet().isEmpty()) << "a style sheet would paint other colours";
    EXPECT_EQ(PaintedBackground(count).name(), background.name());
    EXPECT_GE(ContrastRatio(text, background), 4.5) << text.name().toStdString() << " on " << background.name().toStdString();
    const int hue = text.toHsv().hue();
    EXPECT_TRUE(hue <= 15 || hue >= 345) << "the error count stays red: " << text.name().toStdString();
    EXPECT_GE(text.toHsv().saturationF(), 0.3) << "the error count stays red: " << text.name().toStdString();
  }
}

TEST(ReadableColours, ContrastRatioFollowsTheWcagFormula) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(0xa0, 0x00, 0x00), QColor(0x35, 0x35, 0x35)), 1.46, 0.01);
}
