include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# Each reader takes the first characters of an over-long line (1023 for the
# memory definition, 2047 for the listing) and nothing of the rest: the
# PROGRAM line keeps its range, the 'y' line is nothing, the SEARCH and
# DEBUGGING far behind the start of their lines are not seen.
morvek_repeat_to(tail " x" 99985)
morvek_repeat_to(letters "y" 100000)
morvek_repeat_to(blanks " " 99990)
file(WRITE ${WORK_DIR}/def.txt
     "PROGRAM 0 40000${tail}SEARCH .text\n${letters}\nMEMORY 2DF0000 10000\n")
file(WRITE ${WORK_DIR}/map.txt
     "  0 .text 00000400 00000000 ${letters}\n"
     "  CONTENTS${blanks}DEBUGGING\n"
     "${letters}\n"
     "  1 .data 00000100 fedf0000 x\n"
     "  CONTENTS, ALLOC, LOAD, DATA\n")
