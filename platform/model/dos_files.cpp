// DOS file names, the handle services and the runtime's buffered streams.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/model/machine.h"
#include "platform/model/services.h"

namespace platform {

namespace {

// Finds `component` in `folder`, ignoring case as DOS does.
bool match_component(const std::string& folder, const std::string& component, std::string* out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            *out = entry->d_name;
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::vector<std::string> split_dos_name(const char* name) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = name; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    parts.push_back(part);
    return parts;
}

bool valid_component(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.find(':') == std::string::npos;
}

// Opens a host file as DOS's file services would open a file: only a
// regular file opens. A folder or a host special file (a named pipe, a
// device) is no file to DOS, and opening one must not wait for a writer or
// a reader, so the open never blocks and the file's kind is checked on the
// open descriptor. Writing creates the file or empties it.
std::FILE* open_regular(const std::string& path, bool write) {
    const int flags = write ? O_WRONLY | O_CREAT : O_RDONLY;
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (write && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, write ? "wb" : "rb");
    if (!file) close(fd);
    return file;
}

} // namespace

bool resolve_dos_name(const Machine& m, const char* name, bool create, std::string* host_path) {
    if (!name || !*name) return false;
    // A leading separator is the root and a colon names a drive: both leave
    // the current directory, as does "..".
    const std::vector<std::string> parts = split_dos_name(name);
    for (const std::string& part : parts)
        if (!valid_component(part)) return false;
    std::string path = m.dos.current_directory;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string found;
        if (match_component(path, parts[i], &found)) {
            path += "/" + found;
        } else if (create && i + 1 == parts.size()) {
            path += "/" + parts[i];
        } else {
            return false;
        }
    }
    *host_path = path;
    return true;
}

Dos::~Dos() {
    for (OpenFile& open : handles)
        if (open.file) std::fclose(open.file);
    for (const auto& stream : streams) std::fclose(stream->file);
}

bool dos_open_file(Machine& m, const char* name, uint16_t* handle) {
    std::string path;
    std::FILE* file = resolve_dos_name(m, name, false, &path) ? open_regular(path, false) : nullptr;
    int slot = -1;
    if (file)
        for (int h = 5; h < 20 && slot < 0; ++h)
            if (!m.dos.handles[h].file) slot = h;
    if (file && slot < 0) { // no free handle: DOS's "too many open files"
        std::fclose(file);
        file = nullptr;
    }
    m.trace_line("open %s %s", name, file ? "ok" : "fail");
    if (!file) return false;
    m.dos.handles[slot].file = file;
    m.dos.handles[slot].name = name;
    *handle = static_cast<uint16_t>(slot);
    return true;
}

uint16_t dos_read_file(Machine& m, uint16_t handle, void* buffer, uint16_t count) {
    if (handle >= 20 || !m.dos.handles[handle].file) { // invalid handle
        m.trace_line("read handle %u %u -> 0", handle, count);
        return 0;
    }
    const auto got =
        static_cast<uint16_t>(std::fread(buffer, 1, count, m.dos.handles[handle].file));
    m.trace_line("read %s %u -> %u", m.dos.handles[handle].name.c_str(), count, got);
    return got;
}

void dos_close_file(Machine& m, uint16_t handle) {
    if (handle >= 20 || !m.dos.handles[handle].file) return;
    m.trace_line("close %s", m.dos.handles[handle].name.c_str());
    std::fclose(m.dos.handles[handle].file);
    m.dos.handles[handle] = OpenFile{};
}

Stream* open_stream(Machine& m, const char* name, const char* mode) {
    const bool write = mode && mode[0] == 'w';
    const bool read = mode && mode[0] == 'r';
    std::string path;
    std::FILE* file = nullptr;
    if ((read || write) && resolve_dos_name(m, name, write, &path))
        file = open_regular(path, write);
    m.trace_line("open %s %s", name, file ? "ok" : "fail");
    if (!file) return nullptr;
    auto stream = std::make_unique<Stream>();
    stream->file = file;
    stream->writable = write;
    stream->name = name;
    m.dos.streams.push_back(std::move(stream));
    return m.dos.streams.back().get();
}

bool live_stream(const Machine& m, const Stream* s) {
    for (const auto& owned : m.dos.streams)
        if (owned.get() == s) return true;
    return false;
}

void close_stream(Machine& m, Stream* s) {
    for (auto it = m.dos.streams.begin(); it != m.dos.streams.end(); ++it) {
        if (it->get() != s) continue;
        m.trace_line("close %s", s->name.c_str());
        std::fclose(s->file);
        m.dos.streams.erase(it);
        return;
    }
}

} // namespace platform
