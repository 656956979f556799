#pragma once
// Notifications that must not act synchronously: posted to a window and handled after the
// running handler has returned.
#include <QEvent>
#include <QObject>
#include <memory>

constexpr int WM_USER = 0x0400;
constexpr int WM_CHANGEMENU = WM_USER + 2010;        // wParam: a MenuID
constexpr int WM_SIMCHANGEMENU = WM_USER + 2011;     // wParam: a MenuID
constexpr int WM_CHANGEBACKGROUND = WM_USER + 2012;  // payload: a TRefreshMsg
constexpr int WM_SHOWMAINPANEL = WM_USER + 2013;     // wParam: 1 show, 0 hide

// A posted window message; its event type is the message number.
class TWindowMessage : public QEvent {
 public:
  TWindowMessage(int msg, qintptr wParam, std::shared_ptr<void> payload = nullptr)
      : QEvent(static_cast<QEvent::Type>(msg)), WParam(wParam), Payload(std::move(payload)) {}
  int Msg() const { return static_cast<int>(type()); }
  const qintptr WParam;
  const std::shared_ptr<void> Payload;  // owned by the message, freed with it
};

// Posts a message to a window (any QObject); ignored when the target is null.
void PostWindowMessage(QObject* target, int msg, qintptr wParam,
                       std::shared_ptr<void> payload = nullptr);

// The receiver of the messages addressed to the main window: the main window itself,
// or whatever stands in for it (the command-line tool, a test).
void SetMainWindowTarget(QObject* target);
QObject* MainWindowTarget();
void PostToMainWindow(int msg, qintptr wParam, std::shared_ptr<void> payload = nullptr);
