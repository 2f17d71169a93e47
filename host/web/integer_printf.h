// Included first in everything the page compiles: formatted output goes to
// the C library's integer-only forms, which spare the download the
// floating-point conversion (nothing the page compiles formats a
// floating-point number). The compiler turns constant-format calls into
// those forms itself; these are the rest.
#pragma once

#define vsnprintf vsniprintf
#define vfprintf vfiprintf
// The library has no integer-only snprintf: integer_printf.cpp's.
#define snprintf vellumark_snprintf
