include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# 4096 carriage returns and nothing else.
string(REPEAT "\r" 4096 only_cr)
file(WRITE ${WORK_DIR}/EepPrj.src "${only_cr}")
