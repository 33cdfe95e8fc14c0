# The program (menu, forms, archiver, utilities and what they share) reaches
# the machine through platform/machine.h alone. Every build checks its
# folders again, so an include that crosses the line stops the build.
set(kestrun_program_folders src/menu src/forms src/archiver src/utilities src/program)

set(program_files)
foreach(dir ${kestrun_program_folders})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND program_files ${found})
endforeach()

set(layer_stamp ${CMAKE_BINARY_DIR}/program_layer.checked)
add_custom_command(OUTPUT ${layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DFILES=${program_files}" -DSTAMP=${layer_stamp}
          -P ${CMAKE_SOURCE_DIR}/cmake/check_program_layer.cmake
  DEPENDS ${program_files} ${CMAKE_SOURCE_DIR}/cmake/check_program_layer.cmake
  COMMENT "Checking that the program includes no platform header but machine.h"
  VERBATIM)
add_custom_target(kestrun_program_layer DEPENDS ${layer_stamp})
add_dependencies(kestrun_program kestrun_program_layer)
