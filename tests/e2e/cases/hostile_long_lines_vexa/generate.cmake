include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# A table line of 100,000 characters: its first 511 characters are read as
# a section line, the rest of it is skipped, and the table goes on with the
# next line.
morvek_repeat_to(blanks " " 99940)
file(WRITE ${WORK_DIR}/map.txt
     "Memory map of \"hostile.abs\"\n"
     "\n"
     "Name                            Start                 Size\n"
     "------------------------------------------------------------\n"
     "start.code .................... 000000                000420${blanks}\n"
     "main.data ..................... F00000                000120  DATA   RAM\n")
