// The alert dialog: a message with an optional picture and up to four
// buttons, laid out from its text, answering Return, Escape and button
// shortcuts, and copying its message with Control-C.
#pragma once

#include "framework/windows/window.h"
#include "services/alerts.h"

namespace vh {

// Icon ids of the alert pictures.
inline constexpr unsigned kAlertIconError = 190;
inline constexpr unsigned kAlertIconCaution = 191;

struct AlertLayout {
  bool picture = false;
  Rect text;
  int buttons = 1;
  Rect button[4];
  std::string titles[4];
  int32_t width = 0, height = 0;  // content
};

// The layout of a request: text column from x 60 (10 without a picture),
// 320 wide, from y 10; buttons 26 high right-aligned under it.
AlertLayout layout_alert(const AlertRequest& request);

class Alert {
 public:
  Window* window = nullptr;
  AlertRequest request;
  AlertLayout layout;
  // Chooses button n (1-4) as a click would.
  void choose(int n, uint32_t modifiers = 0);
};

// Opens an alert; `show_now` shows it at once. The layer keeps the alert
// until it is closed.
Alert* open_alert(WindowLayer& layer, const AlertRequest& request, bool show_now = true);
void close_alert(Alert* alert);
// The alerts open now.
const std::vector<std::unique_ptr<Alert>>& open_alerts();

// Makes the error alerts of services/alerts.h open real alerts in this
// layer, and the beep sound through the platform.
void install_alert_presenter(WindowLayer& layer);

}  // namespace vh
