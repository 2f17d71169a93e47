// The key codes the program compares with, as the BIOS and DOS hand them
// over: the characters of the control keys, and the scan codes of the
// extended keys (their character is 0). The host's table of PC keys takes
// its scan codes for these keys from here.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kKeyBackspace = 0x08, kKeyTab = 0x09, kKeyEnter = 0x0D, kKeyEsc = 0x1B;

constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F, kScanDown = 0x50, kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52, kScanDel = 0x53;

} // namespace platform
