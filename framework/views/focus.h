// The keyboard focus across nested containers: which views Tab walks, in
// what order, which view holds the focus when a window has been loaded, and
// where the focus goes when a panel is shown or hidden.
//
// The rules:
//
// 1. Tab stops. A view is a stop when it can take the focus (view flag
//    0x0020: text boxes, lists) or is a keyboard-only stop (0x0800: push
//    buttons, tick boxes, popup menu buttons, which take the focus from Tab
//    but not from a click, so clicking a tick box leaves the caret in the
//    text box beside it), and it and every container above it are visible
//    and enabled, in a shown window. Plain containers ('KNTR', or made by
//    code) are never stops themselves: Tab walks into them.
//
// 2. Who handles Tab. Keys travel down the focus path; the first container
//    on it whose key options have bit 1 takes Tab and walks the stops of its
//    whole subtree: children in order, depth first, starting after the view
//    that holds the focus now and wrapping round (Shift-Tab walks back).
//    A nested container's own bit 1 counts only when no container above it
//    has the bit. So in a window whose root has key options 3 and whose
//    panels have 2, Tab walks the shown panel's text boxes, tick boxes and
//    buttons in their record order and never enters the hidden panel.
//
// 3. Moving the focus to a view deep in the tree makes every container on
//    the way focus the child that leads to it.
//
// 4. After loading, the views whose records ask for the initial focus
//    (record flag 0x0004) are their parents' focused children. When that
//    path does not end at a usable stop (nothing asked, or the view asked
//    for is hidden or disabled), the focus goes to the first view of the
//    subtree that takes the focus from a click (a text box or a list);
//    when there is none nothing is focused, and the first Tab picks the
//    first stop.
//
// 5. Showing and hiding (set_view_visible): a container's focused child
//    that becomes hidden gives the focus up to the first visible sibling
//    that can take it; a child that becomes visible takes its parent's
//    focus when the parent's focused child is none or hidden. A panel that
//    takes the focus keeps the focused child it had (from its record, or
//    from the user's last visit) when that child is still usable, else
//    rule 4 picks one.
#pragma once

#include "framework/views/draw_context.h"
#include "framework/views/view.h"

namespace vh {

class Container;

namespace view_flag {
// Takes the keyboard focus from Tab, not from a click.
inline constexpr uint16_t kTabStop = 0x0800;
}  // namespace view_flag

// Whether the view could hold the focus now (rule 1, for the view itself;
// the caller walks the containers above it).
bool is_tab_stop(const View& view);
// Whether Tab walks into the view's children (plain containers).
bool walks_into(const View& view);

// The view at the end of a container's focus path (the deepest focused
// view), or null when the container focuses nothing.
View* focused_leaf(Container& container);
// Moves the focus within `scope` to the next (or previous) stop of its
// subtree after the current focused leaf, wrapping round. Returns the view
// that got the focus, or null when the subtree has no stop.
View* tab_to_next(Container& scope, bool backwards);
// Makes `view` the focused leaf of `scope` (rule 3). `view` must lie in the
// subtree of `scope` and take the focus; else err::kInvalidValue.
void focus_view(Container& scope, View* view);
// Rule 4 over a container's subtree.
void settle_focus(Container& scope);

// Shows or hides a view, redrawing what changes, with rule 5 for the focus.
void set_view_visible(View* view, bool visible);

// The ring drawn round (just inside) a control that holds the focus.
void draw_focus_ring(DrawContext& context, const Rect& rect);

}  // namespace vh
