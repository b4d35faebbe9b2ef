// Writing through a pending file and reading through a mapping.
#include "engine/name_index_file.h"

#include <string>

#include "services/error.h"
#include "services/mapped_file.h"
#include "services/names.h"
#include "services/pending_file.h"

namespace vh {

void write_name_index_file(const ItemRef* folder, std::string_view file_name, const std::vector<uint8_t>& index) {
  // The bytes go into a pending file first; publish_replacing then puts it in place of any file of
  // that name.
  PendingFile file(folder, index.data(), index.size());
  file.publish_replacing(file_name);
}

LoadedNameIndex read_name_index_file(const ItemRef* folder, std::string_view file_name, const Catalog* catalog) {
  try {
    RefPtr file(open_file(Base::of(folder), {}, file_name, kEncodingRaw, open_flags::kRead | open_flags::kPlainFileOnly));
    MappedFile mapped = map_whole_file(file->fd);
    LoadedNameIndex loaded;
    // The view's pointers refer to mapped.data, and loaded keeps those bytes beside the view.
    loaded.view = open_name_index(mapped.data.get(), mapped.length);
    loaded.bytes = std::move(mapped.data);
    loaded.length = mapped.length;
    // A well-formed index made from another catalog, or from this one before it changed, is
    // refused as well.
    if (!name_index_fits(loaded.view, catalog)) ThrowError(err::kCorrupt);
    return loaded;
  } catch (const SError& e) {
    SError named = e;
    // An error that names nothing gets the file's name; one that already has a subject passes on
    // unchanged.
    if (named.subject.empty()) named.subject = "name index \"" + std::string(file_name) + "\"";
    throw named;
  }
}

}  // namespace vh
