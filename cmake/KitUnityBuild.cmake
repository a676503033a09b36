# Unity builds: a target's C++ sources compiled a batch at a time, each batch
# one unit that includes its sources in turn. Every unit of the kit compiles
# the standard library's and the kit's inline code that it uses (strings,
# vectors, functions, the values) once more at -O3; in a batch that happens
# once for all of its sources. Measured on plugincheckcore and the tests: the
# objects in well under half the CPU time.
#
# Names in an anonymous namespace then meet those of the batch's other
# sources: two of one name are a compile error, so such helpers carry names
# of their own file (kRoadRows, not kRows). A source that must stay a unit
# of its own (an object a static library's user links only when it needs
# it, say) gets SKIP_UNITY_BUILD_INCLUSION.
include_guard(GLOBAL)

# How many sources a batch holds: fewer, larger units cost less CPU in all,
# more keep all cores of a big machine busy. KIT_UNITY_BATCH_SIZE=0 puts each
# target's sources into one unit (every clash of names shows at once).
set(KIT_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unit of a unity build (0: the whole target)")

# kit_unity_build(TARGET...): these targets build in batches.
# GCC takes every source a unit includes for a header and warns of a class
# whose base or member has a type of the anonymous namespace (a test fixture,
# a parameter of TestWithParam): in a header that would be one type per
# includer, here the source is included once.
function(kit_unity_build)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KIT_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
