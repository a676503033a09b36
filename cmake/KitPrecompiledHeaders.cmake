# Precompiled headers shared by groups of targets that compile with the same
# flags: one target of each group (the donor) builds the header once, the
# others reuse it. Most of the kit's translation units spend more time reading
# <windows.h>, GoogleTest and the standard library than compiling their own
# lines.
#
# A target reuses a donor's header only with the donor's flags: macros the
# headers look at (NDEBUG, GTEST_HAS_PTHREAD, ZEPHYRA_NO_ENTRY_POINT_PROTOTYPES
# and the like), the language standard and the optimisation level. GCC
# drops a header whose macros differ (-Winvalid-pch says so, and the headers
# are read as text again); one built at another -O level it may not notice,
# and the compiler can then crash.
include_guard(GLOBAL)

# kit_precompiled_header(NAME HEADERS header... [LIBS lib...] [DEFINES def...] [OPTIONS opt...])
# NAME: a donor that compiles nothing but the headers, with the kit's flags
# (kit_flags), the usage requirements of LIBS and the definitions and options
# given, as the targets that reuse it compile; a target reuses it with
#   target_precompile_headers(TARGET REUSE_FROM NAME)
# (the functions of cmake/KitTargets.cmake do it for their kinds). For
# headers the group's targets include anyway.
function(kit_precompiled_header name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS;DEFINES;OPTIONS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header of ${name} is built from here.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE kit_flags ${P_LIBS})
  target_compile_definitions(${name} PRIVATE ${P_DEFINES})
  target_compile_options(${name} PRIVATE ${P_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()
