#pragma once
// How the system talks to the user, and how a user operation is abandoned.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <functional>

class QObject;

namespace MessageTexts {
inline const QString Error = "Error";
inline const QString Confirm = "Confirm";
inline const QString SelectProjectSavePath = "Please select the Project Save Path!";
inline const QString SelectVideoStandard = "Please select the Video Standard!";
inline const QString SelectScreenSize = "Please select the Screen Size!";
inline const QString SelectSystemType = "Please select the System Type!";
inline const QString SameIcon = "This is same an icon!";
// The doubled blank after "of" is part of the text users know.
inline const QString SizeDiffers = "The Size of  replace icon and original icon is different!";
inline const QString OutputSuccess = "Output Config File success!";
inline const QString AskSave = "The Project data has changed,Do you want save?";
// The answers of AskSave, in this order: save, discard, keep the project open.
inline QStringList SaveChoiceAnswers() { return {"Yes", "No", "Cancel"}; }
inline const QString BaseLoadFailed = "Failed to load the base file!";
inline const QString ProjectExists = "The Directory already exists a project!";
inline const QString SelectSavePath = "Please Select Save Path!";
inline const QString AskBecomeOutdoorStation =
    "With a 4 Inch screen this project becomes an outdoor-station project: it is reloaded with the "
    "outdoor station's library, its pages can no longer be edited, and icons that library lacks are "
    "dropped. Change it?";
}  // namespace MessageTexts

// Thrown to abandon the running user operation after it has been reported.
// The event-loop entry helper swallows it silently.
class TAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "operation abandoned"; }
};

// Any other failure: its text is shown to the user in a standard error box.
class TError : public std::runtime_error {
 public:
  explicit TError(const QString& text) : std::runtime_error(text.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// The one small interface through which data and lifecycle code ask and tell the user.
// The application implements it with message boxes and dialogs; tests with scripted answers.
class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  virtual void ShowErrorBox(const QString& text) = 0;   // caption "Error", OK only
  virtual bool AskConfirm(const QString& text) = 0;     // Yes/No, caption "Confirm"
  virtual void ShowInfo(const QString& text) = 0;       // OK only, empty caption
  // Returns the chosen file, or empty when cancelled.
  virtual QString ChooseOpenFile(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
  // Returns the chosen folder, or empty when cancelled.
  virtual QString ChooseFolder(const QString& caption, const QString& folder) = 0;
  // Asks where to save a file, starting at `file` (a folder and a proposed name); returns the
  // chosen path, or empty when cancelled. Choosing a file that exists confirms replacing it.
  virtual QString ChooseSaveFile(const QString& caption, const QString& file, const QString& filter) = 0;
  // A question with several answers (the last one cancels); the index of the answer chosen.
  // Where nobody can answer, it is cancelled.
  virtual int AskChoice(const QString& text, const QStringList& answers) {
    (void)text;
    return static_cast<int>(answers.size()) - 1;
  }
  // A warning that must not interrupt the work (a status-bar line); nothing where unseen.
  virtual void ShowStatusWarning(const QString& text) { (void)text; }
};

// Installs the interface used from now on (not owned); nullptr restores the console fallback.
void SetUserInterface(IUserInterface* ui);
IUserInterface& UserInterface();

// Error box, then abandons the running user operation. Never returns.
[[noreturn]] void ShowError(const QString& text);
bool AskConfirm(const QString& text);
void ShowInfo(const QString& text);

// Runs one entry from the event loop: TAbort is swallowed, any other exception is shown
// in an error box. Returns true when the action ran to its end.
bool RunGuarded(const std::function<void()>& action);

// Hourglass pointer for the life of the object (restored on every exit path).
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool FActive = false;
};
