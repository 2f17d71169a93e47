// The model's inline part of platform.h: the A000h window on the attached
// machine's planes.
#pragma once

#include "platform/model/vga_window.h"
