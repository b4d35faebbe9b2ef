// PNG output through libpng.
#include "tools/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vh::tools {

// Writes an 8-bit RGB image, top row first, with one pixel from context.pixel for each position.
bool write_png(const DrawContext& context, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here; both structs and the file are released, and false
  // is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(context.width()), static_cast<png_uint_32>(context.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(context.width()) * 3);
  for (int32_t y = 0; y < context.height(); ++y) {
    for (int32_t x = 0; x < context.width(); ++x) {
      Colour c = context.pixel(x, y);
      // Colour is unpacked as red in bits 16-23, green in 8-15 and blue in 0-7; anything above bit
      // 23 is ignored.
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Returns fclose's result, so a failure in the final flush still reports false.
  return std::fclose(f) == 0;
}

}  // namespace vh::tools
