// The command-line companion's shared context.
#include "cli/cli_context.h"

#include <cstdio>

#include "services/encoding.h"
#include "services/file_system.h"

namespace vh::cli {

Context::Context(std::string catalogs_folder) : loop_(backend_) {
  if (catalogs_folder.empty()) {
    base_ = program_folder();
  } else {
    // The loader opens "Catalogs" inside a base folder; an explicit folder is
    // taken as it is, so its parent is the base and its own name the folder.
    while (catalogs_folder.size() > 1 && catalogs_folder.back() == '/') catalogs_folder.pop_back();
    base_ = catalogs_folder;
  }
}

void Context::load_catalogs() {
  CatalogLoader::Handlers handlers;
  handlers.add_row = [this](const StoredName& name, CatalogPtr catalog) {
    rows_.add_row(name.text, name.encoding, std::move(catalog));
  };
  handlers.load_failed = [](const StoredName& name, const SError& error) {
    std::fprintf(stderr, "warning: catalog \"%s\" could not be read: %s\n", shown(name.text, name.encoding).c_str(),
                 Cp1252ToUtf8(ErrorText(error)).c_str());
  };
  if (base_ == program_folder()) {
    loader_ = std::make_unique<CatalogLoader>(base_, std::move(handlers));
  } else {
    PathParts parts = split_path(base_);
    loader_ = std::make_unique<CatalogLoader>(parts.folder, std::move(handlers), parts.name);
  }
  loop_.run_until([this] { return loader_->finished(); });
  folder_.reset(duplicate_ref(loader_->folder()));
}

CatalogRow* Context::find_catalog(std::string_view name) {
  StoredName stored = typed(name);
  CatalogRow* row = rows_.find_by_name(stored.text, stored.encoding);
  if (!row) std::fprintf(stderr, "There is no catalog named \"%.*s\".\n", static_cast<int>(name.size()), name.data());
  return row;
}

std::string shown(std::string_view name, uint16_t encoding) {
  return encoding == kEncodingRaw ? std::string(name) : Cp1252ToUtf8(name);
}

StoredName typed(std::string_view utf8) { return name_from_file_system(utf8); }

std::string column(const std::string& utf8, size_t width, bool right) {
  // Count characters, not bytes: UTF-8 continuation bytes take no room.
  size_t chars = 0, cut = utf8.size();
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (chars == width) {
      cut = i;
      break;
    }
    ++chars;
  }
  std::string text = utf8.substr(0, cut);
  std::string pad(width > chars ? width - chars : 0, ' ');
  return right ? pad + text : text + pad;
}

}  // namespace vh::cli
