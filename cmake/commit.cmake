# cmake -P script, run at every build: writes OUTPUT, a C++ file defining
# host::kCommit as the checkout's abbreviated commit ("" outside a
# checkout, with "-modified" when tracked files differ from it). The file
# is rewritten only when that changes, so an unchanged checkout recompiles
# and relinks nothing.
#   -DSOURCE_DIR=the repository -DOUTPUT=commit.cpp
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=7 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE modified ERROR_QUIET)
    if(NOT modified STREQUAL "")
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by cmake/commit.cmake.\n#include \"host/shared/version.h\"\n\n"
         "namespace host {\n\nconst char kCommit[] = \"${commit}\";\n\n} // namespace host\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
