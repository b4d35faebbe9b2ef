// The tick box ('TIKB'): a square with a tick and a title beside it, alone
// or in a group (a ring of tick boxes of which at most one is ticked, like
// radio buttons). It takes the focus from Tab; Space then acts as a click.
//
// Clicking (press and release over it) a box alone turns ticked or mixed
// into clear and clear into ticked, and reports the new state; clicking a
// clear box of a group ticks it and clears the others, reporting state 0;
// clicking the ticked box of a group changes nothing. Every change the
// user makes sets view flag 0x1000 on the boxes it changes.
//
// The tick state lives in look bits 3-4 (0 clear, 1 ticked, 2 mixed). The
// appearance's tick box pictures (slots 41-63) are drawn unscaled 2 pixels
// in from the left and centred vertically, the title from the picture's
// width + 6 pixels in; without them a plain 13-pixel square is drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/views/view.h"

namespace vh {

inline constexpr uint8_t kTickClear = 0, kTickTicked = 1, kTickMixed = 2;

class TickBox : public View {
 public:
  TickBox();
  ~TickBox() override;

  std::string title;
  uint16_t value = 0;

  // 0, 1 or 2 (else err::kInvalidValue); redraws the tick only when the state changed.
  void set_state(uint8_t state);
  uint8_t state() const { return static_cast<uint8_t>((look_bits >> 3) & 3); }
  // Joins the group (ring) of `other`; a box joins only one group, so it
  // first leaves the one it was in.
  void join_group(TickBox* other);
  void leave_group();
  TickBox* next_in_group() const { return next_; }
  bool in_group() const { return next_ != nullptr; }

  // Where the square (or picture) and the title go.
  Rect mark_rect() const;

  void read_record(const uint8_t* data, uint32_t length) override;
  void dispose() override { leave_group(); }
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_enter(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

 private:
  void set_look(uint8_t bits);
  // The user's click: the rules above.
  void clicked(uint32_t modifiers, uint32_t button);
  unsigned picture_slot() const;

  TickBox* next_ = nullptr;
  bool held_ = false;
};

std::unique_ptr<TickBox> make_tick_box(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                       std::string_view title, uint8_t state = kTickClear);
const ViewClass& tick_box_class();

}  // namespace vh
