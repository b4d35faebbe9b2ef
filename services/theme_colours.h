// What each theme colour number colours. An appearance's colour table holds
// 204 colours; views and drawing name them by these numbers.
#pragma once

namespace vh::theme {

enum Number : unsigned {
  kPlainViewFrame = 0,      // the frame and diagonals of a plain view
  kWindowBackground = 1,    // the content area of windows and dialogs
  kWindowBorder = 2,        // the outer line of a plain window frame
  kSplitterFrame = 3,       // the frame round a splitter
  kTitleBarActive = 4,      // the title bar of the active window
  kLabelText = 5,           // label text
  kTitleTextActive = 6,     // the title of the active window
  kTitleBarInactive = 7,    // the title bar of other windows
  kTitleTextInactive = 8,   // their titles
  kButtonFace = 9,          // a push button at rest
  kButtonText = 10,         // its title
  kButtonFacePressed = 11,  // a push button held down
  kButtonBorder = 12,       // the outline of buttons, tick boxes and popups
  kDimmedText = 13,         // titles and labels of dimmed controls
  kDefaultButtonRing = 14,  // the ring round the default button
  kListBody = 15,           // the body of lists
  kListMessageText = 16,    // a message shown in an empty list
  kListText = 17,           // the text of list rows
  kListSelection = 18,      // a selected row
  kListSortColumn = 19,     // the strip of the column the list is sorted by
  kListSelectedText = 20,   // the text of a selected row
  kListHeaderFace = 21,     // column header cells
  kListHeaderText = 22,     // column titles
  kTextBoxBackground = 23,  // editable text
  kTextBoxText = 24,
  kTextSelection = 25,      // selected text
  kFocusRing = 26,          // the ring round the view with the keyboard focus
  kScrollTrack = 27,        // scroll bar track
  kScrollThumb = 28,        // scroll bar thumb
  kProgressFill = 29,       // the done part of a progress bar
  kProgressTrack = 30,      // the rest of it
  kMenuBackground = 31,     // popup menus
  kMenuText = 32,
  kMenuHighlight = 33,      // the item under the pointer
  kMenuHighlightText = 34,
  kTickBoxFace = 35,        // the square of a tick box
  kTickMark = 36,           // its tick
  kGroupBoxLine = 37,       // the line of a group box
  kListGridLine = 38,       // lines between list columns
  kTextSelectionText = 39,  // selected text's letters
  kCount = 204,
};

// The numbers above, in order, that the built-in themes define; every other
// number takes the window background.
inline constexpr unsigned kNamedColours = 40;

}  // namespace vh::theme
