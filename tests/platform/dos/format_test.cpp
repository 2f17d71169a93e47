// The DOS machine's printf formatter, run on the host: every conversion the
// program prints with, widths, and what it leaves as written. The arguments
// are 32-bit, as int and long both are in the DOS build.
#include "platform/dos/format.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

void append(char c, void* text) {
    static_cast<std::string*>(text)->push_back(c);
}

std::string formatted(const char* format, ...) {
    std::string text;
    va_list args;
    va_start(args, format);
    platform::dos::format(format, args, append, &text);
    va_end(args);
    return text;
}

TEST(DosFormat, StringsWithAndWithoutAWidth) {
    EXPECT_EQ(formatted("\nERROR: Couldn't open %s !\n", "DATA\\ANGER.DAT"),
              "\nERROR: Couldn't open DATA\\ANGER.DAT !\n");
    EXPECT_EQ(formatted("%s%*s%s", "ab", int32_t{5}, "", "cd"), "ab     cd");
    EXPECT_EQ(formatted("[%3s]", "abcd"), "[abcd]") << "a width never cuts";
    EXPECT_EQ(formatted("[%*s]", int32_t{0}, ""), "[]");
}

TEST(DosFormat, NumbersSignedAndUnsigned) {
    struct Case {
        const char* format;
        uint32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"%u", 0, "0"},
        {"%u", 65535, "65535"},
        {"%lu", 4294967295u, "4294967295"},
        {"%ld", 30, "30"},
        {"%ld", static_cast<uint32_t>(-7), "-7"},
        {"%d", 0x80000000u, "-2147483648"},
        {"%5u", 42, "   42"},
        {"%3ld", static_cast<uint32_t>(-12), "-12"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatted(c.format, c.value), c.expected) << c.format;
    EXPECT_EQ(formatted("%ld images, at most %ld", int32_t{30}, int32_t{24}),
              "30 images, at most 24");
    EXPECT_EQ(formatted("glyphs of %u x %u pixels", uint32_t{0}, uint32_t{16}),
              "glyphs of 0 x 16 pixels");
}

TEST(DosFormat, APercentSignAndConversionsItDoesNotKnowStayAsWritten) {
    EXPECT_EQ(formatted("100%%"), "100%");
    EXPECT_EQ(formatted("%x and %s", "s"), "%x and s") << "%x takes no argument";
    EXPECT_EQ(formatted("end %"), "end %");
    EXPECT_EQ(formatted("%l"), "%l");
}

} // namespace
