// The view factory and the program's registered classes.
#include "framework/views/view_factory.h"

#include <array>

#include "framework/views/controls.h"
#include "framework/views/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/views/static_controls.h"
#include "framework/views/text_box.h"
#include "framework/views/tick_box.h"

namespace vh {

const ViewClass& plain_view_class() {
  // The class is built once, on the first call; its create gives a default View.
  static const ViewClass c{four_cc("VUU!"), 36, [] { return std::make_unique<View>(); }};
  return c;
}

// The built-in table is fixed at these 8 classes and is never changed by registration.
std::span<const ViewClass* const> built_in_view_classes() {
  static const std::array<const ViewClass*, 8> classes = {
      &plain_view_class(), &container_class(), &constant_label_class(), &label_class(),
      &text_box_class(),   &push_button_class(), &small_icon_class(),   &placeholder_class(),
  };
  return classes;
}

const ViewClass* view_factory_lookup(uint32_t type) {
  // Built-ins are searched first, so a registered class with a built-in's type is never returned
  // here. Other types fall back to the registry, which gives nullptr when it has none.
  for (const ViewClass* c : built_in_view_classes())
    if (c->type == type) return c;
  return find_view_class(type);
}

void register_program_view_classes() {
  // Calling this twice adds nothing, since register_view_class skips a pointer it already holds.
  register_view_class(&popup_button_class());
  register_view_class(&tick_box_class());
}

}  // namespace vh
