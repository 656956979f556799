/*
 * Builds the project-info dialog and moves values between its controls and the place's shared
 * state. The constructor only lays out and wires the controls. The language list and the values
 * arrive in FormActivate on the first show, so SetLanguageNameList, SetEdit and SetSaveAs belong
 * before the dialog is shown. LoadProjectInfo puts the mode's initial values into the controls. OK
 * runs Commit, which reads the controls back and hands them to CommitProjectInfo before the dialog
 * closes.
 */
#include "app/ui/ProjectInfoForm.h"

#include "app/ui/FolderEdit.h"
#include "app/ProjectInfo.h"
#include "model/Messages.h"
#include "model/SharedState.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A combo with an object name and fixed items. The screen-size items must keep the "N Inch" form
// that LoadProjectInfo writes and Commit parses.
QComboBox* MakeList(const char* name, const QStringList& items, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->addItems(items);
  return combo;
}

}  // namespace

TProjectInfoForm::TProjectInfoForm(TProjectPlace& place, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FPlace(place),
      FVideoStandard(MakeList("CB_VideoStandard", {"NTSC", "PAL"}, this)),
      FScreenSize(MakeList("CB_ScreenSize", {"4 Inch", "5 Inch", "7 Inch"}, this)),
      FSystemType(MakeList("CB_SystemType", {"AT", "DT"}, this)),
      FLanguage(MakeList("CB_Language", {}, this)),
      FSavePath(new TFolderEdit(this)),
      FOK(new QPushButton(QStringLiteral("OK"), this)),
      FCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("ProjectInfoForm"));
  setWindowTitle(QStringLiteral("New Project Info"));
  FSavePath->setObjectName(QStringLiteral("Edit_ProjectSavePath"));
  FSavePath->setMinimumWidth(300);
  FOK->setObjectName(QStringLiteral("Btn_OK"));
  FCancel->setObjectName(QStringLiteral("Btn_Cancel"));
  FOK->setDefault(true);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->addRow(QStringLiteral("Save Path"), FSavePath);
  form->addRow(QStringLiteral("Video Standard"), FVideoStandard);
  form->addRow(QStringLiteral("Screen Size"), FScreenSize);
  form->addRow(QStringLiteral("System Type"), FSystemType);
  form->addRow(QStringLiteral("Language"), FLanguage);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(FOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(FCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed single border

  // Tab order as laid out, from the folder down to the buttons.
  QWidget::setTabOrder(FSavePath->Edit(), FSavePath->BrowseButton());
  QWidget::setTabOrder(FSavePath->BrowseButton(), FVideoStandard);
  QWidget::setTabOrder(FVideoStandard, FScreenSize);
  QWidget::setTabOrder(FScreenSize, FSystemType);
  QWidget::setTabOrder(FSystemType, FLanguage);
  QWidget::setTabOrder(FLanguage, FOK);
  QWidget::setTabOrder(FOK, FCancel);
  FSavePath->BrowseButton()->setFocus();

  // OK validates itself; the box must not accept on its own.
  connect(FOK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps only pointers, so the items must outlive the dialog. A call after the first show changes
// nothing visible, because FormActivate fills the combo only once.
void TProjectInfoForm::SetLanguageNameList(const TOwnedList<TMyLanguageItem>& languages) {
  FLanguageNameList.clear();
  for (const auto& language : languages) FLanguageNameList.push_back(language.get());
}

void TProjectInfoForm::showEvent(QShowEvent* event) {
  // FormActivate runs before the base show event, so the controls are filled when the dialog
  // appears; later shows keep whatever the user left.
  if (!FActivated) FormActivate();
  QDialog::showEvent(event);
}

void TProjectInfoForm::FormActivate() {
  // Set first, so that a direct call before showing also stops showEvent from filling the controls
  // a second time.
  FActivated = true;
  FLanguage->clear();
  // Each line reads ID-Name (Abbr): ID 2, Name English and Abbr EN give "2-English (EN)". The
  // combo index follows list order, not the ID.
  for (const TMyLanguageItem* language : FLanguageNameList)
    FLanguage->addItem(QStringLiteral("%1-%2 (%3)")
                           .arg(language->ID)
                           .arg(language->Name, language->Abbr));
  LoadProjectInfo();
  // Edit takes precedence over SaveAs, as it does in Mode().
  if (FEdit)
    setWindowTitle(QStringLiteral("Edit Project Info"));
  else if (FSaveAs)
    setWindowTitle(QStringLiteral("Save As Project Info"));
  else
    setWindowTitle(QStringLiteral("New Project Info"));  // PAL and 5 Inch come from Initial()
  // The mode and place decide which controls may change; the language combo stays enabled in every
  // mode.
  const auto enabled = TProjectInfoFieldsEnabled::For(Mode(), FPlace);
  FSavePath->setEnabled(enabled.Folder);
  FVideoStandard->setEnabled(enabled.VideoStandard);
  FScreenSize->setEnabled(enabled.ScreenSize);
  FSystemType->setEnabled(enabled.SystemType);
}

void TProjectInfoForm::LoadProjectInfo() {
  const TProjectInfoValues values = TProjectInfoValues::Initial(Mode(), FPlace);
  FSavePath->setText(values.Folder);
  FVideoStandard->setCurrentText(values.VideoStandard);
  FSystemType->setCurrentText(values.SystemType);
  FScreenSize->setCurrentText(QStringLiteral("%1 Inch").arg(values.ScreenSize));
  // A language number beyond the list selects nothing, and OK then keeps it.
  FLanguage->setCurrentIndex(values.Language <= FLanguage->count() ? values.Language - 1 : -1);
}

TProjectInfoMode TProjectInfoForm::Mode() const {
  return FEdit ? TProjectInfoMode::Edit : FSaveAs ? TProjectInfoMode::SaveAs : TProjectInfoMode::New;
}

void TProjectInfoForm::Btn_OKClick() {
  // Commit runs before accept(), so if Commit throws, accept() is never reached and the dialog
  // stays open.
  RunGuarded([this] {
    Commit();
    accept();
  });
}

void TProjectInfoForm::Commit() {
  TProjectInfoValues values;
  values.Folder = FSavePath->text();
  values.VideoStandard = FVideoStandard->currentText();
  const QString screenSize = FScreenSize->currentText();
  // Takes the number before the first space: "7 Inch" gives 7, and an empty text gives 0.
  values.ScreenSize = screenSize.isEmpty() ? 0 : screenSize.section(QLatin1Char(' '), 0, 0).toInt();
  values.SystemType = FSystemType->currentText();
  // Index 0 maps back to language 1. With no selection, the language already in the settings is
  // kept.
  values.Language = FLanguage->currentIndex() >= 0 ? FLanguage->currentIndex() + 1 : FPlace.Settings.CurrentLanguage;
  // FChange is only ever set to true, so once one OK has changed something, later OKs leave it
  // true.
  if (CommitProjectInfo(values, FPlace)) FChange = true;
}
