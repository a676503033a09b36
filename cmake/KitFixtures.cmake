# kit_fixture(NAME SOURCES source... [EXPORTS name...] [LEAVE_OUT name...]
#             [EXPORT "line"...] [NUMBERED] [DEFINES def...] [LIBS lib...]
#             [PCH donor])
#
# A fixture plugin of the kit's tests: NAME.dll, built from SOURCES and LIBS
# with a .def file of its own that exports
#   * each entry point EXPORTS names (default: a program plugin's default
#     export set) but those LEAVE_OUT names, under its plain name and bound
#     to its stdcall symbol ("DLLCreate = DLLCreate@20");
#   * then each EXPORT line as it stands: a name of another spelling or
#     symbol ("DllSendMessage = DLLSendMessage@36", "DLLSendData@20"), or an
#     export that is no entry point ("FixtureRecord = FixtureRecord@0").
# NUMBERED gives each export, in that order, the ordinal of its place
# (" @1" on); without it the linker numbers them in the order of their names.
# DEFINES are compile definitions of NAME's sources; PCH is the donor of a
# precompiled header they reuse (cmake/KitPrecompiledHeaders.cmake).
#
# The global property KIT_FIXTURES lists every fixture's target, for tests
# that must name only DLLs the build makes.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../sdk/cmake/PluginAuthorKit.cmake)

function(kit_fixture name)
  cmake_parse_arguments(F "NUMBERED" "PCH" "SOURCES;EXPORTS;LEAVE_OUT;EXPORT;DEFINES;LIBS" ${ARGN})
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kit_fixture(${name}): unknown arguments ${F_UNPARSED_ARGUMENTS}; valid are SOURCES, EXPORTS, "
      "LEAVE_OUT, EXPORT, NUMBERED, DEFINES, LIBS and PCH")
  endif()
  if(NOT F_SOURCES)
    message(FATAL_ERROR "kit_fixture(${name}): no SOURCES")
  endif()
  set(exports ${F_EXPORTS})
  if(NOT exports)
    zephyra_entry_points(exports unused_output_exports)
  endif()
  foreach(left_out IN LISTS F_LEAVE_OUT)
    if(NOT left_out IN_LIST exports)
      list(JOIN exports ", " exported)
      message(FATAL_ERROR "kit_fixture(${name}): LEAVE_OUT ${left_out}, which it does not export (${exported})")
    endif()
  endforeach()
  list(REMOVE_ITEM exports ${F_LEAVE_OUT})

  set(F_PCH_ARGUMENT "")
  if(F_PCH)
    set(F_PCH_ARGUMENT PRECOMPILED ${F_PCH})
  endif()

  zephyra_def_exports(entry_lines ${exports})
  string(REGEX REPLACE "\n$" "" entry_lines "${entry_lines}")
  string(REPLACE "\n" ";" lines "${entry_lines}")
  foreach(line IN LISTS F_EXPORT)
    list(APPEND lines "  ${line}")
  endforeach()
  set(def "LIBRARY ${name}\nEXPORTS\n")
  set(ordinal 1)
  foreach(line IN LISTS lines)
    if(F_NUMBERED)
      string(APPEND line " @${ordinal}")
      math(EXPR ordinal "${ordinal} + 1")
    endif()
    string(APPEND def "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.def CONTENT "${def}")

  kit_plugin(${name} ${F_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/${name}.def ${F_PCH_ARGUMENT})
  target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY KIT_FIXTURES ${name})
endfunction()
