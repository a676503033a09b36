# The test zephyra_plugin(... CHECK) adds, run as a script:
#   cmake -DCHECKER=plugincheck.exe -DEMULATOR=wine-run.sh -DPLUGIN=x.dll
#         [-DFATAL=warning,skipped] [-DREPORTS=DIR/NAME [-DSOURCE_ROOT=DIR]] -P ZephyraPluginCheck.cmake
# With REPORTS the checker also writes NAME.sarif, NAME.junit.xml and the
# page NAME.html to DIR, their paths relative to SOURCE_ROOT (default the
# current folder).
# Runs plugincheck on the plugin and prints, into ctest's output, the
# checker's summary and every check that did not pass (warnings and skips
# included, with their reasons), so a check that passed with notes shows
# them (ctest -V, ctest --output-junit, or --output-on-failure when it
# fails). It fails when a check failed, crashed or hung, when the checker
# could not run, and on every status named in FATAL.
cmake_minimum_required(VERSION 3.17)
foreach(required CHECKER PLUGIN)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ZephyraPluginCheck.cmake: -D${required}=... is missing")
  endif()
endforeach()
string(REPLACE "," ";" fatal "fail,crashed,hung,${FATAL}")
list(REMOVE_ITEM fatal "")

set(report_arguments "")
if(REPORTS)
  set(report_arguments --format text --format sarif --output ${REPORTS}.sarif --format junit --output ${REPORTS}.junit.xml
    --format html --output ${REPORTS}.html)
  if(SOURCE_ROOT)
    list(APPEND report_arguments --source-root ${SOURCE_ROOT})
  endif()
endif()
execute_process(COMMAND ${EMULATOR} ${CHECKER} ${report_arguments} ${PLUGIN}
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REPLACE "\r" "" output "${output}")
string(REPLACE "\r" "" errors "${errors}")
string(REGEX REPLACE "\n$" "" output "${output}")
# The reasons hold semicolons, CMake's list separator: they travel as a
# placeholder through the list of lines.
string(REPLACE ";" "<semicolon>" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

# A check's line: "<status> <name> <reason>"; the lines under it (reproduce:,
# boxes, callbacks) begin with blanks and belong to it.
set(shown "")
set(summary "")
set(fatal_checks "")
set(showing FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^(pass|warning|fail|crashed|hung|skipped) +([a-z0-9-]+)")
    set(showing FALSE)
    if(NOT CMAKE_MATCH_1 STREQUAL "pass")
      set(showing TRUE)
    endif()
    if(CMAKE_MATCH_1 IN_LIST fatal)
      list(APPEND fatal_checks "${CMAKE_MATCH_2} (${CMAKE_MATCH_1})")
    endif()
  elseif(line MATCHES "^summary: ")
    set(summary "${line}")
    set(showing FALSE)
  elseif(line MATCHES "^plugincheck ")
    set(showing FALSE)  # the heading: the plugin's path
  elseif(NOT line MATCHES "^ ")
    set(showing TRUE)  # a line of its own: the plugin is no plugin at all
  endif()
  if(showing)
    string(APPEND shown "${line}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" shown "${shown}")
string(REPLACE "<semicolon>" ";" summary "${summary}")

message("plugincheck ${PLUGIN}: ${summary}")
if(shown)
  message("${shown}")
endif()
if(errors)
  message("${errors}")
endif()
if(exit_code EQUAL 2)
  message(FATAL_ERROR "plugincheck refused its command line (exit 2)")
endif()
if(fatal_checks)
  list(JOIN fatal_checks ", " fatal_list)
  list(JOIN fatal ", " fatal_statuses)
  message(FATAL_ERROR "plugincheck: fatal for this plugin (${fatal_statuses}): ${fatal_list}")
endif()
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "plugincheck ended with exit code ${exit_code}")
endif()
