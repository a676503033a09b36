# The plugin-side libraries for the MSVC family (Visual Studio's cl and
# clang-cl): the kit's own archives are MinGW-w64 builds that an MSVC linker
# cannot take, so the package compiles the installed sources of the two
# libraries in the author's project, under the names an installed kit's
# imported targets have:
#   Zephyra::contract  the headers of <zephyra/...>
#   Zephyra::cvalues   the C value API (always)
#   Zephyra::runtime   the C++ values and boundary (when the project enables CXX)
# Both link the static MSVC runtime (/MT, /MTd in Debug), so a plugin DLL
# needs no runtime DLL beside it.
#   ZEPHYRA_MSVC_SOURCE_DIR  share/zephyra/src of the installed kit
#   ZEPHYRA_MSVC_INCLUDE_DIR include/ of the installed kit
include_guard(GLOBAL)
foreach(required ZEPHYRA_MSVC_SOURCE_DIR ZEPHYRA_MSVC_INCLUDE_DIR)
  if(NOT IS_DIRECTORY "${${required}}")
    message(FATAL_ERROR "ZephyraMsvcLibraries.cmake: ${required} (${${required}}) is no folder")
  endif()
endforeach()

add_library(zephyra_msvc_contract INTERFACE)
target_include_directories(zephyra_msvc_contract INTERFACE ${ZEPHYRA_MSVC_INCLUDE_DIR})
add_library(Zephyra::contract ALIAS zephyra_msvc_contract)

set(zephyra_static_runtime "MultiThreaded$<$<CONFIG:Debug>:Debug>")

file(GLOB zephyra_cvalues_sources ${ZEPHYRA_MSVC_SOURCE_DIR}/cvalues/*.c)
add_library(zephyra_msvc_cvalues STATIC ${zephyra_cvalues_sources})
set_target_properties(zephyra_msvc_cvalues PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
  MSVC_RUNTIME_LIBRARY "${zephyra_static_runtime}")
target_link_libraries(zephyra_msvc_cvalues PUBLIC zephyra_msvc_contract oleaut32 ole32)
# The system's texts are code page 1252 bytes and the sources UTF-8. cl
# converts a plugin's own literals; clang-cl has no code page 1252 execution
# charset (its texts stay UTF-8), so a plugin built by it writes its
# umlauts as escapes, as the library does.
target_compile_options(zephyra_msvc_cvalues PUBLIC
  "$<$<OR:$<COMPILE_LANG_AND_ID:C,MSVC>,$<COMPILE_LANG_AND_ID:CXX,MSVC>>:/source-charset:utf-8;/execution-charset:windows-1252>")
add_library(Zephyra::cvalues ALIAS zephyra_msvc_cvalues)

get_property(zephyra_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
if(CXX IN_LIST zephyra_languages)
  file(GLOB zephyra_runtime_sources ${ZEPHYRA_MSVC_SOURCE_DIR}/runtime/*.cpp)
  add_library(zephyra_msvc_runtime STATIC ${zephyra_runtime_sources})
  set_target_properties(zephyra_msvc_runtime PROPERTIES MSVC_RUNTIME_LIBRARY "${zephyra_static_runtime}")
  target_link_libraries(zephyra_msvc_runtime PUBLIC zephyra_msvc_cvalues)
  target_compile_features(zephyra_msvc_runtime PUBLIC cxx_std_17)
  target_compile_definitions(zephyra_msvc_runtime PUBLIC NOMINMAX)
  add_library(Zephyra::runtime ALIAS zephyra_msvc_runtime)
endif()
