/*
 * Shows a design page scaled into a coloured preview panel inside the tool window's preview area
 * and opens the simulator from it. The constructor builds the panel and repaints it whenever the
 * page changes. The size buttons, InitPreviewChoice and ChoosePreviewSize all end in
 * SetPreviewSize, which places the frame and sets FRatios. The panel's paint and double-click
 * events are routed through eventFilter. A double click builds a simulator at FRatios with
 * CreateSimulator and runs it modally.
 */
#include "simulator/ui/PreviewFrame.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "model/Messages.h"
#include "model/SharedState.h"
#include "simulator/PreviewPainter.h"
#include "simulator/ui/SimulatorForm.h"

#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Tolerates null, since any of the three buttons may be missing.
void SetCheckedQuietly(QRadioButton* button, bool checked) {
  if (!button) return;
  // Unchecking a button of an exclusive group needs the group's rule lifted for a moment.
  button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(true);
}

void SetShown(QRadioButton* button, bool shown) {
  if (button) button->setVisible(shown);
}


}  // namespace

TPreviewFrame::TPreviewFrame(TDesignPage* page, QWidget* previewArea)
    : QWidget(previewArea), FPage(page) {
  setObjectName(QStringLiteral("PreviewFrame"));
  FPreviewPanel = new QWidget(this);
  FPreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
  FPreviewPanel->setAutoFillBackground(true);
  QPalette palette = FPreviewPanel->palette();
  palette.setColor(QPalette::Window, PreviewPanelColor);
  FPreviewPanel->setPalette(palette);
  // Paint and double-click events of the panel reach eventFilter, where the icons are drawn over
  // the filled colour.
  FPreviewPanel->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPreviewPanel);
  // The whole area until a size is chosen.
  setGeometry(0, 0, PreviewAreaWidth, PreviewAreaHeight);
  if (page) {
    // Each change only schedules a repaint; tied to this frame, the connections end when it is
    // destroyed.
    auto repaint = [this] { FPreviewPanel->update(); };
    connect(page, &TDesignPage::previewChanged, this, repaint);
    connect(page, &TDesignPage::itemAdded, this, repaint);
    connect(page, &TDesignPage::itemChanged, this, repaint);
    connect(page, &TDesignPage::itemAboutToBeRemoved, this, repaint);
    connect(page, &TDesignPage::cleared, this, repaint);
  }
}

TPreviewFrame::~TPreviewFrame() = default;

void TPreviewFrame::AttachChoiceButtons(QRadioButton* rb35, QRadioButton* rb5, QRadioButton* rb7) {
  FRB35 = rb35;
  FRB5 = rb5;
  FRB7 = rb7;
  // clicked is emitted only for user interaction, not for setChecked, so InitPreviewChoice and
  // ChoosePreviewSize call SetPreviewSize themselves.
  if (rb35) connect(rb35, &QRadioButton::clicked, this, [this] { RB_35InchPreviewClick(); });
  if (rb5) connect(rb5, &QRadioButton::clicked, this, [this] { RB_5InchPreviewClick(); });
  if (rb7) connect(rb7, &QRadioButton::clicked, this, [this] { RB_7InchPreviewClick(); });
}

void TPreviewFrame::AttachChoiceButtons(QWidget* container) {
  if (!container) return;
  // findChild searches all descendants; a name not found yields null, and that button is simply
  // left unattached.
  AttachChoiceButtons(container->findChild<QRadioButton*>(QStringLiteral("RB_35InchPreview")),
                      container->findChild<QRadioButton*>(QStringLiteral("RB_5InchPreview")),
                      container->findChild<QRadioButton*>(QStringLiteral("RB_7InchPreview")));
}

void TPreviewFrame::SetPreviewSize(int choice) {
  const std::optional<QRect> placement = PreviewPlacement(choice);
  // Any other choice leaves the geometry and the ratios as they were.
  if (!placement) return;
  setGeometry(*placement);
  // The ratios follow the placement: a 320 × 240 preview gives 320 / DesignPageWidth across and
  // 240 / page height down.
  FRatios = PreviewRatios(placement->size(), FPage ? FPage->Height() : PageHeightOf({}));
  FPreviewPanel->update();
}

void TPreviewFrame::InitPreviewChoice() {
  const TProjectSettings* settings = FPage ? &FPage->Project().Settings : nullptr;
  // An outdoor station offers only the 3.5-inch button, checked, with the 320 × 240 preview of
  // choice 4.
  if (settings && settings->CurrentDeviceType == DeviceOutdoorStation) {
    SetShown(FRB35, true);
    SetShown(FRB5, false);
    SetShown(FRB7, false);
    SetCheckedQuietly(FRB35, true);
    SetPreviewSize(4);
    return;
  }
  SetShown(FRB35, false);
  SetShown(FRB5, true);
  SetShown(FRB7, true);
  // A missing page counts as screen size 0 and falls into the no-size branch.
  const int screenSize = settings ? settings->CurrentScreenSize : 0;
  if (screenSize == 5) {
    SetCheckedQuietly(FRB5, true);
    SetPreviewSize(5);
  } else if (screenSize == 7) {
    SetCheckedQuietly(FRB7, true);
    SetPreviewSize(7);
  } else {
    // No size yet: the preview shows only its colour until the user picks one.
    SetCheckedQuietly(FRB35, false);
    SetCheckedQuietly(FRB5, false);
    SetCheckedQuietly(FRB7, false);
  }
}

bool TPreviewFrame::ChoosePreviewSize(int size) {
  // Only 4, 5 and 7 map to a button; a hidden button means the device type does not offer that
  // size.
  QRadioButton* button = size == 4 ? FRB35.data() : size == 5 ? FRB5.data() : size == 7 ? FRB7.data() : nullptr;
  if (!button || button->isHidden()) return false;
  // The chosen button is checked and the others unchecked without emitting clicked.
  for (QRadioButton* each : {FRB35.data(), FRB5.data(), FRB7.data()}) SetCheckedQuietly(each, each == button);
  SetPreviewSize(size);
  return true;
}

void TPreviewFrame::PreviewPanelPaint() {
  // An empty page shows only the panel colour.
  if (!FPage || FPage->ItemList().empty()) return;
  QPainter painter(FPreviewPanel);
  PaintPagePreview(painter, FPage, FRatios);
}

std::unique_ptr<TSimulatorForm> TPreviewFrame::CreateSimulator() {
  // CanSimulate stays false until a size has set positive ratios, so with no size chosen the
  // result is null.
  if (!CanSimulate()) return nullptr;
  // The simulator follows its own menus, starting with this page's.
  auto simulator = std::make_unique<TSimulatorForm>(FPage->Project(), FPage->MenuID, window());
  // A monitor doubles the ratios; this one scale sizes both the icons and the client area.
  const TScaleFactors scale = SimulatorScale(FPage->Project().Settings.CurrentDeviceType, FRatios);
  // The ratio must be set before LoadDesignFrame, which hands it to each icon as it is created.
  simulator->SetShowRatio(scale.Width, scale.Height);
  simulator->SetCurrShowFrame(FPage);
  simulator->LoadDesignFrame(FPage);
  // The caption follows the client size, so a 320 × 240 client is titled "3.5 Inch Simulator".
  const QSize clientSize = SimulatorClientSize(scale, FPage->Height());
  simulator->SetClientSize(clientSize);
  simulator->setWindowTitle(SimulatorCaption(clientSize));
  return simulator;
}

void TPreviewFrame::RunSimulator() {
  // Without a chosen size there is nothing to show the page at.
  if (!CanSimulate()) return;
  TProject& project = FPage->Project();
  emit project.startPictureRequested(true);
  // The guard's destructor emits false on scope exit, whether exec returns normally or an
  // exception leaves this method.
  struct THideStartPicture {
    TProject& Project;
    ~THideStartPicture() { emit Project.startPictureRequested(false); }
  } hideStartPicture{project};  // also when the simulator fails
  std::unique_ptr<TSimulatorForm> simulator = CreateSimulator();
  // exec blocks until the simulator closes; locals are destroyed in reverse order, so the form is
  // gone before the guard emits false.
  simulator->exec();
}

void TPreviewFrame::PreviewPanelDblClick() {
  RunGuarded([this] { RunSimulator(); });
}

bool TPreviewFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPreviewPanel) {
    if (event->type() == QEvent::Paint) {
      // The panel's colour is already filled; the icons go over it.
      PreviewPanelPaint();
      // Returning false lets the panel still receive its paint event.
      return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      PreviewPanelDblClick();
      // The double click is consumed so that the panel does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
