# One way to build each kind of the kit's targets. Each function makes the
# target and gives it what its kind compiles and links with, so no target is
# changed after the fact:
#   kit_library()  a static or object library of the kit
#   kit_program()  a program (the tools, the benchmarks, the tests' helpers)
#   kit_plugin()   a DLL a host loads (demoplugin, the recorder, fixtures)
#   kit_test_program()  a GoogleTest executable (kit_add_test() in
#                  cmake/KitTests.cmake makes them and registers their tests)
# Every one compiles and links with kit_flags; a target with C++ sources
# reads the system headers from the precompiled header of its kind
# (cmake/KitPrecompiledHeaders.cmake); UNITS n builds its C++ sources as n
# unity units (cmake/KitUnityBuild.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/KitPrecompiledHeaders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KitUnityBuild.cmake)

# The flags every target of the kit's own build shares. Not part of what the
# SDK installs: an author's build gets its flags from the libraries' usage
# requirements and zephyra_plugin().
add_library(kit_flags INTERFACE)
# Sources are UTF-8; the system's texts are Windows-1252 at run time.
target_compile_options(kit_flags INTERFACE -Wall -Wextra -fexec-charset=cp1252)
target_compile_definitions(kit_flags INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 STRICT)
# Shipped binaries import system DLLs only. A .def export whose stdcall
# symbol is missing fails to link instead of being bound silently to a cdecl
# function of the same name.
target_link_options(kit_flags INTERFACE -static -static-libgcc -static-libstdc++
  $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,--disable-stdcall-fixup>)

# The system headers most units of the kit's libraries, programs and plugins
# read, precompiled once for all of them.
kit_precompiled_header(kit_pch HEADERS
  <windows.h> <oaidl.h> <algorithm> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <set> <string> <vector>)

# kit_library(NAME STATIC|OBJECT src... [UNITS n] [INSTALLED])
# INSTALLED: a library of the SDK, installed and exported. Its install
# interface names nothing of the kit's own build, and it reads no
# precompiled header: an author's build compiles it from source too.
function(kit_library name kind)
  cmake_parse_arguments(L "INSTALLED" "UNITS" "" ${ARGN})
  add_library(${name} ${kind} ${L_UNPARSED_ARGUMENTS})
  if(L_INSTALLED)
    target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:kit_flags>)
  else()
    kit_shipped_code(${name} kit_pch "${L_UNITS}")
  endif()
endfunction()

# kit_program(NAME [WIN32] src... [UNITS n])
function(kit_program name)
  cmake_parse_arguments(P "" "UNITS" "" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  kit_shipped_code(${name} kit_pch "${P_UNITS}")
endfunction()

# kit_plugin(NAME src... [UNITS n] [PRECOMPILED donor]): a DLL named
# NAME.dll (no "lib"); its exports come from a .def among the sources or
# from a library it links (demoplugin_module). PRECOMPILED: a group's own
# header (kit_precompiled_header()) instead of the kit's, for plugins
# compiled with definitions the headers look at.
function(kit_plugin name)
  cmake_parse_arguments(P "" "UNITS;PRECOMPILED" "" ${ARGN})
  if(NOT P_PRECOMPILED)
    set(P_PRECOMPILED kit_pch)
  endif()
  add_library(${name} SHARED ${P_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES PREFIX "")
  kit_shipped_code(${name} ${P_PRECOMPILED} "${P_UNITS}")
endfunction()

# The kit's flags, the precompiled header `donor` (a C++ one: a target of C
# sources only reads none) and the unity units asked for.
function(kit_shipped_code target donor units)
  target_link_libraries(${target} PRIVATE kit_flags)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  if(sources)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
  if(units)
    kit_unity_build(${target} UNITS ${units})
  endif()
endfunction()

# How the test code compiles. Test code that only drives code built
# elsewhere (the libraries, programs and plugins, at their own flags)
# compiles at -Og: what it proves does not depend on how well its own lines
# are optimised, and it compiles in much less time. The kit's own sources
# that a test compiles in keep the shipped code's -O3. Both in a Release
# build only.
set(kit_release_gcc $<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<CONFIG:Release>>)
set(KIT_TEST_CODE_OPTIMISATION $<${kit_release_gcc}:-Og>)
set(KIT_SHIPPED_CODE_OPTIMISATION $<${kit_release_gcc}:-O3>)

# kit_test_code(TARGET...): a library the test executables link (GoogleTest)
# compiled as their test code is.
function(kit_test_code)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE kit_flags)
    target_compile_options(${target} PRIVATE ${KIT_TEST_CODE_OPTIMISATION})
  endforeach()
endfunction()

# kit_test_precompiled_headers(LIBS lib... HEADERS header...): the headers
# the test executables read precompiled, built once at each of their two
# optimisation levels, as the units of LIBS compile (GoogleTest).
function(kit_test_precompiled_headers)
  cmake_parse_arguments(H "" "" "LIBS;HEADERS" ${ARGN})
  kit_precompiled_header(kit_test_pch HEADERS ${H_HEADERS} LIBS ${H_LIBS} OPTIONS ${KIT_TEST_CODE_OPTIMISATION})
  kit_precompiled_header(kit_test_pch_optimised HEADERS ${H_HEADERS} LIBS ${H_LIBS})
endfunction()

# kit_test_program(NAME [OPTIMISED|BARE] src... LIBS lib...): a GoogleTest
# executable. Its test code compiles at -Og, reads GoogleTest, <windows.h>
# and the standard library from the tests' precompiled header and compiles
# as one unity unit; the kit's own sources it compiles in (from outside
# tests/, such as demoplugin's channel tables) keep -O3 and units of their
# own.
# OPTIMISED: a test whose own units hold what it tests (stack levels read
# around calls, exception frames, x87 arithmetic under the host's control
# word) keeps the shipped code's -O3, the optimised header and a unit per
# source.
# BARE: a test that compiles headers as they stand, with warnings that
# depend on the optimiser too: no precompiled header, no -Og, a unit per
# source.
function(kit_test_program name)
  cmake_parse_arguments(T "OPTIMISED;BARE" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE kit_flags gtest_main ${T_LIBS})
  if(T_BARE)
    return()
  endif()
  if(T_OPTIMISED)
    target_precompile_headers(${name} REUSE_FROM kit_test_pch_optimised)
    return()
  endif()
  target_compile_options(${name} PRIVATE ${KIT_TEST_CODE_OPTIMISATION})
  target_precompile_headers(${name} REUSE_FROM kit_test_pch)
  kit_unity_build(${name})
  set(shipped "")
  foreach(source IN LISTS T_UNPARSED_ARGUMENTS)
    get_filename_component(path ${source} ABSOLUTE)
    string(FIND "${path}" "${PROJECT_SOURCE_DIR}/tests/" at)
    if(NOT at EQUAL 0 AND path MATCHES "\\.(c|cpp)$")
      list(APPEND shipped ${path})
    endif()
  endforeach()
  if(shipped)
    set_source_files_properties(${shipped} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON COMPILE_OPTIONS "${KIT_SHIPPED_CODE_OPTIMISATION}")
  endif()
endfunction()
