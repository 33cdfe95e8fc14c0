# Run by ProgramLayer.cmake: fails, naming each file and line, when a program
# file includes a platform header other than platform/machine.h.
set(crossings)
foreach(file ${FILES})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/")
  foreach(line ${includes})
    if(NOT line MATCHES "[\"<]platform/machine\\.h[\">]")
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(STRIP "${line}" line)
      list(APPEND crossings "  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()
if(crossings)
  list(JOIN crossings "\n" listed)
  message(FATAL_ERROR "The program reaches the machine only through platform/machine.h; these files include "
                      "other platform headers:\n${listed}")
endif()
file(TOUCH ${STAMP})
