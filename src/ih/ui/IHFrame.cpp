#include "ih/ui/BaseIHFrame.h"

#include "model/SharedState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor Lime(0, 255, 0);
const QColor Silver(192, 192, 192);

QString GroupBoxStyle(bool chosen) {
  return chosen ? QStringLiteral("QGroupBox#GroupBox { border: 2px solid rgb(0, 255, 0); border-radius: 6px; }")
                : QStringLiteral("QGroupBox#GroupBox { border: 1px solid rgb(160, 160, 160); border-radius: 6px; }");
}

QLineEdit* MakeCommandEdit(QWidget* parent, const QString& cmdName) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("Edit_") + cmdName);
  LimitTyping(edit, TBaseIHFrame::CommandLength);
  edit->setToolTip(cmdName);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(TBaseIHFrame::CommandLength, QLatin1Char('0'))) + 10);
  return edit;
}

}  // namespace

void LimitTyping(QLineEdit* edit, int limit) {
  edit->setMaxLength(limit);
  // The limit follows a longer text down as the user deletes, never below `limit`.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
    edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
  });
}

void ShowWholeText(QLineEdit* edit, const QString& text, int limit) {
  // QLineEdit cuts a text longer than its maximum length.
  edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
  edit->setText(text);
}

TBaseIHFrame::TBaseIHFrame(QWidget* parent, int height) : QFrame(parent) {
  setFixedHeight(height);
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(4, 3, 4, 3);
  FGroupBox = new QGroupBox(this);
  FGroupBox->setObjectName(QStringLiteral("GroupBox"));
  FGroupBox->setStyleSheet(GroupBoxStyle(false));
  frameLayout->addWidget(FGroupBox);

  FImageIcon = new QLabel(FGroupBox);
  FImageIcon->setObjectName(QStringLiteral("Image_Icon"));
  FImageIcon->setFixedSize(IconSize, IconSize);
  FLabel8 = new QLabel(QStringLiteral("Icon Code:"), FGroupBox);
  FLabel8->setObjectName(QStringLiteral("Label8"));
  FLabelIconCode = new QLabel(FGroupBox);
  FLabelIconCode->setObjectName(QStringLiteral("Label_IconCode"));

  auto* codeRow = new QHBoxLayout;
  codeRow->setSpacing(4);
  codeRow->addWidget(FLabel8);
  codeRow->addWidget(FLabelIconCode);
  codeRow->addStretch();
  auto* iconColumn = new QVBoxLayout;
  iconColumn->setSpacing(4);
  iconColumn->addWidget(FImageIcon);
  iconColumn->addLayout(codeRow);
  iconColumn->addStretch();

  FGrid = new QGridLayout;
  FGrid->setHorizontalSpacing(6);
  FGrid->setVerticalSpacing(4);
  FGrid->setColumnMinimumWidth(2, 8);  // gap before the "Res_" column

  auto* groupLayout = new QHBoxLayout(FGroupBox);
  groupLayout->setContentsMargins(8, 6, 8, 6);
  groupLayout->setSpacing(10);
  groupLayout->addLayout(iconColumn);
  groupLayout->addLayout(FGrid, 1);
}

TBaseIHFrame::~TBaseIHFrame() = default;

void TBaseIHFrame::AddCommandRow(const QString& caption, const QString& cmdName) {
  auto* check = new QCheckBox(caption, FGroupBox);
  check->setObjectName(QStringLiteral("CB_") + cmdName);
  FGrid->addWidget(check, FCommandRows, 0);
  FGrid->addWidget(MakeCommandEdit(FGroupBox, cmdName), FCommandRows, 1);
  ++FCommandRows;
  PackRowsAtTop();
}

void TBaseIHFrame::AddResponseEdit(const QString& cmdName) {
  auto* label = new QLabel(cmdName, FGroupBox);
  auto* edit = MakeCommandEdit(FGroupBox, cmdName);
  label->setBuddy(edit);
  FGrid->addWidget(label, FResponseRows, 3);
  FGrid->addWidget(edit, FResponseRows, 4);
  ++FResponseRows;
  PackRowsAtTop();
}

void TBaseIHFrame::PackRowsAtTop() {
  // The empty row below the last one takes the spare height.
  const int rows = std::max(FCommandRows, FResponseRows);
  for (int row = 0; row < rows; ++row) FGrid->setRowStretch(row, 0);
  FGrid->setRowStretch(rows, 1);
}

void TBaseIHFrame::DoInitVCLValue() {
  FLabelIconCode->setText(QString::number(FIconCode));
  const bool chosen = FIconCode == IHEditIconCode;
  ShowIconPicture(chosen);
  // The icon the user chose is marked by a lime border.
  if (chosen) FGroupBox->setStyleSheet(GroupBoxStyle(true));
  if (const TIHInterfaceItem* record = FindIHItemByCode(FIconCode))
    for (const auto& cmd : record->CmdList) GetIHVCLValue(*cmd);
}

void TBaseIHFrame::DoSaveVCLValue() {
  if (TIHInterfaceItem* record = FindIHItemByCode(FIconCode))
    for (const auto& cmd : record->CmdList) SetIHVCLValue(*cmd);
}

void TBaseIHFrame::GetIHVCLValue(const TIHCmd& aCmd) {
  if (auto* check = FGroupBox->findChild<QCheckBox*>(QStringLiteral("CB_") + aCmd.CmdName))
    check->setChecked(aCmd.Enable);
  if (auto* edit = FGroupBox->findChild<QLineEdit*>(QStringLiteral("Edit_") + aCmd.CmdName))
    ShowWholeText(edit, aCmd.Cmd, CommandLength);
}

void TBaseIHFrame::SetIHVCLValue(TIHCmd& aCmd) {
  if (const auto* check = FGroupBox->findChild<QCheckBox*>(QStringLiteral("CB_") + aCmd.CmdName))
    aCmd.Enable = check->isChecked();
  if (const auto* edit = FGroupBox->findChild<QLineEdit*>(QStringLiteral("Edit_") + aCmd.CmdName))
    aCmd.Cmd = edit->text();
}

void TBaseIHFrame::ShowIconPicture(bool chosen) {
  QPixmap picture(IconSize, IconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (const TRIconItem* entry = IconManager.GetItemByCode(FIconCode); entry && !entry->Image().isNull())
    painter.drawImage(picture.rect(), entry->Image());
  QPen pen(chosen ? Lime : Silver, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, IconSize), QPoint(IconSize, IconSize), QPoint(IconSize, 0)}));
  painter.end();
  FImageIcon->setPixmap(picture);
}

TIHI_LightFrame::TIHI_LightFrame(QWidget* parent) : TBaseIHFrame(parent, 121) {
  AddCommandRow(QStringLiteral("Status"), QStringLiteral("Cmd_Status"));
  AddCommandRow(QStringLiteral("Open"), QStringLiteral("Cmd_Open"));
  AddCommandRow(QStringLiteral("Close"), QStringLiteral("Cmd_Close"));
  AddResponseEdit(QStringLiteral("Res_Open"));
  AddResponseEdit(QStringLiteral("Res_Close"));
}

TIHI_AirConFrame::TIHI_AirConFrame(QWidget* parent) : TBaseIHFrame(parent, 178) {
  AddCommandRow(QStringLiteral("Status"), QStringLiteral("Cmd_Status"));
  AddCommandRow(QStringLiteral("Open"), QStringLiteral("Cmd_Open"));
  AddCommandRow(QStringLiteral("Close"), QStringLiteral("Cmd_Close"));
  AddCommandRow(QStringLiteral("Dec"), QStringLiteral("Cmd_Dec"));
  AddCommandRow(QStringLiteral("Inc"), QStringLiteral("Cmd_Inc"));
  AddResponseEdit(QStringLiteral("Res_Open"));
  AddResponseEdit(QStringLiteral("Res_Close"));
}

TIHI_CurtainFrame::TIHI_CurtainFrame(QWidget* parent) : TBaseIHFrame(parent, 126) {
  AddCommandRow(QStringLiteral("Up"), QStringLiteral("Cmd_Up"));
  AddCommandRow(QStringLiteral("Stop"), QStringLiteral("Cmd_Stop"));
  AddCommandRow(QStringLiteral("Down"), QStringLiteral("Cmd_Down"));
  AddResponseEdit(QStringLiteral("Res_Up"));
  AddResponseEdit(QStringLiteral("Res_Stop"));
  AddResponseEdit(QStringLiteral("Res_Down"));
}

TIHI_ScenarioFrame::TIHI_ScenarioFrame(QWidget* parent) : TBaseIHFrame(parent, 121) {
  AddCommandRow(QStringLiteral("Read"), QStringLiteral("Cmd_Read"));
  AddCommandRow(QStringLiteral("Enable"), QStringLiteral("Cmd_Enable"));
  AddResponseEdit(QStringLiteral("Res_Enable"));
  AddResponseEdit(QStringLiteral("Res_Disable"));
}

TBaseIHFrame* CreateIHFrame(TIHInterfaceType type, QWidget* parent) {
  switch (type) {
    case ihtAirCon: return new TIHI_AirConFrame(parent);
    case ihtCurtain: return new TIHI_CurtainFrame(parent);
    case ihtScenario: return new TIHI_ScenarioFrame(parent);
    case ihtLighting: break;
  }
  return new TIHI_LightFrame(parent);
}
