include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# A line of 100,000 characters before the symbols: it is cut at 1023
# characters, the rest of it is skipped, and the reading goes on.
morvek_repeat_to(letters "e" 100000)
file(READ ${WORK_DIR}/EepPrj.src text)
file(WRITE ${WORK_DIR}/EepPrj.src "/* project */\n${letters}\n${text}")
