# The 8x14 console font, turned into C++ data at build time.
#
# The glyphs come from the VGA fonts of the Debian package console-data. Their Nordic
# code page 865 font is code page 437 but for three codes, whose glyphs are
# taken from the same family's code page 850 font: 9Bh the cent sign (850's
# BDh), 9Dh the yen sign (850's BEh) and AFh the right guillemet (850's AFh).
find_package(ZLIB REQUIRED)

set(KESTRUN_FONT_DIR /usr/share/consolefonts CACHE PATH "Where the console-data fonts lie")
set(font_base ${KESTRUN_FONT_DIR}/cp865-8x14.psf.gz)
set(font_extra ${KESTRUN_FONT_DIR}/cp850-8x14.psf.gz)
foreach(font ${font_base} ${font_extra})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The console font ${font} is missing: install the Debian package console-data (scripts/setup does).")
  endif()
endforeach()

add_executable(kestrun_make_font ${CMAKE_SOURCE_DIR}/src/platform/console/tools/make_font.cpp)
target_link_libraries(kestrun_make_font PRIVATE ZLIB::ZLIB)

set(font_table ${CMAKE_BINARY_DIR}/generated/font_glyphs.cpp)
add_custom_command(
  OUTPUT ${font_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND kestrun_make_font ${font_table} ${font_base}
          0x9B=${font_extra}:0xBD 0x9D=${font_extra}:0xBE 0xAF=${font_extra}:0xAF
  DEPENDS kestrun_make_font ${font_base} ${font_extra}
  COMMENT "Turning the 8x14 console font into C++ data"
  VERBATIM)

add_library(kestrun_font STATIC ${font_table})
target_include_directories(kestrun_font PUBLIC ${CMAKE_SOURCE_DIR}/src)
