// A stand-in for a file system that stops answering, for tests: a function
// the file layer calls with the path of each item it is about to look up,
// describe or list, on whichever thread does so. A test makes it block for
// the paths under a folder (as a network share or a FUSE mount that hangs
// would) to check that no window waits for it.
//
// Without a hook the call costs one load of an atomic flag.
#pragma once

#include <functional>
#include <string>

namespace vh {

using FileSystemHook = std::function<void(const std::string& path)>;
// An empty hook removes it. A thread inside the old hook keeps its copy.
void set_file_system_hook(FileSystemHook hook);
// Calls the hook, when there is one, with `path`.
void file_system_hook(const std::string& path);

}  // namespace vh
