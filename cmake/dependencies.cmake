# Finding the packages that a part of the build needs. A missing package
# stops the configure with a message that names the Debian package holding
# it and the option that builds without that part: no part is left out
# silently.

# morvek_require_package(<package> <version> <debian package> <option>
#                        <part> [HEADER_ONLY <header folder>])
# find_package(<package> <version>), or a fatal error naming <debian package>
# and -D<option>=OFF, which builds without <part>. A HEADER_ONLY package found on the build machine also
# serves a cross build (the Windows build): its headers do not depend on
# the target. Its include directory there, /usr/include, also holds the
# build machine's C library headers, which must not take the place of the
# target's; the package's targets therefore get a directory of their own
# that holds only a link to <header folder>.
macro(morvek_require_package package version debian_package option part)
  cmake_parse_arguments(required "" "HEADER_ONLY" "" ${ARGN})
  if(CMAKE_CROSSCOMPILING AND required_HEADER_ONLY)
    find_package(${package} ${version} QUIET CMAKE_FIND_ROOT_PATH_BOTH)
  else()
    find_package(${package} ${version} QUIET)
  endif()
  if(NOT ${package}_FOUND)
    set(required_what ${package})
    if(NOT "${version}" STREQUAL "")
      string(APPEND required_what " ${version} or newer")
    endif()
    message(FATAL_ERROR
            "${required_what} not found. Install the Debian "
            "package ${debian_package} (as root: apt-get install "
            "${debian_package}), or configure with -D${option}=OFF to build "
            "without ${part}.")
  endif()
  if(CMAKE_CROSSCOMPILING AND required_HEADER_ONLY)
    morvek_isolate_headers(${package} ${required_HEADER_ONLY})
  endif()
endmacro()

# Points the imported targets of <package> at a directory that holds only
# <folder> of their include directories.
function(morvek_isolate_headers package folder)
  set(isolated ${CMAKE_BINARY_DIR}/isolated-headers/${package})
  get_property(targets DIRECTORY PROPERTY IMPORTED_TARGETS)
  list(FILTER targets INCLUDE REGEX "^${package}::")
  foreach(target ${targets})
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(include ${includes})
      if(IS_DIRECTORY ${include}/${folder})
        file(MAKE_DIRECTORY ${isolated})
        file(CREATE_LINK ${include}/${folder} ${isolated}/${folder} SYMBOLIC)
        set_target_properties(${target} PROPERTIES
                              INTERFACE_INCLUDE_DIRECTORIES ${isolated})
        set(found ON)
      endif()
    endforeach()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${package}: no ${folder}/ in its include directories")
  endif()
endfunction()
