// The alert dialog.
#include "framework/windows/alert.h"

#include <algorithm>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/views/message_lines.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

std::vector<std::unique_ptr<Alert>>& alerts() {
  static std::vector<std::unique_ptr<Alert>> a;
  return a;
}

WindowLayer* g_layer = nullptr;

// The alert's message, wrapped in the text column; a message of encoding 1
// quotes a name as itself.
class AlertMessage : public View {
 public:
  std::string text;
  uint16_t encoding = 0;
  void draw(DrawContext& c, const Rect&, uint32_t) override {
    draw_message_in_box(c, font_for_number(2), kAlignLeft, bounds, text, encoding, theme_colour(theme::kLabelText));
  }
};

// The message at most 1024 bytes long, cut between characters.
MessageText shown_message(const AlertRequest& request) { return cut_message(request.message_text(), 1024); }

// Copies the message: the system's texts through the layer, which turns
// them into UTF-8; a UTF-8 message as it is, with the same line ends.
void copy_message(WindowLayer& layer, const AlertRequest& request) {
  if (request.message_encoding != 1) {
    layer.put_clipboard(request.message);
    return;
  }
  std::string out;
  for (char c : message_as_utf8(request.message_text())) {
    out += c;
    if (c == '\r') out += '\n';
  }
  if (!out.empty()) layer.platform().put_clipboard(out);
}

// The root of an alert: its keys.
class AlertRoot : public Container {
 public:
  Alert* alert = nullptr;
  void key_down(const KeyEvent& e) override {
    const AlertRequest& r = alert->request;
    if ((e.modifiers.has(Mod::kControl) || e.modifiers.has(Mod::kCommand)) && e.code == Key::kC) {
      copy_message(alert->window->layer(), r);
      return;
    }
    auto matches = [&](int i) {
      uint16_t k = r.shortcut_keys[i], m = r.shortcut_modifiers[i];
      if (k == 0) return false;
      Modifiers entry(m);
      if (!e.modifiers.has_all(entry.without(Mod::kShortcutByCode))) return false;
      return entry.has(Mod::kShortcutByCode) ? k == code_of(e.code) : k == unshifted_character(code_of(e.code));
    };
    bool enter = e.code == Key::kReturn || e.code == Key::kKeypadEnter;
    bool commandless = std::all_of(r.commands, r.commands + alert->layout.buttons, [](uint32_t c) { return c == 0; });
    if ((enter && (!(r.flags & 0x01) || commandless)) || matches(0)) {
      alert->choose(1, e.modifiers);
      return;
    }
    for (int i = 1; i < alert->layout.buttons; ++i)
      if (matches(i)) {
        alert->choose(i + 1, e.modifiers);
        return;
      }
    if (e.code != Key::kEscape) return;
    // Escape answers an alert of one button, and one whose buttons carry no
    // command (it only tells something): such an alert is never left open.
    if ((alert->layout.buttons == 1 && !(r.flags & 0x01)) || commandless) alert->choose(1, e.modifiers);
  }
  // While the alert's window is inactive its buttons show their inactive
  // look. The root's own state is 6 exactly when the window is active.
  void state_changed(uint16_t old_flags, uint16_t new_flags) override {
    Container::state_changed(old_flags, new_flags);
    bool inactive = (new_flags & view_flag::kWindowStateMask) != kStateActive;
    for (const auto& child : children())
      if (auto* b = dynamic_cast<PushButton*>(child.get())) b->set_window_inactive(inactive);
  }
};

}  // namespace

AlertLayout layout_alert(const AlertRequest& request) {
  AlertLayout l;
  l.picture = request.picture_kind != AlertPicture::kNone;
  Font f = font_for_number(2);
  int32_t left = l.picture ? 60 : 10;
  MessageText message = shown_message(request);
  int32_t lines = message_line_count(f, message.text, message.encoding, 320);
  l.text = {left, 10, left + 320, 10 + lines * line_height(f) + 6};
  l.titles[0] = request.button_titles[0].empty() ? "OK" : request.button_titles[0];
  l.buttons = 1;
  for (int i = 1; i < 4 && !request.button_titles[i].empty(); ++i) {
    l.titles[i] = request.button_titles[i];
    l.buttons = i + 1;
  }
  int32_t top = std::max(l.text.bottom + 10, 70);
  int32_t gap = l.buttons == 4 ? 12 : 16;
  int32_t right = l.text.right;
  for (int i = 0; i < l.buttons; ++i) {
    int32_t w = measure_text(f, l.titles[i]) + (i == 0 ? 26 : 20);
    w = std::max(w, i == 0 ? 76 : 70);
    l.button[i] = {right - w, top, right, top + 26};
    right -= w + gap;
  }
  if ((request.flags & 0x02) && l.buttons >= 3) {
    // The last button stands at the left end of the row.
    Rect& last = l.button[l.buttons - 1];
    int32_t w = last.width();
    last = {left, top, left + w, top + 26};
  }
  l.width = l.text.right + 10;
  l.height = top + 30;
  return l;
}

void Alert::choose(int n, uint32_t modifiers) {
  if (n < 1 || n > layout.buttons) return;
  uint32_t command = request.commands[n - 1];
  if (command == 0) {
    // A button that carries no command answers the alert: it closes, and
    // the callback (taken first: closing destroys it) hears which button.
    auto callback = request.on_choose;
    close_alert(this);
    if (callback) callback(n, 0);
    return;
  }
  if (request.on_choose) {
    request.on_choose(n, command);
    return;
  }
  // Without a callback the command goes to the application's dispatcher;
  // the alert closes either way.
  Notice notice{nullptr, 0, command, notice_kind::kClick, static_cast<uint32_t>(n), modifiers, static_cast<uint32_t>(n)};
  WindowLayer& layer = window->layer();
  close_alert(this);
  if (layer.command_dispatcher) layer.command_dispatcher(nullptr, notice);
}

Alert* open_alert(WindowLayer& layer, const AlertRequest& request, bool show_now) {
  auto alert = std::make_unique<Alert>();
  Alert* a = alert.get();
  a->request = request;
  a->layout = layout_alert(request);
  const AlertLayout& l = a->layout;
  uint32_t style = window_style::placed(window_style::Placement::kAlert) |
                   (l.picture ? window_style::with_frame(window_style::kAlertFrame) : 0u) |
                   (request.flags & 0x100 ? 0x100u : 0u);
  a->window = layer.create_window({0, 0, l.width, l.height}, style, request.title);

  auto root = std::make_unique<AlertRoot>();
  root->alert = a;
  root->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
  root->bounds = {0, 0, l.width, l.height};
  if (l.picture)
    root->adopt(make_small_icon({10, 10, 42, 42}, creation::kVisible,
                                request.picture_kind == AlertPicture::kError ? kAlertIconError : kAlertIconCaution));
  auto message = std::make_unique<AlertMessage>();
  message->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  message->bounds = l.text;
  MessageText shown = shown_message(request);
  message->text = std::move(shown.text);
  message->encoding = shown.encoding;
  root->adopt(std::move(message));
  for (int i = 0; i < l.buttons; ++i) {
    auto button = make_push_button(l.button[i], creation::kVisible | (i == 0 ? creation::kEmphasis : 0u),
                                   request.commands[i], l.titles[i]);
    button->value = static_cast<uint16_t>(i + 1);
    root->adopt(std::move(button));
  }
  Window* w = a->window;
  w->command_handler = [a](Window*, const Notice& n) {
    // A button's click: its number is its value.
    if (auto* b = dynamic_cast<PushButton*>(n.sender)) a->choose(b->value, n.modifiers);
  };
  w->close_command = 0;
  w->set_root(std::move(root));
  alerts().push_back(std::move(alert));
  if (request.beep) layer.platform().beep();
  if (show_now) w->show(true);
  return a;
}

void close_alert(Alert* alert) {
  auto& all = alerts();
  auto it = std::find_if(all.begin(), all.end(), [alert](const auto& a) { return a.get() == alert; });
  if (it == all.end()) return;  // not a live alert
  std::unique_ptr<Alert> owned = std::move(*it);
  all.erase(it);
  if (owned->window) owned->window->layer().destroy_window(owned->window);
}

const std::vector<std::unique_ptr<Alert>>& open_alerts() { return alerts(); }

void install_alert_presenter(WindowLayer& layer) {
  g_layer = &layer;
  set_alert_presenter([](const AlertRequest& request) {
    if (!g_layer) ThrowError(err::kProtocolBreach);
    AlertRequest r = request;
    if (r.on_choose) {
      // The callback decides what happens; the alert goes either way.
      auto callback = r.on_choose;
      auto holder = std::make_shared<Alert*>(nullptr);
      r.on_choose = [callback, holder](int button, uint32_t command) {
        // Closing the alert destroys this very function and what it holds:
        // take what is needed first.
        auto keep = callback;
        Alert* self = *holder;
        close_alert(self);
        keep(button, command);
      };
      *holder = open_alert(*g_layer, r, true);
    } else {
      open_alert(*g_layer, r, true);
    }
  });
  set_beeper([] {
    if (g_layer) g_layer->platform().beep();
  });
  set_quit_loop_runner([] {
    if (g_layer) g_layer->loop().run();
  });
  // After a fatal error every command ends the program.
  set_fatal_handler_installer([] {
    if (g_layer) g_layer->command_dispatcher = [](Window*, const Notice&) { end_program(); };
  });
}

}  // namespace vh
