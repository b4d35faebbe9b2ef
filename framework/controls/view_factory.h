// The view factory: from a view kind's four-character code to its class.
// Eight classes are built in: 'VUU!' (plain view), 'KNTR' (container),
// 'KLBL' and 'LABL' (labels), 'TXTS' (text box), 'BUTN' (push button),
// 'SIKN' (small icon) and 'HOLD' (placeholder). Further classes come from
// the registry, where the program enters 'BPMN' (popup menu button) and
// 'TIKB' (tick box) at start-up. 'BOX!' (group box), 'PRGS' (progress bar)
// and 'SPRZ' (splitter) exist for code; the factory knows them only once
// registered.
#pragma once

#include <cstdint>
#include <span>

#include "framework/views/view.h"

namespace vh {

// A built-in class, else the first registered class with the code, else
// null.
const ViewClass* view_factory_lookup(uint32_t type);
// The eight built-in classes.
std::span<const ViewClass* const> built_in_view_classes();
// Registers 'BPMN' and 'TIKB' (harmless when done twice).
void register_program_view_classes();

const ViewClass& plain_view_class();

}  // namespace vh
