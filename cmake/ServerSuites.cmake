# Run after a test program is linked: lists its test suites and writes the ctest file that runs
# each suite once, by one process (see fenvaro_register_suites).
# PROGRAM, OUT, PREFIX, WORKDIR; ENVIRONMENT as var=value entries joined by "|"; SUITES, when
# not empty, the suites to register, joined by "|"; FIXTURE, when not empty, the ctest fixture
# each suite requires.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE listed
  RESULT_VARIABLE failed
  TIMEOUT 60)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${failed}\n${listed}")
endif()
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(fixture "")
if(FIXTURE)
  set(fixture "FIXTURES_REQUIRED ${FIXTURE} ")
endif()
string(REPLACE "\n" ";" lines "${listed}")
string(REPLACE "|" ";" only "${SUITES}")
set(content "")
set(suite "")
set(copies "")
foreach(line IN LISTS lines)
  # A suite with a case that starts several copies of the program counts as two tests (see
  # fenvaro_copies_take_two).
  if(suite AND line MATCHES "^  [^ ]*Copies")
    list(APPEND copies "${PREFIX}${suite}")
  endif()
  # A suite's line stands at the margin and ends its name with a dot ("Suite." or
  # "Prefix/Suite.  # TypeParam = ..."); its cases follow indented.
  if(line MATCHES "^([^ ]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(FIND only "${suite}" at)
    if(only AND at EQUAL -1)
      set(suite "")
      continue()
    endif()
    set(test "${PREFIX}${suite}")
    string(APPEND content
      "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] "
      "${fixture}ENVIRONMENT [==[${environment}]==])\n")
  endif()
endforeach()
list(REMOVE_DUPLICATES copies)
foreach(test IN LISTS copies)
  string(APPEND content "set_tests_properties([==[${test}]==] PROPERTIES PROCESSORS 2)\n")
endforeach()
file(WRITE "${OUT}.part" "${content}")
file(RENAME "${OUT}.part" "${OUT}")
