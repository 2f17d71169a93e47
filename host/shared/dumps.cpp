// Raw dumps of video memory, the DAC and text page 0.
#include <cstdio>

#include "host/shared/host.h"

namespace host {

namespace {

bool write_file(const std::string& path, const uint8_t* bytes, size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, count, file) == count;
    return std::fclose(file) == 0 && written;
}

} // namespace

bool dump_vram(const platform::Machine& m, const std::string& path) {
    // Plane 0 first, 65,536 bytes each.
    std::vector<uint8_t> planes(4u * 65536u);
    for (int p = 0; p < 4; ++p)
        for (uint32_t o = 0; o < 65536; ++o)
            planes[p * 65536u + o] = m.vga.plane_byte(p, static_cast<uint16_t>(o));
    return write_file(path, planes.data(), planes.size());
}

bool dump_dac(const platform::Machine& m, const std::string& path) {
    return write_file(path, m.vga.dac.rgb, sizeof m.vga.dac.rgb);
}

bool dump_text(const platform::Machine& m, const std::string& path) {
    return write_file(path, m.vga.text_memory, 4000);
}

bool write_exit_dump(const platform::Machine& m, const std::string& prefix) {
    Frame frame;
    render(m, TextLook{}, &frame);
    const bool png = write_png(prefix + ".png", frame);
    const bool vram = dump_vram(m, prefix + ".vram");
    const bool dac = dump_dac(m, prefix + ".dac");
    const bool text = dump_text(m, prefix + ".text");
    return png && vram && dac && text;
}

} // namespace host
