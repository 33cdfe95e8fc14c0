# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it: the two programs in bin/, the self-extractor's program in
# libexec/kestrun/ (the programs find it there by its place relative to
# themselves), the manual pages and the documents.

install(TARGETS kestrun kestrun-lha RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kestrun-lha-sfx RUNTIME DESTINATION ${KESTRUN_HELPER_DIR})

# Manual pages get the project's version, then go in compressed, as Debian
# keeps them; -n leaves the time out so that two builds give the same files.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_pages)
foreach(page kestrun.1 kestrun-lha.1)
  set(source ${CMAKE_BINARY_DIR}/man/${page})
  set(packed ${source}.gz)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.in ${source} @ONLY)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${packed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND man_pages ${packed})
endforeach()
add_custom_target(kestrun_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")

set(CPACK_PACKAGE_NAME kestrun)
set(CPACK_PACKAGE_VENDOR "KESTRUN")
set(CPACK_PACKAGE_CONTACT "KESTRUN developers <kestrun@kestrun.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The synopsis is the summary above; CPack indents these lines as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A full-screen front end for LZH archives: a virtual EGA screen in the
terminal, a virtual DOS over host directories with its command interpreter,
and an LHA-compatible archiver, also usable on its own as kestrun-lha.")
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
