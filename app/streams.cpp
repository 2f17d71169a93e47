// Block transfers between memory and buffered streams, a byte at a time.
#include "app/app.h"

uint16_t read_memory_block(uint8_t* destination, uint32_t size, uint16_t count,
                           platform::Stream* stream) {
    // Every repetition fills the same positions; past the end of the file
    // the end-of-file value's low byte, 255, is stored.
    for (uint16_t rep = 0; rep < count; ++rep)
        for (uint32_t p = 0; p < size; ++p)
            destination[p] = static_cast<uint8_t>(platform::stream_getc(stream));
    return count;
}

uint16_t write_memory_block(const uint8_t* source, uint32_t size, uint16_t count,
                            platform::Stream* stream) {
    for (uint16_t rep = 0; rep < count; ++rep)
        for (uint32_t p = 0; p < size; ++p) platform::stream_putc(source[p], stream);
    return count;
}

int32_t file_length(platform::Stream* stream) {
    const int32_t here = platform::stream_tell(stream);
    platform::stream_seek(stream, 0, platform::Seek::end);
    const int32_t length = platform::stream_tell(stream);
    platform::stream_seek(stream, here, platform::Seek::set);
    return length;
}
