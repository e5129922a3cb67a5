# Morvek's version data: the one place that defines them. The Windows version
# resource (src/app/Morvek.rc.in) and the data compiled into the program on
# other platforms (src/app/version_info.h.in) are both generated from these.

# Fixed file and product version, the four numbers of the version resource;
# the root CMakeLists.txt gives it to project(). The banner shows the first two.
set(MORVEK_VERSION 1.6.0.0)

set(MORVEK_COMPANY_NAME "Morvek developers")
set(MORVEK_FILE_DESCRIPTION "Analyze code object sizes from linker map files")
set(MORVEK_STRING_VERSION "3.0.0.0")
set(MORVEK_INTERNAL_NAME "Morvek")
set(MORVEK_LEGAL_COPYRIGHT "Copyright (C) 2026 Morvek developers")
set(MORVEK_PRODUCT_NAME "Morvek")

# Generates the version data of `target`, the Morvek executable, and of its
# core library `core`: the version resource on Windows, a header that the
# core library compiles in elsewhere. Call after project().
function(morvek_add_version_data target core)
  # The program's own file name: "Morvek.exe" on Windows, "Morvek" elsewhere.
  set(MORVEK_ORIGINAL_FILENAME "${target}${CMAKE_EXECUTABLE_SUFFIX}")

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  if(WIN32)
    configure_file(${PROJECT_SOURCE_DIR}/src/app/Morvek.rc.in
                   ${generated}/Morvek.rc @ONLY)
    target_sources(${target} PRIVATE ${generated}/Morvek.rc)
  else()
    configure_file(${PROJECT_SOURCE_DIR}/src/app/version_info.h.in
                   ${generated}/app/version_info.h @ONLY)
    target_include_directories(${core} PRIVATE ${generated})
  endif()
endfunction()
