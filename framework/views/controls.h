// The controls needed by alerts and simple windows: push buttons, labels
// ('KLBL' constant, 'LABL' with its own text) and small icons.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/view.h"

namespace vh {

// Creation flags of controls made by code.
namespace creation {
inline constexpr uint32_t kVisible = 0x100;
inline constexpr uint32_t kDisabled = 0x200;
inline constexpr uint32_t kEmphasis = 0x400;  // the default button
}  // namespace creation

// Applies creation flags (visible, disabled, emphasis, the options byte)
// and a command to a control made by code; the kind's own focus flags stay.
void apply_creation(View& v, const Rect& bounds, uint32_t creation_flags, uint32_t command);

// A push button. It takes the focus from Tab (not from a click); Space
// then presses it.
class PushButton : public View {
 public:
  PushButton();
  std::string title;
  uint16_t value = 0;

  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_enter(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

  bool highlighted() const { return look_bits & look::kHighlighted; }
  bool dimmed() const { return look_bits & look::kDimmed; }
  // Draws the button in its inactive look (as dimmed, without the default
  // ring's emphasis) while its window is inactive; alerts use it.
  void set_window_inactive(bool inactive);
  bool window_inactive() const { return window_inactive_; }

 private:
  void set_look(uint8_t bits);
  bool held_ = false;
  bool window_inactive_ = false;
};

// Opens a label's "Copy Text To Clipboard" menu (the window layer installs
// it): the label, its text, the click in window content coordinates.
void set_label_menu_opener(void (*opener)(View& label, const std::string& text, Point at));

class Label : public View {
 public:
  explicit Label(bool constant) : constant_(constant) {}
  void read_record(const uint8_t* data, uint32_t length) override;
  void mouse_down(const MouseEvent& e) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  // A text of the system's (Windows-1252), or with encoding 1 a UTF-8
  // message that quotes a name (message_text.h), drawn as itself.
  void set_text(std::string_view text, uint16_t encoding = 0);
  // A stored name in its encoding (services/names: 0 Windows-1252, 1 raw
  // bytes), drawn as name_text.h says. On a one-line label the last
  // `kept_end` bytes (a path's last name, starting at a character) are
  // kept whole when the text is shortened.
  void set_name(std::string_view bytes, uint16_t encoding, size_t kept_end = 0);
  std::string_view text() const { return text_; }
  // The text as drawn now: as the fonts draw it and, on a one-line label,
  // shortened in its middle to the label's width (short_text.h).
  std::string shown_text() const { return shown_name().bytes; }
  // The same with its encoding: a name holding characters Windows-1252
  // lacks is shown as stored, with encoding 1.
  ShownName shown_name() const;
  uint16_t encoding() const { return encoding_; }
  bool constant() const { return constant_; }
  uint16_t layout_flags = 0;
  // The font by number (2 the default; 3 is right-aligned), unless a font
  // object, which brings its own alignment, is set.
  unsigned font_number = 2;
  std::optional<FontObject> font_object;
  // One line, centred vertically: text wider than the label is shortened
  // in its middle with an ellipsis instead of running over lines, and
  // follows the label's width as it changes.
  bool one_line = false;

 private:
  Font font() const;
  bool constant_;
  size_t kept_end_ = 0;
  uint16_t encoding_ = 0;
  bool name_ = false;  // set by set_name: drawn as name_text.h says
  std::string own_;  // a 'LABL' keeps its own copy
  std::string_view text_;
};

class SmallIcon : public View {
 public:
  uint32_t icon = 0;
  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
};

// Creation by code.
std::unique_ptr<PushButton> make_push_button(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                             std::string_view title);
std::unique_ptr<Label> make_label(const Rect& bounds, uint32_t creation_flags, std::string_view text,
                                  bool constant = false);
std::unique_ptr<SmallIcon> make_small_icon(const Rect& bounds, uint32_t creation_flags, uint32_t icon);

// The view classes of these kinds and of containers.
const ViewClass& push_button_class();
const ViewClass& constant_label_class();
const ViewClass& label_class();
const ViewClass& small_icon_class();
const ViewClass& container_class();

}  // namespace vh
