# One image of ci.firmware.* (see CMakeLists.txt beside this file). FLAGS,
# ROM_REGIONS and RAM_REGIONS are comma-separated.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" flags "${FLAGS}")
# Source files are named in FLAGS by their names in SOURCE_DIR.
list(TRANSFORM flags PREPEND ${SOURCE_DIR}/ REGEX "\\.(c|S)$")
string(REPLACE "," ";" rom_regions "${ROM_REGIONS}")
string(REPLACE "," ";" ram_regions "${RAM_REGIONS}")
set(type Orbo_mem32_unlimited)

foreach(tool ${COMPILER} ${OBJDUMP})
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR
      "${tool} is not installed: apt-get install ${PACKAGE} (the firmware "
      "tests build real images and are never skipped)")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Runs a command in WORK_DIR; fails the test unless it exits with 0.
function(run_ok output)
  execute_process(COMMAND ${ARGN}
                  WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE code
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${ARGN}\nexit ${code}\n${out}${err}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

# The link, with the region sizes as ld prints them.
run_ok(usage ${found_${COMPILER}} -Os -g -ffreestanding -nostdlib
       -T ${SOURCE_DIR}/link.ld -Wl,--print-memory-usage
       -o ${NAME}.elf ${flags})
string(REPLACE "\n" ";" usage_lines "${usage}")
foreach(line ${usage_lines})
  if(line MATCHES "^ *([A-Za-z0-9_]+): +[0-9]+ +[KMG]?B +([0-9]+) +([KMG]?B) ")
    set(size ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_3 STREQUAL "KB")
      math(EXPR size "${size} * 1024")
    elseif(CMAKE_MATCH_3 STREQUAL "MB")
      math(EXPR size "${size} * 1024 * 1024")
    elseif(CMAKE_MATCH_3 STREQUAL "GB")
      math(EXPR size "${size} * 1024 * 1024 * 1024")
    endif()
    set(region_${CMAKE_MATCH_1} ${size})
  endif()
endforeach()
set(expected_rom 0)
foreach(region ${rom_regions})
  if(NOT DEFINED region_${region})
    message(FATAL_ERROR "ld printed no region ${region}:\n${usage}")
  endif()
  math(EXPR expected_rom "${expected_rom} + ${region_${region}}")
endforeach()
set(expected_ram 0)
foreach(region ${ram_regions})
  if(NOT DEFINED region_${region})
    message(FATAL_ERROR "ld printed no region ${region}:\n${usage}")
  endif()
  math(EXPR expected_ram "${expected_ram} + ${region_${region}}")
endforeach()

run_ok(listing ${found_${OBJDUMP}} -h ${NAME}.elf)
file(WRITE ${WORK_DIR}/${NAME}.lst "${listing}")

# The three commands of the README.
run_ok(ignored ${MORVEK_CI} init --ld-script ${SOURCE_DIR}/link.ld
       -o ${NAME}.memdef)
run_ok(report ${MORVEK} ${type} ${NAME}.memdef ${NAME}.lst)
if(NOT report MATCHES "RAM area: \nTotal: +([0-9]+)\n")
  message(FATAL_ERROR "no RAM total in the report:\n${report}")
endif()
set(ram_total ${CMAKE_MATCH_1})
if(NOT report MATCHES "ROM area: \nTotal: +([0-9]+)\n")
  message(FATAL_ERROR "no ROM total in the report:\n${report}")
endif()
set(rom_total ${CMAKE_MATCH_1})
if(NOT ram_total EQUAL expected_ram OR NOT rom_total EQUAL expected_rom)
  message(FATAL_ERROR
    "Morvek: RAM ${ram_total}, ROM ${rom_total}; ld: RAM ${expected_ram} "
    "(${RAM_REGIONS}), ROM ${expected_rom} (${ROM_REGIONS})\n${usage}\n"
    "${report}")
endif()

# Nothing for lint to say, warnings and notes included, about either
# definition.
run_ok(ignored ${MORVEK_CI} init --elf ${NAME}.elf -o ${NAME}.elf.memdef)
foreach(definition ${NAME}.memdef ${NAME}.elf.memdef)
  run_ok(findings ${MORVEK_CI} lint --werror ${type} ${definition}
         ${NAME}.lst)
  if(NOT findings STREQUAL "")
    message(FATAL_ERROR "lint ${definition} ${NAME}.lst:\n${findings}")
  endif()
endforeach()
