// The output path dialog and the drag image window.
#include "TestSupport.h"

#include "app/ui/DragForm.h"
#include "app/ui/FolderEdit.h"
#include "app/ui/SelectSavePathForm.h"
#include "model/SharedState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The bundled library is reset before and after each test so shared library state does not pass
// between tests; ui answers the folder chooser from its queue.
class SavePathDialog : public ::testing::Test {
 protected:
  void SetUp() override { ResetToBundledLibrary(); }
  void TearDown() override { ResetToBundledLibrary(); }
  TScriptedUserInterface ui;
};

}  // namespace

TEST_F(SavePathDialog, ShowsTheProjectFolderAndConfirmsItAsShown) {
  // The form is built from the open project's folder and shows it read-only; Path stays empty
  // until OK is pressed.
  TSelectSavePathForm form("/work/Lobby/");
  EXPECT_EQ(form.windowTitle(), "Select Save Path");
  EXPECT_EQ(form.DE_SavePath()->text(), "/work/Lobby/");
  EXPECT_TRUE(form.DE_SavePath()->Edit()->isReadOnly());
  EXPECT_EQ(form.Path(), "");
  ui.Folders.push_back("/media/usb");
  // Browse takes the next queued folder and shows it in the field.
  form.DE_SavePath()->Browse();
  form.Btn_OKClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Path(), "/media/usb");  // as shown, no separator added
  EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(SavePathDialog, RefusesAnEmptyFolder) {
  // With an empty folder both shown and chosen, OK shows the error message, leaves the dialog
  // unaccepted and keeps Path empty.
  TSelectSavePathForm form("");
  ui.Folders.push_back("");  // the chooser cancelled: the field stays empty
  form.DE_SavePath()->Browse();
  form.Btn_OKClick();
  EXPECT_EQ(ui.Errors, QStringList({"Please Select Save Path!"}));
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Path(), "");
}

TEST(DragWindow, IsAFramelessTranslucentWindowThatTakesNoFocus) {
  TDragForm window;
  // Frameless, always on top and never taking focus, so dragging leaves the focus where it was.
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  // An opacity of 130 out of 255, about 0.51.
  EXPECT_NEAR(window.windowOpacity(), 130 / 255.0, 0.01);
  EXPECT_EQ(window.size(), QSize(48, 48));

}

// SetDragImage takes a list of pictures and an index; index 1 selects the thumbnail here.
TEST(DragWindow, ShowsTheTopLeftOfAThumbnailAtItsNaturalSize) {
  // A 52 x 52 thumbnail: red with a blue 4-pixel band on its right and bottom edges.
  QPixmap thumbnail(52, 52);
  thumbnail.fill(Qt::red);
  {
    QPainter painter(&thumbnail);
    painter.fillRect(48, 0, 4, 52, Qt::blue);
    painter.fillRect(0, 48, 52, 4, Qt::blue);
  }
  TDragForm window;
  window.SetDragImage({QPixmap(), thumbnail}, 1);
  const QImage shown = window.Picture().toImage();
  ASSERT_EQ(shown.size(), QSize(48, 48));
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
  // Only the 48 x 48 top-left part is shown at natural size: the blue band from pixel 48 on lies
  // outside the window, so it is not shown scaled down.
  EXPECT_EQ(shown.pixelColor(47, 47), QColor(Qt::red));  // the band lies beyond the window
  const QImage translucent = window.TranslucentPicture().toImage();
  // The translucent copy has its pixels' alpha near 130, the same level as the window's opacity.
  EXPECT_NEAR(translucent.pixelColor(10, 10).alpha(), 130, 2);
  // An index past the end of the list leaves a fully transparent picture.
  window.SetDragImage({thumbnail}, 5);  // no such entry
  EXPECT_EQ(window.Picture().toImage().pixelColor(0, 0).alpha(), 0);
}
