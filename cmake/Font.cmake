# The 8x14 console font, turned into C++ data at build time.
add_library(kestrun_font INTERFACE)
