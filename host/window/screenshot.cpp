// Where screenshots go and the pixel shape they record.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <system_error>

#include "host/shared/outputs.h"
#include "host/window/title.h"
#include "host/window/title_texts.h"
#include "host/window/window.h"

namespace host {

namespace {

// The number in vellumark-NNNN.png (four digits or more), or 0.
int screenshot_number(const std::string& name) {
    // The 4:3 copies don't count: in vellumark-0007-4x3.png the part between prefix and suffix is
    // "0007-4x3", which is not all digits.
    const std::string prefix = "vellumark-", suffix = ".png";
    if (name.size() < prefix.size() + 4 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

// XDG_PICTURES_DIR as user-dirs.dirs sets it ("$HOME/Pictures" or an
// absolute path, in double quotes), with $HOME replaced; empty when unset.
std::string pictures_entry(const std::filesystem::path& file, const std::string& home) {
    // A file that can't be opened gives no lines, and so the empty result.
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        // With a home of /home/u, "$HOME/Pictures" becomes /home/u/Pictures.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;  // xdg-user-dir takes only these two forms
        found = value; // the last one counts, as when the shell reads the file
    }
    return found;
}

// Normalizing first catches spellings such as "/usr/..". An empty path counts as root too.
bool is_root(const std::filesystem::path& folder) {
    return folder.lexically_normal().relative_path().empty();
}

} // namespace

// An empty result means there is no usable home, and save_screenshot answers it with
// kShotNoFolder. A relative config_home is ignored in favour of .config under the home.
std::string default_screenshot_folder(const std::string& home, const std::string& config_home) {
    namespace fs = std::filesystem;
    if (home.empty() || home[0] != '/' || is_root(home)) return "";
    const fs::path config = !config_home.empty() && config_home[0] == '/'
                                ? fs::path(config_home)
                                : fs::path(home) / ".config";
    fs::path pictures = pictures_entry(config / "user-dirs.dirs", home);
    std::error_code error;
    // Without a usable entry the home's Pictures folder is taken if it exists, otherwise the home
    // itself. The error argument keeps a failed lookup from throwing, so it just counts as no
    // folder.
    if (pictures.empty() || is_root(pictures))
        pictures = fs::is_directory(fs::path(home) / "Pictures", error)
                       ? fs::path(home) / "Pictures"
                       : fs::path(home);
    return (pictures / "Vellumark").lexically_normal().string();
}

// HOME wins when it is set and not empty, then the user's password entry. If both fail, home stays
// empty and so does the result.
std::string default_screenshot_folder() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return default_screenshot_folder(home, config ? config : "");
}

void screenshot_aspect(Size frame, Aspect aspect, int* aspect_x, int* aspect_y) {
    *aspect_x = *aspect_y = 1;
    // Square pixels and empty frames keep 1:1, which also keeps a zero divisor out of the
    // reduction below. At 4:3, 720x400 gives 1600:2160, reduced to 20:27, and 640x480 gives 1:1.
    if (aspect == Aspect::square || frame.w <= 0 || frame.h <= 0) return;
    // A pixel's width over its height when the frame fills a 4:3 screen:
    // (4 / w) / (3 / h) = 4h / 3w.
    const int x = 4 * frame.h, y = 3 * frame.w, g = std::gcd(x, y);
    *aspect_x = x / g;
    *aspect_y = y / g;
}

// Goes one past the highest number rather than filling gaps: with 0003 and 0012 there, the next is
// 0013. An empty folder starts at 0001.
std::string next_screenshot_path(const std::string& folder) {
    int highest = 0;
    std::error_code error; // a missing folder has none
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        highest = std::max(highest, screenshot_number(entry.path().filename().string()));
    char name[32];
    std::snprintf(name, sizeof name, "vellumark-%04d.png", highest + 1);
    return (std::filesystem::path(folder) / name).string();
}

// Changes the height only. Each output line is the average of the frame lines it overlaps,
// weighted by how much of each it covers.
Frame stretched_lines(const Frame& frame, int height) {
    Frame out;
    out.width = frame.width;
    out.height = height;
    // A negative height would turn into a huge size here, so it is held at 0.
    out.pixels.resize(static_cast<size_t>(frame.width) * std::max(height, 0));
    const int64_t h = frame.height;
    if (h <= 0 || height <= 0) return out;
    // In units of 1 / (h * height) of the picture's height, frame line i
    // covers [i * height, (i + 1) * height) and output line y covers
    // [y * h, (y + 1) * h).
    for (int y = 0; y < height; ++y) {
        const int64_t top = y * h, bottom = top + h;
        uint32_t* line = &out.pixels[static_cast<size_t>(y) * frame.width];
        for (int x = 0; x < frame.width; ++x) {
            int64_t sum[4] = {};
            for (int64_t i = top / height; i * height < bottom && i < h; ++i) {
                const int64_t weight =
                    std::min(bottom, (i + 1) * height) - std::max(top, i * height);
                const uint32_t pixel = frame.pixels[static_cast<size_t>(i) * frame.width + x];
                // The four bytes of a pixel are averaged separately, so that none carries into its
                // neighbour.
                for (int c = 0; c < 4; ++c) sum[c] += weight * ((pixel >> (8 * c)) & 0xFF);
            }
            uint32_t pixel = 0;
            // Adding half of h before dividing rounds to the nearest value instead of down.
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<uint32_t>((sum[c] + h / 2) / h) << (8 * c);
            line[x] = pixel;
        }
    }
    return out;
}

// Every outcome comes back as a message, success and failure alike. The first file keeps the
// frame's own pixels and records their shape; a second, stretched one is written only if the 4:3
// shape has another height.
std::string save_screenshot(const platform::Machine& m, const TextLook& look, Aspect aspect,
                            const std::string& folder) {
    if (folder.empty()) return kShotNoFolder;
    const std::string cannot = title_text(kShotCannotWrite, folder.c_str());
    Frame shot;
    render(m, look, &shot);
    std::error_code error;
    // The error is not looked at here: if the folder can't be made, the write below fails and
    // gives the message.
    std::filesystem::create_directories(folder, error);
    const std::string path = next_screenshot_path(folder);
    int ax = 1, ay = 1;
    screenshot_aspect({shot.width, shot.height}, aspect, &ax, &ay);
    // Each written whole: a full disk leaves no cut-off picture.
    std::string why;
    if (!write_whole_file(
            path, [&](std::FILE* file) { return write_png(file, shot, ax, ay); }, &why))
        return cannot;
    const Size shape = display_shape({shot.width, shot.height}, aspect);
    // No copy for square pixels, nor for 640x480, whose 4:3 height is 480 already. A 720x400 frame
    // has a shape 540 high and gets one.
    if (shape.h == shot.height) return title_text(kShotSaved, path.c_str());
    // Cuts off the four characters of ".png", so the copy sorts beside its original under the same
    // number.
    const std::string copy = path.substr(0, path.size() - 4) + "-4x3.png";
    const Frame stretched = stretched_lines(shot, shape.h);
    // A failure here leaves the first picture in place, so the message names both paths.
    if (!write_whole_file(
            copy, [&](std::FILE* file) { return write_png(file, stretched); }, &why))
        return title_text(kShotCopyFailed, path.c_str(), copy.c_str());
    return title_text(kShotSavedWithCopy, path.c_str());
}

} // namespace host
