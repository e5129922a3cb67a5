# The image tests of one firmware target (see build_firmware.cmake, which
# makes the inputs in FIRMWARE_DIR):
#   cmake -DEXE=morvek-ci -DCHECK=elf_check -DTYPE=... -DMEMDEF=...
#         -DFIRMWARE_DIR=... -P check_firmware.cmake
# Exports both versions with their images and checks the figures against
# nm and readelf; compares them and checks that the named symbols and files
# changed as the sources say; then the bad images: without debugging
# information, stripped, truncated, and linked at other addresses.
cmake_minimum_required(VERSION 3.20)

set(failures "")
set(dir ${FIRMWARE_DIR})

function(morvek_ci expected_code output)
  execute_process(COMMAND ${EXE} ${ARGN} WORKING_DIRECTORY ${dir}
                  RESULT_VARIABLE code OUTPUT_FILE ${dir}/${output}
                  ERROR_VARIABLE err)
  if(NOT code STREQUAL expected_code)
    set(failures "${failures}morvek-ci ${ARGN}: exit ${code}, expected ${expected_code}: ${err}\n"
        PARENT_SCOPE)
  endif()
  set(last_error "${err}" PARENT_SCOPE)
endfunction()

function(check)
  execute_process(COMMAND ${CHECK} ${ARGN} WORKING_DIRECTORY ${dir}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    set(failures "${failures}elf_check ${ARGN}:\n${out}" PARENT_SCOPE)
  endif()
endfunction()

function(expect_error pattern)
  if(NOT last_error MATCHES "${pattern}")
    set(failures "${failures}error '${last_error}' does not match '${pattern}'\n"
        PARENT_SCOPE)
  endif()
endfunction()

foreach(version 1 2)
  morvek_ci(0 v${version}.json export ${TYPE} ${MEMDEF} v${version}.map --elf v${version}.elf)
  check(symbols v${version}.json v${version}.nm.txt v${version}.symbols.txt
        v${version}.sections.txt v${version}.units.txt)
endforeach()

morvek_ci(0 symbols.csv export ${TYPE} ${MEMDEF} v2.map --elf v2.elf --format csv --table symbols)
morvek_ci(0 files.csv export ${TYPE} ${MEMDEF} v2.map --elf v2.elf --format csv --table files)
check(csv v2.json symbols.csv files.csv)

morvek_ci(0 compare.json compare v1.json v2.json --format json --top 100)
check(growth compare.json symbol:big_table=+1024 symbol:extra_feature=added
      symbol:main=grown symbol:feature_state=added file:tables.c=grown
      file:feature.c=grown)

morvek_ci(0 nodebug.json export ${TYPE} ${MEMDEF} v2.map --elf v2-nodebug.elf)
check(nodebug nodebug.json)
morvek_ci(0 stripped.json export ${TYPE} ${MEMDEF} v2.map --elf v2-stripped.elf)
check(stripped stripped.json)

morvek_ci(3 truncated.out export ${TYPE} ${MEMDEF} v2.map --elf v2-truncated.elf)
expect_error("^morvek-ci: 'v2-truncated.elf' is a damaged or truncated ELF image")
morvek_ci(3 moved.out export ${TYPE} ${MEMDEF} v2.map --elf v2-moved.elf)
expect_error("^morvek-ci: 'v2-moved.elf' matches none of the [0-9]+ sections placed from 'v2.map' \\(the image of another build\\?\\)\n$")
morvek_ci(3 not_elf.out export ${TYPE} ${MEMDEF} v2.map --elf v2.map)
expect_error("^morvek-ci: 'v2.map' is not an ELF image\n$")

# The page with the image: the treemap and tables name the symbols and the
# source files; an image that cannot be read fails the page as it fails the
# export, and a change page takes its symbols from the two exports.
morvek_ci(0 v2.html html ${TYPE} ${MEMDEF} v2.map --elf v2.elf)
file(READ ${dir}/v2.html page)
foreach(name big_table extra_feature tables.c feature.c)
  if(NOT page MATCHES "${name}")
    set(failures "${failures}html --elf: the page does not name ${name}\n")
  endif()
endforeach()
morvek_ci(3 truncated.html html ${TYPE} ${MEMDEF} v2.map --elf v2-truncated.elf)
expect_error("^morvek-ci: 'v2-truncated.elf' is a damaged or truncated ELF image")
morvek_ci(2 change.html html --base v1.json v2.json --elf v2.elf)
expect_error("--elf draws an analyzed build")
morvek_ci(0 change.html html --base v1.json v2.json)
file(READ ${dir}/change.html page)
if(NOT page MATCHES "extra_feature")
  set(failures "${failures}html --base: the change page does not name extra_feature\n")
endif()

# lint --elf: the map and the image of one link agree; the map of the
# first version against the image of the second does not, and says where.
execute_process(COMMAND ${EXE} lint ${TYPE} ${MEMDEF} v2.map
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE lint_code
                OUTPUT_FILE ${dir}/lint_alone.txt)
morvek_ci(${lint_code} lint_same.txt lint ${TYPE} ${MEMDEF} v2.map --elf v2.elf)
file(READ ${dir}/lint_alone.txt lint_alone)
# The definitions of these images are right for their type: no lint error.
if(NOT lint_code EQUAL 0)
  set(failures "${failures}lint finds errors in ${MEMDEF}:\n${lint_alone}\n")
endif()
# Zild counts .stack as the stack block from its symbols: not "skipped".
if(TYPE STREQUAL "Zild" AND lint_alone MATCHES "'.stack'")
  set(failures "${failures}lint reports Zild's .stack:\n${lint_alone}\n")
endif()
file(READ ${dir}/lint_same.txt lint_same)
if(NOT lint_same STREQUAL lint_alone)
  set(failures "${failures}lint --elf on one link found more than lint:\n${lint_same}\n")
endif()
morvek_ci(1 lint_other.txt lint ${TYPE} ${MEMDEF} v1.map --elf v2.elf --werror)
file(READ ${dir}/lint_other.txt lint_other)
if(NOT lint_other MATCHES "v1.map:[0-9]+:[0-9]+: warning: section '[^']+' at 0x[0-9A-F]+ \\([0-9]+ bytes\\) has [0-9]+ bytes in the image 'v2.elf'")
  set(failures "${failures}lint --elf on two links: ${lint_other}\n")
endif()
morvek_ci(3 lint_moved.txt lint ${TYPE} ${MEMDEF} v2.map --elf v2-moved.elf)
expect_error("matches none of the [0-9]+ sections placed from 'v2.map'")
morvek_ci(2 lint_nomap.txt lint ${TYPE} ${MEMDEF} --elf v2.elf)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
