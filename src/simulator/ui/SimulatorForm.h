#pragma once
// The simulator window: runs the designed menus the way the device shows them, one menu
// page at a time, scaled from the design page, with the device's standby screen.
#include "editor/DesignPage.h"
#include "simulator/RunIcon.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QTimer;
class TProject;

// One placed icon in the simulator: stretched and transparent; a sub-menu icon shows its
// pressed image while the left button is held on it.
class TMyRunImage : public QWidget {
  Q_OBJECT

 public:
  explicit TMyRunImage(QWidget* parent = nullptr);

  void SetShowRatio(TExtended ratioWidth, TExtended ratioHeight);
  // Copies a placed icon's data, scaled bounds and pictures (nothing for a null icon).
  // Throws TError when the icon's call ID is not a decimal integer.
  void AssignImage(const TPageItem* source);

  const QString& FileName() const { return FData.FileName; }
  int IconCode() const { return FData.IconCode; }
  const QString& IconDec() const { return FData.IconDec; }
  bool IsBackGround() const { return FData.IsBackGround; }
  int LinkMenuID() const { return FData.LinkMenuID; }
  bool HaveSelectStatus() const { return FData.HaveSelectStatus; }
  bool MDown() const { return FMDown; }
  TExtended ShowRatioWidth() const { return FShowRatioWidth; }
  TExtended ShowRatioHeight() const { return FShowRatioHeight; }

  // Runs on a left click (press and release on the icon), before the release is handled.
  std::function<void(TMyRunImage*)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const QImage& ShownImage() const;

  TRunIconData FData;
  TExtended FShowRatioWidth = 0;
  TExtended FShowRatioHeight = 0;
  bool FMDown = false;       // the pressed image is shown
  bool FLeftPressed = false;  // a left press on this icon waits for its release
};

class TSimulatorForm : public QDialog {
  Q_OBJECT

 public:
  // The simulator of a project's menus, starting at menu startMenuID.
  TSimulatorForm(TProject& project, int startMenuID, QWidget* parent = nullptr);
  ~TSimulatorForm() override;

  void SetShowRatio(TExtended ratioWidth, TExtended ratioHeight);
  TExtended ShowRatioWidth() const { return FShowRatioWidth; }
  TExtended ShowRatioHeight() const { return FShowRatioHeight; }
  void SetCurrShowFrame(TDesignPage* page) { FCurrShowFrame = page; }
  TDesignPage* CurrShowFrame() const { return FCurrShowFrame; }
  // Fixes the window's client area to that size.
  void SetClientSize(const QSize& size);

  // Adds one simulator icon per placed icon of the page, in page order (later icons on top).
  void LoadDesignFrame(TDesignPage* page);
  // Replaces the shown icons by those of that menu's page; ShownMenuID follows.
  void ShowMenu(int menuId);
  int ShownMenuID() const { return FShownMenuID; }
  // The menu a link really opens on this device, from the menu shown now.
  int RedirectMenu(int menuId) const;
  // Follows the icon's link (queued, so the icon outlives its own click) or shows standby.
  void SimulatorIconClick(TMyRunImage* icon);
  void ShowStandby();
  void HideStandby();

  // The source of the current local time (the machine's clock unless a test sets one).
  void SetClock(std::function<QDateTime()> clock);

  // The shown icons, bottom to top.
  QList<TMyRunImage*> RunImages() const;
  QWidget* Panel_Standby() const { return FPanelStandby; }
  QWidget* Panel_Time() const { return FPanelTime; }
  QLabel* Label_Date() const { return FLabelDate; }
  QLabel* Label_Week() const { return FLabelWeek; }
  QLabel* Label_Time() const { return FLabelTime; }
  QTimer* CurrTimeTimer() const { return FCurrTimeTimer; }

 signals:
  // A click or standby asks for a menu. The form connects it to itself queued: the menu
  // changes once the running handler has returned (the clicked icon is destroyed only then).
  void menuRequested(int menuId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Shows the menu a request leads to on this device, when the project has it.
  void ChangeToMenu(int menuId);
  void CurrTimeTimerTimer();
  void BuildStandby();

  TExtended FShowRatioWidth = 0;
  TExtended FShowRatioHeight = 0;
  TProject& FProject;
  int FShownMenuID;
  QPointer<TDesignPage> FCurrShowFrame;
  std::function<QDateTime()> FClock;
  bool FStandbyPressed = false;

  QWidget* FIconPanel = nullptr;
  QWidget* FPanelStandby = nullptr;
  QWidget* FPanelTime = nullptr;
  QLabel* FLabelDate = nullptr;
  QLabel* FLabelWeek = nullptr;
  QLabel* FLabelTime = nullptr;
  QTimer* FCurrTimeTimer = nullptr;
};
