/*
 * A read-only folder field with a browse button that fills it through the user interface's folder
 * chooser.
 */
#include "app/ui/FolderEdit.h"

#include "model/Messages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TFolderEdit::TFolderEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FBrowse(new QToolButton(this)) {
  FEdit->setReadOnly(true);
  FEdit->setObjectName(QStringLiteral("FolderText"));
  FBrowse->setObjectName(QStringLiteral("Btn_Browse"));
  FBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  FBrowse->setToolTip(tr("Select Directory"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FBrowse);
  // Focusing the widget focuses the button, since the text field cannot be edited.
  setFocusProxy(FBrowse);
  // RunGuarded wraps the chooser so that anything it throws is handled there and does not leave
  // the slot.
  connect(FBrowse, &QToolButton::clicked, this, [this] { RunGuarded([this] { Browse(); }); });
}

QString TFolderEdit::text() const { return FEdit->text(); }

void TFolderEdit::setText(const QString& text) { FEdit->setText(text); }

void TFolderEdit::Browse() {
  const QString folder =
      UserInterface().ChooseFolder(QStringLiteral("Select Directory"), FEdit->text());
  // An empty answer means the choice was cancelled; the text stays as it was.
  if (folder.isEmpty()) return;
  // Stores the folder with "/" separators whatever the platform returned.
  FEdit->setText(QDir::fromNativeSeparators(folder));
}
