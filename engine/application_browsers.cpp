// Browsers, the Get Info window and the real item, as the Catalogs window
// and the search results reach them.
#include "engine/application.h"

namespace vh {

void Application::open_browser(uint16_t, std::optional<uint32_t>) { not_yet_available("Browsing a catalog"); }

void Application::open_item_info(uint16_t, uint32_t) { not_yet_available("Item information"); }

void Application::locate_real_item(uint16_t, uint32_t, bool) { not_yet_available("Locating the real item"); }

}  // namespace vh
