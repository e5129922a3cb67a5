# Checks the samples of one document against runs of the tools:
#   cmake -DDOC=<file.md> -DSOURCE_DIR=<repository> -DMORVEK=<Morvek>
#         [-DMORVEK_CI=<morvek-ci>] -DWORK_DIR=<dir> -P check_samples.cmake
#
# A sample is a fenced block right after a marker line, which begins the
# line (blank lines may stand between them):
#   <!-- sample: COMMAND -->              the block is standard output
#   <!-- sample tail: COMMAND -->         the block is the end of it
#   <!-- sample file NAME: COMMAND -->    the block is the file NAME that
#                                         the command wrote
# COMMAND is "Morvek ARGS", "morvek-ci ARGS" or "cat FILE" (a file of the
# repository, shown whole), arguments split as a POSIX shell would; several
# commands joined with " && " run in turn, each earlier one must succeed,
# and the last one gives the output. They run in a scratch folder holding
# examples/ and, as inputs/, the shared inputs of morvek-ci's cases. A
# first block line "$ ..." shows the command and is not compared; the date
# in Morvek's banner is compared by its shape. Other fenced blocks are not
# checked.
cmake_minimum_required(VERSION 3.20)

set(failures "")
set(checked 0)
get_filename_component(doc_name ${DOC} NAME)
file(READ ${DOC} text)
# A marker stands at the start of a line.
set(rest "\n${text}")

# "version 1.6 from Dec 14 2026": the build date is the compiler's.
function(normalize_banner variable)
  string(REGEX REPLACE
         "( version [0-9]+\\.[0-9]+ from )[A-Z][a-z][a-z] [ 1-3][0-9] [0-9][0-9][0-9][0-9]\n"
         "\\1DATE\n" text "${${variable}}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Runs `command` in `dir`; sets `output` to what it wrote (standard output,
# or the file `written`), `code` to its exit status and `error` to why it
# could not run.
function(run_sample command dir written)
  set(error "" PARENT_SCOPE)
  set(output "")
  set(code 0)
  string(REPLACE " && " ";" steps "${command}")
  list(LENGTH steps step_count)
  set(step_index 0)
  foreach(step IN LISTS steps)
    math(EXPR step_index "${step_index} + 1")
    separate_arguments(words UNIX_COMMAND "${step}")
    list(POP_FRONT words program)
    if(program STREQUAL "cat")
      file(READ ${SOURCE_DIR}/${words} output)
      continue()
    elseif(program STREQUAL "Morvek")
      set(exe ${MORVEK})
    elseif(program STREQUAL "morvek-ci" AND MORVEK_CI)
      set(exe ${MORVEK_CI})
    else()
      set(error "cannot run '${program}' here" PARENT_SCOPE)
      return()
    endif()
    execute_process(COMMAND ${exe} ${words}
                    WORKING_DIRECTORY ${dir}
                    RESULT_VARIABLE code
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(step_index LESS step_count AND NOT code EQUAL 0)
      set(error "'${step}' failed (${code}): ${errors}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(NOT written STREQUAL "")
    if(NOT EXISTS ${dir}/${written})
      set(error "the run wrote no ${written}" PARENT_SCOPE)
      return()
    endif()
    file(READ ${dir}/${written} output)
  endif()
  set(output "${output}" PARENT_SCOPE)
  set(code "${code}" PARENT_SCOPE)
endfunction()

while(TRUE)
  string(FIND "${rest}" "\n<!-- sample" at)
  if(at EQUAL -1)
    break()
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(FIND "${rest}" "-->" marker_end)
  string(SUBSTRING "${rest}" 0 ${marker_end} marker)
  math(EXPR after_marker "${marker_end} + 3")
  string(SUBSTRING "${rest}" ${after_marker} -1 rest)
  math(EXPR checked "${checked} + 1")

  if(NOT marker MATCHES "^<!-- sample( tail| file [^ :]+)?: ([^\n]+[^ \n]) *$")
    string(APPEND failures "${doc_name}: malformed marker '${marker}'\n")
    continue()
  endif()
  set(mode "${CMAKE_MATCH_1}")
  set(command "${CMAKE_MATCH_2}")
  set(written "")
  if(mode MATCHES "^ file (.+)$")
    set(written "${CMAKE_MATCH_1}")
  endif()

  # The fenced block: its opening line, its lines, the same fence alone.
  if(NOT rest MATCHES "^[ \n]*\n(```+)[^\n]*\n")
    string(APPEND failures "${doc_name}: no fenced block after '${marker}'\n")
    continue()
  endif()
  set(fence "${CMAKE_MATCH_1}")
  string(LENGTH "${CMAKE_MATCH_0}" opening)
  string(SUBSTRING "${rest}" ${opening} -1 rest)
  string(FIND "\n${rest}" "\n${fence}\n" closing)
  if(closing EQUAL -1)
    string(APPEND failures "${doc_name}: the block after '${marker}' does not end\n")
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${closing} expected)
  string(SUBSTRING "${rest}" ${closing} -1 rest)
  if(expected MATCHES "^\\$ [^\n]*\n")
    string(LENGTH "${CMAKE_MATCH_0}" shown)
    string(SUBSTRING "${expected}" ${shown} -1 expected)
  endif()

  if(command MATCHES "(^| && )morvek-ci " AND NOT MORVEK_CI)
    message("${doc_name}: not checked, morvek-ci is not built: ${command}")
    continue()
  endif()
  set(dir ${WORK_DIR}/sample${checked})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(COPY ${SOURCE_DIR}/examples DESTINATION ${dir})
  file(COPY ${SOURCE_DIR}/tests/ci/inputs/ DESTINATION ${dir}/inputs)
  run_sample("${command}" ${dir} "${written}")
  if(NOT error STREQUAL "")
    string(APPEND failures "${doc_name}: ${command}: ${error}\n")
    continue()
  endif()
  normalize_banner(expected)
  normalize_banner(output)
  set(same OFF)
  if(mode STREQUAL " tail")
    string(LENGTH "${output}" output_length)
    string(LENGTH "${expected}" expected_length)
    if(expected_length LESS_EQUAL output_length)
      math(EXPR from "${output_length} - ${expected_length}")
      string(SUBSTRING "${output}" ${from} -1 output)
    endif()
  endif()
  if(output STREQUAL expected)
    message("${doc_name}: sample ${checked} matches: ${command}")
  else()
    file(WRITE ${dir}.expected "${expected}")
    file(WRITE ${dir}.actual "${output}")
    string(APPEND failures "${doc_name}: the sample of '${command}' differs from the run: diff ${dir}.expected ${dir}.actual\n")
  endif()
endwhile()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message("${doc_name}: ${checked} samples")
