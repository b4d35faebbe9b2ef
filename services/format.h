// The system's printf-style formatter.
//
// It understands the usual conversions (%i %d %u %x %X %c %s with flags,
// width, precision and the l/ll modifiers) plus "%#s", which prints a
// length-prefixed text: a pointer to one length byte followed by the bytes.
// Output is cut to the capacity; no terminator is counted.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace vh {

size_t format_text(char* buffer, size_t capacity, const char* format, ...);
size_t format_text_v(char* buffer, size_t capacity, const char* format, va_list args);
std::string format_string(const char* format, ...);

}  // namespace vh
