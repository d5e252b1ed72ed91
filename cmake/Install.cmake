# Installation like a Debian program: the programs in bin/, the installation data in
# share/papyra/, a desktop entry and an icon where desktops look for them; and a .deb of
# it all (cpack -G DEB) that depends on the runtime packages scripts/install-deps installs.

install(TARGETS papyra papyra-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET papyra-scripteditor)
  install(TARGETS papyra-scripteditor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${PAPYRA_INSTALL_DATADIR}
        PATTERN ".keep" EXCLUDE
        PATTERN "empty.sql" EXCLUDE)
# The empty document database is made at build time.
install(FILES ${PAPYRA_APPDIR}/empty.gdb DESTINATION ${PAPYRA_INSTALL_DATADIR})
# The office server's set-up (docs/office.md), run by the administrator on the server.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/office-server DESTINATION ${PAPYRA_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/office.md DESTINATION ${PAPYRA_INSTALL_DATADIR})

# Manual pages, made at build time from each program's own --help and --version.
set(papyra_man_pages "")
foreach(entry
    "papyra|wypełnianie, obliczanie, przechowywanie i drukowanie formularzy urzędowych"
    "papyra-cli|silniki programu Papyra z wiersza poleceń"
    "papyra-scripteditor|edytor skryptów wydruku programu Papyra")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 summary)
  if(TARGET ${program})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} "-DSUMMARY=${summary}"
              -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page of ${program}")
    list(APPEND papyra_man_pages ${page})
  endif()
endforeach()
add_custom_target(papyra_man_pages ALL DEPENDS ${papyra_man_pages})
install(FILES ${papyra_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What a Debian package carries besides the program: its copyright and changelog, and the
# word that the Windows-1250 data files are meant so.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(papyra_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/papyra)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME papyra)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/papyra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/papyra.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The package's dependencies are read from the list the install script uses.
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/packages/runtime runtime_lines)
set(runtime_packages "")
foreach(line IN LISTS runtime_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND runtime_packages ${line})
  endif()
endforeach()
list(JOIN runtime_packages ", " PAPYRA_DEB_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME papyra)
set(CPACK_PACKAGE_VENDOR "Papyra")
set(CPACK_PACKAGE_CONTACT "Papyra <pomoc@papyra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Official forms for small businesses and accounting offices")
# Debian wraps the long description itself no more than 80 characters a line.
set(CPACK_PACKAGE_DESCRIPTION "Fills in, computes, checks, stores and prints Polish official forms
(PIT, VAT, NIP, PP, bank and office forms) for each company, onto pre-printed
paper or plain paper.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PAPYRA_DEB_DEPENDS}")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
