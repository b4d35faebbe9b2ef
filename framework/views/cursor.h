// The pointer's shapes, as the window layer asks the back end for them.
#pragma once

namespace vh {

enum class Cursor : int {
  kArrow = 0,
  kText = 2,                  // over text that can be selected
  kCross = 3,
  kCrossFine = 4,             // drawn as kCross by the SDL back end
  kBusy = 5,                  // waiting for work to finish
  kForbidden = 6,
  kMove = 7,
  kResizeSideways = 8,        // a left or right edge, a column border
  kResizeUpDown = 9,          // a top or bottom edge
  kResizeDiagonal = 10,       // the top-left or bottom-right corner
  kResizeOtherDiagonal = 11,  // the top-right or bottom-left corner
};

}  // namespace vh
