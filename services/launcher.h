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
  virtual void open(const std::string& target) = 0;
};

class XdgLauncher : public Launcher {
 public:
  void open(const std::string& target) override;
};

class FakeLauncher : public Launcher {
 public:
  std::vector<std::string> opened;
  void open(const std::string& target) override { opened.push_back(target); }
};

Launcher& launcher();
void set_launcher(Launcher* l);  // null restores xdg-open

void open_item_in_shell(const ItemRef* ref);
// Opens the folder that holds the item; a path without a folder does nothing.
void show_item_folder_in_shell(const ItemRef* ref);
// At most 1023 characters, else 65550.
void open_address_in_shell(std::string_view address);

}  // namespace vh
