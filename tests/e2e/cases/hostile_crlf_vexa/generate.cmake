include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# Every line of both inputs ends with CR LF.
foreach(input def.txt map.txt)
  morvek_write_crlf(${WORK_DIR}/${input})
endforeach()
