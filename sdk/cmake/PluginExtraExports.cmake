# Run before a plugin DLL is linked (cmake -P): writes its .def from the
# kind's export lines and adds each entry point beyond them (EXTRA in the
# entry-point table) that the plugin's object files define, so a
# DLLIsSending the author wrote is exported without being listed. Rewrites the .def only when its text changes.
#   -DNM=nm -DBASE=kind.def -DDEF=plugin.def -DEXTRA=Name=Symbol;...
#   -DOBJECTS=a.obj;b.obj
foreach(required NM BASE DEF OBJECTS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "PluginExtraExports.cmake: ${required} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} --defined-only ${OBJECTS}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result ERROR_VARIABLE nm_error)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "${NM} on the plugin's objects: ${nm_error}")
endif()

file(READ ${BASE} text)
foreach(entry IN LISTS EXTRA)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 symbol)
  # The C symbol of a stdcall function has the leading underscore of i386.
  string(FIND "${symbols}" " T _${symbol}\n" at)
  if(NOT at EQUAL -1)
    string(APPEND text "  ${name} = ${symbol}\n")
  endif()
endforeach()

set(old "")
if(EXISTS ${DEF})
  file(READ ${DEF} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${DEF} "${text}")
endif()
