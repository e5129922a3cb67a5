# Checks of the Windows rules for paths, exit codes and shared input files,
# run under Wine with cmd.exe, the way a build script starts the tool. One
# check per run:
#   cmake -DCHECK=<name> -DEXE=<Morvek.exe> -DEMULATOR=<wine>
#         -DLAUNCHER=<launcher.exe> -DINPUTS=<dir> -DWORK_DIR=<dir>
#         -P checks.cmake
# INPUTS holds def.txt and app.map (a report with one ambiguity) and
# empty.src (an EEPROM project file without sizes).
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Wine's drive Z: is the root of the file system.
string(REPLACE "/" "\\" windows_work_dir "Z:${WORK_DIR}")
set(failures "")

function(fail text)
  set(failures "${failures}${text}\n" PARENT_SCOPE)
endfunction()

# Runs `command` with cmd.exe in WORK_DIR. Sets `output` to what the tool
# printed and `code` to %ERRORLEVEL% after it, the exit code Windows sees.
function(run command)
  file(WRITE ${WORK_DIR}/check.bat
       "@echo off\r\n${command}\r\necho exit code %ERRORLEVEL%\r\n")
  # Through files, which file(READ) takes with LF line ends: a pipe would
  # also wait for any process that inherited it.
  execute_process(
    COMMAND ${EMULATOR} cmd /c check.bat
    WORKING_DIRECTORY ${WORK_DIR}
    OUTPUT_FILE ${WORK_DIR}.stdout
    ERROR_FILE ${WORK_DIR}.stderr)
  file(READ ${WORK_DIR}.stdout out)
  file(READ ${WORK_DIR}.stderr err)
  if(NOT err STREQUAL "")
    set(failures "${failures}${command}: the error stream is not empty:\n${err}\n"
        PARENT_SCOPE)
  endif()
  if(out MATCHES "^(.*)exit code (-?[0-9]+)\n$")
    set(output "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(code "${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(output "${out}" PARENT_SCOPE)
    set(code "(none)" PARENT_SCOPE)
  endif()
endfunction()

# Runs `command` and checks its exit code and one whole line of its output.
function(expect command expected_code line)
  run("${command}")
  if(NOT code STREQUAL "${expected_code}")
    fail("${command}: exit code ${code}, expected ${expected_code}")
  endif()
  string(FIND "${output}" "\n${line}\n" found)
  if(found EQUAL -1)
    fail("${command}: no line \"${line}\" in the output:\n${output}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

macro(expect_file path)
  if(NOT EXISTS ${WORK_DIR}/${path})
    fail("${path} was not written")
  endif()
endmacro()

macro(expect_no_file path)
  if(EXISTS ${WORK_DIR}/${path})
    fail("${path} was written")
  endif()
endmacro()

# Puts Morvek.exe and the inputs into `dir` under WORK_DIR.
macro(install_into dir)
  file(COPY ${EXE} ${INPUTS}/def.txt ${INPUTS}/app.map ${INPUTS}/empty.src
       DESTINATION ${WORK_DIR}/${dir})
endmacro()

set(amb_warning "Warning: Ambiguous search with 256 = 100% found and removed from multiple counting. See ambiguous search result file in")

if(CHECK STREQUAL "exit_codes")
  # Windows sees the full negative codes; a POSIX parent of Wine sees only
  # their low 8 bits.
  install_into(.)
  foreach(run_case
          "-5|Morvek.exe"
          "-5|Morvek.exe Orbo def.txt app.map empty.src extra"
          "-1|Morvek.exe Orbo Q:\\missing\\def.txt app.map"
          "-2|Morvek.exe Orbo missing.txt app.map"
          "-3|Morvek.exe Nope def.txt app.map"
          "-4|Morvek.exe Orbo def.txt app.map empty.src"
          "0|Morvek.exe Orbo def.txt app.map")
    string(REPLACE "|" ";" run_case "${run_case}")
    list(GET run_case 0 expected_code)
    list(GET run_case 1 command)
    run("${command}")
    if(NOT code STREQUAL expected_code)
      fail("${command}: exit code ${code}, expected ${expected_code}")
    endif()
  endforeach()

elseif(CHECK STREQUAL "drive_letter")
  # A path with a drive letter is tested as it stands.
  install_into(.)
  expect("Morvek.exe Orbo ${windows_work_dir}\\def.txt ${windows_work_dir}\\app.map"
         0 "${amb_warning} ${windows_work_dir}\\Morvek.amb.")
  expect_file(Morvek.amb)
  string(TOLOWER "${windows_work_dir}" lower_case_dir)
  expect("Morvek.exe Orbo def.txt ${lower_case_dir}\\app.map"
         0 "${amb_warning} ${lower_case_dir}\\Morvek.amb.")
  expect("Morvek.exe Orbo ${windows_work_dir}\\missing.txt app.map"
         -1 "Invalid path for input definition file")
  expect("Morvek.exe Orbo def.txt Q:\\app.map"
         -1 "Invalid path for input map file")
  expect("Morvek.exe Orbo def.txt app.map Q:empty.src"
         -1 "Invalid path for input eep file")
  # The same name without the drive letter is looked for beside the program.
  expect("Morvek.exe Orbo \\missing.txt app.map"
         -2 "Could not find input definition file")

elseif(CHECK STREQUAL "program_dir")
  # argv[0] names the program with a directory: relative names are looked up
  # there, not in the working directory.
  install_into(bin)
  file(WRITE ${WORK_DIR}/only_here.txt "PROGRAM 0 10000\n")
  expect("bin\\Morvek.exe Orbo def.txt app.map"
         0 "${amb_warning} bin\\Morvek.amb.")
  expect_file(bin/Morvek.amb)
  expect_no_file(Morvek.amb)
  if(NOT output MATCHES "^Morvek.exe version [0-9]+\\.[0-9]+ from ")
    fail("no version banner when started as bin\\Morvek.exe:\n${output}")
  endif()
  expect("bin\\Morvek.exe Orbo only_here.txt app.map"
         -2 "Could not find input definition file")
  expect("bin\\Morvek.exe Orbo def.txt app.map missing.src"
         -2 "Could not find input eep file")
  # An empty name is no file, although the program directory it is looked
  # up in exists.
  expect("bin\\Morvek.exe Orbo \"\" app.map"
         -2 "Could not find input definition file")
  expect("bin\\Morvek.exe Orbo def.txt \"\""
         -2 "Could not find input map file")

elseif(CHECK STREQUAL "amb_beside_map")
  # Morvek.amb goes into the directory of a map path given with backslashes.
  install_into(.)
  file(COPY ${INPUTS}/app.map DESTINATION ${WORK_DIR}/maps)
  file(REMOVE ${WORK_DIR}/app.map)
  expect("Morvek.exe Orbo def.txt maps\\app.map"
         0 "${amb_warning} maps\\Morvek.amb.")
  expect_file(maps/Morvek.amb)
  expect_no_file(Morvek.amb)
  if(EXISTS ${WORK_DIR}/maps/Morvek.amb)
    # Written in text mode: CRLF.
    file(READ ${WORK_DIR}/maps/Morvek.amb amb HEX)
    string(HEX ".text: Found in [ text ] and in [ .text ]\r\n" expected_amb)
    if(NOT amb STREQUAL expected_amb)
      fail("maps\\Morvek.amb holds ${amb}, expected ${expected_amb}")
    endif()
  endif()

elseif(CHECK STREQUAL "inputs_open_elsewhere")
  # The inputs are opened sharing reading and writing: a file that another
  # program still holds open for writing is read all the same.
  install_into(.)
  string(REPLACE "/" "\\" windows_exe "Z:${EXE}")
  foreach(held def.txt app.map empty.src)
    execute_process(
      COMMAND ${EMULATOR} ${LAUNCHER} --hold ${held} exit_code.txt
              ${windows_exe} Morvek.exe Orbo def.txt app.map empty.src
      WORKING_DIRECTORY ${WORK_DIR}
      OUTPUT_FILE ${WORK_DIR}.stdout
      ERROR_FILE ${WORK_DIR}.stderr)
    file(READ ${WORK_DIR}.stdout output)
    file(READ ${WORK_DIR}.stderr errors)
    file(READ ${WORK_DIR}/exit_code.txt code)
    string(STRIP "${code}" code)
    # -4: the memory report is done, and empty.src has no EEPROM sizes.
    if(NOT code STREQUAL "-4" OR NOT errors STREQUAL "" OR
       NOT output MATCHES "\nRAM area: \n")
      fail("${held} held open elsewhere: exit code ${code}, expected -4:\n${output}${errors}")
    endif()
  endforeach()

else()
  message(FATAL_ERROR "unknown check '${CHECK}'")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
