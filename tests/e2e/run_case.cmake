# Runs one end-to-end case; see CMakeLists.txt beside this file.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB inputs LIST_DIRECTORIES true ${CASE_DIR}/*)
foreach(input ${inputs})
  get_filename_component(input_name ${input} NAME)
  if(NOT input_name MATCHES "^(args|expected_stdout|expected_exit|expected_amb)$")
    file(COPY ${input} DESTINATION ${WORK_DIR})
  endif()
endforeach()

set(arguments)
if(EXISTS ${CASE_DIR}/args)
  file(STRINGS ${CASE_DIR}/args arguments)
endif()

execute_process(
  COMMAND ${EMULATOR} ${EXE} ${arguments}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE actual_stdout
  ERROR_VARIABLE actual_stderr)

set(failures "")

# The banner's first line carries the build date: it is checked by its shape.
set(banner_regex "^[^\n]* version [0-9]+\\.[0-9]+ from [A-Z][a-z][a-z] [ 0-3][0-9] [0-9][0-9][0-9][0-9]\r?\n[^\n]*\n\r?\n")
if(actual_stdout MATCHES "${banner_regex}")
  string(LENGTH "${CMAKE_MATCH_0}" banner_length)
  string(SUBSTRING "${actual_stdout}" ${banner_length} -1 actual_stdout)
elseif(REQUIRE_BANNER)
  string(APPEND failures "the version banner is missing\n")
endif()

file(READ ${CASE_DIR}/expected_stdout expected_stdout)
if(NOT actual_stdout STREQUAL expected_stdout)
  file(WRITE ${WORK_DIR}/actual_stdout "${actual_stdout}")
  string(APPEND failures "standard output differs: diff ${CASE_DIR}/expected_stdout ${WORK_DIR}/actual_stdout\n")
endif()

file(READ ${CASE_DIR}/expected_exit expected_exit)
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

if(NOT actual_stderr STREQUAL "")
  string(APPEND failures "the error stream is not empty:\n${actual_stderr}\n")
endif()

if(EXISTS ${CASE_DIR}/expected_amb)
  if(NOT EXISTS ${WORK_DIR}/Morvek.amb)
    string(APPEND failures "Morvek.amb was not written\n")
  else()
    file(READ ${CASE_DIR}/expected_amb expected_amb)
    file(READ ${WORK_DIR}/Morvek.amb actual_amb)
    if(NOT actual_amb STREQUAL expected_amb)
      string(APPEND failures "Morvek.amb differs: diff ${CASE_DIR}/expected_amb ${WORK_DIR}/Morvek.amb\n")
    endif()
  endif()
elseif(EXISTS ${WORK_DIR}/Morvek.amb)
  string(APPEND failures "Morvek.amb was written but none is expected\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
