# Unity builds: a target's C++ sources compiled as a few units, each of
# which includes a batch of the sources in turn. Every unit compiles the
# standard library's and the kit's inline code that it uses (strings,
# vectors, functions, the check rows) once more; in a batch that happens
# once for all of its sources, so a few units take far fewer CPU seconds
# than single sources, and one unit for all of them no fewer than a few.
#
# Names in an anonymous namespace then meet those of the batch's other
# sources: two of one name are a compile error, so such helpers carry names
# of their own file (kRoadRows, not kRows). Sources with options or
# definitions of their own stay units of their own (CMake leaves them out).
#
# For programs, DLLs and tests, which link every object anyway, and for the
# checker's library, which the checker links whole (a test that needs a part
# of it links more of it, and the system libraries that come with that). A
# static library whose users link a few of its objects stays one unit per
# source: a unit is linked whole, with every system library it imports, and
# a plugin that links one function of the form layer would import the file
# dialogs' library too.
include_guard(GLOBAL)

# Off: every source a unit of its own, where a file's own warnings and errors
# read best, or to compare the objects of single sources.
option(KIT_UNITY_BUILD "Build the targets that kit_unity_build() names in a few units each" ON)

# kit_unity_build(TARGET... [UNITS n]): each target's C++ sources in n units
# of about equal size (default 1: one unit). More units keep more cores busy
# on a big machine, at some CPU time. The functions of cmake/KitTargets.cmake
# call it (their UNITS, and the -Og test executables).
#
# GCC takes every source a unit includes for a header and warns of a class
# whose base or member has a type of the anonymous namespace (a test fixture,
# a parameter of TestWithParam): in a header that would be one type per
# includer, here the source is included once.
function(kit_unity_build)
  cmake_parse_arguments(U "" "UNITS" "" ${ARGN})
  if(NOT KIT_UNITY_BUILD)
    return()
  endif()
  if(NOT U_UNITS)
    set(U_UNITS 1)
  endif()
  foreach(target IN LISTS U_UNPARSED_ARGUMENTS)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    math(EXPR batch "(${count} + ${U_UNITS} - 1) / ${U_UNITS}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
