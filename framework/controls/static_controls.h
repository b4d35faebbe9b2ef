// The controls that take no input: the group box ('BOX!'), a line round
// related controls with a title in it; the progress bar ('PRGS'), which
// shows a 64-bit value of a 64-bit maximum so byte counts of any size fit;
// and the placeholder ('HOLD'), an invisible view holding two values for
// the application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/views/view.h"

namespace vh {

class GroupBox : public View {
 public:
  std::string title;
  uint16_t value = 0;
  uint8_t style = 0;  // carried for the application

  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  // Clicks go through it to whatever lies under it.
  bool hit_test(Point) const override { return false; }
};

class ProgressBar : public View {
 public:
  uint64_t value() const { return value_; }
  uint64_t maximum() const { return maximum_; }
  // Equal values do nothing; otherwise only the part of the bar that
  // changes is redrawn. A value above the maximum shows a full bar, a
  // maximum of 0 an empty one.
  void set_values(uint64_t value, uint64_t maximum);
  // The filled width within the bar's inside for given values.
  int32_t filled_width(uint64_t value, uint64_t maximum) const;
  Rect inside() const;

  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  bool hit_test(Point) const override { return false; }

 private:
  uint64_t value_ = 0, maximum_ = 0;
};

class Placeholder : public View {
 public:
  uint32_t first = 0, second = 0;
  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext&, const Rect&, uint32_t) override {}
  bool hit_test(Point) const override { return false; }
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;
};

std::unique_ptr<GroupBox> make_group_box(const Rect& bounds, uint32_t creation_flags, std::string_view title,
                                         uint16_t value = 0, uint8_t style = 0);
std::unique_ptr<ProgressBar> make_progress_bar(const Rect& bounds, uint32_t creation_flags, uint64_t value,
                                               uint64_t maximum);

const ViewClass& group_box_class();
const ViewClass& progress_bar_class();
const ViewClass& placeholder_class();

}  // namespace vh
