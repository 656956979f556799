/*
 * Builds and runs the modal IH Interface dialog: a scroll area stacking one TIHFrame per pairing
 * of an IH record with a submenu icon of the page, above a panel with the one-byte head edit and
 * OK/Cancel. Each frame counts its bytes left through a callback that returns the head as
 * currently typed, and every edit of the head refreshes all frames. OK runs ApplyAndSave under
 * RunGuarded: the head size and every frame's commands are checked first, then EditIHInterface
 * applies the head and frames to the project's IH data, and any step it returns goes onto the
 * project's history.
 */
#include "ih/ui/IHInterfaceForm.h"

#include "editor/DesignPage.h"
#include "editor/Project.h"
#include "ih/IHData.h"
#include "ih/IHEditStep.h"
#include "ih/ui/IHFrame.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

// CustomizeWindowHint with only title, system menu and close hints leaves the dialog without
// minimize or maximize buttons.
TIHInterfaceForm::TIHInterfaceForm(TDesignPage& page, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FPage(page),
      FProject(page.Project()) {
  setObjectName(QStringLiteral("IHInterfaceForm"));
  setWindowTitle(QStringLiteral("IH Interface"));

  FScrollBox = new QScrollArea(this);
  FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setWidgetResizable(true);
  // No horizontal scroll bar, so frames must fit the fixed ClientWidth.
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFrameHolder = new QWidget;
  auto* frameLayout = new QVBoxLayout(FFrameHolder);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->setSpacing(0);
  FScrollBox->setWidget(FFrameHolder);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("AdvPanel2"));
  bottom->setFixedHeight(BottomPanelHeight);
  auto* headLabel = new QLabel(QStringLiteral("Interface Head (1 byte)"), bottom);
  FEditIHHeadData = new QLineEdit(bottom);
  FEditIHHeadData->setObjectName(QStringLiteral("Edit_IHHeadData"));
  LimitTyping(FEditIHHeadData, HeadLength);
  FEditIHHeadData->setFixedWidth(32);
  FEditIHHeadData->setAlignment(Qt::AlignCenter);
  headLabel->setBuddy(FEditIHHeadData);
  FBtnOK = new QPushButton(QStringLiteral("OK"), bottom);
  FBtnOK->setObjectName(QStringLiteral("Btn_OK"));
  FBtnOK->setDefault(true);
  FBtnCancel = new QPushButton(QStringLiteral("Cancel"), bottom);
  FBtnCancel->setObjectName(QStringLiteral("Btn_Cancel"));
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(10, 0, 10, 0);
  bottomLayout->addWidget(headLabel);
  bottomLayout->addWidget(FEditIHHeadData);
  bottomLayout->addStretch();
  bottomLayout->addWidget(FBtnOK);
  bottomLayout->addWidget(FBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FScrollBox, 1);
  layout->addWidget(bottom);

  connect(FBtnOK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Set before the textChanged connection below, so filling the edit does not trigger a refresh of
  // the frames.
  ShowWholeText(FEditIHHeadData, FromAnsi(FProject.IH.CurrentIHHeadData), HeadLength);
  CreateFrames();
  // Every command string holds the head: its bytes left follow it.
  connect(FEditIHHeadData, &QLineEdit::textChanged, this, [this] {
    for (TIHFrame* frame : FFrames) frame->UpdateBytesLeft();
  });
  // The trailing stretch keeps the frames packed at the top when the scroll area is taller than
  // they are.
  frameLayout->addStretch();
  // Example: three frames of 200 give 600 + 40 = 640, under the cap; four give 840, cut to 650
  // with the rest reached by scrolling. FHeightSum then holds the client height that FHeight()
  // reports.
  FHeightSum = std::min(FHeightSum + BottomPanelHeight, MaxClientHeight);
  setFixedSize(ClientWidth, FHeightSum);
}

TIHInterfaceForm::~TIHInterfaceForm() = default;

// Outer loop over records, inner over page items: a record gets one frame for each submenu item
// whose code matches, so frames follow record order and two items with the same code yield two
// frames of one record. Records without a matching item get no frame.
void TIHInterfaceForm::CreateFrames() {
  const int chosen = FPage.IHEditIconCode();
  for (const auto& record : FProject.IH.IHInterfaceList) {
    for (size_t position = 0; position < FPage.ItemList().size(); ++position) {
      const TRIconItem* entry = FPage.ItemList()[position]->RIcon;
      if (!entry || entry->IconType != ritSubMenu || entry->Code != record->IconCode) continue;
      auto* frame = new TIHFrame(record->IHType, FProject, FFrameHolder);
      // Named after the item's position in the page list, not after the record.
      frame->setObjectName(QStringLiteral("IHI_") + QString::number(position));
      FFrameHolder->layout()->addWidget(frame);
      frame->SetIconCode(record->IconCode, record->IconCode == chosen);
      frame->SetHead([this] { return EditedHead(); });
      frame->setVisible(true);
      frame->DoInitVCLValue();
      FHeightSum += frame->height();
      FFrames.push_back(frame);
    }
  }
}

// Both checks run before EditIHInterface, so a thrown TError leaves the project's head and records
// untouched. ToAnsi itself may also throw for text code page 936 cannot hold.
void TIHInterfaceForm::ApplyAndSave() {
  const QByteArray head = ToAnsi(FEditIHHeadData->text());
  if (head.size() > HeadLength)
    throw TError(QStringLiteral("The interface head \"%1\" takes %2 bytes; it must be a single byte.")
                     .arg(FEditIHHeadData->text(), QString::number(head.size())));
  // What Output Config would refuse is refused here, with its words, before anything is kept.
  for (const TIHFrame* frame : FFrames) frame->CheckCommandsFit(head);
  TProject* project = &FProject;
  auto step = EditIHInterface(FProject.IH, [project] { return project->ProjectPath; }, [this, &head] {
    FProject.IH.CurrentIHHeadData = head;
    for (TIHFrame* frame : FFrames) frame->DoSaveVCLValue();  // a later frame of the same icon wins
  });
  // A null step means nothing is pushed onto the history.
  if (step) FProject.PushSavedStep(std::move(step));
}

// A head code page 936 cannot encode falls back to its UTF-8 bytes so byte counting keeps working
// while typing; OK still refuses such a head in ApplyAndSave.
QByteArray TIHInterfaceForm::EditedHead() const {
  try {
    return ToAnsi(FEditIHHeadData->text());
  } catch (const TError&) {
    return FEditIHHeadData->text().toUtf8();
  }
}

void TIHInterfaceForm::Btn_OKClick() {
  // The dialog closes only when RunGuarded reports the save went through; otherwise it stays open
  // with the user's edits.
  if (RunGuarded([this] { ApplyAndSave(); })) accept();
}

void TIHInterfaceForm::showEvent(QShowEvent* event) {
  // Centred after the base class has handled the show, so frameGeometry includes the window frame;
  // with no screen the position is left alone.
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void DoEditIHInterface(TDesignPage& page, QWidget* owner) {
  // The unique_ptr deletes the dialog as soon as exec returns, whichever button closed it.
  const auto dialog = std::make_unique<TIHInterfaceForm>(page, owner);
  dialog->exec();
}
