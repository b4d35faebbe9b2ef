// The minimised-window list: a small framework window, "Vellumhoard Dock",
// with one 22-pixel row per minimised window; clicking a row shows the
// window again. The dock grows and shrinks with its rows, keeping its
// bottom edge, and hides when the last row goes.
#include <algorithm>

#include "framework/windows/window.h"
#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "services/appearance.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

constexpr int32_t kRowHeight = 22;
constexpr int32_t kDockWidth = 220;
// The bottom-right corner, no minimise box.
constexpr uint32_t kDockStyle = window_style::placed(window_style::Placement::kBottomRight) | window_style::kNoMinimiseBox;

class DockList : public View {
 public:
  explicit DockList(WindowLayer& layer) : layer_(layer) {}
  void draw(DrawContext& c, const Rect&, uint32_t) override {
    c.set_theme_colour(theme::kListBody);
    c.fill_rect(bounds);
    Font f = font_for_number(2);
    int32_t top = bounds.top;
    for (Window* w : layer_.minimised()) {
      Rect row{bounds.left, top, bounds.right, top + kRowHeight};
      draw_name(c, f, row.left + 6, row.top + (kRowHeight - line_height(f)) / 2, &row, w->title(),
                w->native.title_encoding, theme_colour(theme::kListText));
      c.set_theme_colour(theme::kListGridLine);
      c.fill_rect({row.left, row.bottom - 1, row.right, row.bottom});
      top += kRowHeight;
    }
  }
  void mouse_up(const MouseEvent& e) override {
    View::mouse_up(e);
    if (e.y < bounds.top || e.x < bounds.left || e.x >= bounds.right) return;
    size_t row = static_cast<size_t>((e.y - bounds.top) / kRowHeight);
    if (row < layer_.minimised().size()) layer_.minimised()[row]->show(true);
  }

 private:
  WindowLayer& layer_;
};

}  // namespace

void WindowLayer::minimise(Window* window) {
  if (!window || window == dock_) return;
  window->show(false);
  if (std::find(minimised_.begin(), minimised_.end(), window) == minimised_.end()) minimised_.push_back(window);
  int32_t height = kRowHeight * static_cast<int32_t>(minimised_.size());
  if (!dock_) {
    dock_ = create_window({0, 0, kDockWidth, height}, kDockStyle, "Vellumhoard Dock");
    dock_->set_size_limits(kDockWidth, kRowHeight, kDockWidth, 4000);
    auto list = std::make_unique<DockList>(*this);
    list->flags |= view_flag::kVisible | view_flag::kEnabled;
    dock_->set_root(std::move(list));
  } else {
    Rect c = dock_->content_bounds();
    dock_->set_content_bounds({c.left, c.bottom - height, c.right, c.bottom});
  }
  if (!dock_->shown()) dock_->show(true);
  dock_->invalidate_content({0, 0, 10000, 10000});
}

void WindowLayer::forget_minimised(Window* window) {
  auto it = std::find(minimised_.begin(), minimised_.end(), window);
  if (it == minimised_.end()) return;
  minimised_.erase(it);
  if (!dock_) return;
  if (minimised_.empty()) {
    // Hidden, not destroyed: a click on the dock's own row may be what
    // brought us here, and the dock serves again at the next minimise.
    if (dock_->shown()) dock_->show(false);
    return;
  }
  Rect c = dock_->content_bounds();
  int32_t height = kRowHeight * static_cast<int32_t>(minimised_.size());
  dock_->set_content_bounds({c.left, c.bottom - height, c.right, c.bottom});
  dock_->invalidate_content({0, 0, 10000, 10000});
}

}  // namespace vh
