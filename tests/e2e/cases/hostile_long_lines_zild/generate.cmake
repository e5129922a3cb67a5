include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# The second reading of the map, for the stack symbols, goes past a line of
# 100,000 characters; a symbol line whose name stands only after its first
# 2047 characters is not seen as one.
morvek_repeat_to(letters "z" 100000)
morvek_repeat_to(blanks " " 100000)
file(WRITE ${WORK_DIR}/map.txt
     "  1 .data 00000100 00012000 x\n"
     "  CONTENTS, ALLOC, LOAD, DATA\n"
     "  2 .data_begin 00000000 fedf0000 x\n"
     "  CONTENTS\n"
     "${letters}\n"
     "fedf8000 A __stack_begin\n"
     "fedf8800${blanks}A __stack_begin\n"
     "fedf9000 A __stack_end\n")
