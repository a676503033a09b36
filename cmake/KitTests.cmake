# Registers the kit's tests with ctest.
#
# Tests run side by side (`ctest -j N`; scripts/test.sh takes N from the
# cores). Foreground and keyboard focus are global to an X display, and Wine
# programs of one prefix share one server, so every test that runs Windows
# programs takes a test slot: an X display and a Wine prefix of its own
# (scripts/test-slots.sh). ctest hands the slots out as the resource
# "display" of the resource file below, one free slot per running test; the
# first test of a run (kit_test_slots_start) prepares the template prefix the
# slots copy, each slot comes up on its first use, and the last test
# (kit_test_slots_stop) ends every slot's Wine programs, server and display.
#
# A new test executable gets a slot by itself through kit_add_test(). Any
# other test that runs a Windows program (a script calling wine-run.sh, a
# plugin check) takes one with the line
#   kit_test_slot(TEST_NAME)
# in the CMakeLists.txt that adds it.

# Two per core: a test under Wine spends much of its time waiting for the X
# server, the wineserver and its child programs. At most 16: each slot
# costs a Wine start-up of its own, and past about half of the suite's
# entries a slot serves about one test. scripts/run-tests-in-display.sh runs
# ctest with as many jobs as there are slots.
cmake_host_system_information(RESULT kit_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR kit_default_slots "2 * ${kit_cores}")
if(kit_default_slots GREATER 16)
  set(kit_default_slots 16)
endif()
set(KIT_TEST_SLOTS ${kit_default_slots} CACHE STRING "Test slots (X display and Wine prefix each): tests with Windows programs run at once")
set(KIT_TEST_POOL ${CMAKE_BINARY_DIR}/test-slots)
set(KIT_TEST_SLOTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/test-slots.sh)

set(kit_slot_list "")
math(EXPR kit_last_slot "${KIT_TEST_SLOTS} - 1")
foreach(slot RANGE ${kit_last_slot})
  list(APPEND kit_slot_list "{\"id\": \"${slot}\", \"slots\": 1}")
endforeach()
list(JOIN kit_slot_list ",\n    " kit_slot_list)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test-slots.json CONTENT
  "{\n  \"version\": {\"major\": 1, \"minor\": 0},\n  \"local\": [{\"display\": [\n    ${kit_slot_list}\n  ]}]\n}\n")
# ctest reads it without being told (also when started by hand).
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/test-slots.json)

add_test(NAME kit_test_slots_start COMMAND bash ${KIT_TEST_SLOTS_SCRIPT} start ${KIT_TEST_POOL})
add_test(NAME kit_test_slots_stop COMMAND bash ${KIT_TEST_SLOTS_SCRIPT} stop ${KIT_TEST_POOL})
set_tests_properties(kit_test_slots_start PROPERTIES FIXTURES_SETUP kit_test_slots TIMEOUT 300)
set_tests_properties(kit_test_slots_stop PROPERTIES FIXTURES_CLEANUP kit_test_slots TIMEOUT 120)

# kit_test_slot(TEST...): each of these tests runs in a test slot of its own.
function(kit_test_slot)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_GROUPS display:1)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED kit_test_slots)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT KIT_TEST_POOL=${KIT_TEST_POOL}
      KIT_TEST_SLOTS_SCRIPT=${KIT_TEST_SLOTS_SCRIPT})
    # plugincheck's call limit when none is given, wider than its own default:
    # tests run side by side with each other and with builds, and a plugin's
    # call must not be reported hung because the machine is busy; the tests
    # of the limit give theirs.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ZEPHYRA_CALL_TIMEOUT=10)
  endforeach()
endfunction()

# kit_test_cost(SECONDS TEST...): about what each of these tests takes when
# it runs alone. ctest starts the costliest first where it has no times
# of its own yet (a clean clone's CI), so that no long test starts last and
# runs on alone; afterwards it takes the times it measured.
function(kit_test_cost seconds)
  set_tests_properties(${ARGN} PROPERTIES COST ${seconds})
endfunction()

# kit_add_test(NAME [OPTIMISED|BARE] src... [LIBS lib...] [PARTS filter...]):
# one GoogleTest executable (made by kit_test_program() in
# cmake/KitTargets.cmake, which says how it compiles), one ctest entry
# (every executable start under Wine costs time, so tests are grouped per
# executable, not discovered one by one).
#
# PARTS splits a long executable into ctest entries that run side by side:
# one per GoogleTest filter (NAME.<filter>, e.g. "Unload.*" or one test's full
# name), each without what an earlier part took, and NAME.rest with
# everything no part took. A part that runs no test fails (a renamed suite).
# A part written FILTER@N is cut further into N entries NAME.<filter>.1 to
# .N by GoogleTest's sharding (each takes every Nth of the part's tests), for
# a part of many independent tests that would otherwise be the longest entry.
function(kit_add_test name)
  cmake_parse_arguments(T "" "" "LIBS;PARTS" ${ARGN})
  kit_test_program(${name} ${T_UNPARSED_ARGUMENTS} LIBS ${T_LIBS})
  if(NOT T_PARTS)
    kit_add_gtest_entry(${name} ${name} "*" "[0-9]+")
    return()
  endif()
  set(taken "")
  foreach(part IN LISTS T_PARTS)
    set(shards 1)
    if(part MATCHES "^(.*)@([0-9]+)$")
      set(part "${CMAKE_MATCH_1}")
      set(shards ${CMAKE_MATCH_2})
    endif()
    string(REPLACE ".*" "" label "${part}")
    string(REPLACE "*" "" label "${label}")
    string(REPLACE ":" "+" label "${label}")
    string(REPLACE "/" "." label "${label}")
    set(filter "${part}")
    if(taken)
      list(JOIN taken ":" earlier)
      string(APPEND filter "-${earlier}")
    endif()
    if(shards EQUAL 1)
      kit_add_gtest_entry(${name}.${label} ${name} "${filter}" "[1-9][0-9]*")
    else()
      foreach(shard RANGE 1 ${shards})
        math(EXPR index "${shard} - 1")
        kit_add_gtest_entry(${name}.${label}.${shard} ${name} "${filter}" "[1-9][0-9]*")
        set_property(TEST ${name}.${label}.${shard} APPEND PROPERTY ENVIRONMENT
          GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
      endforeach()
    endif()
    list(APPEND taken "${part}")
  endforeach()
  list(JOIN taken ":" all)
  kit_add_gtest_entry(${name}.rest ${name} "*-${all}" "[0-9]+")
endfunction()

# One ctest entry: the GoogleTest executable `target` with a filter. A process
# that Wine ends (a stack overflow, say) can exit with 0: it passes only on
# GoogleTest's own closing line, with a count of tests that `count` matches.
function(kit_add_gtest_entry test target filter count)
  add_test(NAME ${test} COMMAND ${target} --gtest_color=no "--gtest_filter=${filter}")
  set_tests_properties(${test} PROPERTIES TIMEOUT 600
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] ${count} test" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  kit_test_slot(${test})
endfunction()
