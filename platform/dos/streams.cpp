// The runtime's buffered streams on DOS file handles: a few fixed streams,
// each with one buffer that holds either bytes read ahead or bytes not yet
// written.
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace platform {

struct Stream {
    bool open;
    bool writable;
    uint16_t handle;
    int32_t base;    // the file position of buffer[0]
    uint16_t length; // bytes in the buffer: read ahead, or waiting to be written
    uint16_t next;   // the next byte to read
    uint8_t buffer[512];
};

namespace {

constexpr int kStreams = 4;
Stream streams[kStreams];

bool live(const Stream* s) {
    return s && s->open;
}

// Writes out what waits in a write stream's buffer.
void flush(Stream* s) {
    if (!s->writable || s->length == 0) return;
    dos::write_handle(s->handle, s->buffer, s->length);
    s->base += s->length;
    s->length = 0;
}

// Reads the next buffer of a read stream; false at the end of the file.
bool refill(Stream* s) {
    s->base += s->length;
    s->next = 0;
    s->length = dos_read(s->handle, s->buffer, sizeof s->buffer);
    return s->length != 0;
}

} // namespace

Stream* stream_open(const char* name, const char* mode) {
    Stream* s = nullptr;
    for (Stream& candidate : streams)
        if (!candidate.open) {
            s = &candidate;
            break;
        }
    if (!s || !mode) return nullptr;
    const bool write = mode[0] == 'w';
    if (!write && mode[0] != 'r') return nullptr;
    uint16_t handle;
    if (!(write ? dos::create_file(name, &handle) : dos_open(name, &handle))) return nullptr;
    *s = Stream{};
    s->open = true;
    s->writable = write;
    s->handle = handle;
    return s;
}

int stream_getc(Stream* s) {
    if (!live(s) || s->writable) return stream_eof;
    if (s->next == s->length && !refill(s)) return stream_eof;
    return s->buffer[s->next++];
}

int stream_putc(int c, Stream* s) {
    if (!live(s) || !s->writable) return stream_eof;
    if (s->length == sizeof s->buffer) flush(s);
    s->buffer[s->length++] = static_cast<uint8_t>(c);
    return c & 0xFF;
}

size_t stream_read(void* buffer, size_t size, size_t count, Stream* s) {
    if (!live(s) || s->writable || size == 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const size_t wanted = size * count;
    size_t got = 0;
    while (got < wanted) {
        if (s->next == s->length && !refill(s)) break;
        uint16_t n = static_cast<uint16_t>(s->length - s->next);
        if (n > wanted - got) n = static_cast<uint16_t>(wanted - got);
        for (uint16_t i = 0; i < n; ++i) out[got + i] = s->buffer[s->next + i];
        s->next = static_cast<uint16_t>(s->next + n);
        got += n;
    }
    return got / size;
}

int stream_seek(Stream* s, int32_t offset, Seek whence) {
    if (!live(s)) return -1;
    if (whence == Seek::current) offset += stream_tell(s);
    flush(s);
    const int32_t at = dos::seek_handle(s->handle, offset, whence == Seek::end ? 2 : 0);
    if (at < 0) return -1;
    s->base = at;
    s->length = s->next = 0;
    return 0;
}

int32_t stream_tell(Stream* s) {
    if (!live(s)) return -1;
    return s->base + (s->writable ? s->length : s->next);
}

void stream_close(Stream* s) {
    if (!live(s)) return;
    flush(s);
    dos_close(s->handle);
    s->open = false;
}

} // namespace platform
