# The release's names: the program's version, from the root project() (its
# one place; a build of its own, the page, reads it from the root
# CMakeLists.txt), the day it was released and the desktop's id for it.
if(PROJECT_NAME STREQUAL "vellumark")
  set(VELLUMARK_VERSION ${PROJECT_VERSION})
else()
  file(STRINGS ${VELLUMARK_ROOT}/CMakeLists.txt version_line REGEX "^project\\(vellumark VERSION ")
  string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" VELLUMARK_VERSION "${version_line}")
endif()
# The day this version was released, for the manual page and the metainfo.
set(VELLUMARK_RELEASE_DATE 2027-01-03)
# The application id of the desktop entry, the metainfo and the icons:
# reverse DNS of vellumark.github.io, the project's GitHub organisation.
set(VELLUMARK_APP_ID io.github.vellumark.Vellumark)
# The sizes of the icons, each drawn by vellumark-sprite icon.
set(VELLUMARK_ICON_SIZES 16 32 48 64 128 256)
