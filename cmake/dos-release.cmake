# cmake -P script: writes a text file of the DOS release from its source
# with CR LF line ends (the texts are plain ASCII, so they are CP437 as they
# are); with CONFIGURE on, @VELLUMARK_VERSION@ becomes the version.
#   -DSOURCE=README.TXT.in -DOUTPUT=README.TXT [-DCONFIGURE=ON -DVELLUMARK_VERSION=0.1.0]
file(READ ${SOURCE} text)
if(CONFIGURE)
  string(CONFIGURE "${text}" text @ONLY)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
