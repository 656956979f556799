/*
 * Runs a project's menus in a dialog. An icon panel holds one TMyRunImage per placed item of the
 * shown page, and a standby panel with a clock lies above it. Icon clicks are resolved by
 * DecideIconClick. Menu changes are emitted as menuRequested and handled queued, so ChangeToMenu
 * replaces the icons only after the click handler has returned. The standby screen hides after a
 * left press and release on it, and while it is shown a 100 ms timer refreshes its time label.
 */
#include "simulator/ui/SimulatorForm.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "simulator/SimulatorRules.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace {

// Side of the square clock panel, in pixels.
constexpr int TimePanelSize = 280;

// A font whose line (ascent plus descent) is at most `cellHeight` pixels: the heights of the
// standby texts are those of their character cells.
QFont FontWithCellHeight(int cellHeight) {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  // Searches downward from cellHeight: for 27 it tries 27, 26, … until the line height fits; if
  // none fits, the font is left at pixel size 2.
  for (int size = cellHeight; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= cellHeight) break;
  }
  return font;
}

QLabel* MakeStandbyLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                         int cellHeight) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(bounds);
  label->setFont(FontWithCellHeight(cellHeight));
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  // Clicks on the texts count as clicks on the standby screen.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QWidget* MakeBlackPanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::black);
  panel->setPalette(palette);
  return panel;
}

}  // namespace

// ---- TMyRunImage ----

TMyRunImage::TMyRunImage(QWidget* parent) : QWidget(parent) {
  // No background of its own: the page shows through the bitmap's transparent colour.
  setAttribute(Qt::WA_NoSystemBackground);
}

void TMyRunImage::SetShowRatio(TExtended ratioWidth, TExtended ratioHeight) {
  FShowRatioWidth = ratioWidth;
  FShowRatioHeight = ratioHeight;
}

void TMyRunImage::AssignImage(const TPageItem* source) {
  if (!source) return;
  // MakeRunIconData reads the ratios, so SetShowRatio must come first; if it throws, FData and the
  // geometry stay unchanged.
  FData = MakeRunIconData(*source, FShowRatioWidth, FShowRatioHeight);
  setGeometry(FData.Bounds);
  // A freshly assigned icon starts unpressed.
  FMDown = false;
  update();
  // A child added to an already shown parent stays hidden until shown explicitly.
  setVisible(true);
}

const QImage& TMyRunImage::ShownImage() const {
  // A sub-menu icon without a pressed bitmap keeps showing its normal picture.
  if (FMDown && !FData.SelectStatusImage.isNull()) return FData.SelectStatusImage;
  return FData.NormalImage;
}

void TMyRunImage::paintEvent(QPaintEvent*) {
  const QImage& image = ShownImage();
  // An icon without a picture draws nothing, so whatever lies beneath shows through.
  if (image.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image);
}

void TMyRunImage::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // Only left presses start a click; other buttons are passed to the base class and otherwise
  // ignored.
  FLeftPressed = true;
  // Backgrounds and icons other than sub-menus get no pressed image.
  if (!FData.IsBackGround && FData.HaveSelectStatus) {
    FMDown = true;
    update();
  }
}

void TMyRunImage::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The pressing widget keeps the mouse until release, so the release point can lie outside;
  // releasing outside cancels the click.
  const bool clicked = FLeftPressed && rect().contains(event->position().toPoint());
  FLeftPressed = false;
  // The handler runs before the pressed image is cleared; queuing of menu changes keeps this icon
  // alive until this method returns.
  if (clicked && OnClick) OnClick(this);
  if (FMDown) {
    FMDown = false;
    update();
  }
}

// ---- TSimulatorForm ----

TSimulatorForm::TSimulatorForm(TProject& project, int startMenuID, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FProject(project),
      FShownMenuID(startMenuID),
      FClock([] { return QDateTime::currentDateTime(); }) {
  setObjectName(QStringLiteral("SimulatorForm"));
  setWindowTitle(QStringLiteral("Simulator"));
  FIconPanel = MakeBlackPanel(this, "IconPanel");
  BuildStandby();
  FCurrTimeTimer = new QTimer(this);
  FCurrTimeTimer->setObjectName(QStringLiteral("CurrTimeTimer"));
  // Ticks every 100 ms, so the minute display lags the clock by at most a tenth of a second.
  FCurrTimeTimer->setInterval(100);
  connect(FCurrTimeTimer, &QTimer::timeout, this, [this] { CurrTimeTimerTimer(); });
  // Queued because ChangeToMenu deletes every icon, including the one whose click asked for the
  // menu; it runs from the event loop after that click has returned.
  connect(this, &TSimulatorForm::menuRequested, this,
          [this](int menuId) { RunGuarded([&] { ChangeToMenu(menuId); }); }, Qt::QueuedConnection);
}

// Stops the clock before the child widgets and the timer are destroyed.
TSimulatorForm::~TSimulatorForm() { FCurrTimeTimer->stop(); }

void TSimulatorForm::BuildStandby() {
  FPanelStandby = MakeBlackPanel(this, "Panel_Standby");
  FPanelTime = MakeBlackPanel(FPanelStandby, "Panel_Time");
  // The panel is placed at top 52 to begin with; ShowStandby repositions it each time the standby
  // screen opens.
  FPanelTime->setGeometry(0, StandbyTimePanelTop, TimePanelSize, TimePanelSize);
  // Placeholder texts until ShowStandby fills them; the date and weekday use 27-pixel cells, the
  // time 93.
  FLabelDate = MakeStandbyLabel(FPanelTime, "Label_Date", QStringLiteral("00/00/0000"), {0, 37, 140, 33}, 27);
  FLabelWeek = MakeStandbyLabel(FPanelTime, "Label_Week", QStringLiteral("Sun."), {224, 37, 53, 33}, 27);
  FLabelTime = MakeStandbyLabel(FPanelTime, "Label_Time", QStringLiteral("00:00"), {19, 120, 237, 112}, 93);
  // Both panels report to this form, so a left press and release anywhere on the standby screen
  // hides it.
  FPanelStandby->installEventFilter(this);
  FPanelTime->installEventFilter(this);
  FPanelStandby->hide();
  FPanelStandby->raise();  // above the icon panel
}

void TSimulatorForm::SetShowRatio(TExtended ratioWidth, TExtended ratioHeight) {
  FShowRatioWidth = ratioWidth;
  FShowRatioHeight = ratioHeight;
}

void TSimulatorForm::SetClientSize(const QSize& size) {
  // The window cannot be resized, and both panels cover the whole client area.
  setFixedSize(size);
  FIconPanel->setGeometry(rect());
  FPanelStandby->setGeometry(rect());
}

void TSimulatorForm::SetClock(std::function<QDateTime()> clock) { FClock = std::move(clock); }

QList<TMyRunImage*> TSimulatorForm::RunImages() const {
  // Direct children only, in creation order, which is their stacking order; the standby panel is
  // not among them.
  return FIconPanel->findChildren<TMyRunImage*>(Qt::FindDirectChildrenOnly);
}

void TSimulatorForm::LoadDesignFrame(TDesignPage* page) {
  if (!page) return;
  for (const auto& item : page->ItemList()) {
    // On the icon panel from the start (later icons lie above earlier ones); freed again
    // when its data cannot be shown.
    auto icon = std::make_unique<TMyRunImage>(FIconPanel);
    icon->SetShowRatio(FShowRatioWidth, FShowRatioHeight);
    // AssignImage may throw; the unique_ptr then deletes this icon, while the icons already
    // released stay in place.
    icon->AssignImage(item.get());
    icon->OnClick = [this](TMyRunImage* clicked) { RunGuarded([&] { SimulatorIconClick(clicked); }); };
    // Ownership passes to the icon panel, the icon's Qt parent.
    icon.release();
  }
}

void TSimulatorForm::ShowMenu(int menuId) {
  const QList<TMyRunImage*> icons = RunImages();
  // Deleted top to bottom; each one leaves the panel as it is destroyed.
  for (auto it = icons.rbegin(); it != icons.rend(); ++it) delete *it;
  FShownMenuID = menuId;
  // A null page leaves the panel empty, since LoadDesignFrame ignores it.
  FCurrShowFrame = FProject.FindDesignPage(menuId);
  LoadDesignFrame(FCurrShowFrame);
}

int TSimulatorForm::RedirectMenu(int menuId) const {
  // Redirection depends on the menu shown now, not only on the target.
  return ::RedirectMenu(FProject.Settings.CurrentDeviceType, FShownMenuID, menuId);
}

void TSimulatorForm::SimulatorIconClick(TMyRunImage* icon) {
  // For example, a non-background icon linking to 12 changes the menu, a link of 0 opens standby,
  // and the default −1 does nothing.
  switch (DecideIconClick(icon->IsBackGround(), icon->LinkMenuID())) {
    case TIconClickAction::ChangeMenu:
      // Handled after this click: the clicked icon is destroyed only then.
      emit menuRequested(icon->LinkMenuID());
      break;
    case TIconClickAction::Standby:
      ShowStandby();
      break;
    case TIconClickAction::None:
      break;
  }
}

void TSimulatorForm::ShowStandby() {
  // Centred across the frame width, so an 800-wide frame puts the 280 panel at (800 − 280) / 2 =
  // 260; the top comes from the standby panel's height.
  FPanelTime->move(StandbyPanelLeft(frameGeometry().width(), FPanelTime->width()),
                   StandbyPanelTop(FPanelStandby->height(), FPanelTime->height()));
  const QDateTime now = FClock();
  FLabelDate->setText(StandbyDateText(now.date()));
  FLabelWeek->setText(StandbyWeekText(now.date()));
  FLabelTime->setText(StandbyTimeText(now.time()));  // no stale clock before the first tick
  // Runs only while standby is shown; HideStandby and hideEvent stop it.
  FCurrTimeTimer->start();
  FPanelStandby->raise();
  FPanelStandby->show();
  // Menu 1 is shown behind the standby screen.
  emit menuRequested(1);
}

void TSimulatorForm::HideStandby() {
  FCurrTimeTimer->stop();
  FPanelStandby->hide();
}

// Only the time ticks; the date and weekday keep the values set when standby opened.
void TSimulatorForm::CurrTimeTimerTimer() { FLabelTime->setText(StandbyTimeText(FClock().time())); }

void TSimulatorForm::ChangeToMenu(int menuId) {
  const int shown = RedirectMenu(menuId);
  // A redirected ID that the project lacks leaves the current menu as it is.
  if (FProject.FindMenuByID(shown)) ShowMenu(shown);
}

bool TSimulatorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPanelStandby || watched == FPanelTime) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The press is consumed and remembered, so the standby screen hides only on a release that
      // follows a left press on it.
      FStandbyPressed = true;
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      if (FStandbyPressed) HideStandby();
      FStandbyPressed = false;
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSimulatorForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Keeps both panels covering the whole client area.
  FIconPanel->setGeometry(rect());
  FPanelStandby->setGeometry(rect());
}

void TSimulatorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    // Each time the window is shown, its frame is centred on the available area of its screen.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TSimulatorForm::hideEvent(QHideEvent* event) {
  // The clock stops with the window.
  FCurrTimeTimer->stop();
  QDialog::hideEvent(event);
}
