// The catalog-load error window, built in code: the one-file form and the
// list of several files.
#include "windows/load_error_window.h"

#include <array>
#include <string>
#include <vector>

#include "windows/command_numbers.h"
#include "framework/windows/alert.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "services/encoding.h"
#include "services/number_text.h"

namespace vh {

using namespace load_error_window;

namespace {

struct FailedFile {
  StoredName name;
  std::string reason;  // the error text alone, Windows-1252
  MessageText full;    // with the file's subject, as the one-file form shows it
};

// The full text is the UTF-8 subject, then ": ", then the reason; with no subject, it is the
// reason alone.
FailedFile failed_file(const StoredName& name, const SError& error) {
  FailedFile f{name, ErrorText(error), {}};
  // The subject is the file's path in UTF-8, quoted as itself.
  MessageBuilder full;
  if (!error.subject.empty()) full.utf8(error.subject).words(": ");
  f.full = cut_message(full.words(f.reason).done(), kMaxErrorText);
  // The reason is cut only after the full text is built, so the full text starts from the whole
  // reason and is cut separately by cut_message.
  if (f.reason.size() > kMaxErrorText) f.reason.resize(kMaxErrorText);
  return f;
}

constexpr int16_t kInset = 6;
constexpr int kNameColumn = 0, kReasonColumn = 1;
// Neither column is sortable, because the list's callbacks index files by row, so the rows must
// stay in failure order.
const std::array<ColumnDescription, 2> kColumns{{
    {"Catalog", kInset, 170, 170, 60, 600, column_flag::kNotSortable},
    {"Problem", kInset, 350, 350, 80, 2000, column_flag::kNotSortable},
}};

// The window's root, which keeps the files it names.
class LoadErrorRoot : public Container {
 public:
  std::vector<FailedFile> files;
  ListView* list = nullptr;
  Label* headline = nullptr;
  Label* detail = nullptr;

  // The count comes from files, so three files read "loading 3 catalog files".
  void show_counts() {
    headline->set_text("An error occurred while loading " + number_text(files.size()) +
                       " catalog files. They are not listed in the Catalogs window.");
  }
  void show_selected() {
    int32_t row = list->rows().first_selected();
    // A row of -1 (nothing selected) or a row past the end gives an empty text, which clears the
    // detail label.
    MessageText shown = row >= 0 && static_cast<size_t>(row) < files.size() ? files[static_cast<size_t>(row)].full
                                                                            : MessageText{};
    detail->set_text(shown.text, shown.encoding);
  }
};

std::unique_ptr<LoadErrorRoot> make_root(const Rect& content) {
  auto root = std::make_unique<LoadErrorRoot>();
  apply_creation(*root, content, creation::kVisible, 0);
  // The default and cancel commands are the same, so Return and Escape both act as OK.
  root->default_command = command::kLoadErrorOk;
  root->cancel_command = command::kLoadErrorOk;
  root->key_options = kReturnTriggersDefault;
  root->adopt(make_small_icon({10, 10, 42, 42}, creation::kVisible, kAlertIconError));
  return root;
}

// The one-file form.
std::unique_ptr<LoadErrorRoot> one_file_root(FailedFile file) {
  // In this form, list, headline and detail stay null; add_load_error relies on the null list to
  // recognise the one-file form.
  auto root = make_root({0, 0, kWidth, kHeight});
  root->adopt(make_label({50, 10, 350, 42}, creation::kVisible, "An error occurred while loading a catalog file.", true));
  root->adopt(make_label({10, 50, 90, 66}, creation::kVisible, "Catalog:", true));
  auto name = make_label({90, 50, 440, 66}, creation::kVisible, "");
  name->set_name(file.name.text, file.name.encoding);
  root->adopt(std::move(name));
  auto full = make_label({10, 80, 350, 128}, creation::kVisible, "");
  full->set_text(file.full.text, file.full.encoding);
  root->adopt(std::move(full));
  root->adopt(make_push_button({142, 130, 218, 156}, creation::kVisible | creation::kEmphasis,
                               command::kLoadErrorOk, "OK"));
  // The file is kept so that a second failure can move it into the list form.
  root->files.push_back(std::move(file));
  return root;
}

// The list form, for several files.
std::unique_ptr<LoadErrorRoot> list_root(std::vector<FailedFile> files) {
  constexpr int32_t w = kListWidth, h = kListHeight;
  auto root = make_root({0, 0, w, h});
  root->files = std::move(files);
  // The row callbacks capture this raw pointer to the root, which adopts the list that holds them.
  LoadErrorRoot* self = root.get();
  root->headline = static_cast<Label*>(root->adopt(make_label({50, 10, w - 10, 42}, creation::kVisible, "")));
  auto list = make_multi_column_list({10, 50, w - 10, h - 100}, creation::kVisible, 0, scroller_option::kVerticalBar, 18,
                                     list_option::kSingleSelection | list_option::kSelectionNotices, kColumns);
  // Being focusable lets the keyboard move the selection; it is given the focus below.
  list->flags |= view_flag::kCanFocus;
  root->list = static_cast<ListView*>(root->adopt(std::move(list)));
  root->list->row_name = [self](int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= self->files.size()) return std::string();
    const FailedFile& f = self->files[static_cast<size_t>(row)];
    return name_for_drawing(f.name.text, f.name.encoding);
  };
  root->list->draw_row = [self](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    if (row < 0 || static_cast<size_t>(row) >= self->files.size()) return;
    const FailedFile& f = self->files[static_cast<size_t>(row)];
    draw_row_background(c, rect, state);
    const RowCell cells[] = {
        {kNameColumn, f.name.text, f.name.encoding, kInset},
        {kReasonColumn, f.reason, kNameCp1252, kInset},
    };
    draw_row_cells(c, *self->list, rect, cells, state, 2);
  };
  root->list->notice = [self](ListNotice kind, int32_t, Modifiers) {
    // A click also refreshes the detail, not only a change of selection.
    if (kind == ListNotice::kSelectionChanged || kind == ListNotice::kClick) self->show_selected();
  };
  root->detail = static_cast<Label*>(root->adopt(make_label({10, h - 94, w - 10, h - 40}, creation::kVisible, "")));
  root->adopt(make_push_button({w / 2 - 38, h - 32, w / 2 + 38, h - 6}, creation::kVisible | creation::kEmphasis,
                               command::kLoadErrorOk, "OK"));
  // The row count must be set before selecting row 0, and show_selected runs after that selection
  // so the first file's text appears at once.
  root->list->set_row_count(static_cast<int32_t>(root->files.size()));
  root->list->rows().select_only(0);
  root->set_focused_child(root->list);
  root->show_counts();
  root->show_selected();
  return root;
}

LoadErrorRoot* root_of(const Window* window) {
  return window ? dynamic_cast<LoadErrorRoot*>(window->root()) : nullptr;
}

}  // namespace

Window* open_load_error_window(WindowLayer& layer, const StoredName& file_name, const SError& error) {
  const Rect content{0, 0, kWidth, kHeight};
  // Cascaded from the centre (placement 2), so several stay readable.
  const uint32_t style = (2u << 27) | window_style::kCloseBox | window_style::kNoMinimiseBox |
                         window_style::kCascade;
  Window* w = layer.create_window(content, style, "Error");
  w->close_command = command::kLoadErrorOk;
  w->set_root(one_file_root(failed_file(file_name, error)));
  w->show(true);
  layer.platform().beep();
  return w;
}

bool add_load_error(Window* window, const StoredName& file_name, const SError& error) {
  LoadErrorRoot* root = root_of(window);
  if (!root) return false;
  // A null list means the one-file form, so this is the second failure.
  if (!root->list) {
    // The second file: the window becomes the list, about the same centre,
    // its top where it was.
    std::vector<FailedFile> files = std::move(root->files);
    files.push_back(failed_file(file_name, error));
    const Rect old = window->content_bounds();
    // The list window keeps the old centre: an old left of 100 and right of 460 give a centre of
    // 280, so the new left is 280 - 280 = 0.
    const int32_t left = (old.left + old.right) / 2 - kListWidth / 2;
    // The old root's files were moved out first, and that root is not used after set_root replaces
    // it.
    window->set_root(list_root(std::move(files)));
    window->set_content_bounds({left, old.top, left + kListWidth, old.top + kListHeight});
    return true;
  }
  // For the third and later files, the list grows and the headline is recounted; the selection and
  // the detail stay as they were.
  root->files.push_back(failed_file(file_name, error));
  root->list->set_row_count(static_cast<int32_t>(root->files.size()));
  root->list->invalidate();
  root->show_counts();
  return true;
}

std::vector<StoredName> load_error_files(const Window* window) {
  std::vector<StoredName> names;
  // A window that is not a load error window gives an empty vector.
  if (const LoadErrorRoot* root = root_of(window))
    for (const FailedFile& f : root->files) names.push_back(f.name);
  return names;
}

ListView* load_error_list(const Window* window) {
  const LoadErrorRoot* root = root_of(window);
  // This is null in the one-file form, where no list was made.
  return root ? root->list : nullptr;
}

}  // namespace vh
