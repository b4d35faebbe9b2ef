// Handing items and addresses to the desktop: open an item, show the folder
// holding it, open a web address. The real launcher starts xdg-open; tests
// install a fake that records what it was asked to open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vh {

struct ItemRef;

class Launcher {
 public:
  virtual ~Launcher() = default;
  // False when nothing could take the target (no xdg-open on PATH).
  virtual bool open(const std::string& target) = 0;
  // Whether there is a desktop to hand things to at all.
  virtual bool available() { return true; }
};

class XdgLauncher : public Launcher {
 public:
  bool open(const std::string& target) override;
  bool available() override;
};

class FakeLauncher : public Launcher {
 public:
  std::vector<std::string> opened;
  bool present = true;  // false: as a desktop without xdg-open
  bool open(const std::string& target) override {
    if (present) opened.push_back(target);
    return present;
  }
  bool available() override { return present; }
};

Launcher& launcher();
void set_launcher(Launcher* l);  // null restores xdg-open

void open_item_in_shell(const ItemRef* ref);
// Opens the folder that holds the item; a path without a folder does nothing.
void show_item_folder_in_shell(const ItemRef* ref);
// At most 1023 characters, else err::kLimitExceeded.
void open_address_in_shell(std::string_view address);

}  // namespace vh
