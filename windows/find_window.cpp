// The Find window, loaded from its view description.
#include "windows/find_window.h"

#include <array>
#include <string_view>

#include "engine/typed_date.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/controls/load_window.h"
#include "framework/views/resource_container.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "services/date_time.h"
#include "services/error.h"
#include "services/number_text.h"

namespace vh {

using namespace find_window;

namespace {
constexpr const char* kEveryCatalog = "every catalog";
constexpr uint32_t kDateBoxes[] = {four_cc("dtcl"), four_cc("dtch"), four_cc("dtml"), four_cc("dtmh")};
// 05 Mar 2003, in local time; a time typed is shown as 05 Mar 2003, 14:30.
constexpr uint32_t kShownDate = date_flags::kShortDate | date_flags::kToLocal;
constexpr uint32_t kShownTime = date_flags::kTime | date_flags::k24Hour;
constexpr TimeValue kDay = 86'400'000;

bool has_digit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

std::string shown_date(const std::optional<TypedDate>& d) {
  if (!d) return "-";
  if (!d->has_time) return date_text(d->value, kShownDate);
  bool seconds = (d->value / 1000) % 60 != 0;
  return date_text(d->value, kShownDate | kShownTime | (seconds ? date_flags::kSeconds : 0));
}

// What a date box says: the typed forms first (2010-01-01, "5 Mar 2003
// 14:30", ...), then what the date parser makes of other texts. A box
// without a number holds no date: the parser would take an empty box (or
// words) for today, and the range would quietly end or start there; so
// does a text with a "-" that is no typed date ("2003-02-30").
std::optional<TypedDate> box_date(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!has_digit(text)) return std::nullopt;
  if (std::optional<TypedDate> typed = read_typed_date(text)) return typed;
  if (text.find('-') != std::string_view::npos) return std::nullopt;
  TimeValue t = parse_date(text, date_flags::kFromLocal);
  if (t == 0) return std::nullopt;
  // A time the parser read is kept; midnight sharp is the day itself.
  TimeValue local = t + TimeValue{zone_offset()} * 1000;
  return TypedDate{t, ((local % kDay) + kDay) % kDay != 0};
}

// A size box as a number of KB; none without a number in it.
std::optional<uint64_t> box_size(const std::string& text) {
  if (!has_digit(text)) return std::nullopt;
  return read_number(text, 0);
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
  std::string today = date_text(now(), kShownDate);
  for (uint32_t id : kDateBoxes) {
    TextBox* box = text_box(id);
    if (!box) ThrowError(err::kNoSuchView);
    box->set_text(today);
  }
}

TickBox* FindWindow::tick_box(uint32_t id) const { return dynamic_cast<TickBox*>(window_->find_view(id)); }

TextBox* FindWindow::text_box(uint32_t id) const { return dynamic_cast<TextBox*>(window_->find_view(id)); }

std::optional<TypedDate> FindWindow::read_date(uint32_t id) {
  TextBox* box = text_box(id);
  std::optional<TypedDate> d = box_date(box->text());
  box->set_text(shown_date(d));
  return d;
}

SearchRequest FindWindow::request() {
  SearchRequest r;
  if (!full_) {
    r.name_text = name_text();
    r.name_encoding = name_encoding();
    return r;
  }
  auto ticked = [this](const char* id) { return tick_box(id_of(id))->state() == kTickTicked; };
  if (ticked("tknm")) {
    r.name_text = name_text();
    r.name_encoding = name_encoding();
  }
  r.phrase = ticked("exct");
  if (ticked("tktp")) r.type_text = text_box(four_cc("type"))->text();
  if (ticked("tksz")) {
    r.size_min_kb = box_size(text_box(four_cc("sizl"))->text());
    r.size_max_kb = box_size(text_box(four_cc("sizh"))->text());
  }
  if (ticked("tkdc")) {
    r.created_from = read_date(four_cc("dtcl"));
    r.created_to = read_date(four_cc("dtch"));
  }
  if (ticked("tkdm")) {
    r.modified_from = read_date(four_cc("dtml"));
    r.modified_to = read_date(four_cc("dtmh"));
  }
  return r;
}

SearchCriteria FindWindow::criteria() { return search_criteria(request()); }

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

uint16_t FindWindow::name_encoding() const { return static_cast<TextBox*>(full_ ? nam2_ : nam1_)->encoding(); }

void FindWindow::switch_panels() {
  auto* from = static_cast<TextBox*>(full_ ? nam2_ : nam1_);
  auto* to = static_cast<TextBox*>(full_ ? nam1_ : nam2_);
  to->set_text(from->text(), from->encoding());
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
