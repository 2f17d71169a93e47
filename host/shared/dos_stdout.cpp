// DOS's standard output sent to a host file, and what a front end says on
// standard error when the program ends with a failure.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/shared/host.h"
#include "host/shared/outputs.h"

namespace host {

namespace {

constexpr char kRule = '\xC4'; // the box-drawing line of the menu

bool blank(uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == '\t' || ch == '\r';
}

std::string trimmed(const std::string& line) {
    size_t begin = 0, end = line.size();
    while (begin < end && blank(static_cast<uint8_t>(line[begin]))) ++begin;
    while (end > begin && blank(static_cast<uint8_t>(line[end - 1]))) --end;
    return line.substr(begin, end - begin);
}

std::string utf8(const std::string& cp437) {
    std::string out;
    for (char c : cp437) append_cp437(&out, static_cast<uint8_t>(c));
    return out;
}

// Row `row` of the active text page as it stands, 80 characters.
std::string text_row(const platform::Machine& m, int row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
        line += static_cast<char>(platform::text_cell_char(m, m.video.active_page, col, row));
    return line;
}

// The last line with text on the screen, down to the cursor's row; a line
// that the screen wrapped is taken whole.
std::string last_screen_line(const platform::Machine& m) {
    int row = std::min(24, m.video.cursor[m.video.active_page] >> 8);
    while (row >= 0 && trimmed(text_row(m, row)).empty()) --row;
    if (row < 0) return "";
    std::string line = text_row(m, row);
    while (row > 0 && !blank(platform::text_cell_char(m, m.video.active_page, 79, row - 1)))
        line = text_row(m, --row) + line;
    return trimmed(line);
}

} // namespace

bool DosStdout::open(const std::string& path) {
    if (path.empty()) return true;
    path_ = path;
    std::string why;
    file_ = open_output(path, &why);
    if (file_) return true;
    std::fprintf(stderr, "vellumark: cannot write DOS's standard output to %s: %s\n", path.c_str(),
                 why.c_str());
    return false;
}

void DosStdout::failed(int error) {
    reader_gone_ = error == EPIPE;
    failure_ = "cannot write DOS's standard output to " + path_ + ": " +
               (reader_gone_ ? "nothing reads that pipe any more" : std::strerror(error));
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool DosStdout::write(const char* bytes, size_t count) {
    if (file_) {
        // DOS writes a redirected output through its handle at once: what
        // the program wrote is in the file whenever the run ends.
        errno = 0;
        if (std::fwrite(bytes, 1, count, file_) != count || std::fflush(file_) != 0)
            failed(errno ? errno : EIO);
    }
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n') {
            line_ += bytes[i];
            continue;
        }
        if (!trimmed(line_).empty()) last_ = trimmed(line_);
        line_.clear();
    }
    return failure_.empty();
}

bool DosStdout::close() {
    if (file_) {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed) failed(errno);
    }
    return failure_.empty();
}

std::string DosStdout::last_line() const {
    std::string line = trimmed(line_).empty() ? last_ : trimmed(line_);
    // The menu's rule has no newline of its own: a message after it shares
    // its line in the file, where the screen shows it on a row of its own.
    const size_t text = line.find_first_not_of(kRule);
    return text == std::string::npos ? line : trimmed(line.substr(text));
}

std::string program_message(const platform::Machine& m, const DosStdout& out) {
    return utf8(m.dos.stdout_is_console ? last_screen_line(m) : out.last_line());
}

void report_failure(const platform::Machine& m, const DosStdout& out, int status) {
    const std::string message = program_message(m, out);
    std::fprintf(stderr, "vellumark: the program ended with status %d%s%s\n", status,
                 message.empty() ? "" : ": ", message.c_str());
    std::fprintf(stderr, "vellumark: DOS's current directory was the host folder %s\n",
                 dos_host_folder(m).c_str());
}

std::string dos_host_folder(const platform::Machine& m) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(m.dos.current_directory, error);
    if (folder.filename() == ".") folder = folder.parent_path();
    return folder.string();
}

} // namespace host
