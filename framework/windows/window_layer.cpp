// The window layer: windows' lifetimes, activation, the routing of platform
// events, keys, the clipboard, quitting and redrawing. The mouse is in
// window_pointer.cpp, placement in window_placement.cpp, the minimised
// windows in window_dock.cpp.
//
// [SECTION] Keys
// [SECTION] Clipboard, cursor, quitting, drawing
#include "framework/windows/window_layer.h"

#include <algorithm>

#include "framework/windows/popup_menu.h"
#include "framework/windows/window.h"
#include "framework/views/controls.h"
#include "services/appearance.h"
#include "services/dropped_data.h"
#include "services/encoding.h"
#include "services/error.h"

namespace vh {
namespace {

// The layer a new appearance redraws (the most recent one alive).
WindowLayer* g_redraw_layer = nullptr;

void redraw_current_layer() {
  if (g_redraw_layer) g_redraw_layer->redraw_all();
}

// A right click or Control-click on a label with its own text offers to
// copy the text, in a menu at the pointer.
void open_label_menu(View& label, const std::string& text, Point at) {
  Window* w = label.window();
  if (!w) return;
  w->current_menu = std::make_unique<PopupMenu>();
  w->current_menu->add_item(MenuItem{0, "Copy Text To Clipboard", 0, 0, 0, 0, false});
  WindowLayer* layer = &w->layer();
  w->current_menu->handler = [layer, text](PopupMenu*, const Notice& n) {
    if (n.kind == notice_kind::kClick) layer->put_clipboard(text);
  };
  Point screen = w->content_to_screen(at);
  w->current_menu->open(*layer, {screen.x, screen.y, screen.x, screen.y}, 0);
}

// The character of a key press that typed nothing: the unshifted character
// when Control or Command is held (Control-W gives "w") or when the key
// does not print (Return, Tab, Escape, Backspace, Delete); else none.
uint16_t untyped_character(uint16_t code, Modifiers modifiers) {
  uint16_t c = unshifted_character(code);
  bool control = modifiers.has(Mod::kControl) || modifiers.has(Mod::kCommand);
  if (control || c < 0x20 || c == 0x7F) return c;
  return 0;
}

}  // namespace

WindowLayer::WindowLayer(Platform& platform) : platform_(platform), loop_(platform) {
  platform_.on_event = [this](const PlatformEvent& e) { on_event(e); };
  set_label_menu_opener(open_label_menu);
  previous_redraw_layer_ = g_redraw_layer;
  g_redraw_layer = this;
  set_redraw_hook(redraw_current_layer);
}

WindowLayer::~WindowLayer() {
  platform_.on_event = nullptr;
  // Windows left to go on a later turn go now, while the layer is whole.
  loop_.drop_tasks();
  while (!windows_.empty()) destroy_window(windows_.back().get());
  if (g_redraw_layer == this) g_redraw_layer = previous_redraw_layer_;
  if (!g_redraw_layer) set_redraw_hook(nullptr);
}

Window* WindowLayer::create_window(const Rect& content, uint32_t style, std::string_view title) {
  windows_.push_back(std::make_unique<Window>(*this, content, style, title));
  Window* w = windows_.back().get();
  if (style & (window_style::kShowNow | window_style::kShowNow2)) w->show(true);
  return w;
}

bool WindowLayer::alive(const Window* window) const {
  return window && std::any_of(windows_.begin(), windows_.end(), [window](const auto& p) { return p.get() == window; });
}

void WindowLayer::destroy_window(Window* w) {
  if (!alive(w)) return;
  // The window's menu goes first (closing it destroys the menu's own
  // window), then the destroy hook, which may destroy other windows too:
  // the window is looked up again only after both.
  w->current_menu.reset();
  if (w->destroy_hook) {
    auto hook = std::move(w->destroy_hook);
    w->destroy_hook = nullptr;
    hook(w);
  }
  if (!alive(w)) return;  // the hook destroyed it itself
  bool had_focus = w->native.state == kNativeActive;
  if (w->root_) dispose_view(w->root_.get());
  w->root_.reset();
  platform_.destroy_window(w->native.handle);
  forget_minimised(w);
  if (drag_.window == w) {
    // The press dies with its window.
    drag_ = {};
    button_held_ = false;
    platform_.capture_mouse(false);
  }
  if (cancel_press_in_ == w) cancel_press_in_ = nullptr;
  if (under_mouse_ == w) under_mouse_ = nullptr;
  if (dock_ == w) dock_ = nullptr;
  auto it = std::find_if(windows_.begin(), windows_.end(), [w](const auto& p) { return p.get() == w; });
  std::unique_ptr<Window> owned = std::move(*it);
  windows_.erase(it);
  owned.reset();
  // Without a window manager a destroyed focused window leaves the focus
  // nowhere: give it to the topmost shown window.
  if (had_focus)
    for (auto r = windows_.rbegin(); r != windows_.rend(); ++r)
      if ((*r)->shown()) {
        activate(r->get());
        break;
      }
}

Window* WindowLayer::window_of(NativeHandle handle) const {
  for (const auto& w : windows_)
    if (w->native.handle == handle) return w.get();
  return nullptr;
}

Window* WindowLayer::active_window() const {
  for (const auto& w : windows_)
    if (w->native.state == kNativeActive) return w.get();
  return nullptr;
}

void WindowLayer::activate(Window* window) {
  if (window && window->native.state != kNativeActive) platform_.focus_window(window->native.handle);
  focus_moved(window);
}

void WindowLayer::focus_moved(Window* window) {
  for (const auto& w : windows_)
    if (w.get() != window && w->native.state == kNativeActive) w->set_native_state(kNativeInactive);
  if (window && window->native.state != kNativeActive) window->set_native_state(kNativeActive);
}

void WindowLayer::on_event(const PlatformEvent& e) {
  if (e.type == PlatformEvent::kQuitRequest) {
    request_quit();
    return;
  }
  if (e.type == PlatformEvent::kScreenChanged) {
    keep_windows_reachable();
    return;
  }
  Window* w = window_of(e.window);
  // A release or a move may be reported for no window of ours (the pointer
  // is over the desktop): they still belong to the press.
  bool pointer = e.type == PlatformEvent::kMouseUp || e.type == PlatformEvent::kMouseMove;
  if (!w && !(pointer && drag_.kind != DragState::Kind::kNone)) return;
  try {
    switch (e.type) {
      case PlatformEvent::kMouseDown: press(w, e); break;
      case PlatformEvent::kMouseUp: release(w, e); break;
      case PlatformEvent::kMouseMove: move(w, e); break;
      case PlatformEvent::kMouseLeave: pointer_left(w); break;
      case PlatformEvent::kWheel: wheel(w, e); break;
      case PlatformEvent::kKeyDown:
      case PlatformEvent::kKeyUp: key(w, e); break;
      case PlatformEvent::kComposition: compose(w, e); break;
      case PlatformEvent::kCloseRequest: w->send_command(w->close_command); break;
      // The window system moved the focus, perhaps answering a request made
      // before a later one: follow it without asking again, or two
      // windows would pass the focus back and forth.
      case PlatformEvent::kFocusGained: focus_moved(w); break;
      case PlatformEvent::kFocusLost:
        if (w->native.state == kNativeActive) w->set_native_state(kNativeInactive);
        break;
      case PlatformEvent::kExposed: platform_.present(w->native.handle, *w->native.picture); break;
      case PlatformEvent::kDropFiles: {
        DroppedData data(e.files);
        drop(w, e, data);
        break;
      }
      case PlatformEvent::kDropText: {
        DroppedData data({}, e.text);
        drop(w, e, data);
        break;
      }
      default: break;
    }
  } catch (...) {
    ReportError(current_exception_as_error());
  }
}

// The platform reports a drop as a whole: it is entered and dropped at
// once, and the data released afterwards.
void WindowLayer::drop(Window* w, const PlatformEvent& e, DroppedData& data) {
  if (!w->root()) return;
  MouseEvent m;
  m.modifiers = Modifiers(e.modifiers);
  m.x = e.x - w->native.insets.left, m.y = e.y - w->native.insets.top;
  m.drag_data = &data;
  if (w->root()->drag_enter(m)) w->root()->drop(m);
  else w->root()->drag_leave(m);
}

// [SECTION] Keys

bool WindowLayer::window_keys(Window* w, const KeyEvent& k) {
  auto matches = [&](const Shortcut& s) {
    Modifiers entry(s.modifiers);
    if (!k.modifiers.has_all(entry.without(Mod::kShortcutByCode))) return false;
    return entry.has(Mod::kShortcutByCode) ? s.key == code_of(k.code) : s.key == unshifted_character(code_of(k.code));
  };
  if (k.code != Key::kNone) {
    for (const Shortcut& s : global_shortcuts)
      if (matches(s)) {
        Notice n{nullptr, 0, s.command, notice_kind::kClick, 0, k.modifiers, 0};
        if (command_dispatcher) command_dispatcher(w, n);
        return true;
      }
  }
  if (k.modifiers.has(Mod::kAlt) && k.code == Key::kEscape) {
    if (w->box_handler) w->box_handler(w, k.modifiers, 1);
    else minimise(w);
    return true;
  }
  if (k.code != Key::kNone) {
    for (const Shortcut& s : w->shortcuts)
      if (matches(s)) {
        w->send_command(s.command, k.modifiers);
        return true;
      }
  }
  if ((k.modifiers.has(Mod::kControl) || k.modifiers.has(Mod::kCommand)) && k.code == Key::kW) {
    w->send_command(w->close_command, k.modifiers);
    return true;
  }
  // F10 and Alt-Space open the window's menu (Shift-F10 is the focused
  // list's menu, left to the views).
  const Modifiers held = k.modifiers.without(Mod::kCapsLock | Mod::kAutoRepeat);
  const bool menu_key = (k.code == Key::kF10 && held.bits() == 0) ||
                        (k.code == Key::kSpace && held.bits() == static_cast<uint32_t>(Mod::kAlt));
  if (menu_key && !k.modifiers.has(Mod::kAutoRepeat) && w->open_window_menu()) return true;
  return false;
}

void WindowLayer::key(Window* w, const PlatformEvent& e) {
  KeyEvent k;
  k.code = static_cast<Key>(e.code);
  k.time = static_cast<uint32_t>(loop_.backend().now_ms());
  k.modifiers = Modifiers(e.modifiers);
  if (k.modifiers.has(Mod::kControl) || k.modifiers.has(Mod::kCommand)) k.modifiers |= Mod::kControlOrCommand;
  k.character = e.character ? e.character : untyped_character(e.code, k.modifiers);
  k.typed = e.code_point ? e.code_point : cp1252_to_unicode(static_cast<unsigned char>(e.character));
  if (e.type == PlatformEvent::kKeyUp) {
    if (w->root()) w->root()->key_up(k);
    return;
  }
  if (e.repeat) k.modifiers |= Mod::kAutoRepeat;
  if (window_keys(w, k)) return;
  if (!w->root()) return;
  if (e.repeat) w->root()->key_repeat(k);
  else w->root()->key_down(k);
}

// An input method's composition goes to the focus as a key-down of no key.
void WindowLayer::compose(Window* w, const PlatformEvent& e) {
  if (!w->root()) return;
  KeyEvent k;
  k.time = static_cast<uint32_t>(loop_.backend().now_ms());
  k.modifiers = Modifiers(e.modifiers);
  k.composition = e.text;
  w->root()->key_down(k);
}

// [SECTION] Clipboard, cursor, quitting, drawing

void WindowLayer::put_clipboard(std::string_view text) {
  if (text.empty()) return;
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\r') out += '\n';
  }
  platform_.put_clipboard(cp1252_to_utf8(out));
}

std::optional<std::string> WindowLayer::get_clipboard() {
  std::optional<std::string> text = platform_.get_clipboard();
  if (!text || text->empty()) return std::nullopt;
  std::string cut = text->substr(0, text->find('\0'));
  std::string out;
  for (char c : cut)
    if (c != '\n') out += c;
  return utf8_to_cp1252_replacing(out, '?');
}

void WindowLayer::put_clipboard_utf8(std::string_view utf8) {
  if (utf8.empty()) return;
  std::string out;
  for (char c : utf8) {
    out += c;
    if (c == '\r') out += '\n';
  }
  platform_.put_clipboard(out);
}

std::optional<std::string> WindowLayer::get_clipboard_utf8() {
  std::optional<std::string> text = platform_.get_clipboard();
  if (!text || text->empty()) return std::nullopt;
  std::string cut = valid_utf8(text->substr(0, text->find('\0')));
  std::string out;
  for (size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n') continue;
    out += cut[i] == '\n' ? '\r' : cut[i];
  }
  if (out.empty()) return std::nullopt;
  return out;
}

void WindowLayer::set_cursor(Cursor cursor) {
  cursor_ = cursor;
  platform_.set_cursor(cursor);
}

void WindowLayer::request_quit() {
  if (quit_handler) quit_handler();
  else loop_.quit();
}

void WindowLayer::schedule_update() {
  if (update_posted_) return;
  update_posted_ = true;
  loop_.post_task([this] {
    update_posted_ = false;
    update_all();
  });
}

void WindowLayer::update_all() {
  for (const auto& w : windows_)
    if (w->native.has_pending) w->update();
}

void WindowLayer::redraw_all() {
  for (const auto& w : windows_) w->invalidate_content({0, 0, 10000, 10000});
}

}  // namespace vh
