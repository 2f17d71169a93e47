// The model's services behind platform.h that interface.cpp calls on the
// attached machine: DOS's keyboard and file handles, the runtime's buffered
// streams, and the 16-bit VGA port write.
#pragma once

#include <cstdint>

#include "platform/model/machine.h"

namespace platform {

// keyboard.cpp: DOS services 0Bh (a character waiting?) and 07h (read one).
bool dos_key_ready(Machine& m);
uint8_t dos_key_read(Machine& m);

// dos_files.cpp: the file handles of services 3Dh, 3Fh and 3Eh.
bool dos_open_file(Machine& m, const char* name, uint16_t* handle);
uint16_t dos_read_file(Machine& m, uint16_t handle, void* buffer, uint16_t count);
void dos_close_file(Machine& m, uint16_t handle);

// dos_files.cpp: buffered streams; a stream is live from its open to its close.
Stream* open_stream(Machine& m, const char* name, const char* mode);
bool live_stream(const Machine& m, const Stream* s);
void close_stream(Machine& m, Stream* s);

// vga_registers.cpp: a word to an index port, the index in the low byte and
// the data in the high byte.
void vga_port_write16(Vga& vga, uint16_t port, uint16_t value);

} // namespace platform
