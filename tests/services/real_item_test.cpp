// Resolving catalogued items against mounted volumes by volume name.
#include "services/real_item.h"

#include <gtest/gtest.h>

#include "services/big_endian.h"

namespace vh {
namespace {

// A catalogued name and its encoding, 0 unless given.
struct Name {
  std::string text;
  uint16_t encoding = 0;
};

// An item path block as catalogs build it: the count, then per name its
// encoding and the length-prefixed bytes.
std::vector<uint8_t> block(const std::vector<Name>& names) {
  // Two bytes are reserved and then overwritten with the name count, high byte first.
  std::vector<uint8_t> out(2);
  write_be16(out.data(), static_cast<uint16_t>(names.size()));
  for (const Name& n : names) {
    out.push_back(static_cast<uint8_t>(n.encoding >> 8));
    out.push_back(static_cast<uint8_t>(n.encoding));
    out.push_back(static_cast<uint8_t>(n.text.size()));
    out.insert(out.end(), n.text.begin(), n.text.end());
  }
  return out;
}

// Only name, encoding and mount point are set; the other VolumeInfo fields keep their defaults.
VolumeInfo volume(const std::string& name, const std::string& mount, uint16_t encoding = 0) {
  VolumeInfo v;
  v.name = name;
  v.name_encoding = encoding;
  v.mount_point = mount;
  return v;
}

using Status = RealItem::Status;

TEST(RealItem, ResolutionTable) {
  const std::vector<VolumeInfo> mounted{
      volume("host", "/"),
      volume("Disk", "/media/me/Disk"),
      volume("Disk", "/media/me/Disk1"),  // a second disk of the same name comes later
      volume("Caf\xC3\xA9 \xE2\x82\xAC", "/media/me/cafe", 1),
      volume("Backup", "/mnt/backup"),
  };
  struct Case {
    const char* what;
    std::vector<Name> names;
    Status status;
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"a file on a disk", {{"Disk"}, {"Photos"}, {"a.jpg"}}, Status::kFound, "/media/me/Disk/Photos/a.jpg",
       "/media/me/Disk/Photos"},
      {"the disk itself", {{"Disk"}}, Status::kFound, "/media/me/Disk", "/media/me/Disk"},
      {"a file at the top of the disk", {{"Disk"}, {"x"}}, Status::kFound, "/media/me/Disk/x", "/media/me/Disk"},
      {"the root file system", {{"host"}, {"etc"}, {"fstab"}}, Status::kFound, "/etc/fstab", "/etc"},
      {"a Windows-1252 name becomes UTF-8", {{"Backup"}, {"Caf\xE9"}}, Status::kFound, "/mnt/backup/Caf\xC3\xA9",
       "/mnt/backup"},
      {"a raw name stays as it is", {{"Backup"}, {"\xFF\xFE", 1}}, Status::kFound, "/mnt/backup/\xFF\xFE",
       "/mnt/backup"},
      {"a raw volume name", {{"Caf\xC3\xA9 \xE2\x82\xAC", 1}, {"a"}}, Status::kFound, "/media/me/cafe/a",
       "/media/me/cafe"},
      {"same bytes, other encoding", {{"Caf\xC3\xA9 \xE2\x82\xAC", 0}, {"a"}}, Status::kNoVolume, "", ""},
      {"letter case counts", {{"disk"}, {"a"}}, Status::kNoVolume, "", ""},
      {"a label that changed", {{"Disk 2"}, {"a"}}, Status::kNoVolume, "", ""},
      {"a catalog of a folder", {{"Photos"}, {"a.jpg"}}, Status::kNoVolume, "", ""},
      {"a name that climbs out", {{"Disk"}, {".."}, {"etc"}}, Status::kUnsafeName, "", ""},
      {"a name holding a slash", {{"Disk"}, {"a/../../b"}}, Status::kUnsafeName, "", ""},
      {"an empty name", {{"Disk"}, {""}}, Status::kUnsafeName, "", ""},
      {"no names at all", {}, Status::kNoPath, "", ""},
  };
  for (const Case& c : cases) {
    // The first name selects the volume by exact bytes and encoding, case included, taking the
    // first match, so "Disk" gives /media/me/Disk rather than Disk1; the other names are appended
    // under its mount point, with encoding-0 names turned into UTF-8 and encoding-1 names kept.
    RealItem r = resolve_real_item(block(c.names), mounted);
    // Names that are empty, "..", or hold a slash give kUnsafeName rather than a path.
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.path, c.path) << c.what;
    // folder is the item's parent, or the mount point itself when the block names only the volume;
    // both stay empty whenever status is not kFound.
    EXPECT_EQ(r.folder, c.folder) << c.what;
  }
}

TEST(RealItem, DamagedBlocksHaveNoPath) {
  const std::vector<VolumeInfo> mounted{volume("Disk", "/media/Disk")};
  std::vector<uint8_t> good = block({{"Disk"}, {"file.txt"}});
  // Every shorter prefix, even zero bytes, lacks some name or length byte, and each must give
  // kNoPath.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<uint8_t> shorter(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    EXPECT_EQ(resolve_real_item(shorter, mounted).status, Status::kNoPath) << cut;
  }
  std::vector<uint8_t> too_many = good;
  // The low byte of the count now claims nine names while only two follow.
  too_many[1] = 9;
  EXPECT_EQ(resolve_real_item(too_many, mounted).status, Status::kNoPath);
  EXPECT_EQ(resolve_real_item(good, mounted).status, Status::kFound);
  // A sound block with no mounted volumes is kNoVolume, not kNoPath.
  EXPECT_EQ(resolve_real_item(good, {}).status, Status::kNoVolume);
}

TEST(RealItem, TheMissingVolumeMessageQuotesAtMost64Characters) {
  EXPECT_EQ(missing_volume_text({"Disk", 0}).text, "Cannot find a volume/disk named \x93" "Disk\x94.");
  std::string long_name(100, 'x');
  // 100 bytes of 'x' in encoding 0 are 100 characters, so 36 of them are dropped.
  EXPECT_EQ(missing_volume_text({long_name, 0}).text, "Cannot find a volume/disk named \x93" + std::string(64, 'x') + "\x94.");
  // A raw name is shown in the message's text encoding.
  EXPECT_EQ(missing_volume_text({"Caf\xC3\xA9", 1}).text, "Cannot find a volume/disk named \x93" "Caf\xE9\x94.");
}

TEST(RealItem, FileAddressesEscapeWhatIsNotPlain) {
  EXPECT_EQ(file_uri("/media/me/Disk/a.jpg"), "file:///media/me/Disk/a.jpg");
  // Slashes and plain characters stay; space, apostrophe, '#', '%' and each byte of a UTF-8
  // character become %XX in upper-case hex.
  EXPECT_EQ(file_uri("/a b/it's/#1%/Caf\xC3\xA9"), "file:///a%20b/it%27s/%231%25/Caf%C3%A9");
}

}  // namespace
}  // namespace vh
