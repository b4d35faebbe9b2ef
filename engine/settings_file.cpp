// Encoding, decoding, reading and writing the settings file.
#include "engine/settings_file.h"

#include <cerrno>

#include "services/big_endian.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/pending_file.h"

namespace vh {

using namespace settings_layout;

namespace {

constexpr char kFileName[] = "Vellumhoard.stg";

// Each coordinate is stored as the bits of its int16, so -1 is written 0xFFFF and get_frame turns
// it back into -1.
void put_frame(uint8_t* p, const Frame16& f) {
  write_be16(p, static_cast<uint16_t>(f.left));
  write_be16(p + 2, static_cast<uint16_t>(f.top));
  write_be16(p + 4, static_cast<uint16_t>(f.right));
  write_be16(p + 6, static_cast<uint16_t>(f.bottom));
}

void write_block_ref(uint8_t* p, uint32_t offset, uint32_t length) {
  write_be32(p, offset);
  write_be32(p + 4, length);
}

Frame16 get_frame(const uint8_t* p) {
  return {static_cast<int16_t>(read_be16(p)), static_cast<int16_t>(read_be16(p + 2)),
          static_cast<int16_t>(read_be16(p + 4)), static_cast<int16_t>(read_be16(p + 6))};
}

}  // namespace

// Each 4-byte word is XORed with the state, high byte first, then the state advances with 32-bit
// wraparound; since XOR undoes itself, decoding runs this same function. A file of 372 bytes is 93
// whole words, so no tail is left.
void scramble_settings(std::vector<uint8_t>& bytes) {
  uint32_t state = kScrambleStart;
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    bytes[at] ^= static_cast<uint8_t>(state >> 24);
    bytes[at + 1] ^= static_cast<uint8_t>(state >> 16);
    bytes[at + 2] ^= static_cast<uint8_t>(state >> 8);
    bytes[at + 3] ^= static_cast<uint8_t>(state);
    state = state * kScrambleFactor + kScrambleStep;
  }
}

std::vector<uint8_t> encode_settings(const SettingsValues& v, const AppearanceBlock& appearance) {
  // Every byte starts at 0, so the reserved bytes stay 0.
  std::vector<uint8_t> b(kFileLength, 0);
  write_be32(&b[kMagicOffset], kMagic);
  write_be32(&b[kProductOffset], kProduct);
  write_be16(&b[kVersionOffset], kVersion);
  write_block_ref(&b[kSettingsRef], kSettingsOffset, kSettingsLength);
  // The further block is written empty at offset 256, and the appearance reference points at the
  // same offset, where its 116 bytes are copied.
  write_block_ref(&b[kFurtherRef], kFurtherOffset, 0);
  write_block_ref(&b[kAppearanceRef], kFurtherOffset, kAppearanceLength);
  b[kSettingsPresent] = 1;
  b[kFurtherPresent] = 0;
  b[kAppearancePresent] = 1;
  put_frame(&b[kCatalogsFrame], v.catalogs_frame);
  put_frame(&b[kResultsFrame], v.results_frame);
  put_frame(&b[kBrowserFrame], v.browser_frame);
  write_be16(&b[kFindLeft], static_cast<uint16_t>(v.find_left));
  write_be16(&b[kFindTop], static_cast<uint16_t>(v.find_top));
  b[kSmallIcons] = v.small_icons ? 1 : 0;
  write_be16(&b[kTreeWidth], v.tree_width);
  b[kListFont] = v.list_font;
  std::copy(v.catalogs_layout.begin(), v.catalogs_layout.end(), b.begin() + kCatalogsLayout);
  std::copy(v.browser_layout.begin(), v.browser_layout.end(), b.begin() + kBrowserLayout);
  std::copy(appearance.begin(), appearance.end(), b.begin() + kFurtherOffset);
  // Scrambling comes last, once every field is in place.
  scramble_settings(b);
  return b;
}

SettingsFile decode_settings(std::vector<uint8_t> b, std::string* problem) {
  SettingsFile out;
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return SettingsFile{};
  };
  // Cutting before unscrambling keeps the keystream aligned, since it starts at offset 0 and
  // covers the kept bytes as it did when they were written.
  if (b.size() > kMaxRead) b.resize(kMaxRead);
  scramble_settings(b);
  if (b.size() < kSettingsOffset) return fail("the file is too short");
  if (read_be32(&b[kMagicOffset]) != kMagic || read_be32(&b[kProductOffset]) != kProduct) return fail("it is not a settings file");
  if (read_be16(&b[kVersionOffset]) != kVersion) return fail("it is of another version");
  uint64_t size = b.size();
  // Offsets and lengths are cut down to the file; a block that still does
  // not fit is left out.
  auto block = [&](size_t field, uint64_t& offset, uint64_t& length) {
    // Offset and length are each clamped to the size before adding, so their sum cannot overflow.
    // With 372 bytes, offset 256 and length 116 end at 372 and fit; offset 300 and length 116 end
    // at 416 and are left out.
    offset = std::min<uint64_t>(read_be32(&b[field]), size);
    length = std::min<uint64_t>(read_be32(&b[field + 4]), size);
    return offset + length <= size;
  };
  uint64_t offset, length;
  // The fields are read at their fixed places, not at the referenced offset, so the file must
  // reach 192 bytes besides the presence byte being 1 and the length being at least 184.
  if (block(kSettingsRef, offset, length) && b[kSettingsPresent] == 1 && length >= kSettingsLength &&
      size >= kSettingsEnd) {
    // The settings block's fields stand at fixed places in the file.
    SettingsValues v;
    v.catalogs_frame = get_frame(&b[kCatalogsFrame]);
    v.results_frame = get_frame(&b[kResultsFrame]);
    v.browser_frame = get_frame(&b[kBrowserFrame]);
    v.find_left = static_cast<int16_t>(read_be16(&b[kFindLeft]));
    v.find_top = static_cast<int16_t>(read_be16(&b[kFindTop]));
    v.small_icons = b[kSmallIcons] & 1;
    v.tree_width = read_be16(&b[kTreeWidth]);
    v.list_font = b[kListFont];
    std::copy(b.begin() + kCatalogsLayout, b.begin() + kCatalogsLayout + kLayoutSize, v.catalogs_layout.begin());
    std::copy(b.begin() + kBrowserLayout, b.begin() + kBrowserLayout + kLayoutSize, v.browser_layout.begin());
    out.settings = v;
  }
  // The appearance bytes are taken whenever their reference fits, with the length the reference
  // gives.
  if (block(kAppearanceRef, offset, length))
    out.appearance = std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(offset),
                                          b.begin() + static_cast<std::ptrdiff_t>(offset + length));
  if (!out.settings && !out.appearance && problem) *problem = "none of its blocks lies inside it";
  return out;
}

SettingsFile read_settings_file(const std::string& folder, std::string* problem) {
  // A write the program never finished (a crash, a power cut between the
  // hidden copy and its rename) leaves its copy behind: the next start
  // clears it, as the loading pass clears the catalogs folder's.
  remove_stale_pending_files(folder);
  std::string path = folder + "/" + kFileName;
  RefPtr file;
  try {
    file = open_by_full_path(path, 0);
  } catch (const SError& e) {
    // A file that does not exist gives an empty result and leaves `problem` untouched; any other
    // failure to open is reported.
    if (e.code == err::kNoSuchItemFs || e.code == err::kNoSuchFile) return {};
    if (problem) *problem = ErrorTextAbout(e);
    return {};
  }
  if (file->kind != kRefFile) {
    if (problem) *problem = path + " is not a file";
    return {};
  }
  ReadResult r;
  try {
    // At most kMaxRead bytes are read from offset 0.
    r = read_file(file.get(), 0, kMaxRead, 0);
  } catch (const SError& e) {
    if (problem) *problem = ErrorTextAbout(e);
    return {};
  }
  std::vector<uint8_t> bytes(r.data.get(), r.data.get() + r.count);
  return decode_settings(std::move(bytes), problem);
}

void write_settings_file(const std::string& folder, const SettingsValues& values, const AppearanceBlock& appearance) {
  std::vector<uint8_t> bytes = encode_settings(values, appearance);
  remove_stale_pending_files(folder);
  try {
    RefPtr dir(open_by_full_path(folder, 0));
    // The bytes go into a hidden pending copy in the folder, and publish_replacing puts that copy
    // in place of the old file under the final name.
    PendingFile file(dir.get(), bytes.data(), bytes.size());
    file.publish_replacing(kFileName);
  } catch (...) {
    // Any failure, whether opening the folder, writing or replacing, is raised again as an SError
    // whose subject is the settings file's full path.
    SError e = current_exception_as_error();
    e.subject = folder + "/" + kFileName;
    throw e;
  }
}

}  // namespace vh
