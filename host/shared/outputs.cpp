// Output files: the checks before the run, opens that never wait, and whole
// files through a temporary name.
#include "host/shared/outputs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

namespace {

// Decides whether an output can be written before anything is opened, and later writes it so that
// a regular file is replaced only once complete. stage_file sends the caller's data to a temporary
// file beside the target, commit_file renames it into place, and discard_file removes it after a
// failure; write_whole_file runs the first two in order. Devices and pipes cannot be replaced by a
// rename, so they go through open_output and are written in place, with `temporary` left empty to
// mark that.
std::string reason(int error) {
    return std::strerror(error);
}

// "out/run.png" gives "out"; a bare "run.png" has no parent and gives ".", the working directory.
std::string folder_of(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool folder_writable(const std::string& folder, std::string* why) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        *why = "no folder " + folder + " (" + reason(errno) + ")";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = folder + " is not a folder";
        return false;
    }
    // Making a file in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *why = "the folder " + folder + " may not be written (" + reason(errno) + ")";
        return false;
    }
    return true;
}

// The permissions a new file gets from the process's umask.
mode_t new_file_mode() {
    // umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool output_writable(const std::string& path, std::string* why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // A file that does not exist yet is fine if its folder allows making it; any other error
        // from stat is final.
        if (errno != ENOENT) {
            *why = reason(errno);
            return false;
        }
        return folder_writable(folder_of(path), why);
    }
    if (S_ISDIR(info.st_mode)) {
        *why = "it is a folder";
        return false;
    }
    // A pipe is not opened here: an open and a close would end its reader.
    if (!S_ISFIFO(info.st_mode) && access(path.c_str(), W_OK) != 0) {
        *why = reason(errno);
        return false;
    }
    return true;
}

bool prefix_writable(const std::string& prefix, std::string* why) {
    return folder_writable(folder_of(prefix), why);
}

std::FILE* open_output(const std::string& path, std::string* why) {
    // O_NONBLOCK: a pipe without a reader fails with ENXIO instead of
    // waiting for one. It is cleared once the file is open.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        *why = errno == ENXIO ? "no process reads that pipe" : reason(errno);
        return nullptr;
    }
    struct stat info {};
    // Emptying waits until fstat has shown a regular file, so a pipe or device is never truncated.
    if (fstat(fd, &info) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0)) {
        *why = reason(errno);
        close(fd);
        return nullptr;
    }
    // On success the stream owns fd; on failure it is still open and must be closed here.
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        *why = reason(errno);
        close(fd);
    }
    return file;
}

bool stage_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                StagedFile* staged, std::string* why) {
    *staged = StagedFile{path, {}};
    struct stat info {};
    // stat follows links, so a link to a device counts as special; a path that does not exist does
    // not.
    const bool special = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    std::FILE* file = nullptr;
    if (special) {
        file = open_output(path, why);
        if (!file) return false;
    } else {
        const std::filesystem::path target(path);
        // A hidden name beside the target, so the rename stays on its disk.
        std::filesystem::path hidden = ".";
        // "out/run.png" becomes "out/.run.png.XXXXXX", and mkstemp overwrites the X's in place
        // with a unique ending.
        hidden += target.filename();
        hidden += ".XXXXXX";
        std::string temporary = (target.parent_path() / hidden).string();
        const int fd = mkstemp(temporary.data());
        if (fd < 0) {
            *why = reason(errno);
            return false;
        }
        staged->temporary = temporary;
        // mkstemp makes the file private to its owner; this gives it the permissions of an
        // ordinary new file.
        fchmod(fd, new_file_mode());
        file = fdopen(fd, "wb");
        if (!file) {
            *why = reason(errno);
            close(fd);
            discard_file(*staged);
            return false;
        }
    }
    // Cleared so that a failure that sets no errno is reported as EIO below and not as some older
    // error.
    errno = 0;
    bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    int error = errno;
    // The stream is closed even after a failed write, but the close's error counts only if nothing
    // failed earlier.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written) return true;
    *why = reason(error ? error : EIO);
    discard_file(*staged);
    return false;
}

bool commit_file(const StagedFile& staged, std::string* why) {
    // The rename swaps the old file for the new in one step, so a reader sees one or the other
    // whole.
    if (staged.temporary.empty() || rename(staged.temporary.c_str(), staged.path.c_str()) == 0)
        return true;
    *why = reason(errno);
    discard_file(staged);
    return false;
}

void discard_file(const StagedFile& staged) {
    if (!staged.temporary.empty()) unlink(staged.temporary.c_str());
}

bool write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                      std::string* why) {
    StagedFile staged;
    return stage_file(path, write, &staged, why) && commit_file(staged, why);
}

} // namespace host
