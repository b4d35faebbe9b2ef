// The error alerts: the standard error alert, the top-level fatal alert and
// the "Debug Message" alerts.
//
// These build alert requests exactly as the window layer's alert dialog takes
// them and hand them to one presenter function. Until the window layer
// installs its own presenter, the default one writes the alert to standard
// error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/error.h"
#include "services/message_text.h"

namespace vh {

// The picture beside an alert's message.
enum class AlertPicture : uint32_t {
  kNone = 0,
  kError = 1,
  kCaution = 3,
};

// What an alert dialog is asked to show. Texts are Windows-1252, except a
// message that quotes a name holding characters Windows-1252 lacks: that
// message is UTF-8 and has encoding 1 (message_text.h).
struct AlertRequest {
  uint16_t flags = 0;        // 0x01 Return does not choose; 0x02 last button left; 0x100 window style bit
  AlertPicture picture_kind = AlertPicture::kNone;
  bool beep = false;
  uint32_t commands[4] = {};
  // Button shortcuts: a key and a modifier word (Mod::kShortcutByCode: compare the key
  // code, else the unshifted character); a key of 0 is none.
  uint16_t shortcut_keys[4] = {};
  uint16_t shortcut_modifiers[4] = {};
  std::string button_titles[4];  // the first, when empty, reads "OK"
  std::string title;
  std::string message;
  uint16_t message_encoding = 0;
  // Called with the chosen button's number (1-4) and its command number.
  // Without one, the command goes to the application's command dispatcher.
  std::function<void(int button, uint32_t command)> on_choose;

  void set_message(MessageText text) {
    message = std::move(text.text);
    message_encoding = text.encoding;
  }
  MessageText message_text() const { return {message, message_encoding}; }
};

inline constexpr uint32_t kAlertCommandClose = 1000;

// Shows an alert request. May throw when the alert cannot be shown.
using AlertPresenter = void (*)(const AlertRequest& request);
void set_alert_presenter(AlertPresenter presenter);  // null restores the default
// Runs the event loop until the program quits (installed by the window
// layer); ShowFatalError calls it after opening its alert.
void set_quit_loop_runner(void (*runner)());
// Ends the process with a status; tests replace it to observe the ending.
void set_process_ender(void (*ender)(int status));
// Replaces the application's command handler with one that ends the
// program (the window layer installs it); ShowFatalError calls it.
void set_fatal_handler_installer(void (*installer)());
// The exit hook runs before a fatal alert's "Exit" ends the process.
void set_exit_hook(void (*hook)());
// The system beep.
void set_beeper(void (*beeper)());

// The default presenter: writes the title and message to standard error,
// converted to UTF-8.
void present_alert_on_stderr(const AlertRequest& request);

// Runs the exit hook, then ends the process with status 0.
void end_program();

// Shows any alert through the installed presenter.
void show_alert(const AlertRequest& request);

void ShowErrorAlert(const SError* error);
// Shows `error`, or the ready `message` when the error is null, in the
// top-level fatal alert, runs the loop until quit and ends the process.
void ShowFatalError(const SError* error, const std::string& message = {});
void DebugMessage(const std::string& text);
void DebugMessageF(const char* format, ...);

// The alert text of an error: its subject (quoted as message_text.h says)
// and the full text, cut to 255 bytes between characters, with the space
// before the last "(" turned into a carriage return.
MessageText error_alert_text(const SError& error);

}  // namespace vh
