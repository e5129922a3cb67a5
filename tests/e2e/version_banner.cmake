# Checks the whole version banner, which the cases check only by its shape:
#   cmake -DEXE=<program> -DEMULATOR=<emulator or empty> [-DLAUNCHER=<exe>]
#         -DNAME=<program file name> -DVERSION=<major.minor>
#         -DCOPYRIGHT=<copyright line> -P version_banner.cmake
# With LAUNCHER (Windows), the program is also started as a build script
# starts it, with argv[0] "Morvek.exe" and no directory.
cmake_minimum_required(VERSION 3.20)

set(expected "${NAME} version ${VERSION} from DATE\n${COPYRIGHT}\n\n\n")
set(failures "")

function(check_banner how)
  # Through a file, which file(READ) takes with LF line ends.
  execute_process(
    COMMAND ${ARGN}
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/version_banner.txt)
  file(READ ${CMAKE_CURRENT_BINARY_DIR}/version_banner.txt output)
  # The build date, "Oct 13 2023" or "Oct  3 2023".
  string(REGEX REPLACE
         " from (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ( [1-9]|[1-3][0-9]) [0-9][0-9][0-9][0-9]\n"
         " from DATE\n" output "${output}")
  string(FIND "${output}" "${expected}" position)
  if(NOT position EQUAL 0)
    set(failures "${failures}${how}: the banner differs; expected\n${expected}got\n${output}\n"
        PARENT_SCOPE)
  endif()
endfunction()

if(LAUNCHER)
  string(REPLACE "/" "\\" windows_exe "Z:${EXE}")
  check_banner("started as Morvek.exe" ${EMULATOR} ${LAUNCHER}
               version_banner_exit_code.txt ${windows_exe} Morvek.exe)
endif()
check_banner("started by its full path" ${EMULATOR} ${EXE})

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
