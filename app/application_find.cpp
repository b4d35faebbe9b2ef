// Finding: running the search the Find window describes over one catalog
// or every catalog, filling the search results window, and the commands
// of the results.
#include <chrono>

#include "app/application.h"
#include "app/commands.h"
#include "engine/item_paths.h"
#include "services/alerts.h"
#include "windows/find_window.h"
#include "windows/results_window.h"

namespace vh {

namespace {

// The busy cursor shows once more results than this are found, or from
// the start when the catalogs to search hold more items than kBusyItems
// (their search takes a noticeable time, whatever it finds).
constexpr uint32_t kBusyAfter = 1000;
constexpr uint64_t kBusyItems = 1'000'000;
// Results traced for the end-to-end tests, at most.
constexpr size_t kResultsTraced = 200;

// Shows the busy cursor while it lives, once asked to; the arrow comes back
// however the search ends.
class BusyCursor {
 public:
  explicit BusyCursor(WindowLayer& layer) : layer_(layer) {}
  ~BusyCursor() {
    if (shown_) layer_.set_cursor(Cursor::kArrow);
  }
  void show() {
    if (!shown_) layer_.set_cursor(Cursor::kBusy);
    shown_ = true;
  }

 private:
  WindowLayer& layer_;
  bool shown_ = false;
};

}  // namespace

void Application::create_results_window() {
  results_ = std::make_unique<ResultsWindow>(layer_, rows_);
}

void Application::find_after_loading() {
  layer_.set_cursor(Cursor::kArrow);
  // On a later turn, as if the Find window sent it again.
  layer_.loop().post_task([this] {
    Notice n;
    n.command = command::kFindRun;
    n.kind = 1;
    handle_command(find_->window(), n);
  });
}

void Application::run_find() {
  // The catalogs are still loading: the search waits for them.
  if (loader_ && !loader_->finished()) {
    loader_->request_search();
    layer_.set_cursor(Cursor::kBusy);
    if (trace) trace("find waiting");
    return;
  }
  // A catalog another program replaced or rewrote is searched as it is now.
  sync_with_catalogs_folder();
  std::vector<CatalogRow*> scope;
  if (auto number = find_->catalog()) {
    if (CatalogRow* row = rows_.find_by_number(*number)) scope.push_back(row);
    // The catalog was deleted since: every catalog, and the window says so.
    else find_->forget_catalog();
  }
  if (scope.empty())
    for (const auto& row : rows_.rows()) scope.push_back(row.get());

  SearchCriteria criteria = find_->criteria();
  if (trace) trace("find " + std::string(criteria.name_text.view()));
  results_->clear();
  auto started = std::chrono::steady_clock::now();
  FindOutcome outcome;
  {
    BusyCursor busy(layer_);
    uint64_t items = 0;
    for (const CatalogRow* row : scope) items += row->item_count;
    if (items > kBusyItems) busy.show();
    outcome = find_in_catalogs(scope, criteria, results_->results(), kMaximumResults, [&](uint32_t found) {
      if (found > kBusyAfter) busy.show();
    });
    if (outcome.found > 0) results_->lay_out(outcome.capped);
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  if (trace) {
    trace("found " + std::to_string(outcome.found) + " in " + std::to_string(took.count()) + " ms");
    // Each result as the companion's find prints it: catalog, TAB, the
    // path below the catalogued root ("/" after a folder).
    const SearchResults& r = results_->results();
    for (size_t i = 0; i < r.size() && i < kResultsTraced; ++i) {
      std::string line = "result " + std::to_string(i) + " ";
      append_utf8_name(line, r.catalog_of(r[i]).name, r.catalog_of(r[i]).name_encoding);
      line += '\t';
      if (CatalogRow* row = rows_.find_by_number(r[i].catalog)) {
        ItemPathWalker paths(row->catalog.get());
        const std::string* path = paths.path_of(r[i].item);
        line += path ? *path : std::string("?");
      }
      if (r[i].folder) line += '/';
      trace(line);
    }
  }
  // A catalog that could not be searched is told about; the others were
  // searched all the same.
  if (outcome.error) ReportError(*outcome.error);
  if (outcome.found == 0) {
    AlertRequest r;
    r.title = "Find";
    r.message = "No items found.";
    show_alert(r);
    return;
  }
  results_->show_in_front();
  if (trace) trace("results shown");
}

void Application::results_command(uint32_t command, uint32_t row) {
  const ResultEntry* e = results_->entry_at(static_cast<int32_t>(row));
  if (!e) return;
  // A result whose catalog is gone does nothing (the real file: a beep).
  bool present = rows_.find_by_number(e->catalog) != nullptr;
  uint16_t catalog = e->catalog;
  uint32_t item = e->item;
  switch (command) {
    case command::kResultsGetInfo:
      if (present) open_item_info(catalog, item);
      break;
    case command::kResultsShowInCatalog:
      // The catalogued root has no folder to be shown in.
      if (present && item != 0) open_browser(catalog, item);
      break;
    case command::kResultsShowReal:
    case command::kResultsOpenReal:
      if (present) locate_real_item(catalog, item, command == command::kResultsOpenReal);
      else layer_.platform().beep();
      break;
    default:
      break;
  }
}

}  // namespace vh
