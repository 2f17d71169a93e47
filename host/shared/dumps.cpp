// Captures and raw dumps of video memory, the DAC and text page 0.
#include <cstdio>
#include <memory>
#include <utility>

#include "host/shared/host.h"
#include "host/shared/outputs.h"

namespace host {

namespace {

using Writer = std::function<bool(std::FILE*)>;

// The closure keeps the pointer and the count, not the bytes, so the memory has to stay alive
// until the writer runs. Here it belongs to the machine, which the caller holds for the whole
// call. A short fwrite counts as failure.
Writer bytes_writer(const uint8_t* bytes, size_t count) {
    return [=](std::FILE* file) { return std::fwrite(bytes, 1, count, file) == count; };
}

// The picture is rendered here, before a file exists; the closure only encodes it. The shared
// pointer lets copies of the std::function share one frame.
Writer capture_writer(const platform::Machine& m) {
    auto frame = std::make_shared<Frame>();
    render(m, TextLook{}, frame.get());
    return [frame](std::FILE* file) { return write_png(file, *frame); };
}

Writer vram_writer(const platform::Machine& m) {
    // Plane 0 first, 65,536 bytes each.
    auto planes = std::make_shared<std::vector<uint8_t>>(4u * 65536u);
    // Byte o of plane p lands at p * 65536 + o: offset 16 of plane 2 is byte 131,088 of the file.
    for (int p = 0; p < 4; ++p)
        for (uint32_t o = 0; o < 65536; ++o)
            (*planes)[p * 65536u + o] = m.vga.plane_byte(p, static_cast<uint16_t>(o));
    return [planes](std::FILE* file) {
        return std::fwrite(planes->data(), 1, planes->size(), file) == planes->size();
    };
}

} // namespace

bool write_capture(const platform::Machine& m, const std::string& path, std::string* why) {
    return write_whole_file(path, capture_writer(m), why);
}

bool dump_vram(const platform::Machine& m, const std::string& path, std::string* why) {
    return write_whole_file(path, vram_writer(m), why);
}

bool dump_dac(const platform::Machine& m, const std::string& path, std::string* why) {
    // sizeof gives the size of the whole table only while rgb is an array member; for a pointer it
    // would give the pointer's size.
    return write_whole_file(path, bytes_writer(m.vga.dac.rgb, sizeof m.vga.dac.rgb), why);
}

bool dump_text(const platform::Machine& m, const std::string& path, std::string* why) {
    return write_whole_file(path, bytes_writer(m.vga.text_memory, 4000), why);
}

// Works in two passes: every file is staged before the first is committed, so a failure while
// staging leaves none of the four committed.
bool write_exit_dump(const platform::Machine& m, const std::string& prefix, std::string* why) {
    const std::pair<const char*, Writer> files[] = {
        {".png", capture_writer(m)},
        {".vram", vram_writer(m)},
        {".dac", bytes_writer(m.vga.dac.rgb, sizeof m.vga.dac.rgb)},
        {".text", bytes_writer(m.vga.text_memory, 4000)},
    };
    std::vector<StagedFile> staged;
    for (const auto& [extension, writer] : files) {
        StagedFile file;
        std::string reason;
        if (!stage_file(prefix + extension, writer, &file, &reason)) {
            // The file that failed never entered the list; only those staged before it are
            // discarded.
            for (const StagedFile& done : staged) discard_file(done);
            *why = prefix + extension + ": " + reason;
            return false;
        }
        staged.push_back(file);
    }
    bool all = true;
    for (const StagedFile& file : staged) {
        std::string reason;
        // After the first failed commit the remaining files are discarded, and `why` keeps that
        // first reason. Files committed earlier stay.
        if (all && !commit_file(file, &reason)) {
            *why = file.path + ": " + reason;
            all = false;
        } else if (!all) {
            discard_file(file);
        }
    }
    return all;
}

} // namespace host
