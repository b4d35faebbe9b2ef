// The test hook of the file layer.
#include "services/file_system_hook.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vh {
namespace {

// Never destroyed: a thread that returns from a blocked call while the
// program ends still finds them.
std::mutex& hook_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::shared_ptr<const FileSystemHook>& hook_storage() {
  static auto* h = new std::shared_ptr<const FileSystemHook>;
  return *h;
}
std::atomic<bool> g_hooked{false};

}  // namespace

void set_file_system_hook(FileSystemHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex());
  if (hook) hook_storage() = std::make_shared<const FileSystemHook>(std::move(hook));
  else hook_storage().reset();
  g_hooked = hook_storage() != nullptr;
}

void file_system_hook(const std::string& path) {
  if (!g_hooked) return;
  std::shared_ptr<const FileSystemHook> hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex());
    hook = hook_storage();
  }
  if (hook) (*hook)(path);
}

}  // namespace vh
