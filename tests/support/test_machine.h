// A fresh machine per test, attached as the one the program's code talks to.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "platform/model/machine.h"

namespace testing_support {

// A host that ends the program by jumping back into the test.
struct ExitingHost : platform::Host {
    std::jmp_buf* landing = nullptr;
    int status = -1;
    std::string stdout_bytes;
    [[noreturn]] void exit(platform::Machine&, int s) override {
        status = s;
        std::longjmp(*landing, 1);
    }
    void write_stdout(const char* bytes, size_t count) override {
        stdout_bytes.append(bytes, count);
    }
};

// The planar 640x400 mode on `m`, attached or not, cleared: chain-4 off and
// all planes enabled, as the library leaves it.
inline void enter_planar_mode(platform::Machine& m) {
    platform::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x0100;
    platform::video_bios(m, r);
    platform::vga_port_write(m.vga, 0x3C4, 0x04);
    platform::vga_port_write(m.vga, 0x3C5, 0x06);
    platform::vga_port_write(m.vga, 0x3C4, 0x02);
    platform::vga_port_write(m.vga, 0x3C5, 0x0F);
}

class MachineTest : public ::testing::Test {
  protected:
    ExitingHost host;
    platform::Machine machine{&host};
    void SetUp() override { platform::attach(machine); }
    // The planar 640x400 mode as the library leaves it: chain-4 off, all
    // planes enabled, memory cleared.
    void enter_planar_mode() {
        platform::Regs r;
        r.ax = 0x4F02;
        r.bx = 0x0100;
        platform::video_bios(machine, r);
        platform::out16(0x3C4, 0x0604);
        platform::out16(0x3C4, 0x0F02);
        machine.vga.seq.reset_counts();
        machine.vga.gc.reset_counts();
        machine.vga.dac.data_writes = machine.vga.dac.data_reads = 0;
    }
    // Pixel (x, y) straight from the planes, bypassing the registers.
    uint8_t pixel(int x, int y) const {
        return machine.vga.plane_byte(x & 3, static_cast<uint16_t>(y * 160 + (x >> 2)));
    }
};

// Runs `body`, which must end the program through dos_exit; gives the status,
// or -1 when it returned instead.
template <typename Body> int run_to_exit(ExitingHost& host, Body body) {
    std::jmp_buf landing;
    host.landing = &landing;
    if (setjmp(landing) == 0) {
        body();
        return -1;
    }
    return host.status;
}

} // namespace testing_support
