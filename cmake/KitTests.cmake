# Registers the kit's tests with ctest.

# kit_add_test(NAME src... [LIBS lib...]): one GoogleTest executable, one ctest
# entry (every executable start under Wine costs time, so tests are grouped per
# executable, not discovered one by one).
function(kit_add_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE gtest_main ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  # A process that Wine ends (a stack overflow, say) can exit with 0: pass only
  # on GoogleTest's own closing line.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ test" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
endfunction()
