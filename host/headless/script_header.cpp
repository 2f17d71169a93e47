// A recording's header: the leading comment lines that say which program
// made it and what the program saw of the machine.
#include <cstdlib>

#include "host/headless/script.h"
#include "host/shared/recording.h"
#include "host/shared/version.h"

namespace host {

namespace {

bool whole_number(const std::string& text, unsigned long max, uint32_t* value) {
    // Digits only, which shuts out the signs and blanks strtoull would take.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // Ten digits reach 9999999999 at most, which strtoull holds without overflow. Leading zeros
    // count towards the ten.
    if (text.size() > 10) return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    // Compared at full width, before the cast to 32 bits could cut a large value down to an
    // allowed one.
    if (v > max) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

} // namespace

bool read_header_line(const std::string& line, int number, ScriptHeader* header, std::string* why) {
    // A first line that does not match is no error: the script is an ordinary one, and its later
    // comments pass unread below.
    if (number == 1) {
        header->recording = line == kRecordingFirstLine;
        return true;
    }
    if (!header->recording) return true;
    std::string name, value, extra;
    std::string* const words[] = {&name, &value, &extra};
    // Skips the '#'. The third word is there only to catch text after the value, which the known
    // names refuse.
    split_words(line.substr(1), words, 3);
    uint32_t n = 0;
    if (name == kHeaderVersion) {
        int order = 0;
        if (value.empty() || !extra.empty() || !compare_versions(value, kVersion, &order)) {
            *why = "a version this program cannot read";
            return false;
        }
        // Recordings of the same or an older version are taken.
        if (order > 0) {
            *why = std::string("a recording of a newer version than this program's ") + kVersion;
            return false;
        }
        header->version = value;
    } else if (name == kHeaderNearHeap) {
        if (!whole_number(value, 0xFFFF, &n) || !extra.empty()) {
            *why = "the near heap is 0..65535 bytes";
            return false;
        }
        header->has_near_heap = true;
        header->near_heap = n;
        // Kept so that recorded_setup_matches can name the line. If a name is repeated, the later
        // line wins.
        header->near_heap_line = number;
    } else if (name == kHeaderFarHeap) {
        if (!whole_number(value, 1048576, &n) || !extra.empty()) {
            *why = "the far heap is 0..1048576 bytes";
            return false;
        }
        header->has_far_heap = true;
        header->far_heap = n;
        header->far_heap_line = number;
    } else if (name == kHeaderDacReadIndex) {
        if ((value != "before" && value != "unchanged") || !extra.empty()) {
            *why = "the DAC's read index is before or unchanged";
            return false;
        }
        header->has_dac_rule = true;
        header->dac_unchanged = value == "unchanged";
        header->dac_rule_line = number;
    }
    // A name that is none of these is passed over, so other comments may stand among the header
    // lines.
    return true;
}

} // namespace host
