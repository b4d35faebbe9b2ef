// The text engine of text boxes: the text (carriage returns as line ends)
// in its encoding, the selection with its anchor and caret, the line
// starts, and what each key does to them. The text is Windows-1252
// (encoding 0) while every character has a Windows-1252 code and UTF-8
// (encoding 1) once one has not, as names are (typed_text.h); every edit
// leaves it in the right one of the two, and positions, moves and
// deletions go by characters, never into a UTF-8 sequence. It knows nothing of views: the text box
// draws it, hands it keys and mouse positions and tells the window what
// changed.
//
// Keys (the text box has already taken Return and keypad Enter when they
// send its enter notice):
//   Control or Command with A selects all and with C copies (a selectable
//     box); with X cuts, with V pastes and with Return inserts a carriage
//     return (an editable box). A box that is not selectable takes none.
//   Backspace deletes the selection or the character before the caret;
//     forward delete and keypad Clear the selection or the character after.
//   Escape empties the text (option 0x04, editable boxes).
//   Left and Right move by character, by word with Alt, to the line's start
//     or end with Control or Command; Up and Down move by line, to the
//     text's start or end with Control or Command; Home and End go to the
//     text's start and end; Shift with any of them extends the selection.
//     Left or Right without Shift over a selection go to its start or end.
//     Moving keys do nothing in a box that is not selectable.
//   Keypad Enter selects all.
//   Any other printable character, of any script, replaces the selection
//   in an editable box. Control with Alt types (that is AltGr on keyboards
//   that send it so); Control alone never types.
//
// The clipboard carries UTF-8. A box of one line takes pasted and dropped
// line ends as spaces, so the words stay apart.
//
// Words: runs of letters and digits (of every script, accents included)
// and the underscore. Alt-Right goes to the end of the word at or
// after the caret, Alt-Left to the start of the word before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/views/fonts.h"
#include "framework/views/view.h"

namespace vh {

// Text options.
namespace text_option {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kNotSelectable = 0x02;  // always also read-only
inline constexpr uint8_t kEscapeClears = 0x04;
inline constexpr uint8_t kChangedNotice = 0x08;
inline constexpr uint8_t kEnterNotice = 0x10;
inline constexpr uint8_t kKeypadEnterNotice = 0x20;
}  // namespace text_option

// Where clipboard text goes and comes from: UTF-8, carriage returns as line
// ends.
struct TextClipboard {
  std::function<void(std::string_view)> put;
  std::function<std::optional<std::string>()> get;
};

class TextEngine {
 public:
  // What a key did.
  struct Result {
    bool handled = false;  // the key meant something here
    bool changed = false;  // the text changed
  };

  // The text in its encoding (0 Windows-1252, 1 UTF-8).
  const std::string& text() const { return text_; }
  uint16_t encoding() const { return encoding_; }
  std::string text_utf8() const;
  // A text of encoding 1 that Windows-1252 can hold is kept as encoding 0.
  void set_text(std::string_view text, uint16_t encoding = 0);
  // Pasted and dropped line ends become spaces (a box of one line).
  void set_one_line(bool one_line) { one_line_ = one_line; }
  uint8_t options() const { return options_; }
  void set_options(uint8_t options);
  bool editable() const { return !(options_ & (text_option::kReadOnly | text_option::kNotSelectable)); }
  bool selectable() const { return !(options_ & text_option::kNotSelectable); }

  // The selection: [selection_start, selection_end); the caret is the end
  // that moves, the anchor the one that stays.
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  size_t selection_start() const { return std::min(anchor_, caret_); }
  size_t selection_end() const { return std::max(anchor_, caret_); }
  bool has_selection() const { return anchor_ != caret_; }
  std::string_view selected_text() const;
  // Positions beyond the text are cut to its length.
  void select(size_t anchor, size_t caret);
  void select_all() { select(0, text_.size()); }

  // Lines, split at carriage returns (each line's text excludes its CR).
  size_t line_count() const { return line_starts_.size(); }
  size_t line_start(size_t line) const { return line_starts_[line]; }
  size_t line_end(size_t line) const;
  size_t line_of(size_t position) const;

  // Replaces the selection with a text in the given encoding (editable or
  // not: the caller checks).
  void replace_selection(std::string_view with, uint16_t encoding = 0);
  // Pasted or dropped UTF-8: line ends as the box takes them.
  void insert_outside_text(std::string_view utf8);
  // The key rules above. The font measures for Up and Down.
  Result key(const KeyEvent& e, const Font& font, const TextClipboard& clipboard);

  // Positions and pixels: x within a line from its start, and back.
  int32_t x_of(size_t position, const Font& font) const;
  size_t position_at(size_t line, int32_t x, const Font& font) const;
  // The word around a position (double clicks).
  std::pair<size_t, size_t> word_at(size_t position) const;
  size_t word_left(size_t position) const;
  size_t word_right(size_t position) const;

 private:
  void relayout();
  size_t next(size_t position) const;
  size_t previous(size_t position) const;
  bool word(size_t position) const;
  void move_to(size_t position, bool extend);
  // Up and Down keep the column they started from.
  void move_line(int step, bool extend, const Font& font);

  std::string text_;
  uint16_t encoding_ = 0;
  bool one_line_ = false;
  uint8_t options_ = 0;
  size_t anchor_ = 0, caret_ = 0;
  std::vector<size_t> line_starts_{0};
  std::optional<int32_t> goal_x_;
};

// Letters (with accents), digits and the underscore of Windows-1252
// (is_word_code_point for one byte).
bool is_word_character(uint8_t c);

}  // namespace vh
