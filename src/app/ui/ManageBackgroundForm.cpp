/*
 * Shows the image of library icon 0 and lets the user replace that icon's bitmap file. The dialog
 * has a fixed size, and a right-click on the picture opens a one-entry menu that leads to
 * Menu_ChangeBackgroundClick. That handler reads and checks the chosen bitmap, then hands its
 * bytes to ReplaceBackgroundFile, which writes them over icon 0's file and emits the project's
 * iconFileReplaced. OK sets the project's main background code to 0 and accepts; Cancel only
 * rejects. Every handler except Cancel runs inside RunGuarded.
 */
#include "app/ui/ManageBackgroundForm.h"

#include "app/ProgramSettings.h"
#include "editor/Project.h"
#include "model/BmpReader.h"
#include "model/FileIO.h"
#include "model/Helpers.h"
#include "model/IconRegistry.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TManageBackgroundForm::TManageBackgroundForm(TProject& project, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FProject(project),
      FPicture(new QLabel(this)),
      FPopup(new QMenu(this)),
      FOK(new QPushButton(QStringLiteral("OK"), this)),
      FCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("ManageBackgroundForm"));
  setWindowTitle(QStringLiteral("Manage Background"));
  auto* label = new QLabel(QStringLiteral("Right menu choose to replace the background"), this);
  label->setObjectName(QStringLiteral("Label1"));
  FPicture->setObjectName(QStringLiteral("Image_MainBackground0"));
  FPicture->setFixedSize(PictureWidth, PictureHeight);
  FPicture->setScaledContents(true);  // stretched to fit
  FPicture->setFrameShape(QFrame::StyledPanel);
  FPicture->setContextMenuPolicy(Qt::CustomContextMenu);
  FPopup->setObjectName(QStringLiteral("PopupMenu_Background"));
  FChangeBackground = FPopup->addAction(QStringLiteral("Change Background"));
  FChangeBackground->setObjectName(QStringLiteral("Menu_ChangeBackground"));
  FOK->setObjectName(QStringLiteral("Btn_OK"));
  FCancel->setObjectName(QStringLiteral("Btn_Cancel"));

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(FOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(FCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FPicture);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(FPicture, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { RunGuarded([&] { FPopup->popup(FPicture->mapToGlobal(at)); }); });
  connect(FChangeBackground, &QAction::triggered, this,
          [this] { RunGuarded([this] { Menu_ChangeBackgroundClick(); }); });
  connect(FOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { Btn_OKClick(); }); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The picture is disabled and left blank when there is no icon 0 or when icon 0 has no image
  // file name.
  const TRIconItem* background = FProject.IconManager.GetItemByCode(0);
  const bool shown = background && !background->ImageFileName.isEmpty();
  FPicture->setEnabled(shown);
  if (shown) ShowPicture(background->Image());
}

void TManageBackgroundForm::ShowPicture(const QImage& image) {
  FPicture->setPixmap(QPixmap::fromImage(image));
}

void TManageBackgroundForm::Menu_ChangeBackgroundClick() {
  // Reset first, so a cancelled choice, a thrown error, or picking icon 0's own file all leave
  // BackgroundChange false.
  FBackgroundChange = false;
  const QString chosen = UserInterface().ChooseOpenFile(
      QStringLiteral("Change Background"), RememberedFolder(SettingsKeys::ChangeBackgroundPlace, AppPath),
      QStringLiteral("Bitmaps (*.bmp)"));
  // An empty result ends the click with nothing remembered, read or replaced.
  if (chosen.isEmpty()) return;
  // The folder is remembered before the read, so the next dialog opens there even if this bitmap
  // fails its checks.
  RememberFolderOfFile(SettingsKeys::ChangeBackgroundPlace, chosen);
  const TCheckedBitmap bitmap = ReadCheckedBitmap(chosen);  // whole and sound before anything is replaced
  if (!SameSize(bitmap.Image.width(), DesignPageWidth, bitmap.Image.height(), FProject.PageHeight()))
    ShowError(MessageTexts::SizeDiffers);
  // The bytes already read and checked are what gets written, so the file is not read a second
  // time.
  if (ReplaceBackgroundFile(chosen, bitmap.Bytes)) FBackgroundChange = true;
  // If ReplaceBackgroundFile threw, this line never runs and the old picture stays. When the
  // chosen file is icon 0's own, it shows the same image again.
  ShowPicture(bitmap.Image);  // only once the file on disk holds it
}

bool TManageBackgroundForm::ReplaceBackgroundFile(const QString& chosenFile, const QByteArray& bytes) {
  const QString name = FindIconFileName(FProject.IconFolder(), 0);
  // An empty name means the icon folder holds no file for code 0, so there is nothing to
  // overwrite.
  if (name.isEmpty())
    throw TError(QStringLiteral("The project has no main background bitmap (000-*.bmp) in %1 to replace.")
                     .arg(Native(FProject.IconFolder())));
  const QString target = FProject.IconFolder() + name;
  // Picking icon 0's own file writes nothing and emits no signal.
  if (SamePath(chosenFile, target)) return false;
  WriteFileAtomically(target, bytes);
  // Emitted only after the write returned, so a failed write never tells the project that the file
  // changed.
  emit FProject.iconFileReplaced(target);
  return true;
}

void TManageBackgroundForm::Btn_OKClick() {
  // Set on every OK, whether or not a file was replaced during this dialog.
  FProject.Settings.CurrentMainBackgroundCode = 0;
  accept();
}
