# Exports one end-to-end case of Morvek with morvek-ci (see CMakeLists.txt
# beside this file). The case's expected_stdout and expected_exit are what
# Morvek prints and returns for its arguments.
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

# The case's own input generator, as the end-to-end runner uses it; it may
# skip the case or name a command to start the tool through.
set(SKIP_CASE "")
set(RUN_PREFIX "")
set(WINDOWS OFF)
set(EMULATOR "")
if(EXISTS ${CASE_DIR}/generate.cmake)
  include(${CASE_DIR}/generate.cmake)
  if(NOT SKIP_CASE STREQUAL "")
    message("figures case skipped: ${SKIP_CASE}")
    return()
  endif()
endif()

set(arguments)
if(EXISTS ${CASE_DIR}/args)
  file(STRINGS ${CASE_DIR}/args arguments)
endif()

execute_process(
  COMMAND ${RUN_PREFIX} ${EXE} export ${arguments}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE document
  ERROR_VARIABLE errors)

file(READ ${CASE_DIR}/expected_exit expected_exit)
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

execute_process(
  COMMAND ${CHECK_EXE} ${CASE_DIR}/expected_stdout ${WORK_DIR}/document.json
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE check_code
  OUTPUT_VARIABLE check_output)
if(NOT check_code EQUAL 0)
  message(FATAL_ERROR "${check_output}")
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
