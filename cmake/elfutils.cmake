# elfutils' libelf and libdw, which morvek-ci reads linked images with
# (Debian: libelf-dev, libdw-dev). Defines the imported target
# Morvek::elfutils, or stops the configure naming the missing package.
if(TARGET Morvek::elfutils)
  return()
endif()

find_path(MORVEK_LIBELF_INCLUDE NAMES gelf.h)
find_library(MORVEK_LIBELF elf)
find_path(MORVEK_LIBDW_INCLUDE NAMES elfutils/libdw.h)
find_library(MORVEK_LIBDW dw)

set(missing "")
if(NOT MORVEK_LIBELF_INCLUDE OR NOT MORVEK_LIBELF)
  list(APPEND missing libelf-dev)
endif()
if(NOT MORVEK_LIBDW_INCLUDE OR NOT MORVEK_LIBDW)
  list(APPEND missing libdw-dev)
endif()
if(missing)
  string(REPLACE ";" " " packages "${missing}")
  message(FATAL_ERROR
          "morvek-ci reads ELF images with elfutils' libelf and libdw, which "
          "were not found: apt-get install ${packages} (or configure with "
          "-DMORVEK_CI=OFF to build without morvek-ci)")
endif()

add_library(Morvek::elfutils INTERFACE IMPORTED)
target_include_directories(Morvek::elfutils INTERFACE ${MORVEK_LIBELF_INCLUDE}
                                                      ${MORVEK_LIBDW_INCLUDE})
target_link_libraries(Morvek::elfutils INTERFACE ${MORVEK_LIBDW}
                                                 ${MORVEK_LIBELF})
