// What a window shows on the X display, as an RGB PNG: the end-to-end
// tests' look at the window itself rather than at the program's screen.
//   window_grab WINDOW OUT.png   WINDOW as xdotool gives it (decimal)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "host/shared/host.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: window_grab WINDOW OUT.png\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::fputs("no X display\n", stderr), 2;
    const Window window = std::strtoul(argv[1], nullptr, 10);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::fprintf(stderr, "no window %s\n", argv[1]), 2;
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return std::fputs("cannot read the window\n", stderr), 2;
    // The 24-bit visuals of Xvfb: red, green and blue from the top byte down.
    host::Frame frame;
    frame.width = attributes.width;
    frame.height = attributes.height;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const uint32_t r = (pixel & image->red_mask) >> 16,
                           g = (pixel & image->green_mask) >> 8, b = pixel & image->blue_mask;
            frame.pixels.push_back(r | g << 8 | b << 16 | 0xFF000000u);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return host::write_png(argv[2], frame) ? 0 : 2;
}
