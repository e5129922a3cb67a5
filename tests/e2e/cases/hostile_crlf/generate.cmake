include(${CMAKE_CURRENT_LIST_DIR}/../../generate_inputs.cmake)

# Every line of the three inputs ends with CR LF.
foreach(input def.txt map.txt EepPrj.src)
  morvek_write_crlf(${WORK_DIR}/${input})
endforeach()
