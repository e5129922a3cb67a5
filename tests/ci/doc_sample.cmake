# Checks that the pull-request comment shown in a document (the block
# between "````markdown" and "````") is exactly what morvek-ci prints for it,
# the expected output of a golden case.
#   cmake -DDOC=README.md -DEXPECTED=cases/.../expected_stdout -P doc_sample.cmake
cmake_minimum_required(VERSION 3.20)

file(READ ${DOC} doc)
string(FIND "${doc}" "````markdown\n" begin)
if(begin EQUAL -1)
  message(FATAL_ERROR "${DOC} shows no ````markdown block")
endif()
string(LENGTH "````markdown\n" marker)
math(EXPR begin "${begin} + ${marker}")
string(SUBSTRING "${doc}" ${begin} -1 rest)
string(FIND "${rest}" "````" end)
string(SUBSTRING "${rest}" 0 ${end} sample)

file(READ ${EXPECTED} expected)
if(NOT sample STREQUAL expected)
  get_filename_component(doc_name ${DOC} NAME_WE)
  set(actual ${WORK_DIR}/${doc_name}_sample.md)
  file(WRITE ${actual} "${sample}")
  message(FATAL_ERROR "the sample in ${DOC} is not what morvek-ci prints: diff ${actual} ${EXPECTED}")
endif()
