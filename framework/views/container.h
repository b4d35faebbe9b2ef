// The container view ('KNTR'): owns child views, draws them in order, routes
// mouse, key and drag events to the right child, keeps the keyboard focus,
// and sends its default and cancel commands.
#pragma once

#include <memory>
#include <vector>

#include "framework/views/view.h"

namespace vh {

// Key options.
inline constexpr uint16_t kReturnTriggersDefault = 0x01;
inline constexpr uint16_t kTabMovesFocus = 0x02;

class Container : public View, public ChildList {
 public:
  Container();
  ~Container() override;

  // Takes ownership of a child and adds it last (on top).
  View* adopt(std::unique_ptr<View> child);
  const std::vector<std::unique_ptr<View>>& children() const { return children_; }
  View* focused() const { return focused_; }
  View* under_mouse() const { return under_mouse_; }
  View* holder(int button) const { return holders_[button - 1]; }

  uint32_t default_command = 0;
  uint32_t cancel_command = 0;
  uint16_t key_options = 0;

  // View operations.
  void read_record(const uint8_t* data, uint32_t length) override;
  void dispose() override;
  ChildList* child_list() override { return this; }
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_move(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;
  void mouse_wheel(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void key_up(const KeyEvent& e) override;
  void key_repeat(const KeyEvent& e) override;
  bool drag_enter(const MouseEvent& e) override;
  bool drag_over(const MouseEvent& e) override;
  void drag_leave(const MouseEvent& e) override;
  bool drop(const MouseEvent& e) override;
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

  // Child list.
  uint32_t list_type() const override;
  void add_child(View* child) override;
  void remove_child(View* child) override;
  void child_bounds_changed(View* child, const Rect& old_bounds, const Rect& new_bounds) override;
  void invalidate(const Rect& rect) override;
  void notify(const Notice& notice) override;
  Point to_window(Point p) const override;
  Rect owner_bounds() const override { return bounds; }
  void set_focused_child(View* child) override;
  View* find_view(uint32_t id) override;
  Window* window() override { return View::window(); }

 private:
  View* child_at(Point p) const;
  MouseEvent inside(const MouseEvent& e) const;
  void set_under_mouse(View* child, const MouseEvent& e);
  void key_event(const KeyEvent& e, int which);

  std::vector<std::unique_ptr<View>> children_;
  View* focused_ = nullptr;
  View* under_mouse_ = nullptr;
  View* drop_target_ = nullptr;
  View* holders_[3] = {nullptr, nullptr, nullptr};
  bool disposing_ = false;
};

// Creates a container by code.
std::unique_ptr<Container> make_container(const Rect& bounds, uint32_t creation_flags);

}  // namespace vh
