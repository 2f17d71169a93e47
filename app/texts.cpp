// Texts fixed when the program is built.
#include "app/app.h"

const char farewell_credit[] = "(c) 2026 the Vellumark developers";
const char contact_email[] = "vellumark@example.org";
const char* const postal_address[4] = {
    "The Vellumark developers",
    "c/o Pixel Row 16",
    "1234 Planar Town",
    "Nowhere",
};
const char* const download_notice[2] = {
    "New versions of Vellumark and our other utilities are on the project's",
    "home page, and on every good bulletin board that keeps our files.",
};
