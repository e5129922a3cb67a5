# Exports one end-to-end case of Morvek with morvek-ci (see CMakeLists.txt
# beside this file). The case's expected_stdout and expected_exit are what
# Morvek prints and returns for its arguments (in the Windows build
# expected_<name>_windows where the case has one). With WINDOWS, EMULATOR
# runs the programs and LAUNCHER holds a file open where a case needs it.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB inputs LIST_DIRECTORIES true ${CASE_DIR}/*)
foreach(input ${inputs})
  get_filename_component(input_name ${input} NAME)
  if(NOT input_name MATCHES "^(args|generate\\.cmake|expected_.*)$")
    file(COPY ${input} DESTINATION ${WORK_DIR})
  endif()
endforeach()

if(NOT EXISTS ${CASE_DIR}/expected_exit)
  message("figures case skipped: ${CASE_DIR} has no expected_exit")
  return()
endif()

macro(find_expected name)
  if(WINDOWS AND EXISTS ${CASE_DIR}/expected_${name}_windows)
    set(expected_${name}_file ${CASE_DIR}/expected_${name}_windows)
  else()
    set(expected_${name}_file ${CASE_DIR}/expected_${name})
  endif()
endmacro()

# The case's own input generator, as the end-to-end runner uses it; it may
# skip the case, name a command to start the tool through or, on Windows, a
# file for the launcher to hold open.
set(SKIP_CASE "")
set(RUN_PREFIX "")
if(EXISTS ${CASE_DIR}/generate.cmake)
  include(${CASE_DIR}/generate.cmake)
  if(NOT SKIP_CASE STREQUAL "")
    message("figures case skipped: ${SKIP_CASE}")
    return()
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../e2e/arguments.cmake)
morvek_read_arguments(${CASE_DIR}/args arguments)
set(launch)
if(WINDOWS AND DEFINED LOCKED_FILE)
  # Wine's drive Z: is the root of the file system.
  string(REPLACE "/" "\\" windows_exe "Z:${EXE}")
  string(REPLACE "/" "\\" windows_locked_file "Z:${LOCKED_FILE}")
  set(launch ${LAUNCHER} --lock ${windows_locked_file} exit_code.txt
             ${windows_exe} morvek-ci.exe)
else()
  set(launch ${EXE})
endif()
morvek_run_with_arguments(arguments
  COMMAND ${RUN_PREFIX} ${EMULATOR} ${launch} export ARGUMENTS
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE document
  ERROR_VARIABLE errors)

find_expected(exit)
file(READ ${expected_exit_file} expected_exit)
string(STRIP "${expected_exit}" expected_exit)

if(NOT expected_exit EQUAL 0)
  # Morvek rejects these inputs: morvek-ci must fail with one line on the
  # error stream and nothing on standard output.
  set(failures "")
  if(exit_code EQUAL 0)
    string(APPEND failures "morvek-ci succeeded where Morvek returns ${expected_exit}\n")
  endif()
  if(NOT document STREQUAL "")
    string(APPEND failures "standard output is not empty:\n${document}\n")
  endif()
  if(NOT errors MATCHES "^morvek-ci: [^\n]+\n$")
    string(APPEND failures "the error stream is not one message line:\n${errors}\n")
  endif()
  if(NOT failures STREQUAL "")
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "morvek-ci export failed (${exit_code}):\n${errors}")
endif()
# Where the reader places no section, Morvek prints no report; morvek-ci
# says so in one line on the error stream, and nothing else goes there.
string(JSON status ERROR_VARIABLE status_error GET "${document}" status)
if(status STREQUAL "no_sections")
  if(NOT errors MATCHES "^morvek-ci: no section placed in '[^\n]*'[^\n]*\n$")
    message(FATAL_ERROR "the error stream is not the no-section line:\n${errors}")
  endif()
elseif(NOT errors STREQUAL "")
  message(FATAL_ERROR "morvek-ci export wrote to the error stream:\n${errors}")
endif()
file(WRITE ${WORK_DIR}/document.json "${document}")
file(REMOVE ${WORK_DIR}/Morvek.amb)

# Windows prints a NaN (a percentage of a zero total) as "nan" where glibc
# prints "-nan"; the expected texts have glibc's.
find_expected(stdout)
file(READ ${expected_stdout_file} expected_stdout)
if(WINDOWS)
  string(REPLACE "-nan" " nan" expected_stdout "${expected_stdout}")
endif()
file(WRITE ${WORK_DIR}/expected_stdout "${expected_stdout}")

execute_process(
  COMMAND ${EMULATOR} ${CHECK_EXE} ${WORK_DIR}/expected_stdout ${WORK_DIR}/document.json
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE check_code
  OUTPUT_VARIABLE check_output
  ERROR_VARIABLE check_errors)
if(NOT check_code EQUAL 0)
  message(FATAL_ERROR "the figures check ended with ${check_code}:\n${check_output}${check_errors}")
endif()

# The report rebuilt from the document writes Morvek.amb as Morvek does.
if(EXISTS ${CASE_DIR}/expected_amb)
  file(READ ${CASE_DIR}/expected_amb expected_amb)
  if(NOT EXISTS ${WORK_DIR}/Morvek.amb)
    message(FATAL_ERROR "the document has no ambiguities, Morvek.amb has")
  endif()
  file(READ ${WORK_DIR}/Morvek.amb actual_amb)
  if(NOT actual_amb STREQUAL expected_amb)
    message(FATAL_ERROR "the document's ambiguities differ from Morvek.amb")
  endif()
elseif(EXISTS ${WORK_DIR}/Morvek.amb)
  message(FATAL_ERROR "the document has ambiguities, Morvek wrote none")
endif()
