// Item references: files, folders and links named by path, opened, created,
// described, listed, read, written, renamed and deleted.
//
// An item is named relative to a base (the program's folder, a volume, or an
// open folder reference) by an item path (a chain of stored names with their
// encodings) and a final name. Names become real file-system bytes through
// their name encoding (services/names.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/item_description.h"
#include "services/malloc_block.h"
#include "services/names.h"

namespace vh {

// Open flags.
namespace open_flags {
inline constexpr uint32_t kRead = 0x1;
inline constexpr uint32_t kWrite = 0x2;
inline constexpr uint32_t kDenyRead = 0x4;   // no sharing modes on Linux: accepted, not enforced
inline constexpr uint32_t kDenyWrite = 0x8;
inline constexpr uint32_t kNoParentIsFine = 0x10;
inline constexpr uint32_t kReplace = 0x20;
inline constexpr uint32_t kOpenExisting = 0x40;
inline constexpr uint32_t kRetryReadOnly = 0x100;
// open_file: only a plain file (links followed) is opened; anything else
// raises err::kExpectedFile without being opened, so no device acts on an open.
inline constexpr uint32_t kPlainFileOnly = 0x200;
inline constexpr uint32_t kSecondStream = 0x4000;  // no second data stream on Linux
}  // namespace open_flags

// Reference kinds.
inline constexpr uint32_t kRefFile = 1;
inline constexpr uint32_t kRefFolder = 2;
inline constexpr uint32_t kRefAlias = 4;

struct ItemRef;
// Completion of a deferred operation: (callback data, reference, 33).
using DeferredCallback = void (*)(void* data, ItemRef* ref, uint32_t message);
inline constexpr uint32_t kDeferredMessage = 33;

struct ItemRef {
  static constexpr uint32_t kValidMark = 0x1CA6C39A;

  int fd = -1;
  uint32_t mark = kValidMark;
  std::string path;  // full path, no trailing "/" except for the root "/"
  uint32_t kind = 0;
  uint32_t flags = 0;

  // Deferred operations.
  bool deferred = false;
  uint8_t pending = 0;  // 0 none, 1 open, 2 open-or-create folder, 5 listing
  bool done = false;
  DeferredCallback callback = nullptr;
  void* callback_data = nullptr;
};

// Accepts null and references without the mark silently.
void close_ref(ItemRef* ref);
struct RefCloser {
  void operator()(ItemRef* r) const { close_ref(r); }
};
// Every function that makes a reference hands it over as one of these: the
// reference is closed when its owner lets it go.
using RefPtr = std::unique_ptr<ItemRef, RefCloser>;

// Where a relative item path starts.
struct Base {
  uint32_t value = 1;                 // 1-255 program folder; 0xFFFFFF00 + slot a volume
  const ItemRef* folder = nullptr;    // when set: this folder
  static Base program() { return Base{1, nullptr}; }
  static Base volume(uint32_t reference) { return Base{reference, nullptr}; }
  static Base of(const ItemRef* folder) { return Base{0, folder}; }
};

// An item path block: 16-bit count, then per component a 16-bit encoding and
// a length-prefixed name. An empty span means none.
using ItemPath = std::span<const uint8_t>;
bool item_path_well_formed(ItemPath path);

// A path cut at its last "/": the folder ("/" for items in the root, "."
// when there is no "/") and the last name.
struct PathParts {
  std::string folder;
  std::string name;
  bool has_folder;  // the path held a "/"
};
PathParts split_path(const std::string& path);

// The folder of the running program ("Catalogs" and the settings live there).
const std::string& program_folder();
void set_program_folder(std::string folder);

// Resolve path: the full path, or nothing when a name is unusable (then
// `invalid_name` is set) or the base cannot be resolved.
std::optional<std::string> resolve_path(Base base, ItemPath path, std::string_view final_name,
                                        uint16_t final_encoding, bool* invalid_name = nullptr);

// Reference guards: err::kInvalidValue for null, err::kInvalidObject for a wrong mark.
ItemRef& checked_ref(ItemRef* ref);
const ItemRef& checked_ref(const ItemRef* ref);

RefPtr open_item(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags);
RefPtr open_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags);
RefPtr open_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags);
RefPtr create_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags);
RefPtr create_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags);
// A path made absolute: relative paths start at the working folder, and the
// folders on the way are resolved; the last name is kept as it is (a link
// stays the link) unless it is "." or "..". Unresolvable paths come back
// as they were.
std::string absolute_path(std::string_view path);
// The path with every link and "." or ".." resolved, or the path as it is
// when it cannot be resolved (it does not exist).
std::string resolved_path(const std::string& path);
// What a link stands for, as a new reference: its target, links followed to
// the end. `name_out` and `kind_out` as for open_by_full_path. Raises err::kAliasTargetMissing
// about the link when its target is missing, ELOOP for a loop of links.
RefPtr open_link_target(const ItemRef* link, StoredName* name_out = nullptr, uint32_t* kind_out = nullptr);
// For paths handed over by the platform (dropped files, command lines);
// relative paths are made absolute first.
RefPtr open_by_full_path(std::string_view path, uint32_t flags, StoredName* name_out = nullptr,
                           uint32_t* kind_out = nullptr);
// A second reference to the same item (no open file handle).
RefPtr duplicate_ref(const ItemRef* ref);
// The same, keeping a folder's own handle (a duplicate of it), so that
// items inside it are found relative to it as through the original (for
// work on another thread, which must not share the original).
RefPtr duplicate_folder_handle(const ItemRef* ref);
// A folder named by its full path, nothing looked up (what a window shows
// while the folder is still being read). Raises for a path that is not
// absolute.
RefPtr folder_ref(const std::string& path);
// Whether `path` names a folder (links followed).
bool is_folder_path(const std::string& path);

// The containing folder, or nothing with kNoParentIsFine when there is none.
RefPtr parent_folder(const ItemRef* ref, uint32_t flags);
StoredName display_name(const ItemRef* ref);
std::string ref_type_text(const ItemRef* ref);
uint16_t ref_icon_id(const ItemRef* ref);
void describe(const ItemRef* ref, ItemDescription* description);
uint32_t count_entries(const std::string& path);

struct ReadResult {
  ImageBytes data;
  uint32_t count = 0;
};
ReadResult read_file(const ItemRef* ref, uint64_t offset, uint32_t count, uint32_t read_flags);
void write_at(ItemRef* ref, uint64_t offset, const void* data, size_t count, uint32_t flags);
// Sets the file's length to `count`, writes the data from 0 and flushes.
void replace_contents(ItemRef* ref, const void* data, size_t count);
void replace_contents(ItemRef* ref, ImageBytes data, size_t count);
// Renames in place; never replaces an existing item of the new name.
void rename_item(ItemRef* ref, std::string_view new_name, uint16_t encoding);
void delete_file(ItemRef* ref);
bool same_item(const ItemRef* a, const ItemRef* b);
// The file system an item lives on (0 when it cannot be told), as folder
// listings report it for their entries.
uint64_t device_of_path(const std::string& path);

}  // namespace vh
