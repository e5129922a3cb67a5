# Test support for the Windows cross build: GoogleTest built from the sources
# of Debian's googletest package, and Wine as the emulator that runs the test
# programs. Included by the root CMakeLists.txt when cross-compiling for
# Windows.

set(MORVEK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources for the cross build (Debian package googletest)")
if(NOT EXISTS ${MORVEK_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in "
                      "${MORVEK_GOOGLETEST_SOURCE}: install Debian's googletest "
                      "package or set MORVEK_GOOGLETEST_SOURCE")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${MORVEK_GOOGLETEST_SOURCE}/googletest
                 ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(gtest_target gtest gtest_main)
  # GoogleTest has warning settings of its own; its headers are compiled
  # as system headers, as in the native build.
  set_target_properties(${gtest_target} PROPERTIES COMPILE_OPTIONS "")
  get_target_property(gtest_includes ${gtest_target}
                      INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(${gtest_target} PROPERTIES
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${gtest_includes}")
endforeach()

if(EXISTS ${MORVEK_WINE_LOADER})
  get_filename_component(wine_dir ${MORVEK_WINE_LOADER} DIRECTORY)
  find_program(MORVEK_WINE_SERVER NAMES wineserver wineserver64
               HINTS ${wine_dir} NO_CMAKE_FIND_ROOT_PATH)
  set(MORVEK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/wine_run.sh.in
                 ${CMAKE_BINARY_DIR}/wine_run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                  GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine_run.sh)
else()
  message(WARNING "Wine not found at ${MORVEK_WINE_LOADER}: the tests of the "
                  "Windows build can be built but not run")
endif()
