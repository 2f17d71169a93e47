# cmake -P script: copies SOURCE to OUTPUT with @VELLUMARK_VERSION@ replaced
# by the version (nothing else of the file is touched).
#   -DSOURCE=index.html -DOUTPUT=build/web/index.html -DVELLUMARK_VERSION=0.1.0
cmake_minimum_required(VERSION 3.25) # @VAR@ in a quoted argument stays as written
file(READ ${SOURCE} text)
string(REPLACE "@VELLUMARK_VERSION@" "${VELLUMARK_VERSION}" text "${text}")
file(WRITE ${OUTPUT} "${text}")
