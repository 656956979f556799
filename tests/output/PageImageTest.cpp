// Pictures of pages: layers, clipping, transparency and stacking on a page built here, the
// scaling of pictures, contact sheets and the PNG files.
#include "OutputFixture.h"
#include "TestSupport.h"

#include "model/Helpers.h"
#include "model/SharedState.h"
#include "output/PageImage.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pixels of this colour in an icon bitmap are drawn as transparent, as the cases below check.
constexpr QRgb Magenta = 0xFFFF00FF;
constexpr QRgb Blue = 0xFF2040A0;
constexpr QRgb Red = 0xFFD02020;
constexpr QRgb Green = 0xFF20C040;
constexpr QRgb Black = 0xFF000000;

// A bitmap of one colour with a 10 x 10 magenta (transparent) block in its top left corner
// when `hole` is set.
void WriteIconBitmap(const QString& path, int width, int height, QRgb colour, bool hole) {
  // RGB888 has no alpha channel, so transparency can only come from the magenta key.
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(QColor::fromRgb(colour));
  if (hole) {
    QPainter painter(&image);
    painter.fillRect(0, 0, 10, 10, QColor::fromRgb(Magenta));
  }
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

class PageImageTest : public TOutputProjectTest {
 protected:
  void SetUp() override {
    TOutputProjectTest::SetUp();
    // Icon bitmaps are looked up in the Icon folder under this path.
    TestProject().ProjectPath = WithTrailingSeparator(dir.path());
    QDir().mkpath(TestProject().ProjectPath + "Icon");
    // Icon 0 is a full-screen blue background, icon 1 is 40 x 40 red with the magenta corner, and
    // icon 2 is 20 x 20 green.
    Icon(0, ritBackground, 720, 576, Blue, false);
    Icon(1, ritImage, 40, 40, Red, true);
    Icon(2, ritImage, 20, 20, Green, false);
    AddLayer(1, true, 0, 0, 720, 576);    // background
    AddLayer(2, true, 0, 0, 720, 64);     // title bar
    AddLayer(3, true, 0, 64, 720, 448);   // menu area
    AddLayer(4, true, 0, 400, 720, 176);  // status area, over the bottom of the menu area
    // Layer 5 is hidden, so nothing placed on it may be drawn.
    AddLayer(5, false, 160, 120, 400, 240);
    AddMenu(1);
    // The page is added after the layers so that it carries all five.
    page = AddPage(1);
  }

  void Icon(int code, TRIconType type, int width, int height, QRgb colour, bool hole) {
    TRIconItem* icon = AddIcon(code, type, width, height);
    WriteIconBitmap(TestProject().ProjectPath + "Icon/" + icon->ImageFileName, width, height, colour, hole);
    // The image is loaded only once its bitmap file exists.
    icon->LoadImage(TestProject().IconFolder());
  }

  void Place(int code, int layer, int left, int top) {
    // A null result means placement failed; the assert names the icon code.
    ASSERT_NE(page->AddIconItem(0, code, layer, left, top), nullptr) << code;
  }

  QTemporaryDir dir;
  TDesignPage* page = nullptr;
};

TEST_F(PageImageTest, DrawsTheShownLayersInOrderEachInsideItsWindowWithMagentaTransparent) {
  // Icon 0 fills layer 1, so every pixel not covered by a shown icon reads blue.
  Place(0, 1, 0, 0);
  Place(1, 3, 100, 100);   // inside the menu area
  Place(1, 2, 300, 40);    // reaches below the title bar's window
  Place(2, 5, 200, 200);   // on the hidden layer
  Place(2, 7, 400, 200);   // on a layer the page does not have
  Place(1, 4, 600, 420);   // earlier in page order than the green icon below it ...
  Place(2, 3, 610, 430);   // ... whose layer lies beneath
  Place(2, 3, 100, 420);   // seen through the red icon's transparent corner
  Place(1, 4, 100, 420);
  const QImage image = RenderPageImage(*page, QSize(720, 576));
  ASSERT_EQ(image.size(), QSize(720, 576));
  // At (320,70), the red icon at (300,40) covers y 40 to 79, but the title bar's window ends at y
  // 63, so the background shows. At (105,425), the magenta corner of the red icon on layer 4
  // reveals the green icon on layer 3.
  const struct {
    QPoint at;
    QRgb colour;
    const char* why;
  } cases[] = {
    {{0, 0}, Blue, "the background"},
      {{719, 575}, Blue, "the background's last pixel"},
      {{120, 120}, Red, "an icon"},
      {{105, 105}, Blue, "an icon's magenta shows the background"},
      {{110, 100}, Red, "just beside the magenta block"},
      {{310, 50}, Red, "an icon inside its layer's window"},
      {{320, 70}, Blue, "an icon cut off at its layer's window"},
      {{205, 205}, Blue, "a hidden layer shows nothing"},
      {{405, 205}, Blue, "an icon on a layer the page lacks shows nothing"},
      {{615, 435}, Red, "a later layer lies over an earlier one, whatever the page order"},
      {{105, 425}, Green, "the magenta of an upper layer shows the icon beneath"},
      {{115, 425}, Red, "the upper icon elsewhere"},
  };
  for (const auto& c : cases) EXPECT_EQ(image.pixel(c.at), c.colour) << c.why;
}

// At 720 x 480 with no background icon, only the placed red icon is drawn.
TEST_F(PageImageTest, TheScreenIsBlackWhereNothingIsDrawnAndFollowsThePageSize) {
  Place(1, 3, 100, 100);
  const QImage image = RenderPageImage(*page, QSize(720, 480));
  ASSERT_EQ(image.size(), QSize(720, 480));
  EXPECT_EQ(image.pixel(0, 0), Black);
  // The magenta corner at (100,100) has nothing beneath it and shows black.
  EXPECT_EQ(image.pixel(105, 105), Black);  // through the magenta corner: nothing beneath
  EXPECT_EQ(image.pixel(120, 120), Red);

  // Hiding the page's copy of layer 3 removes its icon from the next picture.
  page->FindOSDItem(3)->Show = false;
  EXPECT_EQ(RenderPageImage(*page, QSize(720, 480)).pixel(120, 120), Black);
}

TEST_F(PageImageTest, ProjectPageSizeFollowsTheVideoStandard) {
  // Width stays 720; NTSC gives 480 lines and PAL 576.
  for (const auto& [video, height] : {std::pair{"NTSC", 480}, std::pair{"PAL", 576}}) {
    TestProject().Settings.CurrentVideoStandard = video;
    EXPECT_EQ(ProjectPageSize(TestProject()), QSize(720, height)) << video;
  }
}

TEST(PageImageScale, WholeFactorsRepeatPixelsOthersAreSmoothedAndOutOfRangeIsRefused) {
  QImage image(6, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) image.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) % 2 ? 255 : 0));
  const QImage twice = ScalePageImage(image, 2);
  ASSERT_EQ(twice.size(), QSize(12, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(twice.pixel(x, y), image.pixel(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(ScalePageImage(image, 1), image);
  EXPECT_EQ(ScalePageImage(image, 0.5).size(), QSize(3, 2));
  // A factor that is not whole gives a rounded size: 6 x 4 at 1.5 gives 9 x 6.
  EXPECT_EQ(ScalePageImage(image, 1.5).size(), QSize(9, 6));
  EXPECT_EQ(ScalePageImage(image, 0.1).size(), QSize(1, 1));  // rounded, never empty
  // 0.1 is accepted, but 0.09 and 8.5 are refused, as are zero and negative factors.
  for (const double refused : {0.0, 0.09, 8.5, -1.0})
    EXPECT_THROW(ScalePageImage(image, refused), TError) << refused;
}

TEST(PageImageFile, NamedLikeThePageFile) {
  TMyMenuItem menu;
  menu.MenuID = 61;
  menu.MenuName = "Lighting";
  // The name is the menu ID, an underscore and the menu name, then .png; a name holding a path
  // such as ../x is refused.
  EXPECT_EQ(PageImageFileName(menu), "61_Lighting.png");
  menu.MenuName = "";
  EXPECT_EQ(PageImageFileName(menu), "61_.png");
  menu.MenuName = "../x";
  EXPECT_THROW(PageImageFileName(menu), TError);
}

TEST(PageImageFile, WritesAPngThatReadsBackAndNamesTheFileOnFailure) {
  QTemporaryDir dir;
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(Green));
  image.setPixel(3, 4, Red);
  const QString path = dir.path() + "/page.png";
  WritePngFile(path, image);
  QImage back(path, "PNG");
  ASSERT_FALSE(back.isNull());
  // Converted to RGB32 first, since the PNG may load in another format.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);

  try {
    WritePngFile(dir.path() + "/missing/page.png", image);
    ADD_FAILURE() << "no error";
  } catch (const TError& error) {
    // The error names the failing file with native separators.
    EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(dir.path() + "/missing/page.png"))) << error.text().toStdString();
  }
  // A null image cannot be encoded and throws.
  EXPECT_THROW(EncodePng(QImage()), TError);
}

// Pages of distinct colours, so each cell tells which page it shows.
std::vector<TContactSheetPage> SheetPages(int count, QSize size) {
  std::vector<TContactSheetPage> pages;
  for (int i = 0; i < count; ++i) {
    QImage image(size, QImage::Format_RGB32);
    // Hues are spread evenly: four pages get 0, 90, 180 and 270.
    image.fill(QColor::fromHsv(i * 360 / count, 200, 220));
    image.setPixel(0, 0, Black);  // a corner that must not be covered by the frame
    image.setPixel(size.width() - 1, size.height() - 1, Black);
    pages.push_back({QString("%1_Page").arg(i + 1), image});
  }
  return pages;
}

// Columns are the page count up to four, and rows are the count over four rounded up: 5 pages give
// 4 x 2, and 11 give 4 x 3.
TEST(ContactSheet, PutsEveryPageInRowsOfFourInOrderLabelledBelow) {
  const QSize cell(90, 72);
  const struct {
    int count, columns, rows;
  } cases[] = {{1, 1, 1}, {3, 3, 1}, {4, 4, 1}, {5, 4, 2}, {11, 4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::vector<TContactSheetPage> pages = SheetPages(c.count, cell);
    const QImage sheet = RenderContactSheet(pages);
    // Expected places come from the same layout type that sizes the sheet.
    const TContactSheetLayout layout{c.count, cell};
    EXPECT_EQ(layout.Columns(), c.columns);
    EXPECT_EQ(layout.Rows(), c.rows);
    ASSERT_EQ(sheet.size(), layout.SheetSize());
    EXPECT_GE(sheet.width(), c.columns * cell.width());
    EXPECT_GE(sheet.height(), c.rows * (cell.height() + ContactSheetLabelHeight));
    for (int i = 0; i < c.count; ++i) {
      const QRect place = layout.ImageRect(i);
      ASSERT_TRUE(sheet.rect().contains(place)) << i;
      // Page i shares its left edge with page i % 4 and its top with the first page of its row, i
      // / 4 * 4; page 9 sits under page 1, in the row that begins with page 8.
      EXPECT_EQ(place.left(), layout.ImageRect(i % 4).left()) << "column of page " << i;
      EXPECT_EQ(place.top(), layout.ImageRect(i / 4 * 4).top()) << "row of page " << i;
      if (i > 0 && i % 4 != 0) {
        // Neighbouring cells never touch, and each row starts below the previous row's labels.
        EXPECT_GT(place.left(), layout.ImageRect(i - 1).right());
      }
      if (i >= 4) {
        EXPECT_GT(place.top(), layout.LabelRect(i - 4).bottom());
      }
      // An exact copy shows that neither frame nor label drew over the image, black corners
      // included.
      EXPECT_EQ(sheet.copy(place), pages[static_cast<size_t>(i)].Image) << "page " << i << " untouched in its cell";
      // The label's band holds text: pixels other than the sheet's colour.
      const QImage label = sheet.copy(layout.LabelRect(i));
      int inked = 0;
      for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) inked += label.pixel(x, y) != ContactSheetColor.rgb();
      // More than 20 pixels off the sheet colour are taken as text.
      EXPECT_GT(inked, 20) << "label of page " << i;
    }
  }
}

TEST(ContactSheet, RefusesNoPagesAndPagesOfDifferentSizes) {
  EXPECT_THROW(RenderContactSheet({}), TError);
  std::vector<TContactSheetPage> pages = SheetPages(3, QSize(90, 72));
  // Page 3 is shrunk to 90 x 60, so the sheet is refused and the error names its label, 3_Page.
  pages[2].Image = pages[2].Image.scaled(90, 60);
  try {
    RenderContactSheet(pages);
    ADD_FAILURE() << "no error";
  } catch (const TError& error) {
    EXPECT_TRUE(error.text().contains("3_Page")) << error.text().toStdString();
  }
}

}  // namespace
