# kit_demoplugin_copy(NAME [WITHOUT source...] [SOURCES source...]): another
# plugin DLL built from demoplugin's sources (sdk/examples/demoplugin), its
# exports and its resources, for a test's copy with one fault or a
# benchmark's copy compiled differently: demoplugin's C++ sources but the
# ones WITHOUT names, and the given SOURCES. The caller adds its own
# definitions.
include_guard(GLOBAL)

function(kit_demoplugin_copy name)
  cmake_parse_arguments(C "" "" "WITHOUT;SOURCES" ${ARGN})
  get_target_property(folder demoplugin SOURCE_DIR)
  get_target_property(sources demoplugin SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(C_WITHOUT)
    list(REMOVE_ITEM sources ${C_WITHOUT})
  endif()
  list(TRANSFORM sources PREPEND ${folder}/)
  kit_plugin(${name} ${sources} ${C_SOURCES} ${folder}/demoplugin.def ${folder}/demoplugin.rc)
  target_include_directories(${name} PRIVATE ${folder})
  target_link_libraries(${name} PRIVATE forms callguard zephyra_runtime)
endfunction()
