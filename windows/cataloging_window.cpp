// The Cataloging window, built in code, and the "Replace?" question.
#include "windows/cataloging_window.h"

#include <vector>

#include "windows/command_numbers.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/name_text.h"
#include "services/encoding.h"
#include "services/number_text.h"

namespace vh {

using namespace cataloging_window;

namespace {

// Curly quotes around names in messages (Windows-1252).
constexpr char kOpenQuote = '\x93', kCloseQuote = '\x94';

// A stored name quoted in a message as itself.
void quote(MessageBuilder& message, const std::string& name, uint16_t encoding) {
  // The quotes go in as plain words and the name goes through name() with its own encoding, so a
  // name stored in any encoding still sits between the two Windows-1252 quote characters.
  message.words(std::string(1, kOpenQuote)).name(name, encoding).words(std::string(1, kCloseQuote));
}

// The singular is used only for exactly 1, and the number is grouped by number_text: 1 gives "1
// folder", 0 gives "0 folders".
std::string count_of(uint32_t n, const char* one, const char* many) {
  return number_text(n, number_flags::kGroup) + " " + (n == 1 ? one : many);
}

}  // namespace

// An empty MessageText means nothing was skipped, and finished() then shows no alert. Each nonzero
// count adds one clause, always in the order unreadable, too deep, other volume, vanished. For
// example, unreadable 1 and vanished 3 give "...not every folder is in it: 1 folder could not be
// read; 3 folders vanished during the scan."
MessageText skipped_folders_text(const std::string& catalog_name, uint16_t encoding, const ScanSkips& s) {
  if (s.total() == 0) return {};
  std::vector<std::string> parts;
  if (s.unreadable) parts.push_back(count_of(s.unreadable, "folder", "folders") + " could not be read");
  if (s.too_deep) parts.push_back(count_of(s.too_deep, "folder", "folders") + " deeper than 32 levels not entered");
  if (s.other_volume)
    parts.push_back(count_of(s.other_volume, "folder", "folders") + " on other file systems not entered");
  if (s.vanished) parts.push_back(count_of(s.vanished, "folder", "folders") + " vanished during the scan");
  MessageBuilder text;
  text.words("The catalog ");
  quote(text, catalog_name, encoding);
  text.words(" is stored, but not every folder is in it: ");
  // The separator is left off for i == 0, so "; " only ever stands between two clauses.
  for (size_t i = 0; i < parts.size(); ++i) text.words((i ? "; " : "") + parts[i]);
  return text.words(".").done();
}

// job_ is built in the initializer list with this object as its observer, before the body creates
// window_, folder_ and items_. The observer methods below use those members.
CatalogingWindow::CatalogingWindow(WindowLayer& layer, CatalogRows& rows, const ItemRef* catalogs_folder,
                                   const ItemRef* item, const StoredName& display_name, bool eject, Hooks hooks)
    : layer_(layer),
      hooks_(std::move(hooks)),
      display_name_(display_name),
      job_(rows, catalogs_folder, layer.loop(), item, display_name, eject, *this) {
  job_.set_window_rules(true);
  const Rect content{0, 0, kWidth, kHeight};
  // Centred a third of the way down (placement 5), cascaded when several
  // jobs run at once.
  const uint32_t style = (5u << 27) | window_style::kCloseBox | window_style::kCascade;
  // The window is not shown here; started() shows and activates it.
  window_ = layer.create_window(content, style, "Cataloging");
  // The close box, the cancel key and Return (through the default command) all send
  // kCatalogingCancel, so every way out of the window stops the job the same way.
  window_->close_command = command::kCatalogingCancel;
  auto root = make_container(content, creation::kVisible);
  root->cancel_command = command::kCatalogingCancel;
  root->default_command = command::kCatalogingCancel;
  root->key_options = kReturnTriggersDefault;
  root->adopt(make_label({10, 10, 110, 26}, creation::kVisible, "Cataloging:", true));
  root->adopt(make_label({10, 40, 130, 56}, creation::kVisible, "Current Folder:", true));
  root->adopt(make_label({10, 60, 120, 76}, creation::kVisible, "Items Found:", true));
  // The wide texts reach past the right edge and are cut by it.
  auto name = make_label({130, 10, 430, 26}, creation::kVisible, "");
  // The name is set with its stored encoding, not as plain label text.
  name->set_name(display_name.text, display_name.encoding);
  root->adopt(std::move(name));
  // adopt hands back the view it took. The root, and then the window, owns both labels, so folder_
  // and items_ point into the window's views.
  folder_ = static_cast<Label*>(root->adopt(make_label({130, 40, 430, 56}, creation::kVisible, "")));
  items_ = static_cast<Label*>(root->adopt(make_label({130, 60, 190, 76}, creation::kVisible, "0")));
  root->adopt(make_push_button({130, 90, 200, 110}, creation::kVisible, command::kCatalogingCancel, "Cancel"));
  window_->set_root(std::move(root));
}

// Closing the alert first keeps its on_choose, which captures this, from running on a dead object.
// The window is destroyed only if the layer still has it, because finished() may have destroyed it
// already.
CatalogingWindow::~CatalogingWindow() {
  close_clash_alert();
  if (layer_.alive(window_)) layer_.destroy_window(window_);
}

std::string CatalogingWindow::folder_text() const { return std::string(folder_->text()); }
std::string CatalogingWindow::items_text() const { return std::string(items_->text()); }

void CatalogingWindow::started(const std::string&) {
  window_->show(true);
  layer_.activate(window_);
}

// The folder name is shown in its own encoding. The count is formatted with flags 0, without the
// grouping the skip alert uses.
void CatalogingWindow::progress(const ScanProgress& p) {
  folder_->set_name(p.folder_name.view(), p.folder_encoding);
  items_->set_text(number_text(p.items_found, 0));
}

void CatalogingWindow::waiting_for_folder(const std::string& holder) {
  // Shown where the folder being read was; "Cancel" still stops the job.
  // Short enough to be read whole in the field: "Waiting for process 4242
  // (vellumhoard-cli)".
  folder_->set_name("Waiting for " + (holder.empty() ? std::string("another program") : holder), kEncodingRaw);
}

void CatalogingWindow::folder_changed() {
  // A hook the application left unset is skipped.
  if (hooks_.folder_changed) hooks_.folder_changed();
}

void CatalogingWindow::ask_clash(const std::string& catalog_name) {
  AlertRequest r;
  r.title = "Replace?";
  MessageBuilder message;
  message.words("There is already a catalog named ");
  quote(message, catalog_name, display_name_.encoding);
  r.set_message(message.words(", replace it?").done());
  r.picture_kind = AlertPicture::kCaution;
  r.beep = true;
  r.button_titles[0] = "Cancel";
  r.button_titles[1] = "Rename";
  r.button_titles[2] = "Replace";
  r.commands[0] = command::kClashCancel;
  r.commands[1] = command::kClashRename;
  r.commands[2] = command::kClashReplace;
  // Escape, matched by its key code, is "Cancel", as Return is.
  r.shortcut_keys[0] = code_of(Key::kEscape);
  r.shortcut_modifiers[0] = static_cast<uint16_t>(Mod::kShortcutByCode);
  // The choice is not acted on here. It goes to the application's command handler with the alert's
  // window, or with null once clash_alert_ has been cleared; answer_clash is the way back in.
  r.on_choose = [this](int, uint32_t chosen) {
    Window* w = clash_alert_ ? clash_alert_->window : nullptr;
    if (hooks_.command) hooks_.command(w, chosen);
  };
  // The alert is kept so close_clash_alert and the destructor can close it.
  clash_alert_ = open_alert(layer_, r);
}

// clash_alert_ is cleared before the alert closes, so a second call returns at once. The alert is
// closed only if open_alerts() still lists it, so one already closed elsewhere is not closed
// again.
void CatalogingWindow::close_clash_alert() {
  if (!clash_alert_) return;
  Alert* a = clash_alert_;
  clash_alert_ = nullptr;
  for (const auto& open : open_alerts())
    if (open.get() == a) {
      close_alert(a);
      break;
    }
}

void CatalogingWindow::answer_clash(ClashAnswer answer) {
  close_clash_alert();
  job_.answer_clash(answer);
}

// over_ is set and the window destroyed and nulled before the finished hook runs, since the hook
// tells the owner it may drop this object. The skip alert is shown only for a stored row, using
// that row's name encoding.
void CatalogingWindow::finished(CatalogRow* row, const SError*) {
  over_ = true;
  close_clash_alert();
  if (layer_.alive(window_)) layer_.destroy_window(window_);
  window_ = nullptr;
  if (row) {
    MessageText skipped = skipped_folders_text(row->name, row->name_encoding, job_.skips());
    if (!skipped.text.empty()) {
      AlertRequest r;
      r.title = "Cataloging";
      r.set_message(std::move(skipped));
      r.picture_kind = AlertPicture::kCaution;
      show_alert(r);
    }
  }
  // The hook runs last; nothing of this object is touched after it.
  if (hooks_.finished) hooks_.finished(*this, row);
}

void CatalogingWindow::ask_rename(CatalogRow& row) {
  if (hooks_.ask_rename) hooks_.ask_rename(row);
}

}  // namespace vh
