# Runs one end-to-end case; see CMakeLists.txt beside this file.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB inputs LIST_DIRECTORIES true ${CASE_DIR}/*)
foreach(input ${inputs})
  get_filename_component(input_name ${input} NAME)
  if(NOT input_name MATCHES "^(args|generate\\.cmake|expected_(stdout|exit|amb)(_windows)?)$")
    file(COPY ${input} DESTINATION ${WORK_DIR})
  endif()
endforeach()

# A case may make inputs that are too large to keep in the tree, or that
# need the file system's help, with a generate.cmake run here in the scratch
# copy. It may set SKIP_CASE to the reason why the case cannot run on this
# machine, RUN_PREFIX to a command the tool is started through and, for the
# Windows build, LOCKED_FILE to a file that another program holds open.
set(SKIP_CASE "")
set(RUN_PREFIX "")
if(EXISTS ${CASE_DIR}/generate.cmake)
  include(${CASE_DIR}/generate.cmake)
  if(NOT SKIP_CASE STREQUAL "")
    message("e2e case skipped: ${SKIP_CASE}")
    return()
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/arguments.cmake)
morvek_read_arguments(${CASE_DIR}/args arguments)

if(WINDOWS)
  # The Windows build runs under Wine through LAUNCHER, which starts it as
  # "Morvek.exe", as a build script would: with no backslash in argv[0],
  # relative names are looked up in the working directory, as in the native
  # runs. The launcher writes the full exit code that Windows sees.
  # Wine's drive Z: is the root of the file system.
  string(REPLACE "/" "\\" windows_exe "Z:${EXE}")
  set(exit_code_file ${WORK_DIR}.exit_code)
  string(REPLACE "/" "\\" windows_exit_code_file "Z:${exit_code_file}")
  file(REMOVE ${exit_code_file})
  # A file that the tool must not be able to open is held open by the
  # launcher without sharing (LOCKED_FILE, set by generate.cmake).
  set(lock_option)
  if(DEFINED LOCKED_FILE)
    string(REPLACE "/" "\\" windows_locked_file "Z:${LOCKED_FILE}")
    set(lock_option --lock ${windows_locked_file})
  endif()
  # Through files: OUTPUT_VARIABLE would drop the CR of each CRLF.
  morvek_run_with_arguments(arguments
    COMMAND ${EMULATOR} ${LAUNCHER} ${lock_option} ${windows_exit_code_file}
            ${windows_exe} Morvek.exe ARGUMENTS
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE exit_code
    OUTPUT_FILE ${WORK_DIR}.stdout
    ERROR_FILE ${WORK_DIR}.stderr)
  file(READ ${WORK_DIR}.stdout actual_stdout)
  file(READ ${WORK_DIR}.stderr actual_stderr)
else()
  morvek_run_with_arguments(arguments
    COMMAND ${RUN_PREFIX} ${EMULATOR} ${EXE} ARGUMENTS
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE actual_stdout
    ERROR_VARIABLE actual_stderr)
endif()

# Where a case's outcome differs on Windows by design, the case holds the
# Windows expectation in expected_<name>_windows.
macro(find_expected name)
  if(WINDOWS AND EXISTS ${CASE_DIR}/expected_${name}_windows)
    set(expected_${name}_file ${CASE_DIR}/expected_${name}_windows)
  else()
    set(expected_${name}_file ${CASE_DIR}/expected_${name})
  endif()
endmacro()

# Windows writes a NaN (a percentage of a zero total) as "nan" where glibc
# writes "-nan"; the expected texts have glibc's.
macro(nan_text variable)
  if(WINDOWS)
    string(REGEX REPLACE " *-?nan%" "nan%" ${variable} "${${variable}}")
  endif()
endmacro()
nan_text(actual_stdout)

# Windows writes standard output and Morvek.amb in text mode: every line ends
# with CRLF. file(READ) drops the CR of a CRLF, so the texts compare with the
# expected ones, and the line ends are checked here on the bytes.
function(check_crlf path what)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "<\\1>" bytes "${hex}")
  string(REPLACE "<0d><0a>" "" bytes "${bytes}")
  if(bytes MATCHES "<0a>|<0d>")
    set(failures "${failures}${what} has a line end other than CRLF\n"
        PARENT_SCOPE)
  endif()
endfunction()

set(failures "")

# The banner's first line carries the build date: it is checked by its shape.
set(banner_regex "^[^\n]* version [0-9]+\\.[0-9]+ from [A-Z][a-z][a-z] [ 0-3][0-9] [0-9][0-9][0-9][0-9]\r?\n[^\n]*\n\r?\n")
if(actual_stdout MATCHES "${banner_regex}")
  string(LENGTH "${CMAKE_MATCH_0}" banner_length)
  string(SUBSTRING "${actual_stdout}" ${banner_length} -1 actual_stdout)
elseif(REQUIRE_BANNER)
  string(APPEND failures "the version banner is missing\n")
endif()

find_expected(stdout)
file(READ ${expected_stdout_file} expected_stdout)
nan_text(expected_stdout)
if(WINDOWS)
  check_crlf(${WORK_DIR}.stdout "standard output")
endif()
if(NOT actual_stdout STREQUAL expected_stdout)
  file(WRITE ${WORK_DIR}/actual_stdout "${actual_stdout}")
  string(APPEND failures "standard output differs: diff ${expected_stdout_file} ${WORK_DIR}/actual_stdout\n")
endif()

find_expected(exit)
file(READ ${expected_exit_file} expected_exit)
string(STRIP "${expected_exit}" expected_exit)
# A POSIX parent sees the low 8 bits of the value main returns.
if(expected_exit LESS 0)
  math(EXPR expected_status "256 + ${expected_exit}")
else()
  set(expected_status ${expected_exit})
endif()
if(NOT exit_code STREQUAL expected_status)
  string(APPEND failures "exit status ${exit_code}, expected ${expected_status} (${expected_exit})\n")
endif()
if(WINDOWS)
  set(windows_exit_code "(none)")
  if(EXISTS ${exit_code_file})
    file(READ ${exit_code_file} windows_exit_code)
    string(STRIP "${windows_exit_code}" windows_exit_code)
  endif()
  if(NOT windows_exit_code STREQUAL expected_exit)
    string(APPEND failures "exit code on Windows ${windows_exit_code}, expected ${expected_exit}\n")
  endif()
endif()

if(NOT actual_stderr STREQUAL "")
  string(APPEND failures "the error stream is not empty:\n${actual_stderr}\n")
endif()

find_expected(amb)
if(EXISTS ${expected_amb_file})
  if(NOT EXISTS ${WORK_DIR}/Morvek.amb)
    string(APPEND failures "Morvek.amb was not written\n")
  else()
    file(READ ${expected_amb_file} expected_amb)
    file(READ ${WORK_DIR}/Morvek.amb actual_amb)
    if(WINDOWS)
      check_crlf(${WORK_DIR}/Morvek.amb Morvek.amb)
    endif()
    if(NOT actual_amb STREQUAL expected_amb)
      string(APPEND failures "Morvek.amb differs: diff ${expected_amb_file} ${WORK_DIR}/Morvek.amb\n")
    endif()
  endif()
elseif(EXISTS ${WORK_DIR}/Morvek.amb)
  string(APPEND failures "Morvek.amb was written but none is expected\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
