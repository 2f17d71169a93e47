# cmake -P script: writes README.TXT for the DOS release from its source
# with CR LF line ends (the text is plain ASCII, so it is CP437 as it is).
#   -DSOURCE=README.TXT.in -DOUTPUT=README.TXT
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
