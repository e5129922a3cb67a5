# Installation and packages. `cmake --install BUILD` puts Morvek, morvek-ci,
# their man pages and the documentation where a Debian user expects them
# (GNUInstallDirs: bin/, share/man/man1/, share/doc/morvek/); in the Windows
# build everything goes into one folder, the programs beside their
# documentation. `cpack` in the build directory makes a .deb on Linux and
# a .zip in the Windows build. Included by the root CMakeLists.txt after
# the programs are defined.

if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
  set(CMAKE_INSTALL_DOCDIR .)
else()
  # The package's name, in lower case, as Debian names the folder.
  set(CMAKE_INSTALL_DOCDIR share/doc/morvek CACHE PATH
      "Documentation (DATAROOTDIR/doc/morvek)")
endif()
include(GNUInstallDirs)

set(MORVEK_PACKAGE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(MORVEK_PACKAGE_MAINTAINER "Morvek developers <morvek@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

install(TARGETS Morvek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET morvek-ci)
  install(TARGETS morvek-ci RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

file(GLOB guides CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${guides} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The licenses of Morvek and of the libraries compiled into morvek-ci, in
# the form Debian reads (/usr/share/doc/morvek/copyright).
if(WIN32)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright.txt)
else()
  install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(NOT WIN32)
  # Man pages and the Debian changelog are installed compressed, as Debian
  # does (gzip -n: no name or time stamp, so the bytes are reproducible).
  find_program(MORVEK_GZIP gzip REQUIRED)
  set(MORVEK_DEBIAN_VERSION ${MORVEK_PACKAGE_VERSION}-1)
  string(TIMESTAMP MORVEK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(compressed_dir ${CMAKE_CURRENT_BINARY_DIR}/compressed)
  configure_file(packaging/debian/changelog.in
                 ${compressed_dir}/changelog.Debian @ONLY)
  set(man_pages Morvek.1)
  if(TARGET morvek-ci)
    list(APPEND man_pages morvek-ci.1)
  endif()
  set(compressed)
  foreach(page ${man_pages})
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
    add_custom_command(
      OUTPUT ${compressed_dir}/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed_dir}/${page}
      COMMAND ${MORVEK_GZIP} -9nf ${compressed_dir}/${page}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND compressed ${compressed_dir}/${page}.gz)
  endforeach()
  add_custom_command(
    OUTPUT ${compressed_dir}/changelog.Debian.gz
    COMMAND ${MORVEK_GZIP} -9nkf ${compressed_dir}/changelog.Debian
    DEPENDS ${compressed_dir}/changelog.Debian
    VERBATIM)
  add_custom_target(morvek_compressed_docs ALL
                    DEPENDS ${compressed} ${compressed_dir}/changelog.Debian.gz)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed_dir}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME morvek)
endif()

set(CPACK_PACKAGE_NAME morvek)
set(CPACK_PACKAGE_VENDOR "Morvek developers")
set(CPACK_PACKAGE_VERSION ${MORVEK_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "memory report of an embedded image from its linker map file")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME morvek-${MORVEK_PACKAGE_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MORVEK_PACKAGE_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the programs link, found by dpkg-shlibdeps (dpkg-dev).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The extended description; CPack puts the summary before it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Morvek reads the section listing of a linked image (objdump -h) or the
memory map of the Altium linker, places every section into the program
segments (ROM) and RAM areas of a memory definition file and prints a
memory report for build scripts: RAM, ROM, each program segment and the
program bytes found by name searches, and optionally the EEPROM usage.
morvek-ci writes the same analysis as JSON or CSV, compares two builds
and checks memory budgets in CI pipelines.")
endif()
include(CPack)
