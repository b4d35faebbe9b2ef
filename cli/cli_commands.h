// The commands of the command-line companion.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_context.h"

namespace vh::cli {

using Args = std::vector<std::string>;

int command_add(Context& context, const Args& args);
int command_list(Context& context, const Args& args);
int command_find(Context& context, const Args& args);
int command_show(Context& context, const Args& args);
int command_export(Context& context, const Args& args);
int command_rename(Context& context, const Args& args);
int command_delete(Context& context, const Args& args);
int command_volumes(Context& context, const Args& args);
int command_eject(Context& context, const Args& args);

}  // namespace vh::cli
