// Windows built from view descriptions ("%VUU" blocks kept as 'VWIN'
// resources): the window record, then one root view record holding the
// others as its children. Every number is big-endian; every record's data
// is padded with zero bytes to a multiple of 4.
//
//   Description:   0 "%VUU"  4 version 0x00010000  8 window record header
//                  48 window data (L bytes, L >= 44)  48 + L padded: root
//   Record header (40 bytes): 0 type  4 left  6 top  8 right  10 bottom
//                  (signed 16-bit)  12 view id  16 command  20 data length D
//                  24 reserved (8)  32 record flags (0x0004 initial focus,
//                  0x0008 visible, 0x0010 enabled)  34 reserved  35 options
//                  36 reserved  38 child count  40 D bytes of data, padded
//   Window data:   0 style  4 close command  8 second value  12 minimum
//                  width  14 minimum height  16 maximum width  18 maximum
//                  height  20 background kind  21 red, green, blue
//                  24 reserved (16)  40 title option  42 reserved
//                  43 title (length-prefixed)
//
// Damaged descriptions never crash the loader: every length is checked
// against what is left (err::kCorrupt), unknown kinds raise err::kUnknownViewClass, and a failure
// destroys the window built so far before the error goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "framework/views/view.h"

namespace vh {

class Container;
class WindowLayer;

namespace vuu {
inline constexpr size_t kHeaderSize = 40;
inline constexpr size_t kWindowDataMinimum = 44;
inline constexpr uint32_t kVersion = 0x00010000;
inline constexpr uint16_t kRecordInitialFocus = 0x0004;
inline constexpr uint16_t kRecordVisible = 0x0008;
inline constexpr uint16_t kRecordEnabled = 0x0010;
// Containers nested deeper than this make a description damaged: no
// window of the program comes near it, and it bounds the loader's stack.
inline constexpr int kMaxDepth = 64;
}  // namespace vuu

// Load options.
namespace load_option {
// 'KLBL' records make constant labels pointing into the description (the
// description must outlive the window); without it they become 'LABL'.
inline constexpr uint32_t kConstantLabels = 0x01;
}  // namespace load_option

// Binding table entry: where to store the view with this id. The first
// entry matching a loaded view's id wins; a later view with the same id
// replaces an earlier one.
struct ViewBinding {
  uint32_t id;
  View** field;
};

// One view record and its subtree.
struct LoadedRecord {
  View* view = nullptr;
  std::unique_ptr<View> owned;  // set when there was no parent to adopt it
  size_t consumed = 0;          // header, padded data and every child record
};
LoadedRecord load_view_record(Container* parent, std::span<const uint8_t> bytes, uint32_t options,
                              std::span<const ViewBinding> bindings, int depth = 0);

// Builds the window of resource ('VWIN', id): its views, their bindings
// and the initial focus (focus.h). The title given replaces the record's.
// The window is not shown.
Window* load_window(WindowLayer& layer, uint32_t resource_id, std::span<const ViewBinding> bindings,
                    std::optional<std::string_view> title = std::nullopt);
// The same from description bytes.
Window* load_window_from(WindowLayer& layer, std::span<const uint8_t> description, uint32_t options,
                         std::span<const ViewBinding> bindings, std::optional<std::string_view> title = std::nullopt);

}  // namespace vh
