// The commands of the command-line companion.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/cli_options.h"

namespace vh::cli {

int command_add(Context& context, const Args& args);
int command_update(Context& context, const Args& args);
int command_list(Context& context, const Args& args);
int command_find(Context& context, const Args& args);
int command_show(Context& context, const Args& args);
int command_export(Context& context, const Args& args);
int command_rename(Context& context, const Args& args);
int command_delete(Context& context, const Args& args);
int command_check(Context& context, const Args& args);
int command_volumes(Context& context, const Args& args);
int command_eject(Context& context, const Args& args);

// A usage error naming the command: message, then where to read more.
int usage_error(const std::string& message, const char* command);

}  // namespace vh::cli
