// snprintf over the integer-only vsniprintf (integer_printf.h).
#include <cstdarg>
#include <cstdio>

extern "C" int snprintf(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}
