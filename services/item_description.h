// The item description: what a catalog lookup, a folder listing or a
// describe operation tells about one file, folder or alias.
#pragma once

#include <cstdint>

#include "services/date_time.h"
#include "services/ptext.h"

namespace vh {

// Item kind flags.
namespace item_kind {
inline constexpr uint32_t kFile = 0x01;
inline constexpr uint32_t kFolder = 0x02;
inline constexpr uint32_t kAlias = 0x04;
inline constexpr uint32_t kAliasMissing = 0x20;  // alias whose target is missing
inline constexpr uint32_t kAliasFolder = 0x40;   // alias whose target is a folder
}  // namespace item_kind

// An item that opens like a folder: a folder, or an alias whose target is
// one.
constexpr bool opens_like_folder(uint32_t kind) {
  return (kind & (item_kind::kFolder | item_kind::kAliasFolder)) != 0;
}

struct ItemDescription {
  uint64_t size = 0;
  TimeValue modified = 0;
  TimeValue created = 0;
  TimeValue third_date = 0;  // never stored in catalogs
  uint32_t kind = 0;
  uint32_t reserved_words[2] = {0, 0};
  uint16_t reserved = 0;
  uint16_t item_count = 0;  // entries of a listed folder, 0xFFFF when not counted
  uint16_t name_encoding = 0;
  uint16_t second_encoding = 0;  // the type text's: 0 Windows-1252, 1 UTF-8
  // Caller-supplied buffers; null means the text is not wanted.
  Str255* name = nullptr;
  Str63* type_text = nullptr;
  Str255* comment = nullptr;

  // Clears every field except the three buffer pointers (and the texts they
  // point to).
  void clear_fields() {
    Str255* n = name;
    Str63* t = type_text;
    Str255* c = comment;
    *this = ItemDescription{};
    name = n;
    type_text = t;
    comment = c;
    if (name) name->clear();
    if (type_text) type_text->clear();
    if (comment) comment->clear();
  }
};

}  // namespace vh
