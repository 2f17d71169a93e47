# The Debian package, with CPack: `cmake --build build --target package`
# writes build/vellumark_VERSION_ARCH.deb with what `cmake --install`
# installs under /usr, the binary stripped and the dependencies worked out
# from it by dpkg-shlibdeps.
# cpack installs what the build made and builds nothing itself: a package
# made while tests run (package_e2e) must not relink the binaries they run.
# `scripts/setup package` builds what the package holds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vellumark developers")
set(CPACK_PACKAGE_CONTACT "${VELLUMARK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "preview of a DOS paint program for small bitmapped animations")
# (CPack puts the summary on the first line, this below it.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vellumark is the preview of a paint program for small bitmapped
animations, as it ran under MS-DOS on a PC with a VGA-compatible SVGA card
and a mouse. It starts with a text-mode menu that asks for the video card,
then shows the editor on a 640x400 screen with 256 colours: a zoom window,
a frame window, the palette and 86 buttons with their help lines.
.
The program runs on a software model of the PC, in a window or headless as
a script says.")
# The install runs with DESTDIR and the prefix /usr, so that the desktop
# entry names /usr/bin/vellumark.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELLUMARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/vellumark/vellumark)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
