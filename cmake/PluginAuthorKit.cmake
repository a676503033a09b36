# zephyra_plugin(TARGET KIND Input|Output [VERSION a.b.c.d] [DESCRIPTION text]
#                [EXPORTS name...])
#
# Turns a shared-library target into a plugin DLL a host can load:
#   * a .def file that exports each entry point under its plain name (the
#     stdcall symbol Name@N behind it), so GetProcAddress("DLLCreate") finds it;
#   * the C and C++ runtimes linked statically (the DLL imports system DLLs only);
#   * a version resource (file and product version, description);
#   * no "lib" prefix, and a configure-time stop for anything but 32-bit x86.
# EXPORTS defaults to the kind's set: Input = the nine entry points of a
# program plugin, Output = the same with DLLConfigure and DLLAbout instead of
# DLLShow (read from the entry-point table, include/zephyra/entrypoints.h).
# Every listed entry point must be defined, extern "C" and KIT_CALL.
include_guard(GLOBAL)


# zephyra_entry_points(PROGRAM_VAR OUTPUT_VAR): reads the entry-point table of
# <zephyra/entrypoints.h> and sets, in the caller's scope, PROGRAM_VAR and
# OUTPUT_VAR to the names each plugin kind exports, and ZEPHYRA_SYMBOL_<name>
# to the stdcall symbol Name@N behind each name and alternative.
function(zephyra_entry_points program_var output_var)
  # Each row is one X(...) of the table; the lines' continuation backslashes
  # stay outside the match.
  set(row_pattern "X\\(([A-Za-z]+), *([A-Za-z]*), *([0-9]+), *([A-Z]+), *([01]), *([01])\\)")
  set(table_file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include/zephyra/entrypoints.h)
  file(READ ${table_file} table)
  string(REGEX MATCHALL "${row_pattern}" rows "${table}")
  set(program "")
  set(output "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "${row_pattern}" _ "${row}")
    set(ZEPHYRA_SYMBOL_${CMAKE_MATCH_1} ${CMAKE_MATCH_1}@${CMAKE_MATCH_3} PARENT_SCOPE)
    if(NOT CMAKE_MATCH_2 STREQUAL "")
      set(ZEPHYRA_SYMBOL_${CMAKE_MATCH_2} ${CMAKE_MATCH_2}@${CMAKE_MATCH_3} PARENT_SCOPE)
    endif()
    if(CMAKE_MATCH_5 STREQUAL "1")
      list(APPEND program ${CMAKE_MATCH_1})
    endif()
    if(CMAKE_MATCH_6 STREQUAL "1")
      list(APPEND output ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT program OR NOT output)
    message(FATAL_ERROR "zephyra_entry_points: no entry points read from ${table_file}")
  endif()
  set(${program_var} ${program} PARENT_SCOPE)
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()

# zephyra_def_exports(VAR name...): the EXPORTS lines of a .def file that
# export each entry point under its plain name, in VAR.
function(zephyra_def_exports var)
  zephyra_entry_points(unused_program unused_output)
  set(lines "")
  foreach(name IN LISTS ARGN)
    if(NOT DEFINED ZEPHYRA_SYMBOL_${name})
      message(FATAL_ERROR "zephyra_def_exports: ${name} is no entry point of the contract")
    endif()
    string(APPEND lines "  ${name} = ${ZEPHYRA_SYMBOL_${name}}\n")
  endforeach()
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

function(zephyra_plugin target)
  cmake_parse_arguments(P "" "KIND;VERSION;DESCRIPTION" "EXPORTS" ${ARGN})
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR NOT WIN32)
    message(FATAL_ERROR "zephyra_plugin(${target}): plugins are 32-bit x86 Windows DLLs; configure with an i686 Windows toolchain")
  endif()
  if(NOT P_KIND STREQUAL "Input" AND NOT P_KIND STREQUAL "Output")
    message(FATAL_ERROR "zephyra_plugin(${target}): KIND must be Input (program plugin) or Output")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION 1.0.0.0)
  endif()
  if(NOT P_DESCRIPTION)
    set(P_DESCRIPTION "${target}")
  endif()
  if(NOT P_EXPORTS)
    zephyra_entry_points(program_exports output_exports)
    if(P_KIND STREQUAL "Input")
      set(P_EXPORTS ${program_exports})
    else()
      set(P_EXPORTS ${output_exports})
    endif()
  endif()
  zephyra_def_exports(exports ${P_EXPORTS})
  set(def "LIBRARY ${target}\nEXPORTS\n${exports}")
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_plugin)
  file(CONFIGURE OUTPUT ${generated}.def CONTENT "${def}")

  string(REPLACE "." "," version_commas "${P_VERSION}")
  file(CONFIGURE OUTPUT ${generated}.rc CONTENT
"#include <winver.h>
VS_VERSION_INFO VERSIONINFO
FILEVERSION ${version_commas}
PRODUCTVERSION ${version_commas}
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS VOS__WINDOWS32
FILETYPE VFT_DLL
FILESUBTYPE 0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040704E4\"
    BEGIN
      VALUE \"FileDescription\", \"${P_DESCRIPTION}\"
      VALUE \"FileVersion\", \"${P_VERSION}\"
      VALUE \"OriginalFilename\", \"${target}.dll\"
      VALUE \"ProductVersion\", \"${P_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0407, 1252
  END
END
")
  target_sources(${target} PRIVATE ${generated}.def ${generated}.rc)
  set_target_properties(${target} PROPERTIES PREFIX "")
  # --disable-stdcall-fixup: an entry point defined without KIT_CALL (cdecl)
  # then fails to link instead of being exported silently under the name.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--disable-stdcall-fixup)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include)
endfunction()
