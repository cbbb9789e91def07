include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE _pie_out LANGUAGES CXX)
if(CMAKE_CXX_LINK_NO_PIE_SUPPORTED)
  set(FENVARO_TEST_NO_PIE ON)
endif()

# fenvaro_test(NAME SOURCES... LIBS ...)
# One gtest executable; every test case is registered with ctest on its own, so a
# failing case names itself and ctest -j spreads the work over the cores.
# Tests that touch widgets run on Qt's offscreen platform: no display, no person.
# WHOLE_SUITES: each test suite is registered whole instead, its cases run by one process:
# starting an instrumented test program and its application costs about as much as a screen
# test itself, and what a suite makes once (a database server of the program's own) serves
# all its cases. For programs whose suites run whole on the server too (fenvaro_server_tests).
function(fenvaro_test name)
  if(NOT FENVARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE_SUITES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_sanitizer_options.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The test code itself is compiled unoptimised: the code under test keeps the build's level,
  # the sanitizers check the same, and the test files, most of the build, compile in half the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # Every test case starts the program anew; a position-dependent program has no relocations
  # of its own to apply at each start.
  if(FENVARO_TEST_NO_PIE)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  endif()
  if(T_WHOLE_SUITES)
    fenvaro_register_suites(${name} whole "" ""
      "QT_QPA_PLATFORM=offscreen|ASAN_OPTIONS=detect_leaks=0:abort_on_error=0|UBSAN_OPTIONS=print_stacktrace=1" "")
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
  fenvaro_copies_take_two(${name}_TESTS)
endfunction()

# fenvaro_copies_take_two(TEST_LIST)
# ctest runs more tests at once than there are cores (most wait on a server or a lock); a test
# that starts several copies of the program at once (its name says "Copies") counts as two, so
# that two such tests do not crowd the cores while their copies wait on each other's locks.
# A test whose name holds a space (a case run with each engine: "... # GetParam() = ...") gets
# its time from tools/tests/test-costs.txt as its cost: ctest reads a name from its own timings
# up to the first space, so it never finds such a test's time there and would start the
# longest of them last.
function(fenvaro_copies_take_two list)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_copies.cmake)
  set(costs ${PROJECT_SOURCE_DIR}/tools/tests/test-costs.txt)
  file(WRITE ${file} "set(_spaced FALSE)
foreach(t IN LISTS ${list})
  if(t MATCHES \"Copies\")
    set_tests_properties(\"\${t}\" PROPERTIES PROCESSORS 2)
  endif()
  if(t MATCHES \" \")
    set(_spaced TRUE)
  endif()
endforeach()
if(_spaced AND EXISTS \"${costs}\")
  file(STRINGS \"${costs}\" _lines REGEX \" .* [0-9]+ [0-9.]+$\")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES \"^(.*) [0-9]+ ([0-9.]+)$\")
      string(MD5 _key \"\${CMAKE_MATCH_1}\")
      set(_cost_\${_key} \${CMAKE_MATCH_2})
    endif()
  endforeach()
  foreach(t IN LISTS ${list})
    string(MD5 _key \"\${t}\")
    if(t MATCHES \" \" AND DEFINED _cost_\${_key})
      set_tests_properties(\"\${t}\" PROPERTIES COST \${_cost_\${_key}})
    endif()
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# fenvaro_bench(NAME SOURCES... LIBS ...)
function(fenvaro_bench name)
  if(NOT FENVARO_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY FENVARO_BENCHMARKS ${name})
endfunction()

# fenvaro_discovered_environment(TEST_LIST var=value...)
# Sets the environment of every test a gtest_discover_tests(... TEST_LIST <TEST_LIST>) found.
# gtest_discover_tests keeps only the first entry of an ENVIRONMENT list given through its
# PROPERTIES; this sets the whole list when ctest reads the tests, after they are discovered.
function(fenvaro_discovered_environment list)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
  file(WRITE ${file} "if(${list})\n  set_tests_properties(\${${list}} PROPERTIES ENVIRONMENT \"${ARGN}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# fenvaro_pg_tests(NAME [TEST_PREFIX prefix] [ENVIRONMENT var=value...])
# Registers the test cases of NAME (made by fenvaro_test) once more, on the PostgreSQL cluster
# the ctest run shares (platform/ado/pgtest): each case requires the cluster's fixture and finds
# it through ADO_PGTEST_CLUSTER. ENVIRONMENT adds variables, e.g. to choose the engine.
set(FENVARO_PG_CLUSTER ${CMAKE_BINARY_DIR}/pgcluster)
function(fenvaro_pg_tests name)
  if(NOT FENVARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TEST_PREFIX" "ENVIRONMENT" ${ARGN})
  if(NOT T_TEST_PREFIX)
    set(T_TEST_PREFIX "pg.")
  endif()
  string(MAKE_C_IDENTIFIER "${name}_${T_TEST_PREFIX}TESTS" list)
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_TEST_PREFIX}"
    TEST_LIST ${list}
    DISCOVERY_TIMEOUT 60
    PROPERTIES FIXTURES_REQUIRED pgcluster)
  fenvaro_discovered_environment(${list} QT_QPA_PLATFORM=offscreen ADO_PGTEST_CLUSTER=${FENVARO_PG_CLUSTER} ${T_ENVIRONMENT})
  fenvaro_copies_take_two(${list})
endfunction()

# fenvaro_server_tests(NAME)
# The screen tests of NAME (made by fenvaro_test) once more with the program's database on the
# PostgreSQL test cluster: the test support makes each test's database there
# (ADO_TEST_ENGINE=postgres). Registered a test suite at a time ("pg.<Suite>", its cases run by
# one process): starting an instrumented test program costs about as much as a screen test
# itself, and this second run must not double that. A failing suite's output names the case.
# SUITES names the suites to register when only some of the program's are meant for the server.
# OWN_ENGINE: the program's tests choose their engines themselves (they are registered on the
# cluster, the program's database is not put there); for suites that make what their cases
# share once (SetUpTestSuite), such as a served demo database.
function(fenvaro_server_tests name)
  if(NOT FENVARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(S "OWN_ENGINE" "" "SUITES" ${ARGN})
  set(environment "QT_QPA_PLATFORM=offscreen|ASAN_OPTIONS=detect_leaks=0:abort_on_error=0|UBSAN_OPTIONS=print_stacktrace=1|ADO_PGTEST_CLUSTER=${FENVARO_PG_CLUSTER}")
  if(NOT S_OWN_ENGINE)
    string(APPEND environment "|ADO_TEST_ENGINE=postgres")
  endif()
  fenvaro_register_suites(${name} server pg. pgcluster "${environment}" "${S_SUITES}")
endfunction()

# fenvaro_register_suites(NAME KIND PREFIX FIXTURE ENVIRONMENT SUITES)
# Registers each test suite of NAME once, its cases run by one process ("<PREFIX><Suite>"),
# after the program is linked (cmake/ServerSuites.cmake lists them). FIXTURE, when not empty,
# is the ctest fixture each suite requires; ENVIRONMENT is var=value entries joined by "|";
# SUITES, when not empty, the suites to register. KIND names the generated files.
function(fenvaro_register_suites name kind prefix fixture environment only)
  string(REPLACE ";" "|" only "${only}")
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_${kind}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_${kind}_include.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D OUT=${suites} -D PREFIX=${prefix} -D "SUITES=${only}"
            -D ENVIRONMENT=${environment} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D FIXTURE=${fixture}
            -P ${PROJECT_SOURCE_DIR}/cmake/ServerSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  file(WRITE ${include}
    "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n  add_test(${name}_${kind}_NOT_BUILT ${name}_${kind}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
