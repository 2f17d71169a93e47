// The runtime's printf formatting, reduced to what the program prints:
// %s, %u, %d, %ld and %lu, with an optional width (digits or *), right
// justified with spaces, and %%. Anything else is written as it stands.
#pragma once

#include <cstdarg>

namespace platform::dos {

// Formats into `put`, called once per character with `context`.
void format(const char* format, va_list args, void (*put)(char c, void* context), void* context);

} // namespace platform::dos
