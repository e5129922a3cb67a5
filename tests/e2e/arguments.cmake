# The command-line arguments of a case, shared by the runners of Morvek's
# end-to-end cases and of morvek-ci's figures checks.

# Sets <out> to the arguments in the file at <path>, one a line; none when
# the file does not exist. Blank lines are skipped; a line that holds
# exactly <empty> is an empty argument, kept as the element <empty>.
function(morvek_read_arguments path out)
  set(arguments)
  if(EXISTS ${path})
    file(STRINGS ${path} lines)
    foreach(line IN LISTS lines)
      if(NOT line STREQUAL "")
        list(APPEND arguments "${line}")
      endif()
    endforeach()
  endif()
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()

# execute_process(<arguments>), with the word ARGUMENTS replaced by the
# elements of the list <list variable>, each one argument, the element
# <empty> an empty one (a plain list expansion would drop it). The variables
# named after RESULT_VARIABLE, OUTPUT_VARIABLE and ERROR_VARIABLE are set in
# the caller's scope.
function(morvek_run_with_arguments list_variable)
  set(call "execute_process(")
  set(results)
  set(previous "")
  foreach(word IN LISTS ARGN)
    if(word STREQUAL "ARGUMENTS")
      foreach(argument IN LISTS ${list_variable})
        if(argument STREQUAL "<empty>")
          set(argument "")
        endif()
        string(APPEND call " [==[${argument}]==]")
      endforeach()
    else()
      string(APPEND call " [==[${word}]==]")
      if(previous MATCHES "^(RESULT|OUTPUT|ERROR)_VARIABLE$")
        list(APPEND results ${word})
      endif()
    endif()
    set(previous "${word}")
  endforeach()
  cmake_language(EVAL CODE "${call})")
  foreach(result IN LISTS results)
    set(${result} "${${result}}" PARENT_SCOPE)
  endforeach()
endfunction()
