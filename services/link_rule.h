// Following links only where the kernel's protected_symlinks rule would: in
// a folder that is both sticky and writable by everyone (/tmp), a link is
// followed only when it belongs to the one following it or to the folder's
// owner. Anyone may make links in such a folder; following another user's
// link there would let that user choose which file we write over.
#pragma once

#include <string>
#include <sys/types.h>

namespace vh {

// Whether a link owned by `link_owner` in a folder of `folder_mode` owned by
// `folder_owner` may be followed by `follower`.
bool link_may_be_followed(uid_t link_owner, uid_t folder_owner, mode_t folder_mode, uid_t follower);

// The path made absolute (from the working folder) with every "." and ".."
// and every link on the way resolved, as realpath() does, except that the
// last name need not exist (it is then kept, in its resolved folder; a link
// to a missing item is followed to it) and that each link is checked first:
// one that may not be followed raises err::kAccessDenied (Access Denied) naming the link.
// A loop of links raises ELOOP; a missing folder on the way err::kNoSuchFolder; a file
// on the way ENOTDIR; each naming the path.
std::string resolve_links_safely(const std::string& path);

}  // namespace vh
