// volumes and eject.
#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "services/number_text.h"
#include "services/volumes.h"

namespace vh::cli {
namespace {

// Drive kinds without a case here print as "other". The same words appear in eject's refusal
// message.
std::string kind_text(uint32_t kind) {
  switch (kind) {
    case drive_kind::kCdRom: return "CD-ROM";
    case drive_kind::kRemovable: return "removable";
    case drive_kind::kFixed: return "fixed";
    case drive_kind::kNetwork: return "network";
    case drive_kind::kRamDisk: return "RAM disk";
    default: return "other";
  }
}

}  // namespace

// The empty spec list makes every option an error. Columns are padded by character count, and
// names and mount points are escaped before printing. The exit status also reflects whether
// flushing stdout succeeded.
int command_volumes(Context&, const Args& args) {
  Options o(args, {});
  if (!o.error().empty()) return usage_error(o.error(), "volumes");
  if (!o.operands().empty()) return usage_error("volumes takes no arguments", "volumes");
  std::printf("%s  %s  %s  %s  %s\n", column("Name", 24).c_str(), column("Kind", 10).c_str(),
              column("Capacity", 9, true).c_str(), column("Used", 9, true).c_str(), "Mount point");
  for (const VolumeInfo& v : list_volumes())
    std::printf("%s  %s  %s  %s  %s\n", column(printable(v.name, v.name_encoding), 24).c_str(),
                column(kind_text(v.drive_kind), 10).c_str(), column(compact_size_text(v.capacity), 9, true).c_str(),
                column(compact_size_text(v.used), 9, true).c_str(), escaped(v.mount_point).c_str());
  return stdout_ok() ? kOk : kFailed;
}

int command_eject(Context&, const Args& args) {
  Options o(args, {});
  if (!o.error().empty()) return usage_error(o.error(), "eject");
  if (o.operands().size() != 1) return usage_error("eject needs a volume name or mount point", "eject");
  const std::string& wanted = o.operands()[0];
  for (const VolumeInfo& v : list_volumes()) {
    // A volume matches by exact mount point or by its name converted to UTF-8 (not escaped), so
    // the user types the name as it really is. The first volume in list order that matches is
    // used.
    if (v.mount_point != wanted && shown(v.name, v.name_encoding) != wanted) continue;
    // Fixed, network and other kinds are refused before any eject is attempted.
    if (v.drive_kind != drive_kind::kCdRom && v.drive_kind != drive_kind::kRemovable) {
      std::fprintf(stderr, "%s is a %s volume; only CD-ROMs and removable disks are ejected.\n",
                   escaped(wanted).c_str(), kind_text(v.drive_kind).c_str());
      return kFailed;
    }
    try {
      eject_volume(v.reference);
    } catch (const SError& e) {
      SError named = e;
      // The mount point is added only when the thrown error names no subject, so error_line always
      // has something to put before the message.
      if (named.subject.empty()) named.subject = v.mount_point;
      error_line(named);
      return kFailed;
    }
    return kOk;
  }
  std::fprintf(stderr, "There is no volume named \"%s\".\n", escaped(wanted).c_str());
  return kFailed;
}

}  // namespace vh::cli
