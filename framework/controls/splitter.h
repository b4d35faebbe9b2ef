// The splitter ('SPRZ'): a bar between two groups of views that the user
// drags to share the room between them. Flag 0x01: the bar moves sideways,
// between a left and a right side (else up and down, between a top and a
// bottom side); 0x02: the first side may collapse; 0x04: the second side
// may collapse; 0x08: a 2-pixel frame round the bar in theme colour 3.
//
// Each side links up to six views; the first of each side is the one
// measured and collapsed: a side's size runs from the bar to the far edge
// of its first view (the left edge of the left side's first view, the
// right edge of the right side's). A drag keeps each side between its
// minimum and maximum size (a maximum of 0 means none). A side that may
// collapse does so when the pointer comes within 10 pixels of its far
// edge: its first view is hidden (when the splitter itself is visible) and
// the bar goes to that edge; dragging back out shows it again. The bar and
// the near edges of every linked view follow the drag.
//
// Linked views given by id (records) are looked up through the parent
// container's whole subtree the first time they are needed, so they may
// come after the splitter in the description.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/views/cursor.h"
#include "framework/views/view.h"

namespace vh {

namespace splitter_flag {
inline constexpr uint32_t kSideways = 0x01;
inline constexpr uint32_t kFirstCollapses = 0x02;
inline constexpr uint32_t kSecondCollapses = 0x04;
inline constexpr uint32_t kFrame = 0x08;
}  // namespace splitter_flag

class Splitter : public View {
 public:
  static constexpr int kSideViews = 6;
  static constexpr int32_t kCollapseZone = 10;

  uint32_t splitter_flags = 0;
  // Minimum and maximum size of the first side, then of the second.
  uint16_t limits[4] = {0, 0, 0, 0};

  // Links views by pointer (code) or by id (records).
  void link(int side, int index, View* view);
  void link_id(int side, int index, uint32_t id);
  View* linked(int side, int index);

  bool sideways() const { return splitter_flags & splitter_flag::kSideways; }
  bool collapsed(int side) const { return collapsed_[side]; }
  // Moves the bar as a drag to `position` (the bar's left or top edge in
  // the parent's coordinates, the pointer less the press offset) would.
  void move_to(int32_t position, int32_t pointer);

  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_move(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_enter(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;

 private:
  void resolve();
  void set_cursor(Cursor cursor);
  int32_t along(Point p) const { return sideways() ? p.x : p.y; }
  int32_t near_edge() const { return sideways() ? bounds.left : bounds.top; }
  int32_t thickness() const { return sideways() ? bounds.width() : bounds.height(); }
  int32_t far_edge(int side);
  void show_first(int side, bool show);

  std::array<std::array<View*, kSideViews>, 2> views_{};
  std::array<std::array<uint32_t, kSideViews>, 2> ids_{};
  bool resolved_ = true;
  bool pressed_ = false;
  int32_t press_offset_ = 0;
  bool collapsed_[2] = {false, false};
};

std::unique_ptr<Splitter> make_splitter(const Rect& bounds, uint32_t creation_flags, uint32_t splitter_flags);
const ViewClass& splitter_class();

}  // namespace vh
