// The view factory and loading windows from view descriptions.
#include "framework/controls/load_window.h"

#include "framework/windows/window.h"
#include <array>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/controls/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/controls/static_controls.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "framework/controls/view_factory.h"
#include "services/big_endian.h"
#include "services/error.h"

namespace vh {

// [SECTION] The view factory

const ViewClass& plain_view_class() {
  static const ViewClass c{four_cc("VUU!"), 36, [] { return std::make_unique<View>(); }};
  return c;
}

std::span<const ViewClass* const> built_in_view_classes() {
  // Built-in classes are searched before the registry, so a registered class whose type equals a
  // built-in one is never returned by view_factory_lookup.
  static const std::array<const ViewClass*, 8> classes = {
      &plain_view_class(), &container_class(), &constant_label_class(), &label_class(),
      &text_box_class(),   &push_button_class(), &small_icon_class(),   &placeholder_class(),
  };
  return classes;
}

const ViewClass* view_factory_lookup(uint32_t type) {
  for (const ViewClass* c : built_in_view_classes())
    if (c->type == type) return c;
  return find_view_class(type);
}

// Popup buttons and tick boxes are found only through the registry; until this runs, records of
// their types raise err::kUnknownViewClass.
void register_program_view_classes() {
  register_view_class(&popup_button_class());
  register_view_class(&tick_box_class());
}

// [SECTION] Loading

namespace {

// Rounds up to a multiple of 4: 0 stays 0, 1 to 4 give 4, 5 gives 8.
size_t padded(size_t n) { return (n + 3) / 4 * 4; }

// Reads the big-endian 16-bit value as signed, so 0xFFFF gives -1 and coordinates may lie left of
// or above the parent.
int32_t signed16(const uint8_t* p) { return static_cast<int16_t>(read_be16(p)); }

void bind(View* view, std::span<const ViewBinding> bindings) {
  // A view with id 0 is never bound, even when the table holds an entry for id 0.
  if (view->id == 0) return;
  for (const ViewBinding& b : bindings)
    if (b.id == view->id) {
      // Only the first entry with this id is used; one with a null field still ends the search, so
      // later entries for that id are ignored.
      if (b.field) *b.field = view;
      return;
    }
}

}  // namespace

LoadedRecord load_view_record(Container* parent, std::span<const uint8_t> bytes, uint32_t options,
                              std::span<const ViewBinding> bindings, int depth) {
  // The root is depth 0 and each child adds 1; deeper nesting is refused before any view is made,
  // which bounds the recursion.
  if (depth > vuu::kMaxDepth) ThrowError(err::kCorrupt);
  // 1. The header and the padded data must lie within the bytes.
  if (bytes.size() < vuu::kHeaderSize) ThrowError(err::kCorrupt);
  const uint8_t* h = bytes.data();
  size_t left = bytes.size() - vuu::kHeaderSize;
  uint32_t length = read_be32(h + 20);
  // Both checks are needed: with 6 bytes left, a length of 5 fits but pads to 8.
  if (length > left || padded(length) > left) ThrowError(err::kCorrupt);
  // 2-3. The kind and its class.
  uint32_t type = read_be32(h);
  // Without kConstantLabels a 'KLBL' record is made as a 'LABL' view, so nothing points into the
  // description bytes.
  if (type == four_cc("KLBL") && !(options & load_option::kConstantLabels)) type = four_cc("LABL");
  const ViewClass* cls = view_factory_lookup(type);
  if (!cls) ThrowError(err::kUnknownViewClass);
  // 4-5. The view with the header's fields. The kind's own focus flags
  // (containers and text boxes take the focus, buttons from Tab) stay.
  std::unique_ptr<View> made = cls->create();
  View* view = made.get();
  view->bounds = {signed16(h + 4), signed16(h + 6), signed16(h + 8), signed16(h + 10)};
  view->id = read_be32(h + 12);
  view->command = read_be32(h + 16);
  view->options = h[35];
  uint16_t record_flags = read_be16(h + 32);
  // Only the visible and enabled bits come from the record; kWindowHidden is set because the
  // window is not shown yet, and the focus bits the class set in create are kept.
  view->flags = static_cast<uint16_t>((record_flags & (vuu::kRecordVisible | vuu::kRecordEnabled)) |
                                      view_flag::kWindowHidden |
                                      (view->flags & (view_flag::kCanFocus | view_flag::kTabStop)));
  view->look_bits = look::kDimmed;  // not yet in a shown window
  // 6. Into the parent, last.
  LoadedRecord result;
  // The view goes into its parent before read_record runs; with no parent the caller receives
  // ownership through result.owned.
  if (parent) parent->adopt(std::move(made));
  else result.owned = std::move(made);
  result.view = view;
  // 7. The class takes its data.
  view->view_class = cls;
  // The class receives the unpadded length; the padding is skipped through `at` below.
  view->read_record(h + vuu::kHeaderSize, length);
  // 8. The initial focus within the parent.
  if ((record_flags & vuu::kRecordInitialFocus) && parent &&
      (view->flags & (view_flag::kCanFocus | view_flag::kTabStop)))
    parent->set_focused_child(view);
  // 9. The children of containers.
  size_t at = vuu::kHeaderSize + padded(length);
  // Children start right after this record's padded data; each child's consumed size covers its
  // own subtree, so the next child starts after it. The child count is read at header offset 38.
  if (auto* container = dynamic_cast<Container*>(view)) {
    uint16_t children = read_be16(h + 38);
    for (uint16_t k = 0; k < children; ++k) {
      LoadedRecord child = load_view_record(container, bytes.subspan(at), options, bindings, depth + 1);
      at += child.consumed;
    }
  }
  // 10-11. Binding, and what was used.
  bind(view, bindings);
  // consumed lets the caller step over this whole subtree to reach the next sibling record.
  result.consumed = at;
  return result;
}

Window* load_window_from(WindowLayer& layer, std::span<const uint8_t> d, uint32_t options,
                         std::span<const ViewBinding> bindings, std::optional<std::string_view> title) {
  // 2. The block.
  if (d.size() < 8) ThrowError(err::kCorrupt);
  // The magic and version are checked before the header is read, so other formats fail with their
  // own errors rather than err::kCorrupt.
  if (read_be32(d.data()) != four_cc("%VUU")) ThrowError(err::kBadFormat);
  if (read_be32(d.data() + 4) != vuu::kVersion) ThrowError(err::kBadVersion);
  if (d.size() < 8 + vuu::kHeaderSize) ThrowError(err::kCorrupt);
  const uint8_t* h = d.data() + 8;
  uint32_t length = read_be32(h + 20);
  size_t left = d.size() - 8 - vuu::kHeaderSize;
  // Requiring at least kWindowDataMinimum (44) bytes of window data keeps every fixed offset read
  // below, up to 43, in range.
  if (read_be32(h) != four_cc("VWIN") || length < vuu::kWindowDataMinimum || length > left || padded(length) > left)
    ThrowError(err::kCorrupt);
  const uint8_t* data = h + vuu::kHeaderSize;
  // The title must lie within the window's own data.
  size_t title_length = data[43];
  // data[43] is the title length; e.g. a window data length of 44 allows only an empty title.
  if (44 + title_length > length) ThrowError(err::kCorrupt);
  uint8_t background = data[20];
  // The background kind is checked before the window is created, so this error needs no cleanup.
  if (background >= 204) ThrowError(err::kInvalidValue);
  std::string_view record_title(reinterpret_cast<const char*>(data) + 44, title_length);

  // 3-4. The window.
  Rect content{signed16(h + 4), signed16(h + 6), signed16(h + 8), signed16(h + 10)};
  // From here on the window exists, so any failure in the try block destroys it before rethrowing.
  Window* w = layer.create_window(content, read_be32(data), title ? *title : record_title);
  try {
    w->close_command = read_be32(data + 4);
    w->second_value = read_be32(data + 8);
    // 5. Size limits, when any is given.
    int32_t min_w = read_be16(data + 12), min_h = read_be16(data + 14);
    int32_t max_w = read_be16(data + 16), max_h = read_be16(data + 18);
    // All four zero means no limits. Otherwise minimums are raised to 50 by 40, and maximums are
    // capped at 4000 and then raised to the minimum: min_w 0 with max_w 30 gives 50 and 50.
    if (min_w || min_h || max_w || max_h) {
      min_w = std::max(min_w, 50);
      min_h = std::max(min_h, 40);
      max_w = std::max(std::min(max_w, 4000), min_w);
      max_h = std::max(std::min(max_h, 4000), min_h);
      w->set_size_limits(min_w, min_h, max_w, max_h);
    }
    // 6. The background.
    if (background == 0) w->native.background_colour = (Colour(data[21]) << 16) | (Colour(data[22]) << 8) | data[23];
    else if (background != 2) w->native.background = background;
    // 7. The root view, with the window as its parent.
    size_t at = 8 + vuu::kHeaderSize + padded(length);
    // The root record follows the window data's padding. With a null parent, the root comes back
    // in `owned`, and set_root takes it.
    LoadedRecord root = load_view_record(nullptr, d.subspan(at), options, bindings, 0);
    w->set_root(std::move(root.owned));
    // The initial focus is settled only when the root is a container.
    if (auto* container = dynamic_cast<Container*>(w->root())) settle_focus(*container);
  } catch (...) {
    layer.destroy_window(w);
    throw;
  }
  return w;
}

Window* load_window(WindowLayer& layer, uint32_t resource_id, std::span<const ViewBinding> bindings,
                    std::optional<std::string_view> title) {
  uint32_t size = 0;
  const uint8_t* data = find_resource(four_cc("VWIN"), resource_id, &size);
  // Resource windows always load with constant labels, so the resource bytes must outlive the
  // window.
  return load_window_from(layer, {data, size}, load_option::kConstantLabels, bindings, title);
}

}  // namespace vh
