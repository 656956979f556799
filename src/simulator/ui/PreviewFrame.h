#pragma once
// The live preview of a design page in its tool window: the page scaled to a 4, 5 or 7 inch
// screen inside the 400 × 240 preview area; a double click opens the simulator on the page.
//
// The page's tool window hosts it:
//   auto* preview = new TPreviewFrame(page, PreviewAreaPanel);
//   preview->AttachChoiceButtons(RB_35InchPreview, RB_5InchPreview, RB_7InchPreview);
//   preview->InitPreviewChoice();
// It repaints on the page's changes by itself.
#include "editor/DesignPage.h"
#include "simulator/PreviewGeometry.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QRadioButton;
class TSimulatorForm;

class TPreviewFrame : public QWidget {
  Q_OBJECT

 public:
  // A preview of `page` placed in `previewArea` (the 400 × 240 area of the tool window).
  explicit TPreviewFrame(TDesignPage* page, QWidget* previewArea = nullptr);
  ~TPreviewFrame() override;

  TDesignPage* Page() const { return FPage; }
  QWidget* PreviewPanel() const { return FPreviewPanel; }
  TExtended ShowRatioWidth() const { return FRatios.Width; }
  TExtended ShowRatioHeight() const { return FRatios.Height; }

  // The three size buttons: clicking one chooses its size. Any may be null.
  void AttachChoiceButtons(QRadioButton* rb35, QRadioButton* rb5, QRadioButton* rb7);
  // The same, with the buttons found by name ("RB_35InchPreview", "RB_5InchPreview",
  // "RB_7InchPreview") among the children of `container`.
  void AttachChoiceButtons(QWidget* container);

  // Sizes and places the preview for 4, 5 or 7 inch and sets its ratios; other values do nothing.
  void SetPreviewSize(int choice);
  // The buttons of the device type, and the first size: 4 inch for an outdoor station, the
  // project's screen size (5 or 7) for a monitor; none for other monitor sizes.
  void InitPreviewChoice();
  // Checks the button of size 4, 5 or 7 and shows that size, when the device offers it (its
  // button is shown); returns false and changes nothing otherwise.
  bool ChoosePreviewSize(int size);

  // Opens the simulator on the page, modally, at the scale of the chosen preview size; the
  // page's project asks for the start picture meanwhile (startPictureRequested true, then false).
  void RunSimulator();
  // Steps of RunSimulator up to showing: the simulator prepared for the page, with its
  // scale, icons, client size and caption; null without a page or without a chosen size.
  std::unique_ptr<TSimulatorForm> CreateSimulator();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PreviewPanelPaint();
  void PreviewPanelDblClick();
  void RB_35InchPreviewClick() { SetPreviewSize(4); }
  void RB_5InchPreviewClick() { SetPreviewSize(5); }
  void RB_7InchPreviewClick() { SetPreviewSize(7); }

  QPointer<TDesignPage> FPage;
  QWidget* FPreviewPanel = nullptr;
  QPointer<QRadioButton> FRB35;
  QPointer<QRadioButton> FRB5;
  QPointer<QRadioButton> FRB7;
  // A page and a chosen preview size: what the simulator needs to show the page.
  bool CanSimulate() const { return FPage && FRatios.Width > 0 && FRatios.Height > 0; }

  TScaleFactors FRatios{};  // page to preview, per axis; 0 until a size is chosen
};
