// The Find window, loaded from its view description.
#include "windows/find_window.h"

#include <array>
#include <utility>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/load_window.h"
#include "framework/views/resource_container.h"
#include "framework/views/text_box.h"
#include "framework/views/tick_box.h"
#include "services/date_time.h"
#include "services/error.h"
#include "services/number_text.h"

namespace vh {

using namespace find_window;

namespace {
constexpr const char* kEveryCatalog = "every catalog";
constexpr uint32_t kDateBoxes[] = {four_cc("dtcl"), four_cc("dtch"), four_cc("dtml"), four_cc("dtmh")};
// 05 Mar 2003, in local time.
constexpr uint32_t kShownDate = date_flags::kShortDate | date_flags::kToLocal;
constexpr TimeValue kDay = 86'400'000;

std::string shown_date(TimeValue t) { return t == 0 ? "-" : date_text(t, kShownDate); }

// The name box holds at most 255 characters and the type box 63.
template <size_t N>
void assign_cut(PText<N>& out, std::string_view text) {
  out.assign(text.substr(0, std::min(text.size(), N)));
}

uint32_t id_of(std::string_view s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

}  // namespace

FindWindow::FindWindow(WindowLayer& layer) : layer_(layer) {
  const std::array<ViewBinding, 6> bindings{{
      {four_cc("less"), &less_},
      {four_cc("more"), &more_},
      {four_cc("fin1"), &fin1_},
      {four_cc("fin2"), &fin2_},
      {four_cc("nam1"), &nam1_},
      {four_cc("nam2"), &nam2_},
  }};
  window_ = load_window(layer, four_cc("find"), bindings);
  if (!less_ || !more_ || !fin1_ || !fin2_ || !nam1_ || !nam2_) ThrowError(err::kNoSuchView);
  for (const char* id : {"tknm", "exct", "tktp", "tksz", "tkdc", "tkdm"})
    if (!tick_box(id_of(id))) ThrowError(err::kNoSuchView);
  for (const char* id : {"type", "sizl", "sizh"})
    if (!text_box(id_of(id))) ThrowError(err::kNoSuchView);
  // The date boxes start with today.
  std::string today = shown_date(now());
  for (uint32_t id : kDateBoxes) {
    TextBox* box = text_box(id);
    if (!box) ThrowError(err::kNoSuchView);
    box->set_text(today);
  }
}

TickBox* FindWindow::tick_box(uint32_t id) const { return dynamic_cast<TickBox*>(window_->find_view(id)); }

TextBox* FindWindow::text_box(uint32_t id) const { return dynamic_cast<TextBox*>(window_->find_view(id)); }

TimeValue FindWindow::read_date(uint32_t id) {
  TextBox* box = text_box(id);
  // A date has a number in it: the parser would take an empty box (or
  // words) for today, and the range would quietly end or start there.
  bool has_digit = box->text().find_first_of("0123456789") != std::string::npos;
  TimeValue t = has_digit ? parse_date(box->text(), date_flags::kFromLocal) : 0;
  box->set_text(shown_date(t));
  return t;
}

SearchCriteria FindWindow::criteria() {
  SearchCriteria c;
  if (!full_) {
    assign_cut(c.name_text, name_text());
    return c;
  }
  auto ticked = [this](const char* id) { return tick_box(id_of(id))->state() == kTickTicked; };
  if (ticked("tknm")) assign_cut(c.name_text, name_text());
  if (ticked("exct")) c.options = kSearchExactPhrase;
  if (ticked("tktp")) assign_cut(c.type_text, text_box(four_cc("type"))->text());
  if (ticked("tksz")) {
    c.size_from = uint64_t{read_number(text_box(four_cc("sizl"))->text(), 0)} * 1024;
    const std::string& high = text_box(four_cc("sizh"))->text();
    // An upper box without a number (empty, or words) leaves the sizes
    // open upwards (it would otherwise read 0 and turn "at least" into "at
    // most").
    bool number = high.find_first_of("0123456789") != std::string::npos;
    c.size_to = number ? uint64_t{read_number(high, 0)} * 1024 : UINT64_MAX;
  }
  // The upper date takes in its whole day; a date that reads as none leaves
  // its end of the range open.
  auto range = [this](uint32_t low_id, uint32_t high_id, TimeValue& from, TimeValue& to) {
    TimeValue low = read_date(low_id), high = read_date(high_id);
    if (low == 0 && high == 0) return;
    // Days typed the wrong way round: the later day is still taken whole.
    if (low != 0 && high != 0 && low > high) std::swap(low, high);
    from = low == 0 ? 1 : low;
    to = high == 0 ? INT64_MAX : high + kDay - 1;
  };
  if (ticked("tkdc")) range(four_cc("dtcl"), four_cc("dtch"), c.created_from, c.created_to);
  if (ticked("tkdm")) range(four_cc("dtml"), four_cc("dtmh"), c.modified_from, c.modified_to);
  return c;
}

void FindWindow::forget_catalog() {
  catalog_.reset();
  set_find_in(kEveryCatalog, 0);
}

void FindWindow::select_name() {
  auto* box = static_cast<TextBox*>(full_ ? nam2_ : nam1_);
  // The words typed next go to the name, wherever the focus was left (a
  // size or date box of the full panel).
  if (auto* root = dynamic_cast<Container*>(window_->root())) focus_view(*root, box);
  box->select(0, box->text().size());
}

void FindWindow::set_find_in(const std::string& text, uint16_t encoding) {
  static_cast<Label*>(fin1_)->set_name(text, encoding);
  static_cast<Label*>(fin2_)->set_name(text, encoding);
}

void FindWindow::show_in_front() {
  select_name();
  window_->show(true);
  layer_.activate(window_);
}

void FindWindow::show_for_every_catalog() {
  catalog_.reset();
  set_find_in(kEveryCatalog, 0);
  show_in_front();
}

void FindWindow::show_for_catalog(uint16_t number, const std::string& name, uint16_t encoding) {
  catalog_ = number;
  set_find_in(name, encoding);
  show_in_front();
}

void FindWindow::hide() { window_->show(false); }

const std::string& FindWindow::name_text() const {
  return static_cast<TextBox*>(full_ ? nam2_ : nam1_)->text();
}

void FindWindow::switch_panels() {
  auto* from = static_cast<TextBox*>(full_ ? nam2_ : nam1_);
  auto* to = static_cast<TextBox*>(full_ ? nam1_ : nam2_);
  to->set_text(from->text());
  full_ = !full_;
  set_view_state(less_, view_flag::kVisible, full_ ? 0 : view_flag::kVisible);
  set_view_state(more_, view_flag::kVisible, full_ ? view_flag::kVisible : 0);
  Rect content = window_->content_bounds();
  window_->set_content_bounds({content.left, content.top, content.left + (full_ ? kFullWidth : kSmallWidth),
                               content.top + (full_ ? kFullHeight : kSmallHeight)});
  // The root follows the window; the panel shown keeps its own focus.
  if (auto* root = dynamic_cast<Container*>(window_->root())) root->set_focused_child(full_ ? more_ : less_);
}

}  // namespace vh
