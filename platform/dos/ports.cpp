// The adapter's ports as IN and OUT instructions, and the windows at B000h
// and B800h as plain stores and loads.
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace platform {

void out8(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port) : "memory");
}

void out16(uint16_t port, uint16_t value) {
    asm volatile("outw %0, %1" : : "a"(value), "Nd"(port) : "memory");
}

uint8_t in8(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

void out8_block(uint16_t port, const uint8_t* bytes, uint16_t count) {
    uint32_t n = count;
    asm volatile("rep outsb (%%esi), %%dx" : "+S"(bytes), "+c"(n) : "d"(port) : "memory");
}

void in8_block(uint16_t port, uint8_t* bytes, uint16_t count) {
    uint32_t n = count;
    asm volatile("rep insb %%dx, %%es:(%%edi)" : "+D"(bytes), "+c"(n) : "d"(port) : "memory");
}

void b000_store8(uint16_t offset, uint8_t value) {
    *reinterpret_cast<volatile uint8_t*>(dos::b000 + offset) = value;
}

void b000_store32(uint16_t offset, uint32_t value) {
    *reinterpret_cast<volatile uint32_t*>(dos::b000 + offset) = value;
}

void b800_store8(uint16_t offset, uint8_t value) {
    *reinterpret_cast<volatile uint8_t*>(dos::b800 + offset) = value;
}

uint8_t b800_load8(uint16_t offset) {
    return *reinterpret_cast<volatile uint8_t*>(dos::b800 + offset);
}

} // namespace platform
