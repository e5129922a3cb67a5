# Makes the large inputs that more than one test reads, once per test run,
# into OUT_DIR (the fixture e2e.shared_inputs, see CMakeLists.txt beside this
# file). A case's generate.cmake copies what it needs from there.
cmake_minimum_required(VERSION 3.20)

file(MAKE_DIRECTORY ${OUT_DIR})

# def_100000_lines.txt: two segments and a RAM area, then 99,997 more lines:
# EXTERN blocks of one byte each (every fourth line; they count as program),
# RESERVED ranges, comments and blank lines. The EXTERN blocks from 0x1000
# up lie in segment 0, those from 0x40000 up in segment 1.
set(lines "PROGRAM 0 40000\nPROGRAM 40000 40000\nMEMORY 2DF0000 10000\n")
set(chunk "")
foreach(i RANGE 1 24999)
  math(EXPR address "0x1000 + ${i} * 16" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND chunk "EXTERN ${address} 1\nRESERVED ${address} 10\n// line\n\n")
  math(EXPR flush "${i} % 1000")
  if(flush EQUAL 0)
    string(APPEND lines "${chunk}")
    set(chunk "")
  endif()
endforeach()
string(APPEND lines "${chunk}SEARCH extern_\n")
file(WRITE ${OUT_DIR}/def_100000_lines.txt "${lines}")
