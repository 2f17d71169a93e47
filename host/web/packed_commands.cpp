// Packing and unpacking a read recording (packed_commands.h).
#include "host/web/packed_commands.h"

#include <cstdint>

namespace web {

namespace {

// Goes through uint32_t so that a negative number shifts as plain bits, low byte first: 258
// becomes 02 01 00 00, and -1 four FF bytes.
void put(std::string* out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The byte count goes first, so the text needs no terminator and may hold any byte.
void put_text(std::string* out, const std::string& text) {
    put(out, static_cast<int32_t>(text.size()));
    out->append(text);
}

// Reads back what put and put_text wrote, in the same order. Once set, `bad` stays set, so a
// caller can read several fields and check once; a number read past the end is 0. It refers to the
// bytes without copying them, so they must outlive it.
struct Unpacker {
    const std::string& bytes;
    size_t at = 0;
    bool bad = false;

    int32_t get() {
        if (bytes.size() - at < 4 || at > bytes.size()) {
            bad = true;
            return 0;
        }
        uint32_t u = 0;
        // Without the cast to uint8_t, a byte of 0x80 or more could sign-extend and overwrite the
        // higher bits.
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        return static_cast<int32_t>(u);
    }
    std::string get_text() {
        const int32_t n = get();
        // A negative length is refused before the cast to size_t would turn it into a huge one.
        if (bad || n < 0 || static_cast<size_t>(n) > bytes.size() - at) {
            bad = true;
            return {};
        }
        std::string text = bytes.substr(at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        return text;
    }
};

} // namespace

std::string pack_recording(bool ok, const host::ScriptHeader& header,
                           const std::vector<host::Command>& commands, const std::string& error) {
    std::string out;
    put(&out, ok ? 1 : 0);
    if (!ok) {
        put_text(&out, error);
        return out;
    }
    // From here on, the order and number of fields must match unpack_recording, as nothing in the
    // bytes names a field.
    put(&out, header.has_near_heap);
    put(&out, static_cast<int32_t>(header.near_heap));
    put(&out, header.has_far_heap);
    put(&out, static_cast<int32_t>(header.far_heap));
    put(&out, header.has_dac_rule);
    put(&out, header.dac_unchanged);
    put(&out, static_cast<int32_t>(commands.size()));
    for (const host::Command& c : commands) {
        put(&out, static_cast<int32_t>(c.op));
        put(&out, c.line);
        put(&out, c.dx);
        put(&out, c.dy);
        put(&out, c.button);
        put(&out, static_cast<int32_t>(c.count));
        put(&out, static_cast<int32_t>(c.keys.size()));
        for (const uint16_t key : c.keys) put(&out, key);
        put_text(&out, c.path);
    }
    return out;
}

// Commands are appended to the list without clearing it. On false after a good first number, the
// header and the list may already be partly filled.
bool unpack_recording(const std::string& bytes, host::ScriptHeader* header,
                      std::vector<host::Command>* commands, std::string* error) {
    Unpacker in{bytes};
    // Empty bytes read as 0 and so take this branch too; the missing error text then sets `bad`.
    if (in.get() != 1) {
        *error = in.get_text();
        if (in.bad) *error = "the recording's reader gave no answer";
        return false;
    }
    header->has_near_heap = in.get() != 0;
    header->near_heap = static_cast<uint32_t>(in.get());
    header->has_far_heap = in.get() != 0;
    header->far_heap = static_cast<uint32_t>(in.get());
    header->has_dac_rule = in.get() != 0;
    header->dac_unchanged = in.get() != 0;
    const int32_t count = in.get();
    // The check of `bad` ends the loop soon after the bytes run out, however large the count
    // claims to be.
    for (int32_t i = 0; i < count && !in.bad; ++i) {
        host::Command c{};
        c.op = static_cast<host::Op>(in.get());
        c.line = in.get();
        c.dx = in.get();
        c.dy = in.get();
        c.button = static_cast<uint16_t>(in.get());
        c.count = in.get();
        const int32_t keys = in.get();
        for (int32_t k = 0; k < keys && !in.bad; ++k)
            c.keys.push_back(static_cast<uint16_t>(in.get()));
        c.path = in.get_text();
        commands->push_back(std::move(c));
    }
    if (in.bad) *error = "the recording's reader gave a broken answer";
    return !in.bad;
}

} // namespace web
