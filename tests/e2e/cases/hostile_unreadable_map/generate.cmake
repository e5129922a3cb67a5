include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)
morvek_make_unreadable(${WORK_DIR}/map.txt)
