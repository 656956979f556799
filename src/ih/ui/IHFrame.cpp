/*
 * Builds the editing frame of one IH icon: its picture and code, then a grid row per "Cmd_"
 * command (check box, text edit, bytes-left label) and per "Res_" response (caption, edit, label).
 * Widgets are looked up again by object name: "CB_", "Edit_" or "Left_" followed by the command
 * name. DoInitVCLValue copies the icon's record into these widgets, DoSaveVCLValue copies them
 * back, and CheckCommandsFit throws for the first text the device file cannot take. Every byte
 * count uses Head(), so SetHead recounts all labels.
 */
#include "ih/ui/IHFrame.h"

#include "editor/Project.h"
#include "ih/IHData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// What the frame of one IH type shows: its height, one row per "Cmd_" command (captioned
// with the name after "Cmd_") and, in the third column, the "Res_" texts.
struct TIHFrameLayout {
  TIHInterfaceType Type;
  int Height;
  QStringList Commands;   // after "Cmd_", in row order
  QStringList Responses;  // after "Res_", in row order
};

// A linear search of four rows. Height is the frame's fixed height, and each list gives the
// captions in the order their rows are built.
const TIHFrameLayout& LayoutOf(TIHInterfaceType type) {
  static const std::array<TIHFrameLayout, 4> layouts{{
      {ihtLighting, 121, {"Status", "Open", "Close"}, {"Open", "Close"}},
      {ihtAirCon, 178, {"Status", "Open", "Close", "Dec", "Inc"}, {"Open", "Close"}},
      {ihtCurtain, 126, {"Up", "Stop", "Down"}, {"Up", "Stop", "Down"}},
      {ihtScenario, 121, {"Read", "Enable"}, {"Enable", "Disable"}},
  }};
  for (const TIHFrameLayout& layout : layouts)
    if (layout.Type == type) return layout;
  return layouts[0];  // a type of no other row shows as Lighting
}

const QColor Lime(0, 255, 0);
const QColor Silver(192, 192, 192);

QString GroupBoxStyle(bool chosen) {
  return chosen ? QStringLiteral("QGroupBox#GroupBox { border: 2px solid rgb(0, 255, 0); border-radius: 6px; }")
                : QStringLiteral("QGroupBox#GroupBox { border: 1px solid rgb(160, 160, 160); border-radius: 6px; }");
}

// Refuses typing after which the command string would not fit the device file's
// IHCommandStringSize bytes, or would hold a character code page 936 cannot write. A text
// that is already longer (given by ShowWholeText, from the file) may be shortened but never
// lengthened, as with the character limit.
class TCommandByteLimit : public QValidator {
 public:
  // FShown is updated on textChanged, which fires only after a change is accepted, so validate
  // weighs the proposed input against the text the edit held before it.
  TCommandByteLimit(QLineEdit* edit, std::function<QByteArray()> head) : QValidator(edit), FHead(std::move(head)) {
    // The text the edit holds, once accepted (typed or given by setText).
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { FShown = text; });
  }

  // Each call asks for the head afresh, so a changed head applies to the next keystroke. QLineEdit
  // rejects an Invalid edit and keeps an Intermediate one without counting it as acceptable input.
  State validate(QString& input, int&) const override {
    const QByteArray head = FHead();
    const std::optional<int> bytes = IHCommandByteCount(head, input);
    const std::optional<int> shown = IHCommandByteCount(head, FShown);
    // When the shown text has no GBK form, any shorter input is kept as Intermediate so characters
    // can be deleted. An input of equal or greater length is accepted only if it fits by itself.
    if (!shown)  // a text code page 936 cannot write: editing may only take characters away
      return input.size() < FShown.size() ? Intermediate : (bytes && *bytes <= IHCommandStringSize ? Acceptable : Invalid);
    if (!bytes) return Invalid;
    // The ceiling is the larger of IHCommandStringSize and the shown text's own count, and FShown
    // follows each accepted change, so an over-long text can only shrink. Example: with head ":",
    // a 16-character ASCII text counts 19; deleting one gives 18 and is accepted, after which 19
    // is refused.
    return *bytes <= std::max(IHCommandStringSize, *shown) ? Acceptable : Invalid;
  }

 private:
  std::function<QByteArray()> FHead;
  QString FShown;
};

}  // namespace

QLineEdit* TIHFrame::MakeCommandEdit(const QString& cmdName) {
  auto* edit = new QLineEdit(FGroupBox);
  edit->setObjectName(QStringLiteral("Edit_") + cmdName);
  LimitTyping(edit, TIHFrame::CommandLength);
  edit->setValidator(new TCommandByteLimit(edit, [this] { return Head(); }));
  edit->setToolTip(cmdName);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(TIHFrame::CommandLength, QLatin1Char('0'))) + 10);
  connect(edit, &QLineEdit::textChanged, this, [this, edit] { ShowBytesLeft(edit); });
  return edit;
}

QLabel* TIHFrame::MakeBytesLeftLabel(const QString& cmdName) {
  auto* label = new QLabel(FGroupBox);
  label->setObjectName(QStringLiteral("Left_") + cmdName);
  label->setToolTip(QStringLiteral("Bytes left of the command's %1 in the device file (with the interface head, "
                                   "checksum and end mark; a Chinese character takes 2)")
                        .arg(IHCommandStringSize));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00")));
  return label;
}

void TIHFrame::ShowBytesLeft(const QLineEdit* edit) {
  // mid(5) drops the five characters of "Edit_", so the label of "Edit_Cmd_Open" is
  // "Left_Cmd_Open".
  auto* label = FGroupBox->findChild<QLabel*>(QStringLiteral("Left_") + edit->objectName().mid(5));
  if (!label) return;
  const std::optional<int> bytes = IHCommandByteCount(Head(), edit->text());
  // Example: head ":" and text "ABC" count 6, leaving 10. A text over the limit shows a negative
  // number and an unencodable one shows "?", both in red.
  const int left = bytes ? IHCommandStringSize - *bytes : 0;
  label->setText(bytes ? QString::number(left) : QStringLiteral("?"));
  // Red where the device file cannot take the command: OK refuses it.
  label->setStyleSheet(bytes && left >= 0 ? QString() : QStringLiteral("color: #c00000;"));
}

void TIHFrame::SetHead(std::function<QByteArray()> head) {
  FHead = std::move(head);
  UpdateBytesLeft();
}

void TIHFrame::UpdateBytesLeft() {
  for (const QLineEdit* edit : FGroupBox->findChildren<QLineEdit*>()) ShowBytesLeft(edit);
}

// Without a head function, the project's current head is used.
QByteArray TIHFrame::Head() const { return FHead ? FHead() : FProject.IH.CurrentIHHeadData; }

// On each user edit the limit drops with the text, never below `limit`. setText emits no
// textEdited, so loading a text leaves the limit that ShowWholeText set. Example: with limit 10
// and a 14-character text, deleting one character sets the maximum to 13.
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

TIHFrame::TIHFrame(TIHInterfaceType type, TProject& project, QWidget* parent)
    : QFrame(parent), FType(type), FProject(project) {
  const TIHFrameLayout& layout = LayoutOf(type);
  setFixedHeight(layout.Height);
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(4, 3, 4, 3);
  FGroupBox = new QGroupBox(this);
  FGroupBox->setObjectName(QStringLiteral("GroupBox"));
  FGroupBox->setStyleSheet(GroupBoxStyle(false));
  frameLayout->addWidget(FGroupBox);

  FImageIcon = new QLabel(FGroupBox);
  FImageIcon->setObjectName(QStringLiteral("Image_Icon"));
  FImageIcon->setFixedSize(IconSize, IconSize);
  auto* codeCaption = new QLabel(QStringLiteral("Icon Code:"), FGroupBox);
  codeCaption->setObjectName(QStringLiteral("Label8"));
  FLabelIconCode = new QLabel(FGroupBox);
  FLabelIconCode->setObjectName(QStringLiteral("Label_IconCode"));

  auto* codeRow = new QHBoxLayout;
  codeRow->setSpacing(4);
  codeRow->addWidget(codeCaption);
  codeRow->addWidget(FLabelIconCode);
  codeRow->addStretch();
  auto* iconColumn = new QVBoxLayout;
  iconColumn->setSpacing(4);
  iconColumn->addWidget(FImageIcon);
  iconColumn->addLayout(codeRow);
  iconColumn->addStretch();

  // Columns 0-2 hold the commands, column 3 is an empty gap and columns 4-6 hold the responses.
  // Both start at row 0 and count their rows separately, so a response sits beside the command in
  // the same row.
  FGrid = new QGridLayout;
  FGrid->setHorizontalSpacing(4);
  FGrid->setVerticalSpacing(4);
  FGrid->setColumnMinimumWidth(3, 8);  // gap before the "Res_" column

  auto* groupLayout = new QHBoxLayout(FGroupBox);
  groupLayout->setContentsMargins(8, 6, 8, 6);
  groupLayout->setSpacing(10);
  groupLayout->addLayout(iconColumn);
  groupLayout->addLayout(FGrid, 1);

  for (const QString& command : layout.Commands)
    AddCommandRow(command, QStringLiteral("Cmd_") + command);
  for (const QString& response : layout.Responses)
    AddResponseEdit(QStringLiteral("Res_") + response);
}

TIHFrame::~TIHFrame() = default;

void TIHFrame::AddCommandRow(const QString& caption, const QString& cmdName) {
  auto* check = new QCheckBox(caption, FGroupBox);
  check->setObjectName(QStringLiteral("CB_") + cmdName);
  FGrid->addWidget(check, FCommandRows, 0);
  FGrid->addWidget(MakeCommandEdit(cmdName), FCommandRows, 1);
  FGrid->addWidget(MakeBytesLeftLabel(cmdName), FCommandRows, 2);
  ++FCommandRows;
  PackRowsAtTop();
}

void TIHFrame::AddResponseEdit(const QString& cmdName) {
  auto* label = new QLabel(cmdName, FGroupBox);
  auto* edit = MakeCommandEdit(cmdName);
  label->setBuddy(edit);
  FGrid->addWidget(label, FResponseRows, 4);
  FGrid->addWidget(edit, FResponseRows, 5);
  FGrid->addWidget(MakeBytesLeftLabel(cmdName), FResponseRows, 6);
  ++FResponseRows;
  PackRowsAtTop();
}

void TIHFrame::PackRowsAtTop() {
  // The empty row below the last one takes the spare height.
  const int rows = std::max(FCommandRows, FResponseRows);
  // Every used row goes back to stretch 0 first, because the row that took the spare height on an
  // earlier call may now hold widgets.
  for (int row = 0; row < rows; ++row) FGrid->setRowStretch(row, 0);
  FGrid->setRowStretch(rows, 1);
}

void TIHFrame::DoInitVCLValue() {
  FLabelIconCode->setText(QString::number(FIconCode));
  ShowIconPicture(FChosen);
  // The icon the user chose is marked by a lime border.
  if (FChosen) FGroupBox->setStyleSheet(GroupBoxStyle(true));
  // Without a record for the icon code, the boxes and edits keep what they showed; commands with
  // no widget of their name are skipped.
  if (const TIHInterfaceItem* record = FProject.IH.FindIHItemByCode(FIconCode))
    for (const auto& cmd : record->CmdList) GetIHVCLValue(*cmd);
}

void TIHFrame::DoSaveVCLValue() {
  if (TIHInterfaceItem* record = FProject.IH.FindIHItemByCode(FIconCode))
    for (const auto& cmd : record->CmdList) SetIHVCLValue(*cmd);
}

// IHCommandString runs only for its refusal. Its result is dropped, and the first command that
// does not fit throws a TError naming the icon and the command.
void TIHFrame::CheckCommandsFit(const QByteArray& head) const {
  if (const TIHInterfaceItem* record = FProject.IH.FindIHItemByCode(FIconCode))
    for (const auto& cmd : record->CmdList)
      if (const auto* edit = FGroupBox->findChild<QLineEdit*>(QStringLiteral("Edit_") + cmd->CmdName))
        IHCommandString(head, FIconCode, cmd->CmdName, edit->text());
}

void TIHFrame::GetIHVCLValue(const TIHCmd& aCmd) {
  if (auto* check = FGroupBox->findChild<QCheckBox*>(QStringLiteral("CB_") + aCmd.CmdName))
    check->setChecked(aCmd.Enable);
  if (auto* edit = FGroupBox->findChild<QLineEdit*>(QStringLiteral("Edit_") + aCmd.CmdName))
    ShowWholeText(edit, aCmd.Cmd, CommandLength);
}

// A "Res_" command has no check box, so its Enable keeps its value and only its text is taken.
void TIHFrame::SetIHVCLValue(TIHCmd& aCmd) {
  if (const auto* check = FGroupBox->findChild<QCheckBox*>(QStringLiteral("CB_") + aCmd.CmdName))
    aCmd.Enable = check->isChecked();
  if (const auto* edit = FGroupBox->findChild<QLineEdit*>(QStringLiteral("Edit_") + aCmd.CmdName))
    aCmd.Cmd = edit->text();
}

// If the project has an image for this code, it is scaled over the whole square; otherwise the
// square stays transparent. Either way a 2-pixel border is drawn around it, lime when chosen and
// silver otherwise.
void TIHFrame::ShowIconPicture(bool chosen) {
  QPixmap picture(IconSize, IconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (const TRIconItem* entry = FProject.IconManager.GetItemByCode(FIconCode); entry && !entry->Image().isNull())
    painter.drawImage(picture.rect(), entry->Image());
  QPen pen(chosen ? Lime : Silver, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, IconSize), QPoint(IconSize, IconSize), QPoint(IconSize, 0)}));
  painter.end();
  FImageIcon->setPixmap(picture);
}
