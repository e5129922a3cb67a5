# Builds the test firmware of one target in two versions at test time, with
# what the image tests compare morvek-ci's figures with:
#   cmake -DFIRMWARE=cortex-m|cortex-m-be|riscv64 -DSOURCE_DIR=... -DOUT_DIR=...
#         -P build_firmware.cmake
# Writes to OUT_DIR: v1.elf, v2.elf and for each its map (the section
# listing, for Zild followed by the symbol table), nm.txt (nm -S), symbols.txt
# (readelf -sW), sections.txt (readelf -SW) and units.txt (readelf
# --debug-dump=info); v2 also without debugging information (v2-nodebug.elf),
# stripped (v2-stripped.elf), cut in half (v2-truncated.elf) and linked at
# other addresses (v2-moved.elf). A missing tool fails with the package that
# brings it.
cmake_minimum_required(VERSION 3.20)

set(sources main.c tables.c feature.c vectors.c)
set(common_flags -g -Os -ffreestanding -fno-builtin
                 -fno-tree-loop-distribute-patterns -nostdlib)
if(FIRMWARE STREQUAL "cortex-m")
  set(prefix arm-none-eabi-)
  set(package gcc-arm-none-eabi)
  set(flags -mcpu=cortex-m3 -mthumb)
  set(script cortex-m.ld)
  set(moves "0x08000000=0x08008000" "0x20000000=0x20001000")
elseif(FIRMWARE STREQUAL "cortex-m-be")
  set(prefix arm-none-eabi-)
  set(package gcc-arm-none-eabi)
  set(flags -mcpu=cortex-m3 -mthumb -mbig-endian)
  set(script zild.ld)
  set(with_symbols ON)
  set(moves "0x00000000=0x00008000" "0x1FFF8000=0x1FFF9000")
elseif(FIRMWARE STREQUAL "riscv64")
  set(prefix riscv64-unknown-elf-)
  set(package gcc-riscv64-unknown-elf)
  set(flags -march=rv64imac -mabi=lp64 -mcmodel=medany)
  set(script riscv.ld)
  set(moves "0x20400000=0x20480000" "0x80000000=0x80001000")
else()
  message(FATAL_ERROR "unknown firmware target '${FIRMWARE}'")
endif()

function(need variable tool package)
  find_program(${variable} ${tool})
  if(NOT ${variable})
    message(FATAL_ERROR
            "${tool} is missing: the image tests need it (apt-get install ${package})")
  endif()
endfunction()
need(cc ${prefix}gcc ${package})
need(objdump ${prefix}objdump ${package})
need(nm ${prefix}nm ${package})
need(objcopy ${prefix}objcopy ${package})
need(readelf readelf binutils)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${code}):\n${out}${err}")
  endif()
endfunction()

function(capture file)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_FILE ${file}
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${code}): ${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
set(paths "")
foreach(source ${sources})
  list(APPEND paths ${SOURCE_DIR}/${source})
endforeach()

# The map as the type's reader reads it: the section listing, and for Zild
# the symbol table with the stack's bounds after it.
function(make_map image map)
  capture(${map} ${objdump} -h ${image})
  if(with_symbols)
    capture(${map}.symbols ${nm} ${image})
    file(READ ${map}.symbols symbols)
    file(APPEND ${map} "\nSYMBOL TABLE:\n${symbols}")
    file(REMOVE ${map}.symbols)
  endif()
endfunction()

foreach(version 1 2)
  set(image ${OUT_DIR}/v${version}.elf)
  run(${cc} ${flags} ${common_flags} -DFIRMWARE_VERSION=${version}
      -T ${SOURCE_DIR}/${script} ${paths} -o ${image})
  make_map(${image} ${OUT_DIR}/v${version}.map)
  capture(${OUT_DIR}/v${version}.nm.txt ${nm} -S ${image})
  capture(${OUT_DIR}/v${version}.symbols.txt ${readelf} -sW ${image})
  capture(${OUT_DIR}/v${version}.sections.txt ${readelf} -SW ${image})
  capture(${OUT_DIR}/v${version}.units.txt ${readelf} --debug-dump=info ${image})
endforeach()

set(image ${OUT_DIR}/v2.elf)
# --strip-debug would take the file symbols too.
run(${objcopy} --remove-section=.debug* ${image} ${OUT_DIR}/v2-nodebug.elf)
run(${objcopy} --strip-all ${image} ${OUT_DIR}/v2-stripped.elf)
file(SIZE ${image} size)
math(EXPR half "${size} / 2")
capture(${OUT_DIR}/v2-truncated.elf head -c ${half} ${image})

# The same firmware linked at other addresses: the image of another build.
file(READ ${SOURCE_DIR}/${script} layout)
foreach(move ${moves})
  string(REPLACE "=" ";" pair ${move})
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" layout "${layout}")
endforeach()
file(WRITE ${OUT_DIR}/moved.ld "${layout}")
run(${cc} ${flags} ${common_flags} -DFIRMWARE_VERSION=2 -T ${OUT_DIR}/moved.ld
    ${paths} -o ${OUT_DIR}/v2-moved.elf)
