// The Find window, loaded from its view description.
#include "windows/find_window.h"

#include <array>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/load_window.h"
#include "framework/views/resource_container.h"
#include "framework/views/text_box.h"
#include "services/error.h"

namespace vh {

using namespace find_window;

namespace {
constexpr const char* kEveryCatalog = "every catalog";
}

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
}

void FindWindow::set_find_in(const std::string& text, uint16_t encoding) {
  static_cast<Label*>(fin1_)->set_name(text, encoding);
  static_cast<Label*>(fin2_)->set_name(text, encoding);
}

void FindWindow::show_in_front() {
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
