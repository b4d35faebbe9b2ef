// Builds catalogs from tree descriptions for the tests and benchmarks.
#include "support/catalog_builder.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "services/file_types.h"

namespace vh::test {
namespace {

// One parsed line: its depth, its texts and the item to append; has_type records that type= was
// given, so that a kind= seen later does not replace it.
struct Node {
  int depth = 0;
  std::string name;
  std::string type;
  std::string comment;
  bool has_type = false;
  ItemDescription item;
};

// std::stoull throws std::invalid_argument when the text has no leading digits and
// std::out_of_range when the value does not fit in 64 bits.
uint64_t number(const std::string& s) { return std::stoull(s); }

Node parse_line(const std::string& line) {
  Node node;
  size_t indent = line.find_first_not_of(' ');
  // The caller passes only lines with a non-space character, so indent is never npos; two spaces
  // per level, e.g. 4 spaces give depth 2, and 3 spaces give depth 1.
  node.depth = static_cast<int>(indent / 2);
  std::string rest = line.substr(indent);
  std::string attributes;
  // For "notes.txt | size=100", rest becomes "notes.txt" and attributes becomes "size=100".
  size_t bar = rest.find(" | ");
  if (bar != std::string::npos) {
    attributes = rest.substr(bar + 3);
    rest = rest.substr(0, bar);
  }
  bool folder = !rest.empty() && rest.back() == '/';
  if (folder) rest.pop_back();
  node.name = rest;
  node.item.kind = folder ? item_kind::kFolder : item_kind::kFile;
  node.type = folder ? "folder" : type_for_file_name(rest);

  std::istringstream in(attributes);
  std::string attribute;
  // Attributes are split on whitespace, so a value cannot contain a space; a repeated key
  // overwrites the earlier value.
  while (in >> attribute) {
    size_t eq = attribute.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("attribute without '=': " + attribute);
    std::string key = attribute.substr(0, eq), value = attribute.substr(eq + 1);
    if (key == "size") node.item.size = number(value);
    else if (key == "mod") node.item.modified = static_cast<TimeValue>(std::stoll(value));
    else if (key == "created") node.item.created = static_cast<TimeValue>(std::stoll(value));
    else if (key == "type") node.type = value, node.has_type = true;
    else if (key == "comment") node.comment = value;
    else if (key == "enc") node.item.name_encoding = static_cast<uint16_t>(number(value));
    else if (key == "kind") {
      if (value == "alias") node.item.kind = item_kind::kAlias;
      else if (value == "alias-folder") node.item.kind = item_kind::kAlias | item_kind::kAliasFolder;
      else if (value == "alias-missing") node.item.kind = item_kind::kAlias | item_kind::kAliasMissing;
      else throw std::invalid_argument("unknown kind: " + value);
      // The alias kinds supply a default type only when no type= came before; a type= after kind=
      // still overrides it, and plain "alias" keeps the type derived from the name.
      if (!node.has_type)
        node.type = value == "alias-folder" ? "alias/folder" : value == "alias-missing" ? "alias/unattached" : node.type;
    } else {
      throw std::invalid_argument("unknown attribute: " + key);
    }
  }
  return node;
}

// offset and total_at_entry are captured when the folder is appended and handed back to
// catalog_finish_folder when the folder is closed.
struct OpenFolder {
  uint32_t number;
  uint32_t offset;
  uint64_t total_at_entry;
  int depth;
};

}  // namespace

// Parses every line before creating the catalog, so a malformed line throws before any catalog
// work starts; blank or all-space lines are skipped, and a tree with no items is rejected.
CatalogPtr build_catalog(std::string_view tree, const BuildOptions& options) {
  std::vector<Node> nodes;
  std::istringstream in{std::string(tree)};
  std::string line;
  while (std::getline(in, line))
    if (line.find_first_not_of(' ') != std::string::npos) nodes.push_back(parse_line(line));
  if (nodes.empty()) throw std::invalid_argument("empty tree");

  CatalogPtr catalog(create_catalog(options.catalog_options));
  catalog->image_limit = options.image_limit;
  catalog_begin_image(catalog.get(), options.kind, options.catalogued);

  std::vector<OpenFolder> open;  // the folders whose entries are being appended
  // Closes, innermost first, every open folder at this depth or deeper. E.g. with the root (0) and
  // Photos (1) open, a line at depth 1 closes only Photos.
  auto close_down_to = [&](int depth) {
    while (!open.empty() && open.back().depth >= depth) {
      const OpenFolder& f = open.back();
      catalog_finish_folder(catalog.get(), f.number, f.offset, f.total_at_entry);
      open.pop_back();
    }
  };
  for (Node& node : nodes) {
    close_down_to(node.depth);
    // The item points at these locals, which die at the end of the iteration, so the append must
    // happen inside the loop.
    Str255 name(node.name);
    Str63 type(node.type);
    Str255 comment(node.comment);
    node.item.name = &name;
    node.item.type_text = &type;
    node.item.comment = &comment;
    uint32_t parent = open.empty() ? 0 : open.back().number;
    uint64_t total_before = catalog->running_total;
    uint32_t offset = catalog_append(catalog.get(), node.item, parent);
    // The root is kept open even when it is a file, so that later lines have a parent; the item
    // just appended is numbered item_count - 1.
    if (open.empty() || (node.item.kind & item_kind::kFolder))
      open.push_back({catalog->item_count - 1, offset, total_before, node.depth});
  }
  // Every remaining folder, the root included, is finished before the index is built.
  close_down_to(0);
  catalog_build_index(catalog.get());
  return catalog;
}

ImageBytes copy_image(const Catalog* catalog, size_t* length) {
  uint32_t used = 0;
  const uint8_t* image = catalog_image(catalog, &used);
  // At least one byte is allocated, so an empty image still yields a block from malloc.
  ImageBytes bytes(static_cast<uint8_t*>(std::malloc(used ? used : 1)));
  if (used) std::memcpy(bytes.get(), image, used);
  if (length) *length = used;
  return bytes;
}

ImageBytes bytes_from(const std::vector<uint8_t>& bytes) {
  ImageBytes out(static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size())));
  if (!bytes.empty()) std::memcpy(out.get(), bytes.data(), bytes.size());
  return out;
}

std::vector<uint8_t> image_vector(const Catalog* catalog) {
  uint32_t used = 0;
  const uint8_t* image = catalog_image(catalog, &used);
  return std::vector<uint8_t>(image, image + used);
}

CatalogPtr adopt_copy(const std::vector<uint8_t>& bytes) {
  ImageBytes owned = bytes_from(bytes);
  return CatalogPtr(adopt_catalog(owned, bytes.size(), 0));
}

std::vector<std::string> item_names(const Catalog* catalog) {
  std::vector<std::string> names;
  Str255 name;
  ItemDescription d;
  d.name = &name;
  // Numbers are visited from 0 until catalog_item returns false, so names[i] is the name of item
  // i.
  for (uint32_t i = 0; catalog_item(catalog, i, &d); ++i) names.push_back(name.str());
  return names;
}

}  // namespace vh::test
