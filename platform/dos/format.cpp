#include "platform/dos/format.h"

#include <cstdint>
#include <cstring>

namespace platform::dos {

namespace {

struct Sink {
    void (*put)(char c, void* context);
    void* context;
    void text(const char* s, size_t n, int width) const {
        for (int pad = width - static_cast<int>(n); pad > 0; --pad) put(' ', context);
        for (size_t i = 0; i < n; ++i) put(s[i], context);
    }
};

// The decimal digits of a value, with a minus sign when it is negative and
// signed.
size_t decimal(uint32_t value, bool negative, char* out) {
    char digits[11];
    size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    size_t k = 0;
    if (negative) out[k++] = '-';
    while (n > 0) out[k++] = digits[--n];
    return k;
}

} // namespace

void format(const char* f, va_list args, void (*put)(char c, void* context), void* context) {
    const Sink sink{put, context};
    while (*f) {
        if (*f != '%') {
            put(*f++, context);
            continue;
        }
        const char* const start = f++;
        int width = 0;
        if (*f == '*') {
            width = va_arg(args, int);
            ++f;
        } else {
            while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        }
        if (*f == 'l') ++f; // long and int are both 32 bits here
        char number[12];
        switch (*f) {
        case 's': {
            const char* s = va_arg(args, const char*);
            sink.text(s, std::strlen(s), width);
            break;
        }
        case 'u':
            sink.text(number, decimal(va_arg(args, uint32_t), false, number), width);
            break;
        case 'd': {
            const int32_t v = va_arg(args, int32_t);
            const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : v;
            sink.text(number, decimal(magnitude, v < 0, number), width);
            break;
        }
        case '%':
            put('%', context);
            break;
        default: // not a conversion the program uses: shown as written
            for (const char* p = start; p <= f && *p; ++p) put(*p, context);
            if (!*f) return;
            break;
        }
        ++f;
    }
}

} // namespace platform::dos
