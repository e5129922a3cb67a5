# Fails when a file of src/FOLDER includes a header of a source folder that
# is not in ALLOWED (comma-separated): a dependency that points up or
# sideways. Run by the build before the folder's library is compiled (see
# layers.cmake). Writes STAMP when every include is allowed.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" allowed "${ALLOWED}")
get_filename_component(src_dir ${DIR} DIRECTORY)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${src_dir} ${src_dir}/*)
file(GLOB files ${DIR}/*.cpp ${DIR}/*.h ${DIR}/*.in)
set(errors "")
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1"
           used "${line}")
    if(used IN_LIST folders AND NOT used IN_LIST allowed)
      get_filename_component(name ${file} NAME)
      string(APPEND errors
             "\n  src/${FOLDER}/${name}: ${line} (src/${FOLDER} may include "
             "only ${ALLOWED})")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "wrong-way dependency:${errors}")
endif()
file(WRITE ${STAMP} "")
