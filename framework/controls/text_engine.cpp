// The text engine of text boxes.
#include "framework/controls/text_engine.h"

#include <algorithm>

namespace vh {

bool is_word_character(uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  // Windows-1252 letters: the accented block less the two signs in it, and
  // the letters scattered through 0x80-0xBF.
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
      return true;
    default:
      return false;
  }
}

namespace {
bool printable(uint16_t c) { return c >= 0x20 && c <= 0xFF && c != 0x7F; }
}  // namespace

// [SECTION] Text, options and selection

void TextEngine::set_text(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = text_.size();
  goal_x_.reset();
  relayout();
}

void TextEngine::set_options(uint8_t options) {
  // Not selectable is always read-only too.
  if (options & text_option::kNotSelectable) options |= text_option::kReadOnly;
  options_ = options;
  if (!selectable()) anchor_ = caret_;
}

std::string_view TextEngine::selected_text() const {
  return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void TextEngine::select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  goal_x_.reset();
}

void TextEngine::relayout() {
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

void TextEngine::replace_selection(std::string_view with) {
  size_t start = selection_start();
  text_.replace(start, selection_end() - start, with);
  anchor_ = caret_ = start + with.size();
  goal_x_.reset();
  relayout();
}

// [SECTION] Positions and words

int32_t TextEngine::x_of(size_t position, const Font& font) const {
  size_t start = line_starts_[line_of(position)];
  return measure_text(font, std::string_view(text_).substr(start, position - start));
}

size_t TextEngine::position_at(size_t line, int32_t x, const Font& font) const {
  line = std::min(line, line_starts_.size() - 1);
  size_t start = line_starts_[line], end = line_end(line);
  // The boundary nearest to x: past the middle of a character is after it.
  int32_t left = 0;
  for (size_t i = start; i < end; ++i) {
    int32_t w = measure_text(font, std::string_view(text_).substr(i, 1));
    if (x < left + (w + 1) / 2) return i;
    left += w;
  }
  return end;
}

std::pair<size_t, size_t> TextEngine::word_at(size_t position) const {
  position = std::min(position, text_.size());
  auto word = [&](size_t i) { return is_word_character(static_cast<uint8_t>(text_[i])); };
  // A position between words takes the word before it (a click just past
  // a word's end selects that word).
  size_t at = position;
  if ((at == text_.size() || !word(at)) && at > 0 && word(at - 1)) --at;
  if (at >= text_.size() || !word(at)) return {position, std::min(position + (at < text_.size() ? 1 : 0), text_.size())};
  size_t start = at, end = at;
  while (start > 0 && word(start - 1)) --start;
  while (end < text_.size() && word(end)) ++end;
  return {start, end};
}

size_t TextEngine::word_left(size_t position) const {
  auto word = [&](size_t i) { return is_word_character(static_cast<uint8_t>(text_[i])); };
  while (position > 0 && !word(position - 1)) --position;
  while (position > 0 && word(position - 1)) --position;
  return position;
}

size_t TextEngine::word_right(size_t position) const {
  auto word = [&](size_t i) { return is_word_character(static_cast<uint8_t>(text_[i])); };
  while (position < text_.size() && !word(position)) ++position;
  while (position < text_.size() && word(position)) ++position;
  return position;
}

// [SECTION] Moving

void TextEngine::move_to(size_t position, bool extend) {
  caret_ = std::min(position, text_.size());
  if (!extend) anchor_ = caret_;
}

void TextEngine::move_line(int step, bool extend, const Font& font) {
  size_t line = line_of(caret_);
  if (!goal_x_) goal_x_ = x_of(caret_, font);
  int32_t goal = *goal_x_;
  size_t target;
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
  auto change = [&](std::string_view with) {
    replace_selection(with);
    r.handled = r.changed = true;
  };

  if (command && e.code != Key::kLeft && e.code != Key::kRight && e.code != Key::kUp && e.code != Key::kDown) {
    if (!selectable()) return r;
    uint16_t c = e.character >= 'A' && e.character <= 'Z' ? static_cast<uint16_t>(e.character + 32) : e.character;
    if (c == 'a') {
      select_all();
      r.handled = true;
    } else if (c == 'c') {
      if (has_selection() && clipboard.put) clipboard.put(selected_text());
      r.handled = true;
    } else if (editable() && c == 'x') {
      if (has_selection()) {
        if (clipboard.put) clipboard.put(selected_text());
        change("");
      }
      r.handled = true;
    } else if (editable() && c == 'v') {
      std::optional<std::string> pasted = clipboard.get ? clipboard.get() : std::nullopt;
      if (pasted && !pasted->empty()) change(*pasted);
      r.handled = true;
    } else if (editable() && (e.code == Key::kReturn || e.code == Key::kKeypadEnter)) {
      change("\r");
    }
    return r;
  }

  switch (e.code) {
    case Key::kBackspace:
      if (!editable()) return r;
      r.handled = true;
      if (!has_selection()) {
        if (caret_ == 0) return r;
        anchor_ = caret_ - 1;
      }
      change("");
      return r;
    case Key::kForwardDelete:
    case Key::kKeypadClear:
      if (!editable()) return r;
      r.handled = true;
      if (!has_selection()) {
        if (caret_ >= text_.size()) return r;
        anchor_ = caret_ + 1;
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
      if (control) to = right ? line_end(line_of(caret_)) : line_start(line_of(caret_));
      else if (alt) to = right ? word_right(caret_) : word_left(caret_);
      else if (has_selection() && !shift) to = right ? selection_end() : selection_start();
      else to = right ? std::min(caret_ + 1, text_.size()) : (caret_ > 0 ? caret_ - 1 : 0);
      move_to(to, shift);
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
  if (printable(e.character) && editable()) {
    char c = static_cast<char>(e.character);
    change(std::string_view(&c, 1));
  }
  return r;
}

}  // namespace vh
