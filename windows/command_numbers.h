// The command numbers the program's windows send: every number a button,
// menu item, list, dialog or shortcut may carry. The application (app/)
// acts on them; its command table says what each one does.
#pragma once

#include <cstdint>

namespace vh {

namespace command {
// The Settings window.
inline constexpr uint32_t kSettings = 100;
inline constexpr uint32_t kSettingsSave = 101;
inline constexpr uint32_t kSettingsCancel = 102;
inline constexpr uint32_t kSettingsAppearance = 103;
// The Find window.
inline constexpr uint32_t kFindEveryCatalog = 200;
inline constexpr uint32_t kFindInCatalog = 201;
inline constexpr uint32_t kFindHide = 202;
inline constexpr uint32_t kFindRun = 203;
inline constexpr uint32_t kFindMoreOrLess = 204;
// Cataloguing and the Catalogs window.
inline constexpr uint32_t kCatalogingCancel = 1001;
inline constexpr uint32_t kChooseDone = 1002;
inline constexpr uint32_t kAdd = 1003;
inline constexpr uint32_t kBatchAdd = 1004;
inline constexpr uint32_t kBatchAddDone = 1005;
inline constexpr uint32_t kBatchAddPoll = 1006;
inline constexpr uint32_t kRename = 1007;
inline constexpr uint32_t kRenameConfirm = 1008;
inline constexpr uint32_t kRenameCancel = 1009;
inline constexpr uint32_t kDelete = 1010;
inline constexpr uint32_t kDeleteConfirm = 1011;
inline constexpr uint32_t kDeleteCancel = 1012;
inline constexpr uint32_t kOpenCatalog = 1013;
inline constexpr uint32_t kExportCatalog = 1014;
inline constexpr uint32_t kExportCatalogSave = 1015;
// The browser.
inline constexpr uint32_t kBrowserOpenEntry = 1016;
inline constexpr uint32_t kBrowserBack = 1017;
inline constexpr uint32_t kBrowserPath = 1018;
inline constexpr uint32_t kBrowserClose = 1019;
inline constexpr uint32_t kBrowserGetInfo = 1020;
inline constexpr uint32_t kBrowserShowReal = 1021;
inline constexpr uint32_t kBrowserOpenReal = 1022;
inline constexpr uint32_t kBrowserTree = 1023;
inline constexpr uint32_t kBrowserSaveFrame = 1024;
// The search results.
inline constexpr uint32_t kResultsChoose = 1025;
inline constexpr uint32_t kResultsGetInfo = 1026;
inline constexpr uint32_t kResultsShowInCatalog = 1027;
inline constexpr uint32_t kResultsShowReal = 1028;
inline constexpr uint32_t kResultsOpenReal = 1029;
inline constexpr uint32_t kExportList = 1030;
inline constexpr uint32_t kExportListSave = 1031;
// The name-clash question.
inline constexpr uint32_t kClashCancel = 1032;
inline constexpr uint32_t kClashRename = 1033;
inline constexpr uint32_t kClashReplace = 1034;
// About, quitting, the catalog-load error window, hiding the results.
inline constexpr uint32_t kAbout = 1035;
inline constexpr uint32_t kAboutOk = 1036;
inline constexpr uint32_t kAboutWebsite = 1037;
inline constexpr uint32_t kQuit = 1039;
inline constexpr uint32_t kLoadErrorOk = 1040;
inline constexpr uint32_t kResultsHide = 1041;
}  // namespace command

}  // namespace vh
