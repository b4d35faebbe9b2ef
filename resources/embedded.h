// The data linked into the program: the resource container with the window
// descriptions, the four bitmap font blocks and the default appearance.
// Generated from resources/data (see `make resources`).
#pragma once

#include <cstddef>

extern const unsigned char vh_windows_rez[];
extern const size_t vh_windows_rez_size;
extern const unsigned char vh_font1[];
extern const size_t vh_font1_size;
extern const unsigned char vh_font2[];
extern const size_t vh_font2_size;
extern const unsigned char vh_font3[];
extern const size_t vh_font3_size;
extern const unsigned char vh_font4[];
extern const size_t vh_font4_size;
extern const unsigned char vh_default_qap[];
extern const size_t vh_default_qap_size;
extern const unsigned char vh_themes[];
extern const size_t vh_themes_size;
