// add and update: cataloguing a folder or volume from the terminal.
//
// Two runs making the same catalog take turns: each holds a lock on the
// catalog's name (letter case ignored) in the catalogs folder while it
// scans, so the second sees the first one's catalog when it starts, and
// refuses, replaces or numbers as it was told. A name taken by someone else
// when the file is written (the program itself, say) makes the run fail
// rather than silently storing "Name2". Ctrl+C or a termination request
// stops the scan; nothing is written and the exit status is 130 or 143.
#include <csignal>
#include <cstdio>
#include <optional>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "engine/cataloging_job.h"
#include "services/file_system.h"
#include "services/folder_lock.h"
#include "services/number_text.h"
#include "services/text_tables.h"
#include "services/volumes.h"

namespace vh::cli {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void on_signal(int signal) { g_signal = signal; }

// Catches Ctrl+C and termination requests while it lives.
class SignalCatcher {
 public:
  SignalCatcher() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
  }
  ~SignalCatcher() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

std::string plural(uint32_t n, const char* one, const char* many) {
  return number_text(n, number_flags::kGroup) + " " + (n == 1 ? one : many);
}

// "3 folders could not be read; 1 folder deeper than 32 levels not entered"
std::string skip_summary(const ScanSkips& s) {
  std::vector<std::string> parts;
  if (s.unreadable) parts.push_back(plural(s.unreadable, "folder", "folders") + " could not be read");
  if (s.too_deep) parts.push_back(plural(s.too_deep, "folder", "folders") + " deeper than 32 levels not entered");
  if (s.other_volume)
    parts.push_back(plural(s.other_volume, "folder", "folders") + " on other file systems not entered");
  if (s.vanished) parts.push_back(plural(s.vanished, "folder", "folders") + " vanished during the scan");
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// Shows progress on the terminal and answers the clash question from the
// command line's choice.
class TerminalObserver : public JobObserver {
 public:
  std::optional<ClashAnswer> clash_answer;
  CatalogingJob* job = nullptr;
  CatalogRow* row = nullptr;
  ProgressLine line;

  void started(const std::string& display_name) override { started_name = display_name; }
  void progress(const ScanProgress& p) override {
    line.show(number_text(p.items_found, number_flags::kGroup) + " items, in " +
              printable(p.folder_name.view(), p.folder_encoding));
  }
  void ask_clash(const std::string& name) override {
    if (!clash_answer) {
      std::fprintf(stderr,
                   "There is already a catalog named \"%s\". Use --replace to replace it or --rename to keep "
                   "both.\n",
                   printable(name, encoding).c_str());
      job->answer_clash(ClashAnswer::kCancel);
      return;
    }
    job->answer_clash(*clash_answer);
  }
  void finished(CatalogRow* r, const SError*) override {
    line.clear();
    row = r;
  }
  void ask_rename(CatalogRow& r) override {
    std::string name = printable(r.name, r.name_encoding);
    std::fprintf(stderr, "Consider a clearer name for \"%s\": vellumhoard-cli rename \"%s\" NEW-NAME\n",
                 name.c_str(), name.c_str());
  }

  uint16_t encoding = 0;
  std::string started_name;
};

std::string lock_key(const StoredName& name) {
  std::string key(1, static_cast<char>('0' + name.encoding));
  for (char c : name.text) key += static_cast<char>(fold_byte(c));
  return key;
}

// What a run waiting for a name's lock says: who holds the lock, when that
// can be known (a process of another user cannot be named).
struct WaitingFor {
  std::string folder;
  std::string key;
  std::string shown_name;
};

void say_waiting(void* data) {
  const auto& waiting = *static_cast<const WaitingFor*>(data);
  std::string holder = name_lock_holder_description(waiting.folder, waiting.key);
  if (holder.empty()) holder = "another program";
  std::fprintf(stderr, "Waiting for \"%s\": the catalogs folder's lock on it is held by %s...\n",
               waiting.shown_name.c_str(), holder.c_str());
}

// Opens the folder to catalogue; a link to a folder stands for its target.
RefPtr open_source(const std::string& path, StoredName& display) {
  uint32_t kind = 0;
  RefPtr item(open_by_full_path(path, 0, &display, &kind));
  if (kind == kRefAlias) item = open_link_target(item.get(), &display, &kind);
  if (kind != kRefFolder) ThrowErrorAbout(err::kExpectedFolder, item->path);
  return item;
}

int catalogue(Context& context, const std::string& source, const std::optional<StoredName>& into,
              std::optional<ClashAnswer> answer, bool eject) {
  RefPtr item;
  StoredName display;
  try {
    item = open_source(source, display);
  } catch (const SError& e) {
    error_line(e);
    return kFailed;
  }
  StoredName name = into ? *into : StoredName{catalog_name_for(display.text, display.encoding), display.encoding};
  std::string shown_name = printable(name.text, name.encoding);
  std::optional<NameLock> lock;
  try {
    const std::string& folder = context.folder_path(!into);
    WaitingFor waiting{folder, lock_key(name), shown_name};
    if (answer != ClashAnswer::kRename) lock.emplace(folder, waiting.key, say_waiting, &waiting);
  } catch (const SError& e) {
    error_line(e);
    return kFailed;
  }
  if (!context.load_catalogs(!into)) return kFailed;
  if (into && !context.rows().find_by_name(name.text, name.encoding)) {
    std::fprintf(stderr, "There is no catalog named \"%s\".\n", shown_name.c_str());
    return kFailed;
  }
  TerminalObserver observer;
  observer.clash_answer = answer;
  observer.encoding = name.encoding;
  CatalogingJob job(context.rows(), context.catalogs_folder(), context.loop(), item.get(), display, eject, observer);
  job.set_catalog_name(name);
  job.set_unasked_clash(NameClash::kFail);
  observer.job = &job;
  SetErrorReporter([](void*, const SError& e) { error_line(e); }, nullptr);
  {
    SignalCatcher catcher;
    g_signal = 0;
    std::fprintf(stderr, "Cataloging %s\n", escaped(item->path).c_str());
    job.begin();
    context.loop().run_until([&] { return job.done() || g_signal != 0; });
    if (!job.done()) {
      job.cancel();
      observer.line.clear();
      std::fprintf(stderr, "Interrupted: nothing was written.\n");
      return 128 + g_signal;
    }
  }
  wait_for_background_ejects();
  if (!observer.row) return kFailed;
  const CatalogRow& r = *observer.row;
  std::printf("Catalog \"%s\": %s items, %s\n", printable(r.name, r.name_encoding).c_str(), r.item_count_text.c_str(),
              r.size_text.c_str());
  std::string skipped = skip_summary(job.skips());
  if (!skipped.empty()) std::fprintf(stderr, "%s.\n", skipped.c_str());
  return stdout_ok() ? kOk : kFailed;
}

}  // namespace

int command_add(Context& context, const Args& args) {
  Options o(args, {{"--replace"}, {"--rename"}, {"--eject"}});
  if (!o.error().empty()) return usage_error(o.error(), "add");
  if (o.operands().size() != 1) return usage_error("add needs one folder or mount point", "add");
  if (o.has("--replace") && o.has("--rename")) return usage_error("choose --replace or --rename, not both", "add");
  std::optional<ClashAnswer> answer;
  if (o.has("--replace")) answer = ClashAnswer::kReplace;
  if (o.has("--rename")) answer = ClashAnswer::kRename;
  return catalogue(context, o.operands()[0], std::nullopt, answer, o.has("--eject"));
}

int command_update(Context& context, const Args& args) {
  Options o(args, {{"--eject"}});
  if (!o.error().empty()) return usage_error(o.error(), "update");
  if (o.operands().size() != 2) return usage_error("update needs a catalog and a folder or mount point", "update");
  return catalogue(context, o.operands()[1], typed(o.operands()[0]), ClashAnswer::kReplace, o.has("--eject"));
}

}  // namespace vh::cli
