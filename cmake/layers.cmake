# The source folders are layers: each folder is one static library that may
# use only the folders it names as dependencies (and theirs), never a folder
# above it. The folder list reads bottom-up:
#   common < memdef < mapfile < eep, report < app, ci
# morvek_layer() makes the library of one folder and a build step that fails
# when a file of the folder includes a header of a folder it does not depend
# on, so a wrong-way dependency breaks the build even where the linker would
# not notice it (a header-only use, or a program that links both libraries).

if(WIN32)
  set(MORVEK_PLATFORM_SUFFIX win32)
  set(MORVEK_OTHER_SUFFIX posix)
else()
  set(MORVEK_PLATFORM_SUFFIX posix)
  set(MORVEK_OTHER_SUFFIX win32)
endif()

# morvek_layer(<folder> [DEPENDS <folder>...] [EXCLUDE <file name>...])
# Builds src/<folder>/*.cpp, except main.cpp, the other platform's
# *_posix.cpp or *_win32.cpp, and the files named after EXCLUDE, into the
# library morvek_<folder>, linked with the libraries of DEPENDS.
function(morvek_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "DEPENDS;EXCLUDE")
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_${MORVEK_OTHER_SUFFIX}\\.cpp$")
  foreach(excluded ${layer_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()

  set(target morvek_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dependency ${layer_DEPENDS})
    target_link_libraries(${target} PUBLIC morvek_${dependency})
  endforeach()

  # The folders this one may include: itself and every folder below it.
  set(allowed ${folder})
  foreach(dependency ${layer_DEPENDS})
    get_property(below GLOBAL PROPERTY MORVEK_LAYER_${dependency}_ALLOWED)
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY MORVEK_LAYER_${folder}_ALLOWED ${allowed})
  set_property(GLOBAL APPEND PROPERTY MORVEK_LAYERS ${folder})

  file(GLOB checked CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.in)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  string(REPLACE ";" "," allowed_text "${allowed}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DDIR=${dir}
            -DALLOWED=${allowed_text} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
    COMMENT "Checking the includes of src/${folder}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The folders that src/<folder> may include.
function(morvek_layer_allowed folder out)
  get_property(allowed GLOBAL PROPERTY MORVEK_LAYER_${folder}_ALLOWED)
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()
