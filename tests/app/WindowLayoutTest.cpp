// The main window fits the screen: resizable, and on a 1280 x 800 screen the page and its
// tool window show without a horizontal scroll bar.
#include "ShellFixture.h"

#include "editor/ui/PageView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

TEST_F(ShellTest, OnA1280By800ScreenThePageAndItsToolsFitAndTheWindowResizes) {
  workArea = QRect(0, 0, 1280, 770);
  MakeWorld(TProjectFixture::Small());
  window->show();  // as the program is: the frame's margins are known when a project opens
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Open(project);
  ProcessPostedMessages();
  EXPECT_LE(window->frameGeometry().width(), 1280);
  EXPECT_LE(window->frameGeometry().height(), 770);
  EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX) << "the window can be maximised";
  TPageView* frame = window->CurrentPageView();
  ASSERT_TRUE(frame->ToolWindowVisible());
  auto* scroll = qobject_cast<QScrollArea*>(frame->parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
      << "viewport " << scroll->viewport()->width() << ", page and tools " << frame->minimumSizeHint().width();

  // Wider, the page area takes the width; narrower than the page, it scrolls.
  window->resize(1800, 1000);
  QApplication::processEvents();
  EXPECT_GT(scroll->viewport()->width(), frame->minimumSizeHint().width());
  window->resize(800, 600);
  QApplication::processEvents();
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
}
