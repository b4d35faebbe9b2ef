// Views: everything inside a window is a tree of views. A view's behaviour
// comes from its class's operations (the virtual functions below, with the
// plain view's defaults); containers route events to their children, keep
// the keyboard focus and send notices up to the window as commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"
#include "services/key_names.h"

namespace vh {

class View;
class Window;

// View flags.
namespace view_flag {
inline constexpr uint16_t kWindowHidden = 0x0001;
inline constexpr uint16_t kWindowShown = 0x0002;
inline constexpr uint16_t kActive = 0x0004;
inline constexpr uint16_t kVisible = 0x0008;
inline constexpr uint16_t kEnabled = 0x0010;
inline constexpr uint16_t kCanFocus = 0x0020;
inline constexpr uint16_t kButton1 = 0x0040;
inline constexpr uint16_t kButton2 = 0x0080;
inline constexpr uint16_t kButton3 = 0x0100;
inline constexpr uint16_t kMouseOver = 0x0200;
inline constexpr uint16_t kDragOver = 0x0400;
inline constexpr uint16_t kChanged = 0x1000;
inline constexpr uint16_t kWindowStateMask = 0x0007;
}  // namespace view_flag

// Window-state values.
inline constexpr uint16_t kStateHidden = 1;
inline constexpr uint16_t kStateInactive = 2;
inline constexpr uint16_t kStateActive = 6;

// Look bits.
namespace look {
inline constexpr uint8_t kHighlighted = 0x01;
inline constexpr uint8_t kDimmed = 0x02;
inline constexpr uint8_t kDefault = 0x20;
}  // namespace look

class DroppedData;

struct MouseEvent {
  uint32_t time = 0;
  Modifiers modifiers;
  int32_t x = 0, y = 0;  // in the receiver's parent's coordinates
  uint8_t button = 1;    // 1 left, 2 right, 3 middle
  // On a mouse down: this press dismissed open popup menus, so a view that
  // opens a popup of its own does not (the press was meant to close one).
  bool dismissed_popup = false;
  int16_t wheel = 0;
  DroppedData* drag_data = nullptr;  // drag and drop events only
};

// A key event. Which character a key-down carries, and how typed text
// without a key of its own arrives, is set out in platform.h: one key-down
// per typed character; `code` is Key::kNone for text alone; `character` is
// the typed character (Windows-1252), or for a press that typed nothing
// the unshifted character when Control or Command is held or the key does
// not print (Return, Tab, Escape, Backspace, Delete), else 0. `typed` is
// the typed character as a Unicode code point, of any script (0 when the
// press typed nothing): a character Windows-1252 lacks comes with
// `character` 0 and only this. An input method's text still being composed
// comes as a key-down of no key and nothing typed, with `composition` (UTF-8,
// empty when the composition ended).
struct KeyEvent {
  uint32_t time = 0;
  Modifiers modifiers;
  uint16_t character = 0;
  Key code = Key::kNone;
  uint32_t typed = 0;
  std::optional<std::string> composition;
};

// What a view sends up.
// Kinds of notice (Notice::kind). Lists and trees send theirs as ListNotice,
// whose values are these.
namespace notice_kind {
inline constexpr uint32_t kClick = 1;
inline constexpr uint32_t kAltClick = 2;  // a click with Alt held
inline constexpr uint32_t kChanged = 3;   // a value or a selection changed
inline constexpr uint32_t kOpen = 5;
inline constexpr uint32_t kEnter = 7;
inline constexpr uint32_t kExpandRequest = 8;
inline constexpr uint32_t kCollapseRequest = 9;
inline constexpr uint32_t kDismissed = 10;  // a popup menu closed without a choice
}  // namespace notice_kind

struct Notice {
  View* sender = nullptr;
  uint32_t view_id = 0;
  uint32_t command = 0;
  uint32_t kind = 0;  // notice_kind
  uint32_t value = 0;
  uint32_t modifiers = 0;
  uint32_t button = 0;
};

// The parent side of a view: a container, or the window holding the root.
class ChildList {
 public:
  virtual ~ChildList() = default;
  virtual uint32_t list_type() const = 0;  // 'KNTR' or 'WIND'
  virtual void add_child(View* child) = 0;
  virtual void remove_child(View* child) = 0;
  virtual void child_bounds_changed(View* child, const Rect& old_bounds, const Rect& new_bounds) = 0;
  virtual void invalidate(const Rect& rect) = 0;  // in the owner's coordinates
  virtual void notify(const Notice& notice) = 0;
  virtual Point to_window(Point p) const = 0;
  virtual Rect owner_bounds() const = 0;
  virtual void set_focused_child(View* child) = 0;
  virtual View* find_view(uint32_t id) = 0;
  virtual Window* window() = 0;
};

struct ViewClass {
  uint32_t type;
  uint32_t object_size;
  // Creates a view of the class, zero-filled.
  std::function<std::unique_ptr<View>()> create;
};

class View {
 public:
  virtual ~View() = default;

  const ViewClass* view_class = nullptr;
  ChildList* parent = nullptr;
  Rect bounds;
  uint32_t id = 0;
  uint32_t command = 0;
  uint16_t flags = view_flag::kWindowHidden;
  uint8_t look_bits = 0;
  uint8_t options = 0;

  // [SECTION] Operations, in the class's order, with the plain view's
  // defaults.
  virtual void read_record(const uint8_t* data, uint32_t length);
  virtual void dispose() {}
  virtual ChildList* child_list() { return nullptr; }
  virtual void bounds_changed(const Rect& old_bounds, const Rect& new_bounds);
  virtual void draw(DrawContext& context, const Rect& update, uint32_t draw_flags);
  virtual void mouse_down(const MouseEvent& e);
  virtual void mouse_up(const MouseEvent& e);
  virtual void mouse_enter(const MouseEvent& e);
  virtual void mouse_move(const MouseEvent& e);
  virtual void mouse_leave(const MouseEvent& e);
  virtual void mouse_wheel(const MouseEvent& e);
  virtual void key_down(const KeyEvent& e);
  virtual void key_up(const KeyEvent& e);
  virtual void key_repeat(const KeyEvent& e);
  virtual bool drag_enter(const MouseEvent& e);
  virtual bool drag_over(const MouseEvent& e);
  virtual void drag_leave(const MouseEvent& e);
  virtual bool drop(const MouseEvent& e);
  virtual void state_changed(uint16_t old_flags, uint16_t new_flags);
  virtual bool hit_test(Point p) const;

  bool visible() const { return flags & view_flag::kVisible; }
  bool enabled() const { return flags & view_flag::kEnabled; }
  bool window_shown() const { return !(flags & view_flag::kWindowHidden); }
  bool active() const { return flags & view_flag::kActive; }
  uint16_t window_state() const { return flags & view_flag::kWindowStateMask; }
  void invalidate() { invalidate_rect(bounds); }
  void invalidate_rect(const Rect& r);
  Window* window() const { return parent ? parent->window() : nullptr; }
};

// The framework's operations on views.
void set_view_state(View* view, uint16_t mask, uint16_t values);
void set_view_bounds(View* view, const Rect& bounds);
void invalidate_view(View* view, const Rect& rect);
void notify_parent(View* view, uint32_t command, uint32_t kind, uint32_t value, uint32_t modifiers,
                   uint32_t button);
View* find_view(ChildList* list, uint32_t id);
void dispose_view(View* view);

// The view classes: built-in ones and those registered at start-up.
const ViewClass* find_view_class(uint32_t type);
void register_view_class(const ViewClass* view_class);
size_t registered_view_class_count();

}  // namespace vh
