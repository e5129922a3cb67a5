# Runs the same commands of Morvek and morvek-ci twice, in two copies of the
# inputs: once as they start (the classic locale), once with a comma-decimal
# locale forced on them before main (PRELOAD, in C++ and in C). Standard
# output, the error stream, the exit status and every file written must be
# the same, byte for byte.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})

# The C library's comma-decimal locale: the system's de_DE.UTF-8, or one
# made here from the locale sources (Debian package "locales").
set(c_locale de_DE.UTF-8)
set(locpath "")
execute_process(COMMAND locale -a OUTPUT_VARIABLE installed ERROR_QUIET)
if(NOT installed MATCHES "de_DE\\.utf8")
  set(locpath ${WORK_DIR}/locales)
  file(MAKE_DIRECTORY ${locpath})
  execute_process(COMMAND localedef -i de_DE -f UTF-8 ${locpath}/${c_locale}
                  RESULT_VARIABLE made OUTPUT_VARIABLE made_output
                  ERROR_VARIABLE made_output)
  if(NOT made EQUAL 0 OR NOT EXISTS ${locpath}/${c_locale})
    message(FATAL_ERROR
      "This test needs the C library's de_DE.UTF-8 locale and could not make "
      "it: install the Debian package 'locales' (apt-get install locales) or "
      "run 'localedef -i de_DE -f UTF-8 de_DE.UTF-8' as root.\n"
      "localedef said: ${made_output}")
  endif()
endif()

set(comma_env
    LD_PRELOAD=${PRELOAD} MORVEK_C_LOCALE=${c_locale} LOCPATH=${locpath}
    # The sanitizer runtime wants to be loaded first; the preload comes first.
    "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:verify_asan_link_order=0"
    "LSAN_OPTIONS=$ENV{LSAN_OPTIONS}:suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")

# The locale must be in force inside the program, or this test shows nothing.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${comma_env} MORVEK_LOCALE_PROBE=1
          ${MORVEK_EXE}
  OUTPUT_QUIET ERROR_VARIABLE probe)
if(NOT probe STREQUAL "1.048.576,5 1048576,5\n")
  message(FATAL_ERROR "the comma-decimal locale is not in force: ${probe}")
endif()

# Each command: the program, then its arguments, separated by "|".
set(commands
    "Morvek|Vexa|examples/vexa.memdef|examples/vexa.map|examples/EepPrj.src"
    "Morvek|Orbo|examples/orbo.memdef|examples/orbo.map"
    "Morvek|Zild|examples/zild.memdef|examples/zild.map")
if(DEFINED CI_EXE)
  list(APPEND commands
    "morvek-ci|export|Vexa|examples/vexa.memdef|examples/vexa.map|examples/EepPrj.src"
    "morvek-ci|export|Vexa|examples/vexa.memdef|examples/vexa.map|--format|csv"
    "morvek-ci|export|Orbo|examples/orbo.memdef|examples/orbo.map|--output|base.json"
    "morvek-ci|export|Orbo|inputs/orbo_next.memdef|inputs/orbo_next.map|--output|new.json"
    "morvek-ci|compare|base.json|new.json|--budget|inputs/budget.txt"
    "morvek-ci|compare|base.json|new.json|--format|markdown|--budget|inputs/budget_ok.txt"
    "morvek-ci|compare|base.json|new.json|--format|json|--budget|inputs/budget.txt"
    "morvek-ci|check|new.json|--budget|inputs/budget_ok.txt"
    "morvek-ci|check|base.json|--format|json|--budget|inputs/budget.txt"
    "morvek-ci|export|Vexa|examples/vexa.memdef|examples/vexa.map|--output|vexa.json"
    "morvek-ci|metrics|vexa.json|--label|board=x"
    "morvek-ci|lint|Orbo|examples/orbo.memdef|examples/orbo.map"
    "morvek-ci|lint|Orbo|inputs/firmware/cortex_m.memdef|inputs/firmware/cortex_m_wide.lst|--format|json"
    "morvek-ci|compare|base.json|new.json|--format|junit|--budget|inputs/budget.txt"
    "morvek-ci|compare|base.json|new.json|--format|gitlab|--budget|inputs/budget.txt"
    "morvek-ci|check|new.json|--format|github|--budget|inputs/budget_ok.txt"
    "morvek-ci|metrics|new.json"
    "morvek-ci|metrics|new.json|--format|prometheus"
    "morvek-ci|init|--elf|inputs/firmware/cortex_m.elf"
    "morvek-ci|init|--ld-script|inputs/firmware/cortex_m.ld|--output|init.memdef"
    "morvek-ci|html|Vexa|examples/vexa.memdef|examples/vexa.map|examples/EepPrj.src"
    "morvek-ci|svg|Orbo|examples/orbo.memdef|examples/orbo.map"
    "morvek-ci|html|--base|base.json|new.json|--budget|inputs/budget.txt|--output|change.html")
endif()

foreach(variant classic comma)
  set(dir ${WORK_DIR}/${variant})
  file(MAKE_DIRECTORY ${dir})
  file(COPY ${SOURCE_DIR}/examples/ DESTINATION ${dir}/examples)
  file(COPY ${SOURCE_DIR}/tests/ci/inputs/ DESTINATION ${dir}/inputs)
  set(env)
  if(variant STREQUAL "comma")
    set(env ${comma_env})
  endif()
  set(n 0)
  foreach(command ${commands})
    string(REPLACE "|" ";" arguments "${command}")
    list(POP_FRONT arguments program)
    if(program STREQUAL "Morvek")
      set(exe ${MORVEK_EXE})
    else()
      set(exe ${CI_EXE})
    endif()
    math(EXPR n "${n} + 1")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${env} ${exe} ${arguments}
      WORKING_DIRECTORY ${dir}
      RESULT_VARIABLE exit_code
      OUTPUT_FILE ${dir}/run${n}.stdout
      ERROR_FILE ${dir}/run${n}.stderr)
    file(WRITE ${dir}/run${n}.exit "${exit_code}\n")
  endforeach()
endforeach()

set(failures "")
file(GLOB_RECURSE written RELATIVE ${WORK_DIR}/classic ${WORK_DIR}/classic/*)
file(GLOB_RECURSE written_comma RELATIVE ${WORK_DIR}/comma ${WORK_DIR}/comma/*)
if(NOT written STREQUAL written_comma)
  string(APPEND failures "different files written:\n${written}\n${written_comma}\n")
endif()
foreach(name ${written})
  file(READ ${WORK_DIR}/classic/${name} classic HEX)
  file(READ ${WORK_DIR}/comma/${name} comma HEX)
  if(NOT classic STREQUAL comma)
    string(APPEND failures "${name} differs: diff ${WORK_DIR}/classic/${name} ${WORK_DIR}/comma/${name}\n")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "with a comma-decimal locale:\n${failures}")
endif()
