// The Find window: what to look for, in every catalog or in one. It is
// built once at start-up from the 'find' view description and never
// destroyed: closing it only hides it. Two panels take turns, a small one
// with the name alone and a full one with every option ("More Options",
// "Less Options"). The window turns what is typed and ticked into search
// criteria; running the search belongs to the application.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/search_request.h"
#include "framework/windows/window.h"

namespace vh {

class Label;
class TextBox;
class TickBox;

namespace find_window {
inline constexpr int32_t kSmallWidth = 390, kSmallHeight = 108;
inline constexpr int32_t kFullWidth = 530, kFullHeight = 260;
}  // namespace find_window

class FindWindow {
 public:
  explicit FindWindow(WindowLayer& layer);
  FindWindow(const FindWindow&) = delete;
  FindWindow& operator=(const FindWindow&) = delete;

  Window* window() const { return window_; }

  // Shows the window in front, finding in every catalog, or in one catalog
  // (by its number; the name is what "Find in:" shows).
  void show_for_every_catalog();
  void show_for_catalog(uint16_t number, const std::string& name, uint16_t encoding);
  void hide();
  // Switches between the small and the full panel; the name typed so far
  // goes along.
  void switch_panels();
  bool full_panel() const { return full_; }
  // The catalog to find in; none for every catalog.
  std::optional<uint16_t> catalog() const { return catalog_; }
  // The name typed in the panel shown, in its encoding (0 Windows-1252,
  // 1 UTF-8).
  const std::string& name_text() const;
  uint16_t name_encoding() const;
  // The search request of what the panel shown says: the small panel gives
  // the name alone; the full one each ticked part. Sizes are read in KB; a
  // size or date box without a number leaves its end open. Each date box of
  // a ticked range is then rewritten with its date (and time, if one was
  // typed) as it was read ("-" for none).
  SearchRequest request();
  // The criteria of that request, as search_request.h builds them.
  SearchCriteria criteria();
  // The catalog to find in is gone: the window says "every catalog".
  void forget_catalog();

  // The controls of the full panel, by view id ('tknm', 'sizl', ...).
  TickBox* tick_box(uint32_t id) const;
  TextBox* text_box(uint32_t id) const;

 private:
  void show_in_front();
  void set_find_in(const std::string& text, uint16_t encoding);
  void select_name();
  // A date box read in local time (none when it holds no date), shown again
  // as read.
  std::optional<TypedDate> read_date(uint32_t id);

  WindowLayer& layer_;
  Window* window_ = nullptr;
  View* less_ = nullptr;
  View* more_ = nullptr;
  View* fin1_ = nullptr;
  View* fin2_ = nullptr;
  View* nam1_ = nullptr;
  View* nam2_ = nullptr;
  bool full_ = false;
  std::optional<uint16_t> catalog_;
};

}  // namespace vh
