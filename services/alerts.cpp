// The standard error alert, the fatal alert and debug messages.
#include "services/alerts.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "services/encoding.h"
#include "services/format.h"

namespace vh {
namespace {

// Each hook stays null until its setter runs; null means the fallback: stderr for the presenter,
// std::exit for the ender, and nothing at all for the beeper, exit hook, loop runner and fatal
// installer.
AlertPresenter g_presenter = nullptr;
void (*g_loop_runner)() = nullptr;
void (*g_ender)(int) = nullptr;
void (*g_exit_hook)() = nullptr;
void (*g_beeper)() = nullptr;
void (*g_fatal_installer)() = nullptr;

void present(const AlertRequest& request) {
  if (g_presenter) g_presenter(request);
  else present_alert_on_stderr(request);
}

void beep() {
  if (g_beeper) g_beeper();
}

void end_process(int status) {
  if (g_ender) g_ender(status);
  else std::exit(status);
}

// Turns the space before the last "(" into a line break so that the
// identification part stands on a line of its own.
void break_before_id(std::string& text) {
  // For "Disk full (-34)" the "(" is at index 10, so index 9 becomes '\r', giving "Disk
  // full\r(-34)"; a text without "(", or with it first, is left as it is.
  size_t open = text.rfind('(');
  if (open != std::string::npos && open > 0) text[open - 1] = '\r';
}

}  // namespace

void set_alert_presenter(AlertPresenter presenter) { g_presenter = presenter; }
void set_quit_loop_runner(void (*runner)()) { g_loop_runner = runner; }
void set_process_ender(void (*ender)(int)) { g_ender = ender; }
void set_exit_hook(void (*hook)()) { g_exit_hook = hook; }
void set_beeper(void (*beeper)()) { g_beeper = beeper; }
void set_fatal_handler_installer(void (*installer)()) { g_fatal_installer = installer; }

void present_alert_on_stderr(const AlertRequest& request) {
  // Alert texts break lines with '\r', which become newlines for the terminal; the title is
  // converted from Windows-1252 to UTF-8.
  std::string message = message_as_utf8(request.message_text());
  for (char& c : message)
    if (c == '\r') c = '\n';
  std::string text = request.title.empty() ? message : cp1252_to_utf8(request.title) + ": " + message;
  std::fprintf(stderr, "%s\n", text.c_str());
}

void show_alert(const AlertRequest& request) { present(request); }

void end_program() {
  // The exit hook, when set, runs before the process ends with status 0.
  if (g_exit_hook) g_exit_hook();
  end_process(0);
}

MessageText error_alert_text(const SError& error) {
  char buffer[255];
  // ErrorText's result is the length taken, so the string holds exactly the bytes written.
  std::string words(buffer, ErrorText(&error, buffer, sizeof buffer));
  // The subject (a path or a name, UTF-8) goes first, and the whole text
  // stays within the alert's 255 bytes.
  MessageBuilder text;
  if (!error.subject.empty()) text.utf8(error.subject).words(": ");
  // Cutting comes before the line break, which only replaces a byte, so the message stays within
  // 255 bytes.
  MessageText message = cut_message(text.words(words).done(), 255);
  break_before_id(message.text);
  return message;
}

void ShowErrorAlert(const SError* error) {
  // A null error or one flagged silent shows nothing.
  if (!error || (error->flags & kErrorSilent)) return;
  try {
    AlertRequest request;
    request.picture_kind = AlertPicture::kError;
    request.beep = true;
    request.title = "Error";
    request.set_message(error_alert_text(*error));
    request.commands[0] = kAlertCommandClose;
    // A fatal error relabels the button "Exit", and choosing it ends the program through
    // end_program.
    if (error->flags & kErrorFatal) {
      request.button_titles[0] = "Exit";
      request.on_choose = [](int, uint32_t) { end_program(); };
    }
    present(request);
  } catch (...) {
    // If building or presenting the alert throws, only the error code is reported, as a debug
    // message.
    DebugMessageF("Error 0x%8.8lX", static_cast<unsigned long>(error->code));
  }
}

void ShowFatalError(const SError* error, const std::string& message) {
  SetErrorReporter(nullptr, nullptr);
  if (g_fatal_installer) g_fatal_installer();
  AlertRequest request;
  request.flags = 0x100;
  request.picture_kind = AlertPicture::kError;
  request.beep = true;
  request.title = "Error";
  if (error) request.set_message(error_alert_text(*error));
  else request.message = message.substr(0, 255);
  request.button_titles[0] = "Exit";
  request.commands[0] = kAlertCommandClose;
  try {
    // Whether presenting and the loop return or throw, end_process runs afterwards, always with
    // status 0.
    present(request);
    if (g_loop_runner) g_loop_runner();
  } catch (...) {
    // Nothing more can be shown; the process ends below.
  }
  end_process(0);
}

void DebugMessage(const std::string& text) {
  try {
    AlertRequest request;
    request.picture_kind = AlertPicture::kCaution;
    request.beep = true;
    request.title = "Debug Message";
    request.message = text.substr(0, 255);
    request.commands[0] = kAlertCommandClose;
    present(request);
  } catch (...) {
    // A debug alert that cannot be shown falls back to a beep, which does nothing unless a beeper
    // is set.
    beep();
  }
}

void DebugMessageF(const char* format, ...) {
  char buffer[255];
  va_list args;
  va_start(args, format);
  // The length returned is what the string takes, so the message is bounded by the 255-byte
  // buffer.
  size_t n = format_text_v(buffer, sizeof buffer, format, args);
  va_end(args);
  DebugMessage(std::string(buffer, n));
}

}  // namespace vh
