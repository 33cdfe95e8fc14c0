# The window host: on when SDL2 is found, and KESTRUN builds without it as
# a terminal program. -DKESTRUN_WINDOW=OFF leaves it out even so.
find_package(SDL2 QUIET)
if(SDL2_FOUND)
  set(kestrun_window_default ON)
else()
  set(kestrun_window_default OFF)
endif()
option(KESTRUN_WINDOW "Build the window host (kestrun --window); needs SDL2" ${kestrun_window_default})
if(KESTRUN_WINDOW AND NOT SDL2_FOUND)
  message(FATAL_ERROR "KESTRUN_WINDOW needs SDL2 (Debian: libsdl2-dev)")
endif()

if(KESTRUN_WINDOW)
  kestrun_library(kestrun_window_host src/platform/host/window)
  kestrun_link(kestrun_window_host kestrun_host)
  # Its header holds SDL types, so whoever includes it needs SDL too.
  target_link_libraries(kestrun_window_host PUBLIC SDL2::SDL2)
  target_link_libraries(kestrun PRIVATE kestrun_window_host)
  target_compile_definitions(kestrun PRIVATE KESTRUN_WINDOW_HOST)
  # The window tests close the window as a desktop's close button does, through Xlib.
  find_package(X11 QUIET)
  if(KESTRUN_BUILD_TESTS AND X11_FOUND)
    kestrun_tests(window_tests tests/window kestrun_window_host kestrun_test_support X11::X11)
    add_dependencies(window_tests kestrun)
  endif()
endif()
