// The text engine of text boxes.
#include "framework/controls/text_engine.h"

#include <algorithm>

#include "framework/controls/typed_text.h"
#include "framework/views/name_text.h"
#include "services/encoding.h"

namespace vh {

// Maps the byte to its code point first, so a Windows-1252 letter from 0x80-0x9F is judged by the
// same rules as the Unicode letter it stands for.
bool is_word_character(uint8_t c) { return is_word_code_point(cp1252_to_unicode(c)); }

namespace {
// Accepts any single Windows-1252 byte from space to 0xFF except DEL, 0x80-0x9F included, since
// those bytes carry characters in that code page.
bool printable(uint16_t c) { return c >= 0x20 && c <= 0xFF && c != 0x7F; }
// Every character but the controls (C0, DEL, C1) and surrogates.
bool printable_code_point(uint32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}
}  // namespace

// [SECTION] Text, options and selection

void TextEngine::set_text(std::string_view text, uint16_t encoding) {
  // Normalises to the narrowest form first, so the bytes and encoding_ always agree; the caret and
  // anchor then sit at the end with no selection.
  TypedText t = typed_text(text, encoding);
  text_ = std::move(t.bytes);
  encoding_ = t.encoding;
  anchor_ = caret_ = text_.size();
  goal_x_.reset();
  // Line starts must be rebuilt after every change to text_, or line_of and line_end would index
  // stale positions.
  relayout();
}

void TextEngine::set_options(uint8_t options) {
  // Not selectable is always read-only too.
  if (options & text_option::kNotSelectable) options |= text_option::kReadOnly;
  options_ = options;
  // Collapsing to the caret keeps a box that is not selectable from holding a selection.
  if (!selectable()) anchor_ = caret_;
}

std::string TextEngine::text_utf8() const { return typed_text_utf8(text_, encoding_); }

size_t TextEngine::next(size_t position) const { return next_character(text_, encoding_, position); }
size_t TextEngine::previous(size_t position) const { return previous_character(text_, encoding_, position); }
bool TextEngine::word(size_t position) const { return is_word_code_point(character_at(text_, encoding_, position)); }

std::string_view TextEngine::selected_text() const {
  // Byte offsets in text_'s own encoding, so the result is Windows-1252 or UTF-8 bytes, not always
  // UTF-8.
  return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void TextEngine::select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  goal_x_.reset();
}

void TextEngine::relayout() {
  // line_starts_ always holds at least the 0 of the first line, and each CR adds the position
  // after it: "ab\rc" gives {0, 3}.
  line_starts_.assign(1, 0);
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\r') line_starts_.push_back(i + 1);
}

size_t TextEngine::line_end(size_t line) const {
  return line + 1 < line_starts_.size() ? line_starts_[line + 1] - 1 : text_.size();
}

size_t TextEngine::line_of(size_t position) const {
  auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), position);
  return static_cast<size_t>(it - line_starts_.begin()) - 1;
}

void TextEngine::replace_selection(std::string_view with, uint16_t encoding) {
  size_t start = selection_start(), end = selection_end();
  // Only when both sides are Windows-1252 can bytes be spliced directly; any UTF-8 on either side
  // forces the rebuild below.
  if (encoding_ == 0 && encoding == 0) {
    text_.replace(start, end - start, with);
    anchor_ = caret_ = start + with.size();
  } else {
    // Through UTF-8, then back to the form the new text is kept in.
    std::string before = typed_text_utf8(std::string_view(text_).substr(0, start), encoding_);
    std::string utf8 = before + typed_text_utf8(with, encoding);
    // The caret is taken after the inserted text but before the tail is added, so it marks the end
    // of the insertion in UTF-8 bytes.
    size_t caret = utf8.size();
    utf8 += typed_text_utf8(std::string_view(text_).substr(end), encoding_);
    TypedText kept = typed_text_from_utf8(utf8);
    // When the whole text narrows back to Windows-1252, the UTF-8 caret offset no longer fits;
    // narrowing the prefix up to the caret gives it in single bytes, so "é|" moves the caret from
    // 2 to 1.
    if (kept.encoding == 0) caret = utf8_to_cp1252(std::string_view(utf8).substr(0, caret))->size();
    text_ = std::move(kept.bytes);
    encoding_ = kept.encoding;
    anchor_ = caret_ = caret;
  }
  goal_x_.reset();
  relayout();
}

void TextEngine::insert_outside_text(std::string_view utf8) {
  std::string valid = valid_utf8(utf8);
  // Inserted as encoding 1, so replace_selection picks Windows-1252 again if every character
  // allows it.
  replace_selection(one_line_ ? one_line(valid) : valid, 1);
}

// [SECTION] Positions and words

int32_t TextEngine::x_of(size_t position, const Font& font) const {
  size_t start = line_starts_[line_of(position)];
  return measure_name(font, std::string_view(text_).substr(start, position - start), encoding_);
}

size_t TextEngine::position_at(size_t line, int32_t x, const Font& font) const {
  // Lines past the last are clamped to the last line.
  line = std::min(line, line_starts_.size() - 1);
  size_t start = line_starts_[line], end = line_end(line);
  // The boundary nearest to x: past the middle of a character is after it.
  std::string_view line_text = std::string_view(text_).substr(start, end - start);
  int32_t left = 0;
  for (size_t i = start; i < end;) {
    size_t after = next(i);
    int32_t right = measure_name(font, line_text.substr(0, after - start), encoding_);
    // The midpoint test rounds up: a character from 10 to 20 pixels puts x up to 14 before it and
    // x from 15 after it.
    if (x < left + (right - left + 1) / 2) return i;
    left = right;
    i = after;
  }
  return end;
}

std::pair<size_t, size_t> TextEngine::word_at(size_t position) const {
  position = std::min(position, text_.size());
  // A position between words takes the word before it (a click just past
  // a word's end selects that word).
  size_t at = position;
  // Steps back one character only when the position is at the end or on a non-word character and
  // the character before it is part of a word.
  if ((at == text_.size() || !word(at)) && at > 0 && word(previous(at))) at = previous(at);
  // Outside any word the result is the one character after position.
  if (at >= text_.size() || !word(at)) return {position, next(position)};
  size_t start = at, end = at;
  while (start > 0 && word(previous(start))) start = previous(start);
  while (end < text_.size() && word(end)) end = next(end);
  return {start, end};
}

size_t TextEngine::word_left(size_t position) const {
  while (position > 0 && !word(previous(position))) position = previous(position);
  while (position > 0 && word(previous(position))) position = previous(position);
  return position;
}

size_t TextEngine::word_right(size_t position) const {
  while (position < text_.size() && !word(position)) position = next(position);
  while (position < text_.size() && word(position)) position = next(position);
  return position;
}

// [SECTION] Moving

void TextEngine::move_to(size_t position, bool extend) {
  // extend keeps the anchor where it was, which is how Shift grows the selection.
  caret_ = std::min(position, text_.size());
  if (!extend) anchor_ = caret_;
}

void TextEngine::move_line(int step, bool extend, const Font& font) {
  size_t line = line_of(caret_);
  // The goal column is measured only on the first of consecutive Up or Down presses; each other
  // move resets goal_x_, so the column survives short lines in between.
  if (!goal_x_) goal_x_ = x_of(caret_, font);
  int32_t goal = *goal_x_;
  size_t target;
  // Up from the first line goes to the text's start, and Down from the last line to its end.
  if (step < 0) target = line == 0 ? 0 : position_at(line - 1, goal, font);
  else target = line + 1 >= line_starts_.size() ? text_.size() : position_at(line + 1, goal, font);
  move_to(target, extend);
  goal_x_ = goal;
}

// [SECTION] Keys

TextEngine::Result TextEngine::key(const KeyEvent& e, const Font& font, const TextClipboard& clipboard) {
  Result r;
  bool control = e.modifiers.has(Mod::kControl) || e.modifiers.has(Mod::kCommand);
  bool alt = e.modifiers.has(Mod::kAlt);
  bool shift = e.modifiers.has(Mod::kShift);
  // Control with Alt is how some keyboards send AltGr: it types.
  bool command = control && !alt;
  auto change = [&](std::string_view with, uint16_t encoding = 0) {
    replace_selection(with, encoding);
    r.handled = r.changed = true;
  };

  // Arrow keys with Control or Command fall through to the switch, where they jump to line or text
  // ends.
  if (command && e.code != Key::kLeft && e.code != Key::kRight && e.code != Key::kUp && e.code != Key::kDown) {
    if (!selectable()) return r;
    // Folds uppercase letters to lowercase, so Shift does not stop a shortcut.
    uint16_t c = e.character >= 'A' && e.character <= 'Z' ? static_cast<uint16_t>(e.character + 32) : e.character;
    if (c == 'a') {
      select_all();
      r.handled = true;
    } else if (c == 'c') {
      if (has_selection() && clipboard.put) clipboard.put(typed_text_utf8(selected_text(), encoding_));
      r.handled = true;
    } else if (editable() && c == 'x') {
      if (has_selection()) {
        if (clipboard.put) clipboard.put(typed_text_utf8(selected_text(), encoding_));
        change("");
      }
      r.handled = true;
    } else if (editable() && c == 'v') {
      // A missing getter behaves like an empty clipboard.
      std::optional<std::string> pasted = clipboard.get ? clipboard.get() : std::nullopt;
      if (pasted && !pasted->empty()) {
        insert_outside_text(*pasted);
        // Set by hand because insert_outside_text does not go through change, and only a non-empty
        // paste changes the text.
        r.changed = true;
      }
      r.handled = true;
    } else if (editable() && (e.code == Key::kReturn || e.code == Key::kKeypadEnter)) {
      change("\r");
    }
    // Any other Control or Command key returns here unhandled, so Control alone never types.
    return r;
  }

  switch (e.code) {
    case Key::kBackspace:
      if (!editable()) return r;
      r.handled = true;
      if (!has_selection()) {
        // At the start there is nothing to delete, but the key still counts as handled.
        if (caret_ == 0) return r;
        // Moving the anchor back one character makes that character the selection, which
        // change("") then removes.
        anchor_ = previous(caret_);
      }
      change("");
      return r;
    case Key::kForwardDelete:
    case Key::kKeypadClear:
      if (!editable()) return r;
      r.handled = true;
      if (!has_selection()) {
        if (caret_ >= text_.size()) return r;
        anchor_ = next(caret_);
      }
      change("");
      return r;
    case Key::kEscape:
      if (!(options_ & text_option::kEscapeClears) || !editable()) return r;
      r.handled = true;
      if (!text_.empty()) {
        select_all();
        change("");
      }
      return r;
    // Only a keypad Enter without Control or Command gets here; with them it inserts a carriage
    // return above.
    case Key::kKeypadEnter:
      if (!selectable()) return r;
      select_all();
      r.handled = true;
      return r;
    case Key::kLeft:
    case Key::kRight: {
      if (!selectable()) return r;
      bool right = e.code == Key::kRight;
      size_t to;
      // Control or Command wins over Alt, so Control with Alt also goes to the line's start or
      // end.
      if (control) to = right ? line_end(line_of(caret_)) : line_start(line_of(caret_));
      else if (alt) to = right ? word_right(caret_) : word_left(caret_);
      else if (has_selection() && !shift) to = right ? selection_end() : selection_start();
      else to = right ? next(caret_) : previous(caret_);
      move_to(to, shift);
      // A sideways move forgets the column, so the next Up or Down measures from the new caret.
      goal_x_.reset();
      r.handled = true;
      return r;
    }
    case Key::kUp:
    case Key::kDown:
      if (!selectable()) return r;
      if (control) {
        move_to(e.code == Key::kUp ? 0 : text_.size(), shift);
        goal_x_.reset();
      } else {
        move_line(e.code == Key::kUp ? -1 : 1, shift, font);
      }
      r.handled = true;
      return r;
    case Key::kHome:
    case Key::kEnd:
      if (!selectable()) return r;
      move_to(e.code == Key::kHome ? 0 : text_.size(), shift);
      goal_x_.reset();
      r.handled = true;
      return r;
    default:
      break;
  }
  if (!editable()) return r;
  // A typed code point is preferred over the key's byte; a non-printable one is ignored rather
  // than falling back to the byte.
  if (e.typed) {
    if (printable_code_point(e.typed)) {
      std::string utf8;
      append_utf8(utf8, e.typed);
      // Inserted as UTF-8 so any script can be typed; replace_selection narrows the text back when
      // it can.
      change(utf8, 1);
    }
  } else if (printable(e.character)) {
    char c = static_cast<char>(e.character);
    change(std::string_view(&c, 1));
  }
  // Non-printable keys leave both flags false, so the key can go elsewhere.
  return r;
}

}  // namespace vh
