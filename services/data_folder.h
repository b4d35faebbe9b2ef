// Where the program keeps its data: the folder holding "Catalogs",
// "Appearances" and "Vellumhoard.stg". Chosen once, in this order: the
// folder named by VELLUMHOARD_HOME; the program's own folder when the user
// may write in it (a portable folder); otherwise $XDG_DATA_HOME/Vellumhoard
// (~/.local/share/Vellumhoard by default), created when missing. The program
// and the command-line companion use the same rule, so they always see the
// same catalogs.
#pragma once

#include <string>

namespace vh {

// The data folder (created when it is the XDG one and missing). Raises
// when it cannot be created.
std::string data_folder();

}  // namespace vh
