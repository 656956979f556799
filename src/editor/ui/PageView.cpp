#include "editor/ui/PageView.h"

#include "editor/Project.h"
#include "editor/PageHistory.h"
#include "editor/ui/IconItemView.h"
#include "editor/ui/OSDLayerTree.h"
#include "editor/ui/ObjectGridView.h"
#include "editor/ui/ObjectPropertyList.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int PreviewButtonsTop = 252;

bool IsEditingKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down ||
         key == Qt::Key_Delete;
}

// One grey pixel in the corner of a grid cell; tiled over the page it draws the dot grid.
const QPixmap& DotTile() {
  static const QPixmap tile = [] {
    QImage image(GridSpacing, GridSpacing, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgb(128, 128, 128));
    return QPixmap::fromImage(image);
  }();
  return tile;
}

// The compact face the tool window's fixed layout is made for.
QFont ToolWindowFont(QFont font) {
  font.setPointSize(8);
  return font;
}

// The zoom levels Ctrl+wheel and Ctrl+plus/minus step through.
constexpr int ZoomSteps[] = {50, 67, 75, 100, 125, 150, 200, 300, 400};

}  // namespace

TPageView::TPageView(TDesignPage* page, QWidget* parent)
    : QWidget(parent),
      FPage(page),
      FPageHeight(page->Height()),
      FObjectPagerHeight(ObjectPagerHeightOf(page->Project().Settings.CurrentVideoStandard)) {
  setObjectName(page->Name());
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setAutoFillBackground(true);

  connect(page, &TDesignPage::itemAdded, this, &TPageView::AddImage);
  connect(page, &TDesignPage::itemAboutToBeRemoved, this, &TPageView::RemoveImage);
  connect(page, &TDesignPage::itemChanged, this, &TPageView::RepaintItem);
  connect(page, &TDesignPage::cleared, this, [this] { update(); });
  connect(page, &TDesignPage::focusRequested, this, [this] { setFocus(Qt::MouseFocusReason); });
  connect(page, &TDesignPage::selectionChanged, this, &TPageView::FollowSelection);
  connect(page, &TDesignPage::editableChanged, this, &TPageView::DoInitToolWindow);
  connect(page, &QObject::destroyed, this, &TPageView::PageDestroyed);

  // A page may already hold its layers and icons when its frame is made.
  for (const auto& layer : page->LayerItems()) AddImage(layer.get());
  for (const auto& icon : page->ItemList()) AddImage(icon.get());

  DoInitToolWindow(page->Editable);
  SetToolWindowVisible(false);
  FollowSelection(TSelectionChange::Select);  // a page may hold a selection already
}

TPageView::~TPageView() = default;


// --- Tool window --------------------------------------------------------------------------

void TPageView::CreateToolWindow() {
  FToolWindow = new QWidget(this);
  FToolWindow->setObjectName(QStringLiteral("Panel_ToolWindow"));
  FToolWindow->setFixedWidth(ToolWindowWidth);
  FToolWindow->setAutoFillBackground(true);
  FToolWindow->setFont(ToolWindowFont(FToolWindow->font()));

  FObjectPager = new QTabWidget(FToolWindow);
  FObjectPager->setObjectName(QStringLiteral("ImageObjectPager"));
  FObjectPager->setTabPosition(QTabWidget::South);
  FObjectPager->setStyleSheet(QStringLiteral("QTabBar::tab { width: 120px; }"));

  // The tabs' pages; their views (grid, inspector, layer tree) go in when they are made.
  const std::pair<const char*, const char*> tabs[] = {{"ImageObjectGrid", "Object Grid"},
                                                      {"ImageObjectProperty", "Object Inspector"},
                                                      {"OSDStructure", "OSD Structure"}};
  for (const auto& [name, caption] : tabs) {
    auto* tabPage = new QWidget;
    tabPage->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(tabPage);
    layout->setContentsMargins(0, 0, 0, 0);
    FObjectPager->addTab(tabPage, QLatin1String(caption));
  }
  FObjectPager->setCurrentIndex(0);

  FPreviewPanel = new QWidget(FToolWindow);
  FPreviewPanel->setObjectName(QStringLiteral("Panel_Preview"));
  FPreviewArea = new QWidget(FPreviewPanel);
  FPreviewArea->setObjectName(QStringLiteral("PreviewAreaPanel"));
  FPreviewArea->setGeometry(4, 6, 400, 240);
  FRB35Inch = new QRadioButton(QStringLiteral("4 Inch Preview"), FPreviewPanel);
  FRB35Inch->setObjectName(QStringLiteral("RB_35InchPreview"));
  FRB5Inch = new QRadioButton(QStringLiteral("5 Inch Preview"), FPreviewPanel);
  FRB5Inch->setObjectName(QStringLiteral("RB_5InchPreview"));
  FRB7Inch = new QRadioButton(QStringLiteral("7 Inch Preview"), FPreviewPanel);
  FRB7Inch->setObjectName(QStringLiteral("RB_7InchPreview"));
  const std::pair<QRadioButton*, int> buttons[] = {{FRB35Inch, 40}, {FRB5Inch, 156}, {FRB7Inch, 262}};
  for (auto [button, left] : buttons) {
    button->adjustSize();
    button->move(left, PreviewButtonsTop);
  }

  FObjectPager->setFixedHeight(FObjectPagerHeight);
  DoInitToolWindow(FToolsEnabled);
  LayoutToolWindow();
  FToolWindow->setVisible(FToolWindowShown);
}

void TPageView::EnsureToolWindow() const {
  // Frames are never const objects; the accessors are, and make the tool window on demand.
  if (!FToolWindow) const_cast<TPageView*>(this)->CreateToolWindow();
}

QWidget* TPageView::Panel_ToolWindow() const {
  EnsureToolWindow();
  return FToolWindow;
}

QTabWidget* TPageView::ImageObjectPager() const {
  EnsureToolWindow();
  return FObjectPager;
}

QWidget* TPageView::Panel_Preview() const {
  EnsureToolWindow();
  return FPreviewPanel;
}

QWidget* TPageView::PreviewAreaPanel() const {
  EnsureToolWindow();
  return FPreviewArea;
}

QRadioButton* TPageView::RB_35InchPreview() const {
  EnsureToolWindow();
  return FRB35Inch;
}

QRadioButton* TPageView::RB_5InchPreview() const {
  EnsureToolWindow();
  return FRB5Inch;
}

QRadioButton* TPageView::RB_7InchPreview() const {
  EnsureToolWindow();
  return FRB7Inch;
}

void TPageView::SetObjectPagerHeight(int height) {
  FObjectPagerHeight = height;
  if (FObjectPager) {
    FObjectPager->setFixedHeight(height);
    LayoutToolWindow();
  }
  updateGeometry();
}

QRect TPageView::ToolWindowRect() const {
  // Beside the page, however wide the window: on a large screen it does not drift away.
  const int pageRight = ToFrame(QRect(0, 0, DesignPageWidth, FPageHeight)).right() + 1;
  return {std::min(width() - ToolWindowWidth, pageRight), 0, ToolWindowWidth, height()};
}

void TPageView::LayoutToolWindow() {
  if (!FToolWindow) return;
  FToolWindow->setGeometry(ToolWindowRect());
  FObjectPager->setGeometry(0, 0, ToolWindowWidth, FObjectPager->height());
  FPreviewPanel->setGeometry(0, FObjectPager->height(), ToolWindowWidth,
                             std::max(0, height() - FObjectPager->height()));
}

void TPageView::SetToolWindowVisible(bool visible) {
  FToolWindowShown = visible;
  if (FToolWindow) FToolWindow->setVisible(visible);
  updateGeometry();
}

bool TPageView::ToolWindowVisible() const { return FToolWindowShown; }

void TPageView::DoInitToolWindow(bool enable) {
  FToolsEnabled = enable;
  if (!FObjectPager) return;
  // The tab pages carry the state, so views made later are enabled or disabled with them.
  for (int i = 0; i < FObjectPager->count(); ++i) FObjectPager->widget(i)->setEnabled(enable);
}

void TPageView::CreateToolViews() const {
  if (FGrid) return;
  EnsureToolWindow();
  FGrid = new TObjectGridView(FPage, FObjectPager->widget(0));
  FPropertyList = new TObjectPropertyList(FPage, FObjectPager->widget(1));
  FLayerTree = new TOSDLayerTree(FPage, FObjectPager->widget(2));
  for (QWidget* view : {static_cast<QWidget*>(FGrid), static_cast<QWidget*>(FPropertyList),
                        static_cast<QWidget*>(FLayerTree)}) {
    view->parentWidget()->layout()->addWidget(view);
    view->show();  // shown with its tab page, whether that is on screen yet or not
  }
}

TObjectGridView* TPageView::Grid_Object() const {
  CreateToolViews();
  return FGrid;
}

TObjectPropertyList* TPageView::ObjectPropertyList() const {
  CreateToolViews();
  return FPropertyList;
}

TOSDLayerTree* TPageView::OSDLayerTree() const {
  CreateToolViews();
  return FLayerTree;
}

void TPageView::showEvent(QShowEvent* event) {
  CreateToolViews();  // with the tool window
  QWidget::showEvent(event);
}

QSize TPageView::sizeHint() const { return minimumSizeHint(); }

int TPageView::ToolWindowContentHeight() const {
  int buttonHeight = 0;
  if (FRB7Inch) {
    buttonHeight = FRB7Inch->sizeHint().height();
  } else {
    // Not made yet: a button like the preview choices, in the tool window's face, measured
    // once per face and style, gives the same height.
    static QHash<QString, int> heights;
    const QFont face = ToolWindowFont(font());
    const QString key = face.key() + QLatin1Char('|') + style()->name();
    auto it = heights.constFind(key);
    if (it == heights.constEnd()) {
      QRadioButton probe(QStringLiteral("7 Inch Preview"));
      probe.setFont(face);
      it = heights.insert(key, probe.sizeHint().height());
    }
    buttonHeight = *it;
  }
  return FObjectPagerHeight + PreviewButtonsTop + buttonHeight + 4;
}

QSize TPageView::minimumSizeHint() const {
  const QSize page = ToFrame(QRect(0, 0, DesignPageWidth, FPageHeight)).size();
  const int width = page.width() + (ToolWindowVisible() ? ToolWindowWidth : 0);
  return {width, std::max(page.height(), ToolWindowVisible() ? ToolWindowContentHeight() : 0)};
}

void TPageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutToolWindow();
}

// --- Popup menu ---------------------------------------------------------------------------

void TPageView::EnsurePopupMenu() const {
  // Frames are never const objects; the accessors are, and make the menu on demand.
  if (!FPopMenu) const_cast<TPageView*>(this)->CreatePopupMenu();
}

QMenu* TPageView::PopMenu_Design() const {
  EnsurePopupMenu();
  return FPopMenu;
}

QAction* TPageView::Menu_BringtoFront() const {
  EnsurePopupMenu();
  return FMenuBringToFront;
}

QAction* TPageView::Menu_SendToBack() const {
  EnsurePopupMenu();
  return FMenuSendToBack;
}

QAction* TPageView::Menu_LeftAlignment() const {
  EnsurePopupMenu();
  return FMenuLeftAlignment;
}

QAction* TPageView::Menu_RightAlignment() const {
  EnsurePopupMenu();
  return FMenuRightAlignment;
}

QAction* TPageView::Menu_TopAlignment() const {
  EnsurePopupMenu();
  return FMenuTopAlignment;
}

QAction* TPageView::Menu_BottomAlignment() const {
  EnsurePopupMenu();
  return FMenuBottomAlignment;
}

QAction* TPageView::Menu_LinkMenu() const {
  EnsurePopupMenu();
  return FMenuLinkMenu;
}

QAction* TPageView::Menu_IHInterface() const {
  EnsurePopupMenu();
  return FMenuIHInterface;
}

void TPageView::CreatePopupMenu() {
  FPopMenu = new QMenu(this);
  FPopMenu->setObjectName(QStringLiteral("PopMenu_Design"));
  auto add = [this](const char* name, const QString& text) {
    QAction* action = FPopMenu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setVisible(false);
    return action;
  };
  FMenuBringToFront = add("Menu_BringtoFront", QStringLiteral("Bring to Front"));
  FMenuSendToBack = add("Menu_SendToBack", QStringLiteral("Send to Back"));
  FPopMenu->addSeparator();
  FMenuLeftAlignment = add("Menu_LeftAlignment", QStringLiteral("Left Alignment"));
  FMenuRightAlignment = add("Menu_RightAlignment", QStringLiteral("Right Alignment"));
  FMenuTopAlignment = add("Menu_TopAlignment", QStringLiteral("Top Alignment"));
  FMenuBottomAlignment = add("Menu_BottomAlignment", QStringLiteral("Bottom Alignment"));
  FPopMenu->addSeparator();
  FMenuLinkMenu = add("Menu_LinkMenu", QStringLiteral("Go to Link Menu"));
  FPopMenu->addSeparator();
  FMenuIHInterface = add("Menu_IHInterface", QStringLiteral("Edit IH Interface"));

  const std::pair<QAction*, int> alignments[] = {{FMenuLeftAlignment, Qt::Key_Left},
                                                 {FMenuTopAlignment, Qt::Key_Up},
                                                 {FMenuRightAlignment, Qt::Key_Right},
                                                 {FMenuBottomAlignment, Qt::Key_Down}};
  for (auto [action, direction] : alignments)
    connect(action, &QAction::triggered, this,
            [this, action, direction] {
              RunGuarded([&] {
                const TPageHistory::TGroup step(FPage, TPageStepKind::Edit, action->text());
                FPage->AlignSelectedEdges(direction);
              });
            });
  connect(FMenuLinkMenu, &QAction::triggered, this, &TPageView::Menu_LinkMenuClick);
  connect(FMenuIHInterface, &QAction::triggered, this, &TPageView::Menu_IHInterfaceClick);
  ApplyPopupEntries();  // the entries the selection decided before the menu existed
}

TPopupEntries TPageView::PopupEntriesAfter(const TDesignPage& page, TSelectionChange how,
                                              const TPopupEntries& before) {
  const TPageItem* first = page.SelectItemList().empty() ? nullptr : page.SelectItemList().front();
  const bool one = page.SelectItemList().size() == 1;
  const bool linked = one && first->LinkedMenuID() > 0;
  switch (how) {
    case TSelectionChange::CtrlClick: return {.Alignment = true, .LinkMenu = false, .IHInterface = false};
    case TSelectionChange::GridRow: return {.Alignment = false, .LinkMenu = linked, .IHInterface = before.IHInterface};
    case TSelectionChange::Select: break;
  }
  return {.Alignment = page.SelectItemList().size() > 1,
          .LinkMenu = linked,
          .IHInterface = one && page.IsIHInterface && page.Project().IH.IsIHIcon(first->Code())};
}

void TPageView::FollowSelection(TSelectionChange how) {
  if (!FPage) return;
  FPopupEntries = PopupEntriesAfter(*FPage, how, FPopupEntries);
  ApplyPopupEntries();
}

void TPageView::ApplyPopupEntries() {
  if (!FPopMenu) return;  // applied when it is made
  const TPopupEntries& entries = FPopupEntries;
  for (QAction* action : {FMenuLeftAlignment, FMenuRightAlignment, FMenuTopAlignment, FMenuBottomAlignment})
    action->setVisible(entries.Alignment);
  FMenuLinkMenu->setVisible(entries.LinkMenu);
  FMenuIHInterface->setVisible(entries.IHInterface);
}

void TPageView::Menu_LinkMenuClick() {
  RunGuarded([&] { FPage->GoToLinkMenu(); });
}

void TPageView::Menu_IHInterfaceClick() {
  RunGuarded([&] {
    if (FPage->PrepareIHInterfaceEdit()) emit ihInterfaceEditRequested();
  });
}

bool TPageView::PopupHasVisibleEntry() const {
  const QList<QAction*> actions = FPopMenu->actions();
  return std::any_of(actions.begin(), actions.end(),
                     [](const QAction* action) { return action->isVisible() && !action->isSeparator(); });
}

void TPageView::contextMenuEvent(QContextMenuEvent* event) {
  const TIconItemView* image = ImageAt(ToPage(event->pos()));
  if (!image || !FPage->HasPopup(image->Item())) return;
  EnsurePopupMenu();
  ApplyPopupEntries();
  // A popup without entries would still grab the mouse, swallow the next click and keep
  // the menu from opening again; with nothing to offer it stays closed.
  if (!PopupHasVisibleEntry()) return;
  FPopMenu->popup(event->globalPos());
}

// --- Items --------------------------------------------------------------------------------

void TPageView::AddImage(TPageItem* item) {
  auto image = std::make_unique<TIconItemView>(this, item);
  FImageOf.insert(item, image.get());
  (item->IsIcon() ? FIconImages : FLayerImages).push_back(std::move(image));
  // An icon brought back inside the page order (an undone delete) is painted in its place.
  if (item->IsIcon() && FPage && !FPage->ItemList().empty() && FPage->ItemList().back().get() != item) {
    QHash<const TPageItem*, int> order;
    for (size_t i = 0; i < FPage->ItemList().size(); ++i) order.insert(FPage->ItemList()[i].get(), static_cast<int>(i));
    std::stable_sort(FIconImages.begin(), FIconImages.end(), [&order](const auto& a, const auto& b) {
      return order.value(a->Item(), -1) < order.value(b->Item(), -1);
    });
  }
  UpdatePage(item->Bounds());
}

void TPageView::EndDragStep() {
  if (TPageHistory* history = FDragStep.data()) history->EndGroup();
  FDragStep.clear();
}

void TPageView::RemoveImage(TPageItem* item) {
  TIconItemView* image = FImageOf.take(item);
  if (!image) return;
  if (FPressedImage == image) {
    FPressedImage = nullptr;
    EndDragStep();
  }
  UpdatePage(image->ShownRect);
  auto& list = item->IsIcon() ? FIconImages : FLayerImages;
  list.erase(FindOwned(list, image));
}

void TPageView::RemoveAllImages() {
  FPressedImage = nullptr;
  FImageOf.clear();
  FIconImages.clear();
  FLayerImages.clear();
  update();
}

void TPageView::RepaintItem(TPageItem* item) {
  TIconItemView* image = FImageOf.value(item);
  if (!image) return;
  const QRect now = item->Bounds();
  if (now == image->ShownRect) {
    UpdatePage(now);
  } else {
    UpdatePage(image->ShownRect);
    UpdatePage(now);
    image->ShownRect = now;
  }
}

void TPageView::PageDestroyed() {
  // A frame outlived its page: it shows and does nothing more.
  RemoveAllImages();
  FPage = nullptr;
  setEnabled(false);
}

TIconItemView* TPageView::ImageOf(const TPageItem* item) const { return FImageOf.value(item); }

TIconItemView* TPageView::ImageAt(QPoint pagePoint) const {
  if (!OnCanvas(ToFrame(QRect(pagePoint, QSize(1, 1))).topLeft())) return nullptr;
  for (const auto* list : {&FIconImages, &FLayerImages})
    for (auto it = list->rbegin(); it != list->rend(); ++it)
      if ((*it)->Visible() && (*it)->Bounds().contains(pagePoint)) return it->get();
  return nullptr;
}

// --- Operations ---------------------------------------------------------------------------

TPageItem* TPageView::DropIconAt(int code, QPoint pagePoint) {
  TPageItem* icon = nullptr;
  if (!FPage) return icon;
  RunGuarded([&] { icon = FPage->DropLibraryIcon(code, pagePoint.x(), pagePoint.y()); });
  return icon;
}

void TPageView::ViewIcon(bool showIcons) {
  FShowIcons = showIcons;
  update();
}

void TPageView::HandleKeyRelease(int key) {
  if (!FPage) return;
  // Arrow steps of one selection in a row undo as one step.
  const TPageHistory::TGroup step(FPage, key == Qt::Key_Delete ? TPageStepKind::Edit : TPageStepKind::KeyMove);
  RunGuarded([&] { FPage->HandleKeyRelease(key); });
}

// --- Painting -----------------------------------------------------------------------------

void TPageView::PaintDotGrid(QPainter& painter, const QRect& dirty) const {
  const int nx = DesignPageWidth / GridSpacing;
  const int ny = FPageHeight / GridSpacing;
  // Dots at (i * g, j * g) for i = 1 .. nx and j = 1 .. ny, over whatever lies there.
  const QRect dots = QRect(QPoint(GridSpacing, GridSpacing), QPoint(nx * GridSpacing, ny * GridSpacing))
                         .intersected(dirty);
  if (dots.isEmpty()) return;
  painter.drawTiledPixmap(dots, DotTile(), QPoint(dots.x() % GridSpacing, dots.y() % GridSpacing));
  if (FShowIcons) return;
  // The centre cross, while the icons show as labels.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(0, ny * GridSpacing / 2, nx * GridSpacing, ny * GridSpacing / 2);
  painter.drawLine(nx * GridSpacing / 2, 0, nx * GridSpacing / 2, ny * GridSpacing);
}

void TPageView::paintEvent(QPaintEvent* event) {
  if (!FPage) return;
  // Icons beyond the page area (held by the mouse, or so placed by a page file) show
  // there too, as on the device's larger canvas; the tool window covers its own part.
  QPainter painter(this);  // clipped to the region being repainted
  const qreal scale = FZoom / 100.0;
  painter.scale(scale, scale);
  // The repainted region in page pixels, a pixel wider for the rounding of the scale.
  const QRect dirty = painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect().adjusted(-1, -1, 1, 1);
  for (const auto* list : {&FLayerImages, &FIconImages})
    for (const auto& image : *list)
      if (image->Bounds().intersects(dirty)) image->Paint(painter);
  PaintDotGrid(painter, dirty);
  if (FBandActive) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 0, Qt::DashLine));
    painter.setBrush(QColor(51, 153, 255, 40));
    painter.drawRect(RubberBand());
  }
  painter.resetTransform();
  if (hasFocus()) {
    // The page has the keyboard: arrow keys move, Delete deletes, Esc clears the selection.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToFrame(QRect(0, 0, DesignPageWidth, FPageHeight)).adjusted(1, 1, -1, -1));
  }
}

void TPageView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TPageView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

// --- Zoom ---------------------------------------------------------------------------------

QPoint TPageView::ToPage(QPointF framePoint) const {
  return {static_cast<int>(std::floor(framePoint.x() * 100 / FZoom)),
          static_cast<int>(std::floor(framePoint.y() * 100 / FZoom))};
}

QRect TPageView::ToFrame(const QRect& pageRect) const {
  const qreal scale = FZoom / 100.0;
  return QRectF(pageRect.x() * scale, pageRect.y() * scale, pageRect.width() * scale, pageRect.height() * scale)
      .toAlignedRect();
}

void TPageView::UpdatePage(const QRect& pageRect) { update(ToFrame(pageRect).adjusted(-2, -2, 2, 2)); }

void TPageView::SetZoom(int percent) { SetZoom(percent, ZoomAnchor()); }

void TPageView::SetZoom(int percent, QPoint anchor) {
  percent = std::clamp(percent, MinZoom, MaxZoom);
  if (percent == FZoom) return;
  const QPointF pageAnchor = QPointF(anchor) * 100 / FZoom;
  // Where the anchor shows in the scroll area's viewport, so it can stay there.
  auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
  const QPoint inViewport = scroll ? mapTo(scroll->viewport(), anchor) : QPoint();
  FZoom = percent;
  updateGeometry();
  LayoutToolWindow();
  if (scroll) {
    resize(scroll->widgetResizable() ? size().expandedTo(minimumSizeHint()) : sizeHint());
    const QPoint anchorNow = (pageAnchor * FZoom / 100).toPoint();
    scroll->horizontalScrollBar()->setValue(anchorNow.x() - inViewport.x());
    scroll->verticalScrollBar()->setValue(anchorNow.y() - inViewport.y());
  }
  update();
  emit zoomChanged(FZoom);
}

void TPageView::ZoomIn() {
  for (int step : ZoomSteps)
    if (step > FZoom) return SetZoom(step);
}

void TPageView::ZoomOut() {
  for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
    if (*it < FZoom) return SetZoom(*it);
}

QPoint TPageView::ZoomAnchor() const {
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  if (rect().contains(cursor) && OnCanvas(cursor)) return cursor;
  // Otherwise the middle of what is seen of the page.
  const QRect seen = visibleRegion().boundingRect().intersected(ToFrame(QRect(0, 0, DesignPageWidth, FPageHeight)));
  return seen.isEmpty() ? QPoint() : seen.center();
}

// --- Mouse and keyboard -------------------------------------------------------------------

void TPageView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = ToPage(event->position());
  TIconItemView* image = OnCanvas(event->position().toPoint()) ? ImageAt(pos) : nullptr;
  if (event->button() == Qt::LeftButton) {
    FPressPoint = event->position().toPoint();
    FPressModifiers = event->modifiers();
  }
  // The background and the layer rectangles are empty space to the mouse.
  if (image && (!image->Item()->IsIcon() || image->Item()->IsBackground())) image = nullptr;
  if (!image) {
    if (event->button() != Qt::LeftButton || !FPage || !OnCanvas(event->position().toPoint()))
      return QWidget::mousePressEvent(event);
    // Empty page space: a rubber band, or a click that clears the selection.
    setFocus(Qt::MouseFocusReason);
    FBandActive = true;
    FBandStart = FBandEnd = pos;
    return;
  }
  if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier) &&
      !event->modifiers().testFlag(Qt::ControlModifier)) {
    RunGuarded([&] { FPage->AddToSelection(image->Item()); });
  }
  if (event->button() == Qt::LeftButton) {
    FPressedImage = image;
    // Every move of one drag and its snap on release are one step.
    if (TPageHistory* history = TPageHistory::Of(FPage)) {
      FDragStep = history;
      history->BeginGroup();
    }
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
  RunGuarded([&] { image->MousePress(event->button(), modifiers, pos); });
}

void TPageView::mouseMoveEvent(QMouseEvent* event) {
  if (FBandActive) {
    const QRect before = RubberBand();
    FBandEnd = ToPage(event->position());
    UpdatePage(before.united(RubberBand()).adjusted(-1, -1, 1, 1));
    return;
  }
  if (!FPressedImage) return QWidget::mouseMoveEvent(event);
  TIconItemView* image = FPressedImage;
  RunGuarded([&] { image->MouseMove(ToPage(event->position())); });
}

void TPageView::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = (event->position().toPoint() - FPressPoint).manhattanLength() < 2;
  const bool adds = FPressModifiers & (Qt::ShiftModifier | Qt::ControlModifier);
  if (FBandActive && event->button() == Qt::LeftButton) {
    const QRect band = RubberBand();
    FBandActive = false;
    UpdatePage(band.adjusted(-1, -1, 1, 1));
    RunGuarded([&] {
      if (!click)
        FPage->SelectIconsIn(band, adds);
      else if (!adds)
        FPage->ClearSelectedItems();
    });
    return;
  }
  if (!FPressedImage) return QWidget::mouseReleaseEvent(event);
  TIconItemView* image = FPressedImage;
  if (event->button() == Qt::LeftButton) FPressedImage = nullptr;
  RunGuarded([&] { image->MouseRelease(event->button()); });
  // A plain click on one of several selected icons selects that icon alone.
  if (event->button() == Qt::LeftButton && click && !adds && image->Selected())
    RunGuarded([&] { FPage->SelectOnly(image->Item()); });
  if (event->button() == Qt::LeftButton) EndDragStep();
}

void TPageView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers().testFlag(Qt::ControlModifier) && event->angleDelta().y() != 0) {
    // Ctrl+wheel zooms about the cursor.
    const int at = FZoom;
    const QPoint anchor = event->position().toPoint();
    if (event->angleDelta().y() > 0) {
      for (int step : ZoomSteps)
        if (step > at) {
          SetZoom(step, anchor);
          break;
        }
    } else {
      for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
        if (*it < at) {
          SetZoom(*it, anchor);
          break;
        }
    }
  }
  event->accept();  // the page does not scroll on the wheel
}

void TPageView::keyPressEvent(QKeyEvent* event) {
  // The keys act on release; their press must not scroll the page's scroll box.
  if (IsEditingKey(event->key()))
    return event->accept();
  // A key the object grid, the inspector or another field of the tool window left unused
  // comes up to the frame too: the page's keys act on icons only when meant for the page.
  if (!FPage || window()->focusWidget() != this) return QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return void(RunGuarded([&] { FPage->ClearSelectedItems(); }));
  }
  if (event->matches(QKeySequence::SelectAll)) {
    event->accept();
    return void(RunGuarded([&] { FPage->SelectAllIcons(); }));
  }
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    switch (event->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal: event->accept(); return ZoomIn();
      case Qt::Key_Minus: event->accept(); return ZoomOut();
      case Qt::Key_0: event->accept(); return SetZoom(100);
      default: break;
    }
  }
  QWidget::keyPressEvent(event);
}

void TPageView::keyReleaseEvent(QKeyEvent* event) {
  // Only releases meant for the page itself, not those bubbling up from the tool window;
  // one release is one step, so auto-repeat does nothing.
  if (!IsEditingKey(event->key()) || window()->focusWidget() != this) return QWidget::keyReleaseEvent(event);
  event->accept();
  if (!event->isAutoRepeat()) HandleKeyRelease(event->key());
}

// --- Library drop -------------------------------------------------------------------------

bool TPageView::OnCanvas(QPoint point) const {
  return rect().contains(point) && !(ToolWindowVisible() && ToolWindowRect().contains(point));
}

bool TPageView::AcceptsLibraryDrop(const QDropEvent* event) const {
  // Anywhere on the canvas: a drop right of or below the page area is pulled back inside
  // by the drop position rule.
  return FPage && event->mimeData()->hasFormat(IconCodeMimeType) && OnCanvas(event->position().toPoint());
}

void TPageView::dragEnterEvent(QDragEnterEvent* event) {
  // Entered anywhere, so that moves reach the frame; dragMoveEvent decides where it may land.
  if (FPage && event->mimeData()->hasFormat(IconCodeMimeType)) event->acceptProposedAction();
  else event->ignore();
}

void TPageView::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsLibraryDrop(event)) event->acceptProposedAction();
  else event->ignore();
}

void TPageView::dropEvent(QDropEvent* event) {
  if (!AcceptsLibraryDrop(event)) return event->ignore();
  bool ok = false;
  const int code = QString::fromUtf8(event->mimeData()->data(IconCodeMimeType)).trimmed().toInt(&ok);
  if (!ok) return event->ignore();
  event->acceptProposedAction();
  DropIconAt(code, ToPage(event->position()));
}
