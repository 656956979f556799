/*
 * Builds the dialog that asks for the output folder. On OK it keeps the chosen folder in Path()
 * and, unless it is the project's own folder, in the program settings. The field starts at the
 * remembered output destination or, failing that, at the project's folder. Path() stays empty
 * until an OK runs through to accept().
 */
#include "app/ui/SelectSavePathForm.h"

#include "app/ProgramSettings.h"
#include "app/ui/FolderEdit.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelectSavePathForm::TSelectSavePathForm(const QString& projectFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FProjectFolder(projectFolder),
      FSavePath(new TFolderEdit(this)),
      FOK(new QPushButton(QStringLiteral("OK"), this)),
      FCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("SelectSavePathForm"));
  setWindowTitle(QStringLiteral("Select Save Path"));
  FSavePath->setObjectName(QStringLiteral("DE_SavePath"));
  FSavePath->setMinimumWidth(320);
  // The folder Output Config last copied to, while it is there; else the project's folder.
  FSavePath->setText(RememberedFolder(SettingsKeys::OutputDestination, FProjectFolder));
  FOK->setObjectName(QStringLiteral("Btn_OK"));
  FCancel->setObjectName(QStringLiteral("Btn_Cancel"));
  FOK->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Select Save Path:"), this));
  // A stretch factor of 1 lets the folder field take the extra width of the row.
  row->addWidget(FSavePath, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(FOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(FCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(FOK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectSavePathForm::Btn_OKClick() {
  // The steps run in order and accept() comes last, so the dialog closes only when everything
  // before it completed. FPath is set just before the folder is remembered.
  RunGuarded([this] {
    if (FSavePath->text().isEmpty()) ShowError(MessageTexts::SelectSavePath);
    FPath = FSavePath->text();
    // The project's own folder means "no copy": it is not where the next project's files go.
    if (!SamePath(FPath, FProjectFolder)) RememberFolder(SettingsKeys::OutputDestination, FPath);
    accept();
  });
}
