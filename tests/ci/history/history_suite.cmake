# The suite of `morvek-ci history` and `check --history`, run once against
# an SQLite file and once against the private PostgreSQL server:
#   cmake -DEXE=morvek-ci -DDB=STORE -DBACKEND=sqlite|postgres
#         -DSQL=<command that runs SQL on the store, ;-separated>
#         -DSOURCE_DIR=<this folder> -DWORK_DIR=<scratch> [-DREFUSED=URL]
#         -P history_suite.cmake
# Both backends must give the same bytes wherever a file here holds them.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")

# run(<name> <expected exit> args...): runs morvek-ci in WORK_DIR; its
# output lands in <name>_out and <name>_err. History commands get --db.
function(run name expected)
  set(db "")
  if(ARGV2 STREQUAL "history")
    set(db --db ${DB})
  endif()
  execute_process(COMMAND ${EXE} ${ARGN} ${db}
                  WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected}")
    set(failures "${failures}${name}: exit ${code}, expected ${expected}: ${err}\n" PARENT_SCOPE)
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(sql statement)
  execute_process(COMMAND ${SQL} "${statement}" RESULT_VARIABLE code
                  OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot run '${statement}' on the store: ${err}")
  endif()
endfunction()

macro(expect_equal name actual expected_file)
  file(READ ${SOURCE_DIR}/${expected_file} expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    file(WRITE ${WORK_DIR}/${name}.actual "${actual}")
    string(APPEND failures "${name} differs: diff ${SOURCE_DIR}/${expected_file} ${WORK_DIR}/${name}.actual\n")
  endif()
endmacro()

macro(expect_match name text pattern)
  if(NOT "${text}" MATCHES "${pattern}")
    string(APPEND failures "${name}: '${text}' does not match '${pattern}'\n")
  endif()
endmacro()

# A fresh store.
if(BACKEND STREQUAL "sqlite")
  file(REMOVE ${DB} ${DB}-wal ${DB}-shm)
else()
  sql("DROP TABLE IF EXISTS schema_version, builds, labels, segments, searches, sections, details")
endif()
file(COPY ${SOURCE_DIR}/doc_a.json ${SOURCE_DIR}/doc_b.json
     ${SOURCE_DIR}/budget.txt DESTINATION ${WORK_DIR})

# Reading a store that holds no history yet.
run(empty 3 history show --branch main)
expect_match(empty "${empty_err}" "holds no build history|unable to open")

# Three builds of main, one of them recorded twice (replaced, with its new
# label), one of another branch.
run(r1 0 history record doc_a.json --commit 1111aaaa --branch main --time 2024-05-01T10:00:00Z --label job=1)
run(r2 0 history record doc_a.json --commit 2222bbbb --branch main --time 2024-05-02T10:00:00Z --label job=2)
run(r3 0 history record doc_b.json --commit 3333cccc --branch main --time 2024-05-03T10:00:00Z --label job=3)
run(r3b 0 history record doc_b.json --commit 3333cccc --branch main --time 2024-05-03T10:00:00Z --label job=4 --label pipeline=77)
run(r4 0 history record doc_b.json --commit 4444dddd --branch feature/x --time 2024-05-04T10:00:00Z)
run(show 0 history show --branch main)
expect_equal(show "${show_out}" expected_show.txt)
run(show_json 0 history show --branch main --last 2 --format json)
expect_equal(show_json "${show_json_out}" expected_show.json)

# The trend chart is well-formed SVG and XHTML, names each colour.
run(trend_svg 0 history trend --branch main -o trend.svg)
run(trend_html 0 history trend --branch main --format html -o trend.html)
# A branch name with markup in it stays text in both charts.
set(hostile "</title><b a='1'>&\"x")
run(r5 0 history record doc_b.json --commit 5555eeee --branch "${hostile}" --time 2024-05-05T10:00:00Z)
run(hostile_svg 0 history trend --branch "${hostile}" -o hostile.svg)
run(hostile_html 0 history trend --branch "${hostile}" --format html -o hostile.html)
foreach(chart trend.svg trend.html hostile.svg hostile.html)
  execute_process(COMMAND xmllint --noout ${WORK_DIR}/${chart}
                  RESULT_VARIABLE xml_code ERROR_VARIABLE xml_err)
  if(NOT xml_code EQUAL 0)
    string(APPEND failures "${chart} is not well-formed (xmllint from libxml2-utils): ${xml_code} ${xml_err}\n")
  endif()
endforeach()
file(READ ${WORK_DIR}/trend.svg svg)
expect_match(trend_svg "${svg}" "blue: RAM .last 14708.")
expect_match(trend_svg "${svg}" "vermillion: segment 1")
if(svg MATCHES "<script|href=|url\\(|@import")
  string(APPEND failures "trend.svg refers to something outside itself\n")
endif()

# Rules over the history: growth from the oldest of the last builds.
run(check 1 check doc_b.json --budget budget.txt --branch main --history ${DB})
expect_equal(check "${check_out}" expected_check.txt)

# Parallel CI jobs: 16 writers at once, then 8 writers of one commit.
set(writers "")
foreach(i RANGE 1 16)
  list(APPEND writers COMMAND ${EXE} history record doc_a.json --commit w${i}
       --branch parallel --time 2024-06-01T00:00:00Z --db ${DB})
endforeach()
execute_process(${writers} WORKING_DIRECTORY ${WORK_DIR}
                RESULTS_VARIABLE codes OUTPUT_QUIET ERROR_VARIABLE err)
set(same "")
foreach(i RANGE 1 8)
  list(APPEND same COMMAND ${EXE} history record doc_b.json --commit same
       --branch parallel --time 2024-06-02T00:00:00Z --label writer=${i} --db ${DB})
endforeach()
execute_process(${same} WORKING_DIRECTORY ${WORK_DIR}
                RESULTS_VARIABLE same_codes OUTPUT_QUIET ERROR_VARIABLE same_err)
if(NOT codes MATCHES "^0(;0)*$" OR NOT same_codes MATCHES "^0(;0)*$" OR
   NOT "${err}${same_err}" STREQUAL "")
  string(APPEND failures "parallel writers: exits ${codes} ${same_codes}: ${err}${same_err}\n")
endif()
run(parallel 0 history show --branch parallel --format json)
string(JSON count LENGTH "${parallel_out}" builds)
set(commits "")
foreach(i RANGE 0 16)
  if(i LESS count)
    string(JSON commit GET "${parallel_out}" builds ${i} commit)
    list(APPEND commits ${commit})
  endif()
endforeach()
list(SORT commits)
set(expected_commits same)
foreach(i RANGE 1 16)
  list(APPEND expected_commits w${i})
endforeach()
list(SORT expected_commits)
if(NOT commits STREQUAL expected_commits)
  string(APPEND failures "parallel writers: recorded ${commits}\n")
endif()

# A document that is no export document records nothing.
file(WRITE ${WORK_DIR}/broken.json "{\"schema\": 1}")
run(broken 3 history record broken.json --commit 5555 --branch main)
run(bad_time 2 history record doc_a.json --commit 5555 --branch main --time yesterday)
run(after_broken 0 history show --branch main)
expect_equal(after_broken "${after_broken_out}" expected_show.txt)

# A store of a newer schema is refused, by writers and by readers.
sql("UPDATE schema_version SET version = 99")
run(newer_record 3 history record doc_a.json --commit 6666 --branch main)
expect_match(newer_record "${newer_record_err}" "has schema version 99; this morvek-ci reads up to 1\n$")
run(newer_show 3 history show --branch main)
sql("UPDATE schema_version SET version = 1")

if(BACKEND STREQUAL "sqlite")
  file(WRITE ${WORK_DIR}/damaged.sqlite "this is not a database, though long enough to look like one................................................")
  execute_process(COMMAND ${EXE} history record doc_a.json --commit 7 --branch main --db damaged.sqlite
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 3 OR NOT err STREQUAL "morvek-ci: cannot open the history store 'damaged.sqlite': file is not a database\n")
    string(APPEND failures "damaged store: ${code} ${err}\n")
  endif()
else()
  # A refused login and a server that is down: one line, no password.
  foreach(url ${REFUSED} "postgresql://morvek:history-test@127.0.0.1:1/morvek_test")
    execute_process(COMMAND ${EXE} history record doc_a.json --commit 7 --branch main --db ${url}
                    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code ERROR_VARIABLE err)
    if(NOT code EQUAL 3 OR NOT err MATCHES "^morvek-ci: cannot connect to the history store 'postgresql://morvek:\\*\\*\\*@127.0.0.1:[0-9]+/morvek_test': [^\n]+\n$"
       OR err MATCHES "history-test|wrong-secret")
      string(APPEND failures "store ${url}: ${code} ${err}\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
