# Checks of morvek-ci's outputs by the programs that read them, used by
# run_ci_case.cmake for a case that has a file `check_output` with one check
# a line:
#   junit        xmllint (libxml2-utils) validates it against junit.xsd, and
#                the counts of each testsuite match its testcases
#   promtool     promtool check metrics (prometheus) reads and lints it
#   openmetrics  the OpenMetrics parser of python3-prometheus-client reads it
#   gitlab       a GitLab Code Quality report (python3)
#   xml          xmllint (libxml2-utils) reads it as well-formed XML
# A checker that is not installed fails the case with its Debian package.

set(MORVEK_CHECKS_DIR ${CMAKE_CURRENT_LIST_DIR})

# The Debian Python, where the Debian packages put their modules.
function(morvek_find_python out)
  find_program(python NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT python)
    find_program(python NAMES python3)
  endif()
  set(${out} ${python} PARENT_SCOPE)
endfunction()

# Runs the command after `result`; what it says goes to the variable named
# `result` when it fails.
function(morvek_run_check label result)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    set(${result} "${${result}}${label} rejects the output:\n${out}${err}\n"
        PARENT_SCOPE)
  endif()
endfunction()

# Runs each check named in `checks` on the file `output`; what fails is
# appended to the variable named `result`.
function(morvek_check_output checks output result)
  set(found "${${result}}")
  foreach(check ${checks})
    if(check STREQUAL "junit")
      find_program(xmllint xmllint)
      if(NOT xmllint)
        string(APPEND found "xmllint is missing: apt-get install libxml2-utils\n")
      else()
        morvek_run_check("xmllint --schema junit.xsd" found ${xmllint} --noout
                         --schema ${MORVEK_CHECKS_DIR}/junit.xsd ${output})
        execute_process(
          COMMAND ${xmllint} --xpath
                  "count(//testsuite[@tests != count(testcase) or @failures != count(testcase/failure) or @skipped != count(testcase/skipped) or @errors != 0]) + count(/testsuites[@tests != sum(testsuite/@tests) or @failures != sum(testsuite/@failures) or @skipped != sum(testsuite/@skipped)])"
                  ${output}
          OUTPUT_VARIABLE miscounted ERROR_VARIABLE err)
        string(STRIP "${miscounted}" miscounted)
        if(NOT miscounted STREQUAL "0")
          string(APPEND found "the counts of testsuites or a testsuite differ from their testcases (${miscounted}${err})\n")
        endif()
      endif()
    elseif(check STREQUAL "xml")
      find_program(xmllint xmllint)
      if(NOT xmllint)
        string(APPEND found "xmllint is missing: apt-get install libxml2-utils\n")
      else()
        morvek_run_check("xmllint" found ${xmllint} --noout ${output})
      endif()
    elseif(check STREQUAL "promtool")
      find_program(promtool promtool)
      if(NOT promtool)
        string(APPEND found "promtool is missing: apt-get install prometheus\n")
      else()
        execute_process(COMMAND ${promtool} check metrics INPUT_FILE ${output}
                        RESULT_VARIABLE code OUTPUT_VARIABLE out
                        ERROR_VARIABLE err)
        if(NOT code EQUAL 0)
          string(APPEND found "promtool check metrics rejects the output:\n${out}${err}\n")
        endif()
      endif()
    elseif(check STREQUAL "openmetrics" OR check STREQUAL "gitlab")
      morvek_find_python(python)
      if(NOT python)
        string(APPEND found "python3 is missing: apt-get install python3\n")
      elseif(check STREQUAL "openmetrics")
        morvek_run_check("the OpenMetrics parser" found ${python}
                         ${MORVEK_CHECKS_DIR}/check_openmetrics.py ${output})
      else()
        morvek_run_check("the Code Quality check" found ${python}
                         ${MORVEK_CHECKS_DIR}/check_gitlab_code_quality.py
                         ${output})
      endif()
    else()
      string(APPEND found "unknown output check '${check}'\n")
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()
