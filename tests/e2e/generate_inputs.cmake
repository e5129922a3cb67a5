# Helpers for the generate.cmake scripts of end-to-end cases (see
# run_case.cmake): inputs that are too large to keep in the tree, that need
# exact line ends, or that the tool must not be able to open.

# Rewrites the text file at `path` with CRLF line ends, whatever line ends
# the checkout gave it.
function(morvek_write_crlf path)
  file(READ ${path} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${path} "${text}")
endfunction()

# `text` repeated until it is `length` characters long (cut at the end).
function(morvek_repeat_to out text length)
  string(LENGTH "${text}" piece)
  math(EXPR count "${length} / ${piece} + 1")
  string(REPEAT "${text}" ${count} long)
  string(SUBSTRING "${long}" 0 ${length} long)
  set(${out} "${long}" PARENT_SCOPE)
endfunction()

# Makes the file at `path` exist but impossible for the tool to open: it
# takes away the read permission. The owner of every file, root, still reads
# it; for a run as root the tool is then started through setpriv without the
# capabilities that override file permissions (CAP_DAC_OVERRIDE and
# CAP_DAC_READ_SEARCH). Where neither works, or where the tool runs under an
# emulator, the case is skipped with the reason (SKIP_CASE). On Windows
# another program holds the file open without sharing (LOCKED_FILE).
function(morvek_make_unreadable path)
  if(WINDOWS)
    set(LOCKED_FILE ${path} PARENT_SCOPE)
    return()
  endif()
  if(NOT EMULATOR STREQUAL "")
    set(SKIP_CASE "an unreadable file is made with POSIX permissions, and this tool runs under an emulator" PARENT_SCOPE)
    return()
  endif()
  file(CHMOD ${path} PERMISSIONS OWNER_WRITE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${path}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    return()
  endif()
  find_program(SETPRIV setpriv)
  if(SETPRIV)
    set(prefix ${SETPRIV} --bounding-set=-dac_override,-dac_read_search)
    execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} -E true
                    RESULT_VARIABLE runs OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} -E cat ${path}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(runs EQUAL 0 AND NOT status EQUAL 0)
      set(RUN_PREFIX ${prefix} PARENT_SCOPE)
      return()
    endif()
  endif()
  set(SKIP_CASE "running with the right to read every file (root), and setpriv cannot take it away" PARENT_SCOPE)
endfunction()
