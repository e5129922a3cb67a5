# The definition of 100,000 lines is made once for all the tests that read
# it, by the fixture e2e.shared_inputs (see ../../CMakeLists.txt), which
# names its folder in MORVEK_E2E_SHARED_INPUTS.
if(NOT DEFINED ENV{MORVEK_E2E_SHARED_INPUTS})
  message(FATAL_ERROR "MORVEK_E2E_SHARED_INPUTS is not set: run the case "
                      "through ctest, which runs e2e.shared_inputs first")
endif()
configure_file($ENV{MORVEK_E2E_SHARED_INPUTS}/def_100000_lines.txt
               ${WORK_DIR}/def.txt COPYONLY)
