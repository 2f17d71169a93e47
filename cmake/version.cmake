# The program's version, from the root project() (its one place); a build
# of its own (the page) reads it from the root CMakeLists.txt.
if(PROJECT_NAME STREQUAL "vellumark")
  set(VELLUMARK_VERSION ${PROJECT_VERSION})
else()
  file(STRINGS ${VELLUMARK_ROOT}/CMakeLists.txt version_line REGEX "^project\\(vellumark VERSION ")
  string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" VELLUMARK_VERSION "${version_line}")
endif()
# The day this version was released, for the manual page and the metainfo.
set(VELLUMARK_RELEASE_DATE 2027-01-03)
