# Runs one golden case of morvek-ci; see CMakeLists.txt beside this file.
# A case folder holds:
#   args             the arguments after the program name, one per line
#   pre1.args, ...   runs before it, in name order, that must succeed (for
#                    example the exports that a compare reads)
#   expected_stdout  standard output, byte for byte
#   expected_stderr  the error stream, byte for byte (when absent: empty)
#   expected_exit    the exit status
#   expected_files/  files the run must write, each compared byte for byte
#   expected_stdout_regex  instead of expected_stdout: a pattern for it
#   env              the run's environment: NAME=VALUE or --unset=NAME, one
#                    a line (as `cmake -E env` takes them)
#   check_output     programs that must accept the standard output, one a
#                    line (see checks/output_checks.cmake)
#   expected_stdout_same_as  instead of expected_stdout: the name of a file
#                    that a run wrote; standard output must be its bytes
#   expected_<name>_windows  replaces expected_<name> (stdout, stderr, exit)
#                    in the Windows build, where that outcome differs by
#                    design
# plus its input files. The case runs in a scratch copy of its folder, with
# the shipped examples in examples/ and the shared inputs of these cases in
# inputs/. Outputs are compared byte for byte, line ends included: morvek-ci
# writes the same bytes on every platform. EMULATOR, when set, runs the
# program (Wine for the Windows build); WINDOWS marks that build.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${EXAMPLES_DIR}/ DESTINATION ${WORK_DIR}/examples)
file(COPY ${INPUTS_DIR}/ DESTINATION ${WORK_DIR}/inputs)
file(GLOB inputs LIST_DIRECTORIES true ${CASE_DIR}/*)
foreach(input ${inputs})
  get_filename_component(input_name ${input} NAME)
  if(NOT input_name MATCHES "^(args|pre[0-9]+\\.args|expected_.*|env|check_output)$")
    file(COPY ${input} DESTINATION ${WORK_DIR})
  endif()
endforeach()

file(GLOB pre_runs ${CASE_DIR}/pre*.args)
list(SORT pre_runs)
foreach(pre_run ${pre_runs})
  file(STRINGS ${pre_run} pre_arguments)
  execute_process(
    COMMAND ${EMULATOR} ${EXE} ${pre_arguments}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE pre_code
    ERROR_VARIABLE pre_errors)
  if(NOT pre_code EQUAL 0)
    message(FATAL_ERROR "${pre_run} failed (${pre_code}): ${pre_errors}")
  endif()
endforeach()

file(STRINGS ${CASE_DIR}/args arguments)
set(environment "")
if(EXISTS ${CASE_DIR}/env)
  file(STRINGS ${CASE_DIR}/env environment)
  set(environment ${CMAKE_COMMAND} -E env ${environment})
endif()
# Through files: OUTPUT_VARIABLE and file(READ) would drop the CR of a CRLF.
execute_process(
  COMMAND ${environment} ${EMULATOR} ${EXE} ${arguments}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_FILE ${WORK_DIR}/actual_stdout
  ERROR_FILE ${WORK_DIR}/actual_stderr)

set(failures "")

foreach(name stdout stderr exit)
  set(expected_${name} ${CASE_DIR}/expected_${name})
  if(WINDOWS AND EXISTS ${CASE_DIR}/expected_${name}_windows)
    set(expected_${name} ${CASE_DIR}/expected_${name}_windows)
  endif()
endforeach()

# True when the two files hold the same bytes; a missing file holds none.
function(same_bytes expected actual out)
  set(expected_hex "")
  set(actual_hex "")
  if(EXISTS ${expected})
    file(READ ${expected} expected_hex HEX)
  endif()
  if(EXISTS ${actual})
    file(READ ${actual} actual_hex HEX)
  endif()
  if(expected_hex STREQUAL actual_hex)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

if(EXISTS ${CASE_DIR}/expected_stdout_regex)
  file(READ ${CASE_DIR}/expected_stdout_regex stdout_regex)
  string(STRIP "${stdout_regex}" stdout_regex)
  file(READ ${WORK_DIR}/actual_stdout actual_stdout)
  if(NOT actual_stdout MATCHES "${stdout_regex}")
    string(APPEND failures "standard output does not match ${stdout_regex}:\n${actual_stdout}\n")
  endif()
elseif(EXISTS ${CASE_DIR}/expected_stdout_same_as)
  file(STRINGS ${CASE_DIR}/expected_stdout_same_as written_file)
  same_bytes(${WORK_DIR}/${written_file} ${WORK_DIR}/actual_stdout same)
  if(NOT EXISTS ${WORK_DIR}/${written_file} OR NOT same)
    string(APPEND failures "standard output is not the bytes of ${written_file}: cmp ${WORK_DIR}/${written_file} ${WORK_DIR}/actual_stdout\n")
  endif()
else()
  same_bytes(${expected_stdout} ${WORK_DIR}/actual_stdout same)
  if(NOT same)
    string(APPEND failures "standard output differs: diff ${expected_stdout} ${WORK_DIR}/actual_stdout\n")
  endif()
endif()

same_bytes(${expected_stderr} ${WORK_DIR}/actual_stderr same)
if(NOT same)
  string(APPEND failures "the error stream differs: diff ${expected_stderr} ${WORK_DIR}/actual_stderr\n")
endif()

file(READ ${expected_exit} expected_exit)
string(STRIP "${expected_exit}" expected_exit)
if(NOT exit_code STREQUAL expected_exit)
  string(APPEND failures "exit status ${exit_code}, expected ${expected_exit}\n")
endif()

if(EXISTS ${CASE_DIR}/check_output)
  include(${CMAKE_CURRENT_LIST_DIR}/checks/output_checks.cmake)
  file(STRINGS ${CASE_DIR}/check_output checks)
  morvek_check_output("${checks}" ${WORK_DIR}/actual_stdout failures)
endif()

file(GLOB expected_files ${CASE_DIR}/expected_files/*)
foreach(expected_file ${expected_files})
  get_filename_component(file_name ${expected_file} NAME)
  if(NOT EXISTS ${WORK_DIR}/${file_name})
    string(APPEND failures "${file_name} was not written\n")
  else()
    same_bytes(${expected_file} ${WORK_DIR}/${file_name} same)
    if(NOT same)
      string(APPEND failures "${file_name} differs: diff ${expected_file} ${WORK_DIR}/${file_name}\n")
    endif()
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
