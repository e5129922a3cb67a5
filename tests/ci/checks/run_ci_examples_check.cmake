# Runs check_ci_examples.py on the CI examples of docs/ci with the Debian
# Python (see output_checks.cmake); arguments: EXE, EXAMPLES_DIR, WORK_DIR,
# DOCS_DIR.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/output_checks.cmake)

morvek_find_python(python)
if(NOT python)
  message(FATAL_ERROR "python3 is missing: apt-get install python3 python3-yaml")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/check_ci_examples.py ${EXE}
          ${EXAMPLES_DIR} ${WORK_DIR} ${DOCS_DIR}/ci/github-actions.yml
          ${DOCS_DIR}/ci/gitlab-ci.yml
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the CI examples in ${DOCS_DIR}/ci do not pass")
endif()
