#pragma once
// A folder field whose text cannot be typed: the folder is chosen with its browse button,
// through the user interface's folder chooser (so tests can script the choice).
#include <QWidget>

class QLineEdit;
class QToolButton;

class TFolderEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFolderEdit(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  // Opens the folder chooser titled "Select Directory"; a chosen folder replaces the text.
  void Browse();

  QLineEdit* Edit() const { return FEdit; }
  QToolButton* BrowseButton() const { return FBrowse; }

 private:
  QLineEdit* FEdit;
  QToolButton* FBrowse;
};
